#pragma once
#include <QString>
#include <cstdio>

// Writes text to a standard stream as its reader needs it. A Windows console
// gets it through the wide-character console call: written as bytes, UTF-8
// would show in the console's own code page as mojibake. Files and pipes, and
// every stream on Linux, get UTF-8 bytes. The stream is flushed, so that text
// written both ways keeps its order.
void WriteText(std::FILE* stream, const QString& text);
