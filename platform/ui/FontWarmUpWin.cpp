#include "platform/ui/FontWarmUp.h"

// Windows lists its fonts through GDI when Qt first needs one: nothing to start.
TFontWarmUp::TFontWarmUp() = default;

TFontWarmUp::~TFontWarmUp() = default;

void TFontWarmUp::Wait() {}
