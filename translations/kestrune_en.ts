<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CommandTexts</name>
    <message>
        <source> は存在しません</source>
        <translation> does not exist</translation>
    </message>
    <message>
        <source> は他のプログラムが使用中です</source>
        <translation> is in use by another program</translation>
    </message>
    <message>
        <source> を開く権限がありません<byte value="xd"/>
ユーザーを dialout グループに追加してください</source>
        <translation> cannot be opened: no permission<byte value="xd"/>
Add the user to the dialout group</translation>
    </message>
    <message>
        <source>Ombrivax<byte value="xd"/>
を準備してください</source>
        <translation>Get Ombrivax ready<byte value="xd"/>
for the transfer</translation>
    </message>
    <message>
        <source>Ombrivax<byte value="xd"/>
にリセットは行えません</source>
        <translation>Ombrivax<byte value="xd"/>
cannot carry out a reset</translation>
    </message>
    <message>
        <source>通信中</source>
        <translation>Communicating</translation>
    </message>
    <message>
        <source>通信中に COM%1 が取り外されました<byte value="xd"/>
つなぎ直してから再試行してください</source>
        <translation>COM%1 was removed during the exchange<byte value="xd"/>
Plug it in again, then retry</translation>
    </message>
</context>
<context>
    <name>ExplanationTexts</name>
    <message>
        <source>【PulseStrerch】<byte value="xd"/>
 保持特性の設定<byte value="xd"/>
  １(Low) ～ ３(High)</source>
        <translation>[PulseStretch]<byte value="xd"/>
 How firmly the servo holds its position<byte value="xd"/>
  1 (Low) to 3 (High)</translation>
    </message>
    <message>
        <source>【Speed】<byte value="xd"/>
 動作スピードの設定<byte value="xd"/>
  １(Low) ～ ３(High)</source>
        <translation>[Speed]<byte value="xd"/>
 How fast the servo moves<byte value="xd"/>
  1 (Low) to 3 (High)</translation>
    </message>
    <message>
        <source>【Punch】<byte value="xd"/>
 サーボの初期反応の設定<byte value="xd"/>
  １(Low) ～ 10(High)</source>
        <translation>[Punch]<byte value="xd"/>
 How hard the servo starts to move<byte value="xd"/>
  1 (Low) to 10 (High)</translation>
    </message>
    <message>
        <source>【DeadBandWidth】<byte value="xd"/>
 ニュートラル帯域の設定<byte value="xd"/>
  １(Min) ～ ５(Max)</source>
        <translation>[DeadBandWidth]<byte value="xd"/>
 How wide the neutral band is<byte value="xd"/>
  1 (Min) to 5 (Max)</translation>
    </message>
    <message>
        <source>【Damping】<byte value="xd"/>
 停止のブレーキ特性を設定</source>
        <translation>[Damping]<byte value="xd"/>
 How the servo brakes as it stops</translation>
    </message>
    <message>
        <source>【ProtectionTimer】<byte value="xd"/>
 プロテクション動作開始までの時間を設定<byte value="xd"/>
 １(Min) ～ 10(Max)</source>
        <translation>[ProtectionTimer]<byte value="xd"/>
 Time until the protection starts<byte value="xd"/>
 1 (Min) to 10 (Max)</translation>
    </message>
    <message>
        <source>【Limit】<byte value="xd"/>
 最大動作角の設定<byte value="xd"/>
  ０(Min) ～ 50(Max)</source>
        <translation>[Limit]<byte value="xd"/>
 How far the servo may turn at most<byte value="xd"/>
  0 (Min) to 50 (Max)</translation>
    </message>
    <message>
        <source>【Read】<byte value="xd"/>
 ターゲットからデータを読込みます</source>
        <translation>[Read]<byte value="xd"/>
 Reads the settings from the target</translation>
    </message>
    <message>
        <source>【Program】<byte value="xd"/>
 ターゲットにデータを書込みます</source>
        <translation>[Program]<byte value="xd"/>
 Writes the settings to the target</translation>
    </message>
    <message>
        <source>【Erase】<byte value="xd"/>
 サーボの設定を出荷時の状態に戻します</source>
        <translation>[Reset]<byte value="xd"/>
 Returns the servo to its factory settings</translation>
    </message>
    <message>
        <source>【Load】<byte value="xd"/>
 設定ファイルを開きます</source>
        <translation>[Load]<byte value="xd"/>
 Opens a settings file</translation>
    </message>
    <message>
        <source>【Save】<byte value="xd"/>
 現在の設定をファイルに保存します</source>
        <translation>[Save]<byte value="xd"/>
 Saves the current settings to a file</translation>
    </message>
    <message>
        <source>【Exit】<byte value="xd"/>
 アプリケーションを終了します</source>
        <translation>[Exit]<byte value="xd"/>
 Closes the program</translation>
    </message>
    <message>
        <source>【CommPort】<byte value="xd"/>
 パソコンのシリアルポート番号を設定します</source>
        <translation>[CommPort]<byte value="xd"/>
 Chooses the PC&apos;s serial port</translation>
    </message>
    <message>
        <source>【Target】<byte value="xd"/>
 通信を行う機器を設定します</source>
        <translation>[Target]<byte value="xd"/>
 Chooses the device to talk to</translation>
    </message>
</context>
<context>
    <name>LinkTexts</name>
    <message>
        <source>読込み完了</source>
        <translation>Read complete</translation>
    </message>
    <message>
        <source>書込み完了</source>
        <translation>Programming complete</translation>
    </message>
    <message>
        <source>初期化完了</source>
        <translation>Reset complete</translation>
    </message>
    <message>
        <source>ケーブルの接続かサーボの電源を確認して下さい</source>
        <translation>Check the cable and the servo&apos;s power</translation>
    </message>
    <message>
        <source>ケーブルの接続かOmbrivaxの電源を確認して下さい</source>
        <translation>Check the cable and the power to Ombrivax</translation>
    </message>
    <message>
        <source>通信に失敗しました</source>
        <translation>Communication failed</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>情報</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>PortTips</name>
    <message>
        <source>COM9 以上のポートは kestrune-cli の --port で使えます。&#xd;
この画面で使うには、デバイス マネージャーで&#xd;
ポート番号を COM1～COM8 に変えてください。</source>
        <translation>Ports from COM9 up work with kestrune-cli --port.&#xd;
To use one in this window, give it a number&#xd;
from COM1 to COM8 in Device Manager.</translation>
    </message>
    <message>
        <source>使用できます</source>
        <translation>free</translation>
    </message>
    <message>
        <source>他のプログラムが使用中です</source>
        <translation>in use by another program</translation>
    </message>
    <message>
        <source>開く権限がありません</source>
        <translation>no permission</translation>
    </message>
    <message>
        <source>デバイスがありません</source>
        <translation>no device</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1（ports/COM%2）</source>
        <translation>%1 (ports/COM%2)</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>ファイルが見つかりません：%1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>アクセスが拒否されました：%1</source>
        <translation>Access denied: %1</translation>
    </message>
    <message>
        <source>ファイルを開けません：%1</source>
        <translation>Cannot open the file: %1</translation>
    </message>
    <message>
        <source>ファイルを読み込めません：%1</source>
        <translation>Cannot read the file: %1</translation>
    </message>
    <message>
        <source>ファイル %1 を作成できません</source>
        <translation>Cannot create the file %1</translation>
    </message>
    <message>
        <source>ファイル %1 に書き込めません</source>
        <translation>Cannot write to the file %1</translation>
    </message>
    <message>
        <source>ファイル名が長すぎます: %1</source>
        <translation>The file name is too long: %1</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>エラー %1</source>
        <translation>error %1</translation>
    </message>
</context>
<context>
    <name>TCommX</name>
    <message>
        <source>ポートは、すでにオープンされています</source>
        <translation>The port is already open</translation>
    </message>
    <message>
        <source>ポートをオープンできませんでした</source>
        <translation>The port could not be opened</translation>
    </message>
    <message>
        <source>通信用ポートのバッファを準備できませんでした</source>
        <translation>The port&apos;s buffers could not be set up</translation>
    </message>
    <message>
        <source>通信速度の設定でエラーが発生しました</source>
        <translation>Setting the bit rate failed</translation>
    </message>
    <message>
        <source>通信ビット数の設定でエラーが発生しました</source>
        <translation>Setting the data bits failed</translation>
    </message>
    <message>
        <source>通信パリティチェックの設定でエラーが発生しました</source>
        <translation>Setting the parity check failed</translation>
    </message>
    <message>
        <source>通信ストップビット数の設定でエラーが発生しました</source>
        <translation>Setting the stop bits failed</translation>
    </message>
    <message>
        <source>通信フロー制御の設定で失敗しました</source>
        <translation>Setting the flow control failed</translation>
    </message>
    <message>
        <source>通信タイムアウト時間の設定で失敗しました</source>
        <translation>Setting the time-outs failed</translation>
    </message>
    <message>
        <source>Ｘｏｎ文字の設定でエラーが発生しました</source>
        <translation>Setting the Xon character failed</translation>
    </message>
    <message>
        <source>Ｘｏｆｆ文字の設定でエラーが発生しました</source>
        <translation>Setting the Xoff character failed</translation>
    </message>
    <message>
        <source>送信用スレッドを生成できませんでした</source>
        <translation>The transmit thread could not be started</translation>
    </message>
    <message>
        <source>受信用スレッドを生成できませんでした</source>
        <translation>The receive thread could not be started</translation>
    </message>
</context>
<context>
    <name>TFileDialog</name>
    <message>
        <source>このフォルダの名前はファイルダイアログで扱えません：%1</source>
        <translation>The file dialog cannot show a folder of this name: %1</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>%1 ファイル</source>
        <translation>%1 File</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>テキストファイル|*.txt|すべてのファイルを表示|*.*</source>
        <translation>Text files|*.txt|All files|*.*</translation>
    </message>
    <message>
        <source>プログラムのフォルダを特定できないため、%1 を使えません</source>
        <translation>The program&apos;s folder cannot be found, so %1 cannot be used</translation>
    </message>
    <message>
        <source>設定フォルダを決められないため、%1 を書き込めません（環境変数 HOME または XDG_CONFIG_HOME に絶対パスを設定してください）</source>
        <translation>No settings folder can be chosen, so %1 cannot be written (set the environment variable HOME or XDG_CONFIG_HOME to an absolute path)</translation>
    </message>
    <message>
        <source>設定フォルダを決められないため、%1 を書き込めません（ユーザーの AppData\Roaming フォルダがありません）</source>
        <translation>No settings folder can be chosen, so %1 cannot be written (the user has no AppData\Roaming folder)</translation>
    </message>
    <message>
        <source>起動時に読み込めなかった %1 は %2 として残しました</source>
        <translation>%1, which could not be read at start, was kept as %2</translation>
    </message>
    <message>
        <source>起動時に読み込めなかった %1 を %2 として残せないため、%1 を上書きします</source>
        <translation>%1 could not be read at start and cannot be kept as %2, so %1 will be overwritten</translation>
    </message>
</context>
</TS>
