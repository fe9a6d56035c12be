#pragma once

// Result texts of the exchanges, as the status panel shows them.
inline constexpr char kTextReadComplete[] = "読込み完了";
inline constexpr char kTextWriteComplete[] = "書込み完了";
inline constexpr char kTextResetComplete[] = "初期化完了";
inline constexpr char kTextCheckServo[] = "ケーブルの接続かサーボの電源を確認して下さい";
inline constexpr char kTextCheckAdapter[] = "ケーブルの接続かOmbrivaxの電源を確認して下さい";
inline constexpr char kTextFailed[] = "通信に失敗しました";

// Codes on both links.
inline constexpr unsigned char kReadRequest = 0xC5;
inline constexpr unsigned char kProgramRequest = 0xD5;
inline constexpr unsigned char kAcknowledge = 0x06;
