#pragma once
#include <QStringView>
#include <optional>

// A signed decimal whole number that fits 32 bits: optional blanks before it,
// an optional sign, digits, and nothing after them. Anything else is no number.
std::optional<int> ParseWholeNumber(QStringView text);
