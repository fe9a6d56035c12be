#pragma once
#include <QCoreApplication>
#include <QString>

#include "serial/OpenFailure.h"

// Texts the Read, Program and Reset commands show, in the window and, some of
// them, from the shell. A line break is CR LF, as the window's boxes take it.
// Their translations are in the context "CommandTexts".

// After "COM" and the port number: the port cannot be opened.
inline constexpr char kPortMissing[] = QT_TRANSLATE_NOOP("CommandTexts", " は存在しません");
inline constexpr char kPortInUse[] =
    QT_TRANSLATE_NOOP("CommandTexts", " は他のプログラムが使用中です");
inline constexpr char kPortNoPermission[] = QT_TRANSLATE_NOOP(
    "CommandTexts", " を開く権限がありません\r\nユーザーを dialout グループに追加してください");

inline constexpr char kPrepareAdapter[] =
    QT_TRANSLATE_NOOP("CommandTexts", "Ombrivax\r\nを準備してください");
inline constexpr char kAdapterCannotReset[] =
    QT_TRANSLATE_NOOP("CommandTexts", "Ombrivax\r\nにリセットは行えません");

// The window's caption while a command talks, and its box for a port that went
// away during the exchange.
inline constexpr char kCommunicating[] = QT_TRANSLATE_NOOP("CommandTexts", "通信中");
inline constexpr char kPortRemoved[] = QT_TRANSLATE_NOOP(
    "CommandTexts", "通信中に COM%1 が取り外されました\r\nつなぎ直してから再試行してください");

// A text of the commands in the language of the installed translation.
inline QString CommandText(const char* text) {
    return QCoreApplication::translate("CommandTexts", text);
}

// Why a port cannot be opened, the text after "COM" and its number: the cause
// where the port layer knows it, "does not exist" for everything else.
const char* OpenFailureText(TOpenFailure cause);
