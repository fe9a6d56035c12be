#include "platform/ui/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

TFontWarmUp::TFontWarmUp() {
    try {
        // Thread-safe: Qt's own call later finds the configuration loaded.
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread: Qt loads the configuration when it first needs a font.
    }
}

TFontWarmUp::~TFontWarmUp() {
    Wait();
}

void TFontWarmUp::Wait() {
    if (thread_.joinable())
        thread_.join();
}
