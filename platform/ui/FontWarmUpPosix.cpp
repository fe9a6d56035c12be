#include "platform/ui/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <QFontMetrics>
#include <functional>
#include <system_error>
#include <utility>

namespace {

// A thread running work, or none when the system has no thread to give: then
// Qt does the work itself when it first needs it.
std::thread StartThread(std::function<void()> work) {
    try {
        return std::thread(std::move(work));
    } catch (const std::system_error&) {
        return {};
    }
}

}  // namespace

TFontWarmUp::TFontWarmUp() {
    // Thread-safe: Qt's own call later finds the configuration loaded.
    thread_ = StartThread([] { FcInit(); });
}

TFontWarmUp::~TFontWarmUp() {
    Wait();
}

void TFontWarmUp::Prepare(const QFont& font, const QString& sample) {
    Wait();
    // Qt's font database is shared by all threads under its own lock; the font
    // engines loaded here stay with this thread.
    thread_ = StartThread([font, sample] { QFontMetrics(font).horizontalAdvance(sample); });
}

void TFontWarmUp::Wait() {
    if (thread_.joinable())
        thread_.join();
}
