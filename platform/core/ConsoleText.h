#pragma once
#include <QByteArray>
#include <cstdio>

// Writes UTF-8 text to a standard stream as its reader needs it. A Windows
// console gets it through the wide-character console call: written as bytes,
// UTF-8 would show in the console's own code page as mojibake. On Windows
// files and pipes get the text in the console's code page (the system's OEM
// code page without a console), as the system's own tools write and read it,
// or UTF-8 where that code page cannot carry the text. On Linux every stream
// gets the text in the character set of the user's locale (ToLocaleText,
// LocaleText.h). The stream is
// flushed, so that text written both ways keeps its order. False when the
// write or the flush failed (errno says why where the C library sets it).
bool WriteText(std::FILE* stream, const QByteArray& utf8);
