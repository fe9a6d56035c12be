#pragma once

// Texts the Read, Program and Reset commands show, in the window and from the
// shell. A line break is CR LF, as the window's boxes take it.

// After "COM" and the port number: the port cannot be opened.
inline constexpr char kPortMissing[] = " は存在しません";
inline constexpr char kPortInUse[] = " は他のプログラムが使用中です";
inline constexpr char kPortNoPermission[] =
    " を開く権限がありません\r\nユーザーを dialout グループに追加してください";

inline constexpr char kPrepareAdapter[] = "Ombrivax\r\nを準備してください";
inline constexpr char kAdapterCannotReset[] = "Ombrivax\r\nにリセットは行えません";
