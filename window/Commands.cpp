// "Read", "Program" and "Reset".
#include "window/MainForm.h"

int TForm1::OpenSelectedPort() { return -1; }
void TForm1::ReadButtonClick(QObject*) {}
void TForm1::WriteButtonClick(QObject*) {}
void TForm1::AllResetButtonClick(QObject*) {}
bool TForm1::ReadFromServo(TExServo&) { return false; }
bool TForm1::ProgramServo(TExServo&) { return false; }
bool TForm1::ResetServo(TExServo&) { return false; }
bool TForm1::ReadFromAdapter(TExServo&) { return false; }
bool TForm1::ProgramAdapter(TExServo&) { return false; }
