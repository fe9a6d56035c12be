#pragma once
#include <string>
#include <string_view>

// Text between the program's UTF-8 bytes and the wide characters of the
// Windows calls: one meaning for every name, a file's or a device's.

// UTF-8 as wide characters; a byte that is no UTF-8 becomes U+FFFD.
std::wstring WideText(std::string_view utf8);
// Wide characters as UTF-8.
std::string Utf8Text(std::wstring_view wide);

// A file name as the file calls take it: wide, and past MAX_PATH less 12 in
// the long form (made whole, then marked \\?\, \\?\UNC\ for a share). A name
// of the device space ("\\.\NAME") stays as it is.
std::wstring SystemPathName(const std::string& utf8);
