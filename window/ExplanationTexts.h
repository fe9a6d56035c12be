#pragma once
#include <QString>

constexpr int kExplanationCount = 16;
// The explanation texts, lines joined by CR LF; entry 0 is empty.
const QString& ExplanationText(int index);
