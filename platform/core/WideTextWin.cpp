/*
 * Converts text between UTF-8 and UTF-16 and prepares paths for the wide file calls. Both
 * conversions call Windows twice, first for the size and then to fill a string of that size.
 * SystemPathName widens before LongForm measures, so the limit counts wide characters, not bytes.
 */
#include <windows.h>

#include "platform/core/WideText.h"

namespace {

// Past this length a path needs its long form (a folder's name must leave room
// for an 8.3 name: MAX_PATH less 12).
constexpr std::size_t kShortPathMax = MAX_PATH - 12;

std::wstring LongForm(const std::wstring& path) {
    if (path.size() < kShortPathMax || path.rfind(L"\\\\?\\", 0) == 0 ||
        path.rfind(L"\\\\.\\", 0) == 0)
        return path;
    // GetFullPathNameW resolves ".", ".." and "/".
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return path;
    std::wstring full(n, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    // n counts the terminating null, written does not. A result that no longer fits, as after a
    // change of working folder between the calls, leaves the path as given.
    if (written == 0 || written >= n)
        return path;
    full.resize(written);
    // \\server\share\a becomes \\?\UNC\server\share\a: substr(2) drops the leading backslashes.
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace

std::wstring WideText(std::string_view utf8) {
    // The Windows call fails on a length of zero.
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

std::string Utf8Text(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string utf8(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), n, nullptr,
                        nullptr);
    return utf8;
}

std::wstring SystemPathName(const std::string& utf8) {
    return LongForm(WideText(utf8));
}
