/*
 * Turns the bytes of a name into display text that stays on one line. PathTextOf walks the bytes
 * and asks Utf8Length whether a well-formed character starts at each position; where none does,
 * ByteEscape spells out that single byte. ReadablePath and UniquePathText share this walk and
 * differ in how they treat control characters and backslashes.
 */
#include "platform/core/PathBytes.h"

namespace {

// The length of the well-formed UTF-8 sequence at text[at], or 0.
std::size_t Utf8Length(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char least = 0x80, greatest = 0xBF;  // bounds of the second byte
    // 0x80 to 0xC1 reach the last branch: continuation bytes cannot lead, and C0 and C1 would only
    // begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            least = 0xA0;  // no overlong forms
        if (lead == 0xED)
            greatest = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            least = 0x90;
        // F4 90 and above would pass U+10FFFF, the last code point.
        if (lead == 0xF4)
            greatest = 0x8F;
    } else {
        return 0;
    }
    // Must come before the later bytes are read. A sequence cut off by the end counts as
    // malformed: a final E3 81 ends up as \xe3\x81.
    if (at + length > text.size())
        return 0;
    if (byte(at + 1) < least || byte(at + 1) > greatest)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

QString ByteEscape(unsigned char byte) {
    return QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
}

// Each well-formed character as itself, or as `control` makes it when it is a
// control character; every other byte as \xNN.
template <typename TControl>
QString PathTextOf(const std::string& bytes, bool doubleBackslash, TControl control) {
    QString text;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = Utf8Length(bytes, at);
        if (length == 0) {
            text += ByteEscape(static_cast<unsigned char>(bytes[at]));
            // Only one byte is skipped, so a good character right after a bad byte is still
            // recognised.
            ++at;
            continue;
        }
        const QString c = QString::fromUtf8(bytes.data() + at, qsizetype(length));
        if (c.size() == 1 && c[0].category() == QChar::Other_Control)
            text += control(bytes.substr(at, length));
        else if (doubleBackslash && c == QLatin1String("\\"))
            text += QLatin1String("\\\\");
        else
            text += c;
        at += length;
    }
    return text;
}

}  // namespace

QString ReadablePath(const std::string& bytes) {
    return PathTextOf(bytes, false, [](const std::string&) { return QStringLiteral("?"); });
}

QString UniquePathText(const std::string& bytes) {
#ifdef _WIN32
    return ReadablePath(bytes);
#else
    // Escapes the whole sequence, since a control character can take two bytes: U+0085 becomes
    // \xc2\x85.
    return PathTextOf(bytes, true, [](const std::string& sequence) {
        QString escaped;
        for (const char byte : sequence) escaped += ByteEscape(static_cast<unsigned char>(byte));
        return escaped;
    });
#endif
}
