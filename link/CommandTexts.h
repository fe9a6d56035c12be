#pragma once
#include <QtGlobal>

// Texts the Read, Program and Reset commands show, in the window and from the
// shell. A line break is CR LF, as the window's boxes take it. Their translations
// are in the context "CommandTexts".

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
