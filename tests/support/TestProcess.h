#pragma once

#include <QString>

// What every test program sets before its application object exists: the
// language of these machines and no serial device of the machine itself.
void PrepareTestProcess();

// Puts a copy of a program of the build at `to`, to be started from there. In a
// cross build the copy runs under the emulator: the program goes beside `to`
// under a hidden name, and `to` is a script that starts it there, so that the
// program's own folder is still the copy's.
bool CopyProgram(const QString& from, const QString& to);
