// kestrune-cli's text on Windows: the console gets the characters themselves,
// a file or a pipe the text in the console's code page, as a Japanese
// Windows's type, more and PowerShell read it.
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

std::string WrittenToAFile(const QByteArray& utf8) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (!file)
        return {};
    EXPECT_TRUE(WriteText(file, utf8));
    std::rewind(file);
    std::string bytes(256, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
}

// The test runs with a Japanese display language: code page 932 (Shift_JIS)
// for the console and for the system.
TEST(ConsoleText, FileGetsTheConsolesCodePage) {
    const UINT before = GetConsoleOutputCP();
    ASSERT_TRUE(before == 0 || before == 932) << before;
    // 読込み完了 in Shift_JIS; ASCII unchanged.
    EXPECT_EQ(WrittenToAFile(QStringLiteral("読込み完了 COM3 \\Device").toUtf8()),
              "\x93\xC7\x8D\x9E\x82\xDD\x8A\xAE\x97\xB9 COM3 \\Device");
    // The dash of the messages in the code page's own form (―).
    EXPECT_EQ(WrittenToAFile(QStringLiteral("完了 — 次").toUtf8()),
              "\x8A\xAE\x97\xB9 \x81\x5C \x8E\x9F");
    // A text the code page cannot carry exactly (𝄞) stays UTF-8, as before.
    EXPECT_EQ(WrittenToAFile(kText.toUtf8()), kText.toUtf8().toStdString());
    // Bytes that are no UTF-8 (a file's own content) pass as they are.
    EXPECT_EQ(WrittenToAFile(QByteArray("a\xff\xfe\r\n")), std::string("a\xff\xfe\r\n"));
    // A console switched to UTF-8 (chcp 65001) reads UTF-8.
    if (before != 0) {
        ASSERT_TRUE(SetConsoleOutputCP(CP_UTF8));
        EXPECT_EQ(WrittenToAFile(kText.toUtf8()), kText.toUtf8().toStdString());
        SetConsoleOutputCP(before);
    }
}

}  // namespace
