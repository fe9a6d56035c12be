/*
 * Builds the bytes of a Windows icon file in memory. Every picture is encoded first, because the
 * directory in front of the image data must state each image's length and offset. The header, the
 * directory and the images then follow in that order, with all multi-byte numbers written
 * little-endian by the two append helpers.
 */
#include "IconFile.h"

#include <QBuffer>
#include <QtEndian>

namespace {

constexpr int kDirectoryEntrySize = 16;
constexpr int kBitmapHeaderSize = 40;

void Append16(QByteArray& out, int value) {
    const quint16 v = qToLittleEndian(quint16(value));
    out.append(reinterpret_cast<const char*>(&v), 2);
}

void Append32(QByteArray& out, qint64 value) {
    const quint32 v = qToLittleEndian(quint32(value));
    out.append(reinterpret_cast<const char*>(&v), 4);
}

QByteArray PngImage(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A bottom-up 32-bit bitmap followed by its 1-bit transparency mask; the
// header's height counts both.
QByteArray BitmapImage(const QImage& picture) {
    // This format keeps colour unmultiplied by alpha and lets each row be read as QRgb.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width();
    const int h = argb.height();
    // Mask rows are padded to whole 32-bit words: 16 pixels take 4 bytes, 48 take 8.
    const int maskRowBytes = (w + 31) / 32 * 4;
    QByteArray out;
    Append32(out, kBitmapHeaderSize);
    Append32(out, w);
    Append32(out, 2 * h);
    Append16(out, 1);   // planes
    Append16(out, 32);  // bits per pixel
    Append32(out, 0);   // uncompressed
    // For 16 x 16 this is 1024 colour bytes plus 64 mask bytes, 1088.
    Append32(out, qint64(w) * h * 4 + qint64(maskRowBytes) * h);
    // Four zero fields complete the 40-byte header.
    for (int i = 0; i < 4; ++i) Append32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Bytes go out as blue, green, red, alpha; four per pixel, so rows need no padding.
            out.append(char(qBlue(row[x])));
            out.append(char(qGreen(row[x])));
            out.append(char(qRed(row[x])));
            out.append(char(qAlpha(row[x])));
        }
    }
    // Only fully transparent pixels set a mask bit, leftmost pixel highest: x = 10 sets 0x20 in
    // byte 1.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray mask(maskRowBytes, '\0');
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) == 0)
                mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
        out.append(mask);
    }
    return out;
}

}  // namespace

QByteArray IconFileBytes(const QList<QImage>& pictures) {
    QList<QByteArray> images;
    for (const QImage& picture : pictures)
        images.append(picture.width() >= 256 ? PngImage(picture) : BitmapImage(picture));
    QByteArray out;
    Append16(out, 0);  // reserved
    Append16(out, 1);  // an icon, not a cursor
    Append16(out, int(images.size()));
    // Image data starts right after the directory; with seven pictures that is 6 + 112 = 118.
    qint64 offset = 6 + kDirectoryEntrySize * qint64(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const QImage& picture = pictures[i];
        // 256 is written as 0: the field is one byte.
        out.append(char(picture.width() >= 256 ? 0 : picture.width()));
        out.append(char(picture.height() >= 256 ? 0 : picture.height()));
        out.append('\0');  // no palette
        out.append('\0');
        Append16(out, 1);   // planes
        Append16(out, 32);  // bits per pixel
        Append32(out, images[i].size());
        Append32(out, offset);
        offset += images[i].size();
    }
    // Must keep the directory's order, since the offsets were summed that way.
    for (const QByteArray& image : images) out.append(image);
    return out;
}
