// "Load", "Save" and the last-settings file.
#include "window/MainForm.h"

void TForm1::ColorBtn11Click(QObject*) {}
void TForm1::ColorBtn10Click(QObject*) {}

void TForm1::LoadLastSettings() { ApplyFactoryValues(*this); }

void TForm1::SaveLastSettings() {}
