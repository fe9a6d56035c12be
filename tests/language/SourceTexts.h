#pragma once

// Every text of the program that has a translation: its context and its Japanese
// source text, exactly as the program showed it before it had translations (as
// at commit c91a773). Since then: "%1：%2", the port tip's separator, then
// written into the line, and the two boxes about an unreadable last-settings
// file kept aside at exit, and the box of a port removed during an exchange,
// as they came; the brackets of the port tip's link and of the system's reason,
// and the number that stands for a system text the system has none for. The
// file texts' colon before a name is the full-width one of the texts around them. The result texts
// of the exchanges and the commands' box texts, in link/, stand as at c91a773 too.

struct TSourceText {
    const char* context;
    const char* japanese;
};

// clang-format off
inline constexpr TSourceText kSourceTexts[] = {
    {"ExplanationTexts", "【PulseStrerch】\r\n 保持特性の設定\r\n  １(Low) ～ ３(High)"},
    {"ExplanationTexts", "【Speed】\r\n 動作スピードの設定\r\n  １(Low) ～ ３(High)"},
    {"ExplanationTexts", "【Punch】\r\n サーボの初期反応の設定\r\n  １(Low) ～ 10(High)"},
    {"ExplanationTexts", "【DeadBandWidth】\r\n ニュートラル帯域の設定\r\n  １(Min) ～ ５(Max)"},
    {"ExplanationTexts", "【Damping】\r\n 停止のブレーキ特性を設定"},
    {"ExplanationTexts", "【ProtectionTimer】\r\n プロテクション動作開始までの時間を設定\r\n １(Min) ～ 10(Max)"},
    {"ExplanationTexts", "【Limit】\r\n 最大動作角の設定\r\n  ０(Min) ～ 50(Max)"},
    {"ExplanationTexts", "【Read】\r\n ターゲットからデータを読込みます"},
    {"ExplanationTexts", "【Program】\r\n ターゲットにデータを書込みます"},
    {"ExplanationTexts", "【Erase】\r\n サーボの設定を出荷時の状態に戻します"},
    {"ExplanationTexts", "【Load】\r\n 設定ファイルを開きます"},
    {"ExplanationTexts", "【Save】\r\n 現在の設定をファイルに保存します"},
    {"ExplanationTexts", "【Exit】\r\n アプリケーションを終了します"},
    {"ExplanationTexts", "【CommPort】\r\n パソコンのシリアルポート番号を設定します"},
    {"ExplanationTexts", "【Target】\r\n 通信を行う機器を設定します"},
    {"MessageBoxes", "警告"},
    {"MessageBoxes", "情報"},
    {"MessageBoxes", "エラー"},
    {"PortTips", "使用できます"},
    {"PortTips", "他のプログラムが使用中です"},
    {"PortTips", "開く権限がありません"},
    {"PortTips", "デバイスがありません"},
    {"PortTips", "%1：%2"},
    {"PortTips", "%1（ports/COM%2）"},
    {"SystemError", "%1（%2）"},
    {"SystemError", "エラー %1"},
    {"PortTips",
     "COM9 以上のポートは kestrune-cli の --port で使えます。\r\n"
     "この画面で使うには、デバイス マネージャーで\r\n"
     "ポート番号を COM1～COM8 に変えてください。"},
    {"SettingsFile", "ファイルが見つかりません：%1"},
    {"SettingsFile", "アクセスが拒否されました：%1"},
    {"SettingsFile", "ファイルを開けません：%1"},
    {"SettingsFile", "ファイルを読み込めません：%1"},
    {"SettingsFile", "ファイル %1 を作成できません"},
    {"SettingsFile", "ファイル %1 に書き込めません"},
    {"SettingsFile", "ファイル名が長すぎます: %1"},
    {"TCommX", "ポートは、すでにオープンされています"},
    {"TCommX", "ポートをオープンできませんでした"},
    {"TCommX", "通信用ポートのバッファを準備できませんでした"},
    {"TCommX", "通信速度の設定でエラーが発生しました"},
    {"TCommX", "通信ビット数の設定でエラーが発生しました"},
    {"TCommX", "通信パリティチェックの設定でエラーが発生しました"},
    {"TCommX", "通信ストップビット数の設定でエラーが発生しました"},
    {"TCommX", "通信フロー制御の設定で失敗しました"},
    {"TCommX", "通信タイムアウト時間の設定で失敗しました"},
    {"TCommX", "Ｘｏｎ文字の設定でエラーが発生しました"},
    {"TCommX", "Ｘｏｆｆ文字の設定でエラーが発生しました"},
    {"TCommX", "送信用スレッドを生成できませんでした"},
    {"TCommX", "受信用スレッドを生成できませんでした"},
    {"TFileDialog", "このフォルダの名前はファイルダイアログで扱えません：%1"},
    {"TFileDialog", "フォルダ"},
    {"TFileDialog", "ファイル"},
    {"TFileDialog", "%1 ファイル"},
    {"TForm1", "テキストファイル|*.txt|すべてのファイルを表示|*.*"},
    {"TForm1", "プログラムのフォルダを特定できないため、%1 を使えません"},
    {"TForm1", "設定フォルダを決められないため、%1 を書き込めません（環境変数 HOME または XDG_CONFIG_HOME に絶対パスを設定してください）"},
    {"TForm1", "設定フォルダを決められないため、%1 を書き込めません（ユーザーの AppData\\Roaming フォルダがありません）"},
    {"TForm1", "起動時に読み込めなかった %1 は %2 として残しました"},
    {"TForm1", "起動時に読み込めなかった %1 を %2 として残せないため、%1 を上書きします"},
    {"LinkTexts", "読込み完了"},
    {"LinkTexts", "書込み完了"},
    {"LinkTexts", "初期化完了"},
    {"LinkTexts", "ケーブルの接続かサーボの電源を確認して下さい"},
    {"LinkTexts", "ケーブルの接続かOmbrivaxの電源を確認して下さい"},
    {"LinkTexts", "通信に失敗しました"},
    {"CommandTexts", " は存在しません"},
    {"CommandTexts", " は他のプログラムが使用中です"},
    {"CommandTexts", " を開く権限がありません\r\nユーザーを dialout グループに追加してください"},
    {"CommandTexts", "Ombrivax\r\nを準備してください"},
    {"CommandTexts", "Ombrivax\r\nにリセットは行えません"},
    {"CommandTexts", "通信中"},
    {"CommandTexts", "通信中に COM%1 が取り外されました\r\nつなぎ直してから再試行してください"},
};
// clang-format on
