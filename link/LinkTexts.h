#pragma once
#include <QCoreApplication>
#include <QString>

#include "link/LinkOutcome.h"

// Result texts of the exchanges, as the status panel shows them.
inline constexpr char kTextReadComplete[] = QT_TRANSLATE_NOOP("LinkTexts", "読込み完了");
inline constexpr char kTextWriteComplete[] = QT_TRANSLATE_NOOP("LinkTexts", "書込み完了");
inline constexpr char kTextResetComplete[] = QT_TRANSLATE_NOOP("LinkTexts", "初期化完了");
inline constexpr char kTextCheckServo[] =
    QT_TRANSLATE_NOOP("LinkTexts", "ケーブルの接続かサーボの電源を確認して下さい");
inline constexpr char kTextCheckAdapter[] =
    QT_TRANSLATE_NOOP("LinkTexts", "ケーブルの接続かOmbrivaxの電源を確認して下さい");
inline constexpr char kTextFailed[] = QT_TRANSLATE_NOOP("LinkTexts", "通信に失敗しました");

// A result text in the language of the installed translation (the Japanese
// text itself without one).
inline QString LinkText(const char* text) {
    return QCoreApplication::translate("LinkTexts", text);
}

// The result text of an outcome: the completion of its command, or why it failed.
QString ResultText(const TLinkOutcome& outcome);
