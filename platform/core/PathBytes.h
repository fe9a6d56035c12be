#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

// A file name as the bytes the file layer takes, and back. On Windows these are
// UTF-8, which the file layer turns into the system's wide characters without
// loss (the ANSI code page of QFile::encodeName would lose every character
// outside it); elsewhere they are the system's own bytes.
inline std::string PathBytes(const QString& name) {
#ifdef _WIN32
    return name.toUtf8().toStdString();
#else
    return QFile::encodeName(name).toStdString();
#endif
}

inline QString PathText(const std::string& bytes) {
#ifdef _WIN32
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
#else
    return QFile::decodeName(QByteArray::fromStdString(bytes));
#endif
}

// A name of bytes (a file name, a device's name) as one line a person can read,
// by one rule everywhere: UTF-8 as its characters, any other byte as \xNN, and
// control characters (a newline would break the line) as '?'.
QString ReadablePath(const std::string& bytes);

// The same with one spelling for each name, for output that scripts compare
// (JSON): a backslash doubled, and every control character as \xNN too, so
// that no two names read the same ("a\xff" the byte, "a\\xff" the four
// characters). On Windows names are text already and read as ReadablePath.
QString UniquePathText(const std::string& bytes);
