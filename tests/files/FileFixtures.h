#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <ostream>

#include "settings/SettingsFile.h"

// A bound that only a hang can exceed.
constexpr qint64 kNoHangMs = 60 * 1000;

inline void WriteRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray ReadRaw(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot open>");
    return file.readAll();
}

// Everything in a folder, hidden entries included: a temporary file left
// behind by a failed save shows here.
inline QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Failures print the lines, not the bytes of the struct.
inline void PrintTo(const TSettingsValues& v, std::ostream* os) {
    *os << '{' << v.Stretch << ',' << v.Speed << ',' << v.Punch << ',' << v.DeadBand << ','
        << v.Damping << ',' << v.ProtectionTimer << ',' << v.LimitHigh << ',' << v.LimitLow
        << " port " << v.PortNumber << '}';
}
