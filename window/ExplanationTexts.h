#pragma once
#include <QString>

constexpr int kExplanationCount = 16;
// The explanation texts, lines joined by CR LF, in the language of the
// installed translation (the Japanese texts without one); entry 0 is empty.
QString ExplanationText(int index);
