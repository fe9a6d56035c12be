/*
 * Scans the text once from left to right, gathering the digits in 64 bits and giving up at the
 * first character that breaks the form.
 */
#include "settings/NumberText.h"

#include <cstdint>
#include <limits>

std::optional<int> ParseWholeNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    // One past the largest int, so that the digits of -2147483648 get through; 2147483648 without
    // a minus is turned away at the end. Testing after each digit keeps a long run of digits from
    // overflowing value.
    constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > kLimit)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}
