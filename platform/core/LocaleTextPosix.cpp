// The POSIX form: the locale's set named by nl_langinfo, converted with iconv.
#include "platform/core/LocaleText.h"

#include <iconv.h>
#include <langinfo.h>

#include <QByteArray>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

namespace {

// The set of LC_CTYPE; empty when it is UTF-8. The C and POSIX locales count
// as UTF-8, as for Qt: they are what a system without locale settings, or
// without the locale the user named (LANG=ja_JP.UTF-8 not generated), falls
// back to, and their ASCII would turn every other character into "?".
std::string OtherCodeset() {
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    if (!locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
        return {};
    const char* set = ::nl_langinfo(CODESET);
    if (!set || !*set)
        return {};
    const QByteArray name = QByteArray(set).toLower();
    if (name == "utf-8" || name == "utf8")
        return {};
    return set;
}

// The length of the UTF-8 sequence that starts with this byte (1 for a stray one).
int SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

class TConverter {
  public:
    TConverter(const std::string& to, const std::string& from)
        : cd_(::iconv_open(to.c_str(), from.c_str())) {}
    ~TConverter() {
        if (Usable())
            ::iconv_close(cd_);
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`; an input sequence the target cannot take becomes
    // `standIn`, and the conversion goes on after it (one UTF-8 sequence, or one
    // byte of any other set).
    QByteArray Convert(const QByteArray& in, const QByteArray& standIn, bool fromUtf8) {
        QByteArray out(in.size() * 4 + 16, Qt::Uninitialized);
        char* inAt = const_cast<char*>(in.constData());
        std::size_t inLeft = std::size_t(in.size());
        char* outAt = out.data();
        std::size_t outLeft = std::size_t(out.size());
        const auto grow = [&](std::size_t more) {
            const qsizetype used = outAt - out.data();
            out.resize(out.size() + qsizetype(more) + 64);
            outAt = out.data() + used;
            outLeft = std::size_t(out.size() - used);
        };
        while (inLeft > 0) {
            if (::iconv(cd_, &inAt, &inLeft, &outAt, &outLeft) != std::size_t(-1))
                break;
            if (errno == E2BIG) {
                grow(inLeft * 4);
                continue;
            }
            // EILSEQ or EINVAL: no such character in the target, or a broken
            // sequence at the end.
            if (outLeft < std::size_t(standIn.size()))
                grow(std::size_t(standIn.size()));
            for (char c : standIn) {
                *outAt++ = c;
                --outLeft;
            }
            const std::size_t skip =
                fromUtf8 ? std::size_t(SequenceLength(static_cast<unsigned char>(*inAt))) : 1;
            const std::size_t step = skip < inLeft ? skip : inLeft;
            inAt += step;
            inLeft -= step;
        }
        // A set with shift states ends in its initial state.
        for (;;) {
            if (::iconv(cd_, nullptr, nullptr, &outAt, &outLeft) != std::size_t(-1))
                break;
            if (errno != E2BIG)
                break;
            grow(16);
        }
        out.truncate(outAt - out.data());
        return out;
    }

  private:
    iconv_t cd_;
};

}  // namespace

bool LocaleIsUtf8() {
    return OtherCodeset().empty();
}

QByteArray ToLocaleText(const QByteArray& utf8) {
    const std::string set = OtherCodeset();
    if (set.empty())
        return utf8;
    TConverter converter(set + "//TRANSLIT", "UTF-8");
    if (!converter.Usable())
        return utf8;
    return converter.Convert(utf8, "?", true);
}

QString FromLocaleText(const char* text) {
    const QByteArray bytes(text ? text : "");
    const std::string set = OtherCodeset();
    if (set.empty())
        return QString::fromUtf8(bytes);
    TConverter converter("UTF-8", set);
    if (!converter.Usable())
        return QString::fromUtf8(bytes);
    return QString::fromUtf8(converter.Convert(bytes, "\xEF\xBF\xBD", false));
}
