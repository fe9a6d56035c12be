// The reader of settings files and of the last-settings file, on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/SettingsFile.h"

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TSettingsValues last = ParseSettingsText(text, kLastSettingsLineCount);
    const TSettingsValues eight = ParseSettingsText(text, kSettingsLineCount);
    // A settings file reads as the first eight lines of the last-settings file.
    TSettingsValues firstEight = last;
    firstEight.PortNumber = kUnusablePortLine;
    Check(eight == firstEight);
    // What the program writes reads back as it was.
    const QByteArray written = LastSettingsFileText(last);
    Check(ParseSettingsText(std::string_view(written.constData(), std::size_t(written.size())),
                            kLastSettingsLineCount) == last);
    return 0;
}
