#pragma once
#include <QByteArray>
#include <QString>

// What a program of the project wrote to a pipe: UTF-8 on Linux; on Windows
// the text in the console's code page (without a console, the system's OEM
// one), or UTF-8 where that code page could not carry it.
QString ProgramText(const QByteArray& bytes);
