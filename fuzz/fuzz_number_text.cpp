// The number parser of the edit boxes and the settings files, on any text,
// against the standard library's reading of the same number.
#include <QString>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "settings/NumberText.h"

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// Blanks, an optional sign, digits and nothing else, read by from_chars.
std::optional<int> Reference(const std::string& text) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos)
        return std::nullopt;
    std::string number = text.substr(i);
    if (number[0] == '+') {
        number.erase(0, 1);
        if (number.empty() || number[0] == '-' || number[0] == '+')
            return std::nullopt;
    }
    int value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // As typed into an edit box: any UTF-16 text.
    const QString typed(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    const std::optional<int> parsed = ParseWholeNumber(typed);
    bool ascii = true;
    for (QChar c : typed) ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        Check(parsed == Reference(typed.toStdString()));
    else
        Check(!parsed);
    // As read from a file: bytes taken one for one.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    bool asciiBytes = true;
    for (unsigned char c : bytes) asciiBytes = asciiBytes && c < 0x80;
    const std::optional<int> read =
        ParseWholeNumber(QString::fromLatin1(bytes.data(), qsizetype(size)));
    if (asciiBytes)
        Check(read == Reference(bytes));
    else
        Check(!read);
    return 0;
}
