// kestrune-cli's text on Windows: the console gets the characters themselves,
// a file or a pipe UTF-8 bytes.
#include <gtest/gtest.h>
#include <windows.h>

#include <QString>
#include <cstdio>
#include <string>

#include "platform/core/ConsoleText.h"

namespace {

const QString kText = QStringLiteral("読込み完了 COM3 → \\Device\\Serial0 𝄞");

// The characters of the screen buffer's row `row` up to `length`.
std::wstring ConsoleRow(HANDLE console, SHORT row, DWORD length) {
    std::wstring chars(length, L'\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, chars.data(), length, COORD{0, row}, &read);
    chars.resize(read);
    return chars;
}

TEST(ConsoleText, ConsoleGetsTheCharacters) {
    // A console of its own, whatever the program was started with.
    FreeConsole();
    const bool made = AllocConsole();
    const DWORD why = GetLastError();
    const HANDLE buffer =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(buffer, INVALID_HANDLE_VALUE) << made << ' ' << why << ' ' << GetLastError();
    std::FILE* console = _fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(buffer), 0), "w");
    ASSERT_NE(console, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(buffer, &info));
    // From the start of a fresh line, whatever the console showed before.
    ASSERT_TRUE(WriteText(console, "\n"));
    ASSERT_TRUE(GetConsoleScreenBufferInfo(buffer, &info));
    const SHORT row = info.dwCursorPosition.Y;
    ASSERT_TRUE(WriteText(console, kText.toUtf8()));
    EXPECT_EQ(ConsoleRow(buffer, row, DWORD(kText.size())), kText.toStdWString());
    std::fclose(console);
}

TEST(ConsoleText, FileGetsUtf8Bytes) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteText(file, kText.toUtf8()));
    std::rewind(file);
    std::string bytes(256, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    EXPECT_EQ(bytes, kText.toUtf8().toStdString());
}

}  // namespace
