#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>

// A Windows icon file (.ico) holding each picture as one image of its own
// size: 32-bit bitmaps up to 128 pixels, PNG at 256, which is what Explorer
// and the installer's tools read.
QByteArray IconFileBytes(const QList<QImage>& pictures);
