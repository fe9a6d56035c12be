/*
 * Keeps the explanation texts as source strings and returns the one asked for in the current
 * language. The strings are only marked for translation in the table; the lookup happens in
 * ExplanationText, and both must name the same context or the Japanese source text comes back. The
 * table is indexed by TTextIndex, and the assertion checks its length but not its order, so
 * entries must be moved in both places together.
 */
#include "window/ExplanationTexts.h"

#include <QCoreApplication>
#include <iterator>

namespace {

// clang-format off
// In the order of TTextIndex.
const char* const kExplanationTexts[] = {
    "",
    QT_TRANSLATE_NOOP("ExplanationTexts", "【PulseStrerch】\r\n 保持特性の設定\r\n  １(Low) ～ ３(High)"),
    QT_TRANSLATE_NOOP("ExplanationTexts", "【Speed】\r\n 動作スピードの設定\r\n  １(Low) ～ ３(High)"),
    QT_TRANSLATE_NOOP("ExplanationTexts", "【Punch】\r\n サーボの初期反応の設定\r\n  １(Low) ～ 10(High)"),
    QT_TRANSLATE_NOOP("ExplanationTexts", "【DeadBandWidth】\r\n ニュートラル帯域の設定\r\n  １(Min) ～ ５(Max)"),
    QT_TRANSLATE_NOOP("ExplanationTexts", "【Damping】\r\n 停止のブレーキ特性を設定"),
    QT_TRANSLATE_NOOP("ExplanationTexts", "【ProtectionTimer】\r\n プロテクション動作開始までの時間を設定\r\n １(Min) ～ 10(Max)"),
    QT_TRANSLATE_NOOP("ExplanationTexts", "【Limit】\r\n 最大動作角の設定\r\n  ０(Min) ～ 50(Max)"),
    QT_TRANSLATE_NOOP("ExplanationTexts", "【Read】\r\n ターゲットからデータを読込みます"),
    QT_TRANSLATE_NOOP("ExplanationTexts", "【Program】\r\n ターゲットにデータを書込みます"),
    QT_TRANSLATE_NOOP("ExplanationTexts", "【Erase】\r\n サーボの設定を出荷時の状態に戻します"),
    QT_TRANSLATE_NOOP("ExplanationTexts", "【Load】\r\n 設定ファイルを開きます"),
    QT_TRANSLATE_NOOP("ExplanationTexts", "【Save】\r\n 現在の設定をファイルに保存します"),
    QT_TRANSLATE_NOOP("ExplanationTexts", "【Exit】\r\n アプリケーションを終了します"),
    QT_TRANSLATE_NOOP("ExplanationTexts", "【CommPort】\r\n パソコンのシリアルポート番号を設定します"),
    QT_TRANSLATE_NOOP("ExplanationTexts", "【Target】\r\n 通信を行う機器を設定します"),
};
// clang-format on
static_assert(std::size(kExplanationTexts) == kExplanationCount);

}  // namespace

// Accepts any index: 0 and everything outside 1 to 15 give a null string without a lookup.
QString ExplanationText(int index) {
    if (index <= 0 || index >= kExplanationCount)
        return QString();
    // Looked up at each call: the texts follow the translation installed.
    return QCoreApplication::translate("ExplanationTexts", kExplanationTexts[index]);
}
