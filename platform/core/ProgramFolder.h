#pragma once
#include <QString>

// The folder of the running executable, with a trailing '/'. Tests may point it
// elsewhere; an empty folder restores the executable's.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
