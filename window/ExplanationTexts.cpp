#include "window/ExplanationTexts.h"

#include <array>

namespace {

// clang-format off
const char* const kExplanationTexts[kExplanationCount] = {
    "",
    "【PulseStrerch】\r\n 保持特性の設定\r\n  １(Low) ～ ３(High)",
    "【Speed】\r\n 動作スピードの設定\r\n  １(Low) ～ ３(High)",
    "【Punch】\r\n サーボの初期反応の設定\r\n  １(Low) ～ 10(High)",
    "【DeadBandWidth】\r\n ニュートラル帯域の設定\r\n  １(Min) ～ ５(Max)",
    "【Damping】\r\n 停止のブレーキ特性を設定",
    "【ProtectionTimer】\r\n プロテクション動作開始までの時間を設定\r\n １(Min) ～ 10(Max)",
    "【Limit】\r\n 最大動作角の設定\r\n  ０(Min) ～ 50(Max)",
    "【Read】\r\n ターゲットからデータを読込みます",
    "【Program】\r\n ターゲットにデータを書込みます",
    "【Erase】\r\n サーボの設定を出荷時の状態に戻します",
    "【Load】\r\n 設定ファイルを開きます",
    "【Save】\r\n 現在の設定をファイルに保存します",
    "【Exit】\r\n アプリケーションを終了します",
    "【CommPort】\r\n パソコンのシリアルポート番号を設定します",
    "【Target】\r\n 通信を行う機器を設定します",
};
// clang-format on

}  // namespace

const QString& ExplanationText(int index) {
    static const std::array<QString, kExplanationCount> texts = [] {
        std::array<QString, kExplanationCount> t;
        for (int i = 0; i < kExplanationCount; ++i)
            t[std::size_t(i)] = QString::fromUtf8(kExplanationTexts[i]);
        return t;
    }();
    static const QString empty;
    return index >= 0 && index < kExplanationCount ? texts[std::size_t(index)] : empty;
}
