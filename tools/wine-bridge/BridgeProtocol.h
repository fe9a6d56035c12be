#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The line protocol between Windows test programs under Wine and wine-bridge,
// the Linux helper that plays the far end of their COM ports. One request line,
// one reply line ("ok ..." or "error <hex text>"); bytes and texts travel as hex,
// an empty one as "-".
namespace bridge {

inline std::string Hex(const std::uint8_t* bytes, std::size_t count) {
    static const char digits[] = "0123456789abcdef";
    if (count == 0)
        return "-";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}
inline std::string Hex(const std::vector<std::uint8_t>& bytes) {
    return Hex(bytes.data(), bytes.size());
}
inline std::string Hex(const std::string& text) {
    return Hex(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

inline std::optional<std::vector<std::uint8_t>> Unhex(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    if (text == "-")
        return bytes;
    if (text.size() % 2 != 0)
        return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(std::uint8_t(high * 16 + low));
    }
    return bytes;
}

inline std::string UnhexText(const std::string& text) {
    const auto bytes = Unhex(text);
    return bytes ? std::string(bytes->begin(), bytes->end()) : text;
}

// Splits a request or reply line at single spaces.
inline std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = line.find(' ', start);
        words.push_back(
            line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return words;
}

}  // namespace bridge
