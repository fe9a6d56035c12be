<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>CliText</name>
    <message>
        <source>connect the next servo and press Enter ({eof} to stop)</source>
        <translation>次のサーボをつないで Enter を押してください（{eof} で終了）</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>標準入力</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2; nothing was sent</source>
        <translation>%1 に書き込めません：%2。何も送信していません</translation>
    </message>
    <message>
        <source>it is a folder; name a settings file</source>
        <translation>これはフォルダです。設定ファイルの名前を指定してください</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>フォルダ %1 が存在しません</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 はフォルダではありません</translation>
    </message>
    <message>
        <source>it is a link that leads nowhere; give another name</source>
        <translation>リンク先が存在しないリンクです。別の名前を指定してください</translation>
    </message>
    <message>
        <source>it is not a regular file; give another name</source>
        <translation>通常のファイルではありません。別の名前を指定してください</translation>
    </message>
    <message>
        <source>you may not write in the folder %1%2</source>
        <translation>フォルダ %1 に書き込む権限がありません%2</translation>
    </message>
    <message>
        <source>you may not write it%1; give another name or --force</source>
        <translation>このファイルに書き込む権限がありません%1。別の名前か --force を指定してください</translation>
    </message>
    <message>
        <source>its name is too long for the file system</source>
        <translation>名前がファイルシステムで使える長さを超えています</translation>
    </message>
    <message>
        <source>the system refuses it%1</source>
        <translation>システムが受け付けません%1</translation>
    </message>
    <message>
        <source>--backup %1: %2 (nothing was sent)</source>
        <translation>--backup %1：%2（何も送信していません）</translation>
    </message>
    <message>
        <source> (the servo holds upper %1, lower %2: give Limit, or both LimitHigh and LimitLow)</source>
        <translation>（サーボの上限は %1、下限は %2 です。Limit か、LimitHigh と LimitLow の両方を指定してください）</translation>
    </message>
    <message>
        <source> (upper %1 and lower %2 are not one Limit; give both with program --set Limit=N)</source>
        <translation>（上限 %1 と下限 %2 の組み合わせはどの Limit にも当たりません。program --set Limit=N で両方を指定できます）</translation>
    </message>
    <message>
        <source>--set %1: %2 and %3 together must be one %4 (%2 %5 goes with %3 %6)</source>
        <translation>--set %1：%2 と %3 は一つの %4 に当たる組み合わせにしてください（%2 %5 に対応する %3 は %6 です）</translation>
    </message>
    <message>
        <source>--backup %1: the folder does not exist; make it first (nothing was sent)</source>
        <translation>--backup %1：フォルダが存在しません。先に作成してください（何も送信していません）</translation>
    </message>
    <message>
        <source>--backup %1: %2 is not a folder (nothing was sent)</source>
        <translation>--backup %1：%2 はフォルダではありません（何も送信していません）</translation>
    </message>
    <message>
        <source>--backup %1: you may not write in this folder (nothing was sent)</source>
        <translation>--backup %1：このフォルダに書き込む権限がありません（何も送信していません）</translation>
    </message>
    <message>
        <source>--backup %1 is the settings file being programmed; give the backup another name (nothing was sent)</source>
        <translation>--backup %1 はサーボに書込む設定ファイルそのものです。バックアップには別の名前を指定してください（何も送信していません）</translation>
    </message>
    <message>
        <source>--backup %1 exists; give another name or --force (nothing was sent)</source>
        <translation>--backup %1 は既に存在します。別の名前か --force を指定してください（何も送信していません）</translation>
    </message>
    <message>
        <source>- reads the settings from standard input, which is a terminal here: give a file or pipe one in</source>
        <translation>- は標準入力から設定を読みますが、標準入力が端末です。ファイルを指定するか、パイプで渡してください</translation>
    </message>
    <message>
        <source>standard input could not be read</source>
        <translation>標準入力を読み込めませんでした</translation>
    </message>
    <message>
        <source>%1 — %2 could not be read; check its name and that you may read it</source>
        <translation>%1。%2 を読み込めませんでした。名前と読み取り権限を確認してください</translation>
    </message>
    <message numerus="yes">
        <source>%1: Load would replace or keep %n line(s)</source>
        <translation>
            <numerusform>%1：Load では %n 行の値が置き換えられるか、現在の値のままになります</numerusform>
        </translation>
    </message>
    <message>
        <source>kept</source>
        <translation>現在の値</translation>
    </message>
    <message>
        <source>the settings are the same
</source>
        <translation>設定は同じです
</translation>
    </message>
    <message>
        <source>Load would replace or keep lines of %1</source>
        <translation>%1 には Load で置き換えられるか現在の値のままになる行があります</translation>
    </message>
    <message>
        <source>Load would replace or keep lines of both files</source>
        <translation>両方のファイルに、Load で置き換えられるか現在の値のままになる行があります</translation>
    </message>
    <message>
        <source>get Ombrivax ready and start its transfer now (waiting up to %1 ms)</source>
        <translation>Ombrivax を準備して、転送を開始してください（最大 %1 ms 待ちます）</translation>
    </message>
    <message>
        <source>reading the settings</source>
        <translation>設定を読込み中</translation>
    </message>
    <message>
        <source>%1 — %2 could not be written; check the folder and that you may write there</source>
        <translation>%1。%2 に書き込めませんでした。フォルダと書き込み権限を確認してください</translation>
    </message>
    <message>
        <source>--backup %1 exists; give another name or --force</source>
        <translation>--backup %1 は既に存在します。別の名前か --force を指定してください</translation>
    </message>
    <message>
        <source>saved the servo&apos;s settings to %1</source>
        <translation>サーボの設定を %1 に保存しました</translation>
    </message>
    <message>
        <source>  (upper %1%2%3, lower %4%2%5)</source>
        <translation>  （上限 %1%2%3、下限 %4%2%5）</translation>
    </message>
    <message>
        <source>  (was outside its range, %1)</source>
        <translation>  （範囲 %1 の外の値でした）</translation>
    </message>
    <message>
        <source>%1: written and acknowledged, but the settings could not be read back, so the write is unconfirmed (%2); kestrune-cli read shows what the servo holds</source>
        <translation>%1：書込みはサーボが受け付けましたが、設定を読み戻せなかったため確認できていません（%2）。サーボの設定は kestrune-cli read で見られます</translation>
    </message>
    <message>
        <source>%1 %2 (written %3)</source>
        <translation>%1 %2（書込み値 %3）</translation>
    </message>
    <message>
        <source>verified: the servo holds all seven settings as written
</source>
        <translation>照合一致：サーボは 7 つの設定をすべて書込みどおりに保持しています
</translation>
    </message>
    <message>
        <source>%1: verify failed: the servo holds other settings: %2; the new settings did not take effect, program it again</source>
        <translation>%1：照合の結果、一致しませんでした。サーボは別の設定を保持しています：%2。新しい設定が反映されていません。もう一度書込んでください</translation>
    </message>
    <message>
        <source>%1: the servo&apos;s settings are outside the ranges: %2; nothing was saved (give them values with program --set)</source>
        <translation>%1：サーボの設定が範囲外です：%2。何も保存していません（program --set で値を指定できます）</translation>
    </message>
    <message>
        <source>; nothing was sent, fix the file</source>
        <translation>。何も送信していません。ファイルを直してください</translation>
    </message>
    <message>
        <source>; nothing was sent</source>
        <translation>。何も送信していません</translation>
    </message>
    <message>
        <source>%1: the servo&apos;s settings are outside the ranges: %2; nothing was written: give each with --set</source>
        <translation>%1：サーボの設定が範囲外です：%2。何も書込んでいません。それぞれ --set で指定してください</translation>
    </message>
    <message>
        <source>dry run: nothing was sent to the servo</source>
        <translation>ドライラン：サーボには何も送信していません</translation>
    </message>
    <message>
        <source>programming the settings</source>
        <translation>設定を書込み中</translation>
    </message>
    <message>
        <source>stopped by a termination request ({stop}) before the next servo</source>
        <translation>次のサーボの前に終了要求（{stop}）で停止しました</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n servo(s) failed</source>
        <translation>
            <numerusform>%n 台中 %1 台のサーボが失敗しました</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n servo(s): %1 programmed, %2 verified, %3 failed
</source>
        <translation>
            <numerusform>サーボ %n 台：書込み %1 台、照合一致 %2 台、失敗 %3 台
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n servo(s): %1 programmed, %2 failed
</source>
        <translation>
            <numerusform>サーボ %n 台：書込み %1 台、失敗 %2 台
</numerusform>
        </translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>照合なし</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>照合一致</translation>
    </message>
    <message>
        <source>unconfirmed: the read-back failed</source>
        <translation>未確認（読み戻しに失敗）</translation>
    </message>
    <message>
        <source>verify failed</source>
        <translation>照合不一致</translation>
    </message>
    <message>
        <source>servo %1: </source>
        <translation>サーボ %1：</translation>
    </message>
    <message>
        <source>stopped (exit %1), %2</source>
        <translation>停止しました（終了コード %1）、%2</translation>
    </message>
    <message>
        <source>failed (exit %1), %2</source>
        <translation>失敗しました（終了コード %1）、%2</translation>
    </message>
    <message>
        <source>reset: %1; wire the servo straight to the port</source>
        <translation>reset：%1。サーボをポートに直接つないでください</translation>
    </message>
    <message>
        <source>resetting to the factory settings</source>
        <translation>出荷時の設定に初期化中</translation>
    </message>
    <message>
        <source><byte value="xd"/>waiting for %1 … %2 s </source>
        <translation><byte value="xd"/>%1 の応答を待っています … %2 秒 </translation>
    </message>
    <message>
        <source>%1: no such device; check that the cable is plugged in (kestrune-cli ports lists the ports)</source>
        <translation>%1：そのデバイスはありません。ケーブルが接続されているか確認してください（ポートの一覧は kestrune-cli ports で見られます）</translation>
    </message>
    <message>
        <source>%1: opening %2 at 1200 bit/s, 8 data bits, no parity, 1 stop bit</source>
        <translation>%1：%2 を 1200 bit/s、データ 8 ビット、パリティなし、ストップ 1 ビットでオープンします</translation>
    </message>
    <message>
        <source>%1: closing the port</source>
        <translation>%1：ポートをクローズします</translation>
    </message>
    <message>
        <source>%1: %2, attempt %3</source>
        <translation>%1：%2、%3 回目</translation>
    </message>
    <message>
        <source>attempt %1: %2; trying again (%3 of %4)</source>
        <translation>%1 回目：%2。再試行します（%4 回中 %3 回目）</translation>
    </message>
    <message>
        <source>%1 was removed during the command; nothing more was sent (plug it in again and run the command again)</source>
        <translation>コマンドの途中で %1 が取り外されました。それ以上は何も送信していません（もう一度接続して、コマンドをやり直してください）</translation>
    </message>
    <message>
        <source>; --hex shows the bytes, --retries N tries again</source>
        <translation>。--hex でバイト列を表示、--retries N で再試行します</translation>
    </message>
    <message>
        <source>; start Ombrivax&apos;s transfer within %1 ms (--timeout)</source>
        <translation>。Ombrivax の転送を %1 ms 以内に開始してください（--timeout）</translation>
    </message>
    <message>
        <source>%1: stopped by a termination request ({stop}); %2</source>
        <translation>%1：終了要求（{stop}）で停止しました。%2</translation>
    </message>
    <message>
        <source>the exchange under way was ended, nothing more was sent</source>
        <translation>実行中の通信を打ち切り、それ以上は何も送信していません</translation>
    </message>
    <message>
        <source>nothing more was sent</source>
        <translation>それ以上は何も送信していません</translation>
    </message>
    <message>
        <source>%1 could not be set up (%2): check the cable and the device</source>
        <translation>%1 を設定できませんでした（%2）。ケーブルとデバイスを確認してください</translation>
    </message>
    <message>
        <source>%1: the system&apos;s error %2: %3</source>
        <translation>%1：システムのエラー %2：%3</translation>
    </message>
    <message>
        <source>make ports/%1 a link to a serial device such as {device} (kestrune-cli ports lists the ports)</source>
        <translation>ports/%1 を {device} などのシリアルデバイスへのリンクにしてください（ポートの一覧は kestrune-cli ports で見られます）</translation>
    </message>
    <message>
        <source>give the COMn of a serial port instead of %1, or a device name such as {device} (kestrune-cli ports lists the ports)</source>
        <translation>%1 ではなく、シリアルポートの COMn か {device} などのデバイス名を指定してください（ポートの一覧は kestrune-cli ports で見られます）</translation>
    </message>
    <message>
        <source>give COMn or a device such as {device}</source>
        <translation>COMn か、{device} などのデバイスを指定してください</translation>
    </message>
    <message>
        <source>%1 is a regular file, not a serial device</source>
        <translation>%1 は通常のファイルで、シリアルデバイスではありません</translation>
    </message>
    <message>
        <source>%1 is a folder, not a serial device</source>
        <translation>%1 はフォルダで、シリアルデバイスではありません</translation>
    </message>
    <message>
        <source>%1 is a named pipe (FIFO), not a serial device</source>
        <translation>%1 は名前付きパイプ（FIFO）で、シリアルデバイスではありません</translation>
    </message>
    <message>
        <source>%1 is not a serial device</source>
        <translation>%1 はシリアルデバイスではありません</translation>
    </message>
    <message>
        <source>%1 is a device, but not a serial one</source>
        <translation>%1 はデバイスですが、シリアルデバイスではありません</translation>
    </message>
    <message>
        <source>check that the cable is plugged in (kestrune-cli ports lists the ports)</source>
        <translation>ケーブルが接続されているか確認してください（ポートの一覧は kestrune-cli ports で見られます）</translation>
    </message>
    <message>
        <source>close that program and try again</source>
        <translation>そのプログラムを終了してから、もう一度試してください</translation>
    </message>
    <message>
        <source>sudo usermod -aG dialout &quot;$USER&quot;, then log in again</source>
        <translation>sudo usermod -aG dialout &quot;$USER&quot; を実行し、ログインし直してください</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot; (commands: %2; see kestrune-cli --help)</source>
        <translation>不明なコマンド &quot;%1&quot; です（コマンド：%2。kestrune-cli --help を参照）</translation>
    </message>
    <message>
        <source>no command given (see kestrune-cli --help)</source>
        <translation>コマンドが指定されていません（kestrune-cli --help を参照）</translation>
    </message>
    <message>
        <source>%1 does not take %2 (see kestrune-cli %1 --help)</source>
        <translation>%1 には %2 を指定できません（kestrune-cli %1 --help を参照）</translation>
    </message>
    <message>
        <source>unknown option %1 (see kestrune-cli --help)</source>
        <translation>不明なオプション %1 です（kestrune-cli --help を参照）</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 には値を指定できません</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 には値が必要です</translation>
    </message>
    <message>
        <source>--port %1: give COM1 to COM%2 or a device path such as %3</source>
        <translation>--port %1：COM1 ～ COM%2 か、%3 のようなデバイスのパスを指定してください</translation>
    </message>
    <message>
        <source>--retries %1: give a whole number from 0 to %2</source>
        <translation>--retries %1：0 ～ %2 の整数を指定してください</translation>
    </message>
    <message>
        <source>--timeout %1: give milliseconds from %2 to %3</source>
        <translation>--timeout %1：%2 ～ %3 ミリ秒の範囲で指定してください</translation>
    </message>
    <message>
        <source>--output needs a file name (- for standard output)</source>
        <translation>--output にはファイル名が必要です（- で標準出力）</translation>
    </message>
    <message>
        <source>--backup needs a file or folder name</source>
        <translation>--backup にはファイル名かフォルダ名が必要です</translation>
    </message>
    <message>
        <source>--backup -: a backup needs a file or a folder, not standard output</source>
        <translation>--backup -：バックアップには標準出力ではなく、ファイルかフォルダが必要です</translation>
    </message>
    <message>
        <source>--set %1: write NAME=VALUE, for example --set Punch=5</source>
        <translation>--set %1：名前=値 の形で指定してください（例：--set Punch=5）</translation>
    </message>
    <message>
        <source>%1 takes %2 to %3 in steps of %4 (microseconds)</source>
        <translation>%1 に指定できるのは %2 ～ %3 の %4 刻みの値です（マイクロ秒）</translation>
    </message>
    <message>
        <source>--set %1: no setting named %2 (%3; kestrune-cli --help settings)</source>
        <translation>--set %1：%2 という設定はありません（%3。kestrune-cli --help settings を参照）</translation>
    </message>
    <message>
        <source>%1 takes %2</source>
        <translation>%1 に指定できるのは %2 です</translation>
    </message>
    <message>
        <source>--set %1: %2</source>
        <translation>--set %1：%2</translation>
    </message>
    <message>
        <source>show needs one settings FILE (- for standard input)</source>
        <translation>show には設定ファイルが 1 つ必要です（- で標準入力）</translation>
    </message>
    <message>
        <source>diff needs two settings files, FILE_A and FILE_B</source>
        <translation>diff には設定ファイルが 2 つ（FILE_A と FILE_B）必要です</translation>
    </message>
    <message>
        <source>program takes one settings FILE, not %1</source>
        <translation>program に指定できる設定ファイルは 1 つです（%1 個指定されました）</translation>
    </message>
    <message>
        <source>%1 takes no file or value (unexpected &quot;%2&quot;)</source>
        <translation>%1 にはファイルも値も指定できません（&quot;%2&quot; は不要です）</translation>
    </message>
    <message>
        <source>- (standard input) given twice: it can be read only once</source>
        <translation>-（標準入力）が 2 回指定されました。標準入力は 1 回しか読めません</translation>
    </message>
    <message>
        <source>-q and -v cannot go together</source>
        <translation>-q と -v は同時に指定できません</translation>
    </message>
    <message>
        <source>-o - writes the settings file to standard output, where --json writes too; give -o a file name</source>
        <translation>-o - は設定ファイルを標準出力に書きますが、--json も標準出力に書きます。-o にはファイル名を指定してください</translation>
    </message>
    <message>
        <source>program needs a settings FILE or --set NAME=VALUE</source>
        <translation>program には設定ファイルか --set 名前=値 が必要です</translation>
    </message>
    <message>
        <source>--backup names one file and cannot go with --each; give a folder (DIR/) for one backup per servo</source>
        <translation>--backup のファイルは 1 つなので --each と同時に指定できません。サーボごとにバックアップするにはフォルダ（DIR/）を指定してください</translation>
    </message>
    <message>
        <source>--dry-run shows one servo and cannot go with --each</source>
        <translation>--dry-run はサーボ 1 台分を表示するもので、--each と同時に指定できません</translation>
    </message>
    <message>
        <source>program - reads the settings from standard input, where --each waits for Enter; give a file</source>
        <translation>program - は標準入力から設定を読みますが、--each も標準入力で Enter を待ちます。ファイルを指定してください</translation>
    </message>
    <message>
        <source>with --adapter, program needs a settings FILE: --set alone reads the settings first, and Ombrivax cannot be asked for them</source>
        <translation>--adapter では program に設定ファイルが必要です。--set だけでは先に設定を読込みますが、Ombrivax からは読込めません</translation>
    </message>
    <message>
        <source>--verify, --backup and --dry-run need a servo wired to the port, not Ombrivax</source>
        <translation>--verify、--backup、--dry-run には、Ombrivax ではなくポートに直接つないだサーボが必要です</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 ～ %2</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 か %2</translation>
    </message>
    <message>
        <source>free</source>
        <translation>空き</translation>
    </message>
    <message>
        <source>in use</source>
        <translation>使用中</translation>
    </message>
    <message>
        <source>no permission</source>
        <translation>権限なし</translation>
    </message>
    <message>
        <source>no device</source>
        <translation>デバイスなし</translation>
    </message>
    <message>
        <source>  (ports/COM%1)</source>
        <translation>  （ports/COM%1）</translation>
    </message>
    <message>
        <source>serial devices with hardware behind them:</source>
        <translation>実際の機器がつながっているシリアルデバイス：</translation>
    </message>
    <message>
        <source> none</source>
        <translation> なし</translation>
    </message>
    <message>
        <source>standard output could not be written (%1); the output is incomplete</source>
        <translation>標準出力に書き込めませんでした（%1）。出力は不完全です</translation>
    </message>
    <message>
        <source>standard error could not be written</source>
        <translation>標準エラー出力に書き込めませんでした</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1。%2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source> (%1)</source>
        <translation>（%1）</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1。%2</translation>
    </message>
    <message>
        <source>%1: %2 (%3)</source>
        <translation>%1：%2（%3）</translation>
    </message>
    <message>
        <source>%1 (%2, %3)</source>
        <translation>%1（%2、%3）</translation>
    </message>
    <message>
        <source>A: %1
B: %2
</source>
        <translation>A：%1
B：%2
</translation>
    </message>
    <message>
        <source>kept (Load keeps the current value)</source>
        <translation>現在の値のまま（Load は変更しません）</translation>
    </message>
    <message>
        <source>  (upper %1, lower %2)</source>
        <translation>  （上限 %1、下限 %2）</translation>
    </message>
    <message>
        <source>  outside its range (%1)</source>
        <translation>  範囲外（%1）</translation>
    </message>
    <message>
        <source>%1 to %2 in steps of %3, adding up to %4 with line 8</source>
        <translation>%1 ～ %2、%3 刻みで、8 行目との合計が %4</translation>
    </message>
    <message>
        <source>%1 to %2 in steps of %3, adding up to %4 with line 7</source>
        <translation>%1 ～ %2、%3 刻みで、7 行目との合計が %4</translation>
    </message>
    <message>
        <source>%1 is outside the range (%2)</source>
        <translation>%1 は範囲外です（範囲：%2）</translation>
    </message>
    <message>
        <source>no usable number (range: %1)</source>
        <translation>数値として読めません（範囲：%1）</translation>
    </message>
    <message>
        <source>Load keeps the current %1</source>
        <translation>Load では現在の %1 のままになります</translation>
    </message>
    <message>
        <source>Load would use %1</source>
        <translation>Load では %1 になります</translation>
    </message>
    <message>
        <source>line %1 (%2): %3; %4</source>
        <translation>%1 行目（%2）：%3。%4</translation>
    </message>
    <message>
        <source>upper limit</source>
        <translation>上限</translation>
    </message>
    <message>
        <source>lower limit</source>
        <translation>下限</translation>
    </message>
    <message numerus="yes">
        <source>sending %n byte(s)</source>
        <translation>
            <numerusform>%n バイトを送信</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>waiting up to %1 ms for %n byte(s)</source>
        <translation>
            <numerusform>%n バイトを最大 %1 ms 待ちます</numerusform>
        </translation>
    </message>
    <message>
        <source>the read failed after %1 ms</source>
        <translation>%1 ms で読込みに失敗しました</translation>
    </message>
    <message numerus="yes">
        <source>received %1 of %n byte(s) in %2 ms</source>
        <translation>
            <numerusform>%2 ms で %n バイト中 %1 バイトを受信</numerusform>
        </translation>
    </message>
    <message>
        <source>the reply was wrong: bad checksum, refusal or short reply</source>
        <translation>応答が正しくありません：チェックサムの誤り、拒否、または応答の不足</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>応答なし</translation>
    </message>
    <message>
        <source>%1: the settings had reached the servo whole (their echo came back) before the stop: written, not acknowledged nor verified; it may hold them now (kestrune-cli read shows what it holds)</source>
        <translation>%1：停止の前に設定はサーボへすべて届いていました（エコーが返っています）。書込み済みですが、応答も照合もありません。サーボは新しい設定を保持している可能性があります（kestrune-cli read で見られます）</translation>
    </message>
    <message>
        <source>%1: stopped by a termination request ({stop}) after the servo acknowledged the settings: written, not verified; nothing more was sent</source>
        <translation>%1：サーボが設定を受け付けた後に終了要求（{stop}）で停止しました。書込み済みですが、照合はしていません。それ以上は何も送信していません</translation>
    </message>
    <message>
        <source>stopped by a termination request ({stop}) while %1 was written; it was written whole</source>
        <translation>%1 の書き込み中に終了要求（{stop}）で停止しました。ファイルはすべて書き込まれています</translation>
    </message>
    <message>
        <source>stopped by a termination request ({stop}) while %1 was written; it was not written and is as it was</source>
        <translation>%1 の書き込み中に終了要求（{stop}）で停止しました。ファイルは書き込まれておらず、元のままです</translation>
    </message>
    <message>
        <source>dry run: the real run would first save the servo&apos;s settings to %1</source>
        <translation>ドライラン：実際の実行では、最初にサーボの設定を %1 に保存します</translation>
    </message>
    <message numerus="yes">
        <source>stopped before the next servo, after %n servo(s): %1 programmed, %2 failed</source>
        <translation>
            <numerusform>サーボ %n 台の後、次のサーボの前に停止しました：書込み %1 台、失敗 %2 台</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>stopped during servo %1: %n servo(s) programmed, %2 failed or not finished</source>
        <translation>
            <numerusform>%1 台目のサーボの途中で停止しました：書込み %n 台、失敗または未完了 %2 台</numerusform>
        </translation>
    </message>
    <message>
        <source>written, then stopped (exit %1), %2</source>
        <translation>書込み後に停止しました（終了コード %1）、%2</translation>
    </message>
    <message>
        <source>COM1 to COM8, the device each stands for and its state, then every serial device of the machine</source>
        <translation>COM1 ～ COM8 がそれぞれ指すデバイスとその状態、続いてこのコンピューターのシリアルデバイスをすべて表示します</translation>
    </message>
    <message>
        <source>read the servo&apos;s settings and print them (-o - prints the settings file)</source>
        <translation>サーボの設定を読込んで表示します（-o - では設定ファイルを出力します）</translation>
    </message>
    <message>
        <source>program the servo with a settings file (- reads standard input), changed by each --set</source>
        <translation>設定ファイル（- で標準入力）の設定を、各 --set で変更してサーボに書込みます</translation>
    </message>
    <message>
        <source>give the servo its factory settings</source>
        <translation>サーボを出荷時の設定に戻します</translation>
    </message>
    <message>
        <source>print a settings file as the window&apos;s Load reads it</source>
        <translation>設定ファイルを、ウィンドウの Load が読むとおりに表示します</translation>
    </message>
    <message>
        <source>compare two settings files</source>
        <translation>2 つの設定ファイルを比較します</translation>
    </message>
    <message>
        <source>the port (default COM1, as the window): COM1 to COM255, or a device such as {device}</source>
        <translation>ポート（既定はウィンドウと同じ COM1）：COM1 ～ COM255、または {device} のようなデバイス</translation>
    </message>
    <message>
        <source>talk to the Ombrivax adapter box instead of a servo</source>
        <translation>サーボではなくアダプター Ombrivax と通信します</translation>
    </message>
    <message>
        <source>try a failed exchange again N more times (default 0)</source>
        <translation>失敗した通信をさらに N 回やり直します（既定は 0）</translation>
    </message>
    <message>
        <source>wait at most MS milliseconds for a reply (default 3000)</source>
        <translation>応答を最大 MS ミリ秒待ちます（既定は 3000）</translation>
    </message>
    <message>
        <source>every byte sent and received, with milliseconds since the port opened, on standard error</source>
        <translation>送受信したすべてのバイトを、ポートのオープンからのミリ秒とともに標準エラー出力に表示します</translation>
    </message>
    <message>
        <source>also write the settings as a settings file; - writes it to standard output</source>
        <translation>設定を設定ファイルにも書き込みます。- では標準出力に書き込みます</translation>
    </message>
    <message>
        <source>change one setting: PulseStretch, Speed, Punch, DeadBandWidth, Damping, ProtectionTimer, Limit (the index 0 to 50), LimitHigh or LimitLow (microseconds)</source>
        <translation>設定を 1 つ変更します：PulseStretch、Speed、Punch、DeadBandWidth、Damping、ProtectionTimer、Limit（0 ～ 50 の番号）、LimitHigh または LimitLow（マイクロ秒）</translation>
    </message>
    <message>
        <source>read the settings back after the write and compare all seven</source>
        <translation>書込みのあと設定を読込み、7 つすべてを照合します</translation>
    </message>
    <message>
        <source>read the servo&apos;s settings and save them first: to a new FILE, or to DIR/&lt;port&gt;-&lt;date&gt;-&lt;time&gt;.txt</source>
        <translation>先にサーボの設定を読込んで保存します：新しい FILE に、または DIR/&lt;port&gt;-&lt;date&gt;-&lt;time&gt;.txt に</translation>
    </message>
    <message>
        <source>let -o and --backup replace a FILE you may not write, and --backup an existing one (never the settings file being programmed)</source>
        <translation>書き込む権限のない FILE を -o と --backup で、既存の FILE を --backup で置き換えます（書込みに使う設定ファイルそのものは置き換えません）</translation>
    </message>
    <message>
        <source>read the servo and print each setting as old → new; send nothing</source>
        <translation>サーボを読込み、各設定を「旧 → 新」の形で表示します。何も送信しません</translation>
    </message>
    <message>
        <source>a batch: after each servo, connect the next and press Enter ({eof} to stop)</source>
        <translation>一括処理：サーボ 1 台ごとに、次のサーボをつないで Enter を押します（{eof} で終了）</translation>
    </message>
    <message>
        <source>one JSON object on standard output per result or error</source>
        <translation>結果やエラーごとに JSON オブジェクトを 1 つ標準出力に出力します</translation>
    </message>
    <message>
        <source>print errors only</source>
        <translation>エラーだけを表示します</translation>
    </message>
    <message>
        <source>say every exchange step on standard error</source>
        <translation>通信の各段階を標準エラー出力に表示します</translation>
    </message>
    <message>
        <source>explain the program, the command given with it, or (--help settings) the seven settings</source>
        <translation>プログラム、一緒に指定したコマンド、または 7 つの設定（--help settings）を説明します</translation>
    </message>
    <message>
        <source>the program&apos;s version, copyright and licence</source>
        <translation>プログラムのバージョン、著作権、ライセンスを表示します</translation>
    </message>
    <message>
        <source>Ctrl-C, SIGTERM or SIGHUP</source>
        <translation>Ctrl-C、SIGTERM または SIGHUP</translation>
    </message>
    <message>
        <source>Usage: kestrune-cli COMMAND [options]

Reads, programs and resets the seven settings of a servo on a serial line at 1200 bit/s, and shows and compares settings files, from a shell: the settings job of the Kestrune window, for scripts and for setting many servos alike.
</source>
        <translation>使い方：kestrune-cli コマンド [オプション]

シリアル回線（1200 bit/s）でサーボの 7 つの設定を読込み、書込み、出荷時の設定に戻し、設定ファイルを表示・比較します。Kestrune のウィンドウと同じ設定の作業をシェルから行うもので、スクリプトや、多くのサーボを同じ設定にするときに使います。
</translation>
    </message>
    <message>
        <source>Commands:
</source>
        <translation>コマンド：
</translation>
    </message>
    <message>
        <source>Options for read, program and reset:
</source>
        <translation>read、program、reset のオプション：
</translation>
    </message>
    <message>
        <source>Options of one command (see kestrune-cli COMMAND --help):
</source>
        <translation>コマンドごとのオプション（kestrune-cli コマンド --help を参照）：
</translation>
    </message>
    <message>
        <source>Options for every command:
</source>
        <translation>すべてのコマンドのオプション：
</translation>
    </message>
    <message>
        <source>Exit codes:
  0  done
  1  diff found differences
  2  bad usage or a bad value
  3  port missing (or no serial device at its name), busy or not permitted, or removed during the command
  4  no answer (check the cable and the servo&apos;s power)
  5  the exchange failed (bad checksum, refusal, short reply)
  6  --verify found a difference
  7  a file (or standard output) could not be read or written, or a settings file has lines that Load would replace
  8  the servo&apos;s settings are outside the ranges
  9  written and acknowledged, but the settings could not be read back, so the write is unconfirmed (kestrune-cli read shows what the servo holds)
  130  stopped by {stop}: the exchange under way ended, nothing more was sent, the port was closed as after every command; the error says what had been written by then (to the servo, or to a file: whole, or not at all)

Nothing is sent to the servo unless the whole command line and its files are valid. A FILE of - is standard input (read -o -: standard output).
&quot;kestrune-cli COMMAND --help&quot; explains each command, with an example; &quot;kestrune-cli --help settings&quot; explains the seven settings.
</source>
        <translation>終了コード：
  0  完了
  1  diff で違いが見つかった
  2  使い方か値の誤り
  3  ポートがない（またはその名前がシリアル機器ではない）、使用中、開く権限がない、またはコマンドの途中で取り外された
  4  応答なし（ケーブルとサーボの電源を確認してください）
  5  通信の失敗（チェックサムの誤り、拒否、応答の不足）
  6  --verify の照合で違いが見つかった
  7  ファイル（または標準出力）を読み書きできなかった、または設定ファイルに Load で置き換えられる行がある
  8  サーボの設定が範囲外
  9  書込みはサーボが受け付けたが、設定を読み戻せなかったため確認できていない（サーボが保持している設定は kestrune-cli read で確かめられる）
  130  {stop} で停止した：実行中の通信を打ち切り、それ以上は何も送信せず、いつもどおりポートを閉じた。それまでに何が書き込まれたか（サーボに、またはファイルに：全部か、まったくか）をエラーが伝えます

コマンドラインとそのファイルがすべて正しいときにだけ、サーボに送信します。FILE に - を指定すると標準入力です（read -o - では標準出力）。「kestrune-cli コマンド --help」で各コマンドを例とともに、「kestrune-cli --help settings」で 7 つの設定を説明します。
</translation>
    </message>
    <message>
        <source>The seven settings (kestrune-cli program --set NAME=VALUE):
</source>
        <translation>7 つの設定（kestrune-cli program --set 名前=値）：
</translation>
    </message>
    <message>
        <source>setting          range    factory  what it sets; which end is which</source>
        <translation>設定             範囲     出荷時   設定するもの（どちらの端が何か）</translation>
    </message>
    <message>
        <source>the holding characteristic: how firmly the servo holds its place; %1 low, %2 high</source>
        <translation>保持特性：サーボが位置を保持する強さ。%1 が弱く、%2 が強い</translation>
    </message>
    <message>
        <source>the operating speed; %1 low (slowest), %2 high (fastest)</source>
        <translation>動作スピード。%1 が最も遅く、%2 が最も速い</translation>
    </message>
    <message>
        <source>the initial response, the push a move starts with; %1 low, %2 high</source>
        <translation>初期反応：動き始めの押しの強さ。%1 が弱く、%2 が強い</translation>
    </message>
    <message>
        <source>the neutral band: how far the pulse may change before the servo moves; %1 the narrowest, %2 the widest</source>
        <translation>ニュートラル帯域：サーボが動き出すまでにパルスが変化できる幅。%1 が最も狭く、%2 が最も広い</translation>
    </message>
    <message>
        <source>the braking characteristic as the servo stops at its place</source>
        <translation>停止のブレーキ特性：サーボが位置に止まるときのブレーキのかけ方</translation>
    </message>
    <message>
        <source>the time until the protection starts; %1 the shortest, %2 the longest</source>
        <translation>プロテクション動作開始までの時間。%1 が最も短く、%2 が最も長い</translation>
    </message>
    <message>
        <source>the greatest travel angle; %1 the least, %2 the most</source>
        <translation>最大動作角。%1 が最も小さく、%2 が最も大きい</translation>
    </message>
    <message>
        <source>Limit is held as two pulse widths, symmetrical about %1 us: the upper limit is %2 + %3 x Limit us (%2 to %4), the lower %5 - %3 x Limit us (%5 to %6); the factory Limit %7 is %8 and %9 us. --set Limit=%10, --set LimitHigh=%11 and --set LimitLow=%12 all give the same: a limit is given on a step of %3 and the other one follows.</source>
        <translation>Limit は %1 マイクロ秒を中心に対称な 2 つのパルス幅として保持されます：上限は %2 + %3 × Limit マイクロ秒（%2 ～ %4）、下限は %5 - %3 × Limit マイクロ秒（%5 ～ %6）で、出荷時の Limit %7 は %8 と %9 マイクロ秒です。--set Limit=%10、--set LimitHigh=%11、--set LimitLow=%12 はどれも同じ結果になります：一方の限界を %3 刻みで指定すると、もう一方はそれに合わせて決まります。</translation>
    </message>
    <message>
        <source>A settings file holds them as 8 lines: the six numbers above in this order, then the upper and the lower limit in us (the factory file reads %1).</source>
        <translation>設定ファイルには 8 行で保存されます：上の 6 つの数値をこの順に、続いて上限と下限（マイクロ秒）。出荷時の設定のファイルは %1 です。</translation>
    </message>
    <message>
        <source>Usage: kestrune-cli ports [--json]

Lists COM1 to COM8 with the device each stands for and its state (free, in use, no permission, no device), then every serial device of the machine that has hardware behind it. The names resolve as in the window: a link ports/COMn in the data folder (beside the program when run from where it was built or unpacked, else {folder}) names the device; without one, COMn is the n-th serial device. --port takes COM1 to COM255 and device paths as well.

Example:
  kestrune-cli ports
</source>
        <translation>使い方：kestrune-cli ports [--json]

COM1 ～ COM8 を、それぞれが指すデバイスとその状態（空き、使用中、権限なし、デバイスなし）とともに一覧表示し、続いて実際の機器がつながっているこのコンピューターのシリアルデバイスをすべて表示します。名前はウィンドウと同じ規則で決まります：データフォルダ（ビルドした場所や展開した場所から実行したときはプログラムと同じフォルダ、それ以外は {folder}）のリンク ports/COMn がデバイスを指し、リンクがなければ COMn は n 番目のシリアルデバイスです。--port には COM1 ～ COM255 とデバイスのパスも指定できます。

例：
  kestrune-cli ports
</translation>
    </message>
    <message>
        <source>Usage: kestrune-cli read [-o FILE [--force]] [--port COMn|PATH]
                        [--adapter] [--retries N] [--timeout MS] [--json]
                        [--hex]

Reads the settings from the servo (with --adapter: waits for the adapter to send them) and prints them with the result. With -o FILE (--output FILE) it first writes them as a settings file that the window&apos;s &quot;Load&quot; reads; -o - writes that file to standard output and the rest to standard error. A servo that holds a setting outside its range is shown as it is, each such setting marked, no file is written, and the exit code is 8. FILE is checked before the servo is asked: a file you may not write, or a folder you may not write in, is refused (exit 7); --force replaces such a file where its folder allows.

Example:
  kestrune-cli read --port COM3 -o servo-left-knee.txt
</source>
        <translation>使い方：kestrune-cli read [-o FILE [--force]] [--port COMn|PATH]
                         [--adapter] [--retries N] [--timeout MS] [--json]
                         [--hex]

サーボから設定を読込み（--adapter では、Ombrivax が設定を送ってくるのを待ち）、結果とともに表示します。-o FILE（--output FILE）を指定すると、先にウィンドウの「Load」で読める設定ファイルとして書き込みます。-o - ではそのファイルを標準出力に、それ以外を標準エラー出力に書きます。範囲外の設定を保持しているサーボは、そのまま表示して該当する設定に印を付け、ファイルは書き込まず、終了コード 8 で終わります。FILE はサーボに問い合わせる前に確かめます。書き込む権限のないファイルや、書き込む権限のないフォルダは断ります（終了コード 7）。--force を付けると、フォルダが許す限りそのファイルを置き換えます。

例：
  kestrune-cli read --port COM3 -o servo-left-knee.txt
</translation>
    </message>
    <message>
        <source>Usage: kestrune-cli program FILE [--set NAME=VALUE ...] [options]
       kestrune-cli program --set NAME=VALUE ... [options]

Programs the servo with the settings of FILE (a settings file as the window&apos;s &quot;Save&quot; writes it; - reads it from standard input), or with the settings read from the servo first, in both cases changed by each --set. NAME is PulseStretch, Speed, Punch, DeadBandWidth, Damping, ProtectionTimer, Limit (the index 0 to 50), LimitHigh or LimitLow (the limit in microseconds); a value outside its range is refused (exit 2), and so is a file with a line that Load would replace (exit 7). --set alone never writes a value the servo did not hold: when the servo holds a setting outside its range, give that setting too (else exit 8). When the servo is read first (--set alone, --backup, --verify, --dry-run), each setting is printed as old → new.
  --verify       read the settings back after the write and compare all seven; exit 9 when the write was acknowledged but the check could not be read
  --backup FILE  read the servo&apos;s settings and save them to FILE first; FILE must be new (or --force), never FILE itself
  --backup DIR/  the same into DIR/&lt;port&gt;-&lt;date&gt;-&lt;time&gt;.txt, a new file for every servo
  --dry-run      read the servo and print old → new; send nothing
  --each         a batch: after each servo, connect the next and press Enter ({eof} to stop); one line per servo, then a summary
With --adapter, the adapter asks for the settings of FILE when you start it.

Examples:
  kestrune-cli program walker.txt --verify --backup before.txt
  kestrune-cli program --set Punch=5 --set Limit=40 --port {device}
  kestrune-cli program walker.txt --each --verify --backup backups/
</source>
        <translation>使い方：kestrune-cli program FILE [--set NAME=VALUE ...] [オプション]
        kestrune-cli program --set NAME=VALUE ... [オプション]

FILE（ウィンドウの「Save」が書く設定ファイル。- で標準入力から読みます）の設定、または先にサーボから読込んだ設定を、各 --set で変更してサーボに書込みます。NAME は PulseStretch、Speed、Punch、DeadBandWidth、Damping、ProtectionTimer、Limit（0 ～ 50 の番号）、LimitHigh、LimitLow（マイクロ秒での限界）のどれかです。範囲外の値は受け付けず（終了コード 2）、Load で置き換えられる行のあるファイルも受け付けません（終了コード 7）。--set だけのときは、サーボが保持していなかった値を書込むことはありません：サーボが範囲外の設定を保持しているときは、その設定も指定してください（指定しないと終了コード 8）。先にサーボを読込むとき（--set だけ、--backup、--verify、--dry-run）は、各設定を「旧 → 新」の形で表示します。
  --verify       書込みのあと設定を読込み、7 つすべてを照合します。書込みは受け付けられたが照合のための読込みができなかったときは終了コード 9
  --backup FILE  先にサーボの設定を読込んで FILE に保存します。FILE は新しいファイルに限り（--force で既存のものも可）、書込みに使う FILE そのものは指定できません
  --backup DIR/  同じく DIR/&lt;port&gt;-&lt;date&gt;-&lt;time&gt;.txt に保存します。サーボごとに新しいファイルになります
  --dry-run      サーボを読込み、「旧 → 新」を表示します。何も送信しません
  --each         一括処理：サーボ 1 台ごとに、次のサーボをつないで Enter を押します（{eof} で終了）。サーボごとに 1 行、最後にまとめを表示します
--adapter では、Ombrivax の転送を開始すると、Ombrivax が FILE の設定を求めます。

例：
  kestrune-cli program walker.txt --verify --backup before.txt
  kestrune-cli program --set Punch=5 --set Limit=40 --port {device}
  kestrune-cli program walker.txt --each --verify --backup backups/
</translation>
    </message>
    <message>
        <source>Usage: kestrune-cli reset [--backup FILE|DIR/] [--verify] [options]

Gives the servo its factory settings (PulseStretch 3, Speed 3, Punch 1, DeadBandWidth 2, Damping 1, ProtectionTimer 10, Limit 50), as the window&apos;s &quot;Reset&quot;. The adapter cannot reset a servo: --adapter is refused.
  --backup FILE  read and save the servo&apos;s settings first to a new FILE (or DIR/&lt;port&gt;-&lt;date&gt;-&lt;time&gt;.txt); no reset if that fails
  --verify       read the settings back afterwards and compare them

Example:
  kestrune-cli reset --backup old.txt --verify
</source>
        <translation>使い方：kestrune-cli reset [--backup FILE|DIR/] [--verify] [オプション]

ウィンドウの「Reset」と同じく、サーボを出荷時の設定（PulseStretch 3、Speed 3、Punch 1、DeadBandWidth 2、Damping 1、ProtectionTimer 10、Limit 50）に戻します。Ombrivax ではサーボを出荷時の設定に戻せないので、--adapter は受け付けません。
  --backup FILE  先にサーボの設定を読込んで新しい FILE（または DIR/&lt;port&gt;-&lt;date&gt;-&lt;time&gt;.txt）に保存します。保存できなかったときは戻しません
  --verify       戻したあと設定を読込み、照合します

例：
  kestrune-cli reset --backup old.txt --verify
</translation>
    </message>
    <message>
        <source>Usage: kestrune-cli show FILE [--json]

Prints the settings of a settings file (- reads standard input) as the window&apos;s &quot;Load&quot; takes them, and says which lines Load would replace or keep (an unusable line, or a value outside its range); then the exit code is 7, so that a script can tell a clean file from a repaired one. No port is opened.

Example:
  kestrune-cli show ServoData.txt
</source>
        <translation>使い方：kestrune-cli show FILE [--json]

設定ファイル（- で標準入力）の設定を、ウィンドウの「Load」が読むとおりに表示し、Load が置き換えるか現在の値のままにする行（使えない行や範囲外の値）があればそれを示します。そのときの終了コードは 7 なので、スクリプトで問題のないファイルと直されるファイルを区別できます。ポートは開きません。

例：
  kestrune-cli show ServoData.txt
</translation>
    </message>
    <message>
        <source>Usage: kestrune-cli diff FILE_A FILE_B [--json]

Compares the settings of two settings files (one of them may be - for standard input) as the window&apos;s &quot;Load&quot; takes them and prints each setting that differs. Exits with 1 when they differ, 0 when they are the same, 7 when Load would replace or keep a line of either file. No port is opened.

Example:
  kestrune-cli diff left-knee.txt right-knee.txt
</source>
        <translation>使い方：kestrune-cli diff FILE_A FILE_B [--json]

2 つの設定ファイル（一方は - で標準入力にできます）の設定を、ウィンドウの「Load」が読むとおりに比較し、違う設定を表示します。違いがあれば終了コード 1、同じなら 0、どちらかのファイルに Load が置き換えるか現在の値のままにする行があれば 7 で終わります。ポートは開きません。

例：
  kestrune-cli diff left-knee.txt right-knee.txt
</translation>
    </message>
    <message>
        <source>Ctrl-Z then Enter</source>
        <translation>Ctrl-Z のあと Enter</translation>
    </message>
    <message>
        <source>Ctrl-C or Ctrl-Break</source>
        <translation>Ctrl-C または Ctrl-Break</translation>
    </message>
    <message>
        <source>COM1 to COM8 and every higher port the system has, with its device&apos;s name and state</source>
        <translation>COM1 ～ COM8 と、システムにあるそれより上のポートすべてを、デバイス名と状態とともに表示します</translation>
    </message>
    <message>
        <source>Usage: kestrune-cli ports [--json]

Lists COM1 to COM8, the window&apos;s ports, and every higher port the system has (up to COM255): each with its device&apos;s name as Device Manager shows it, such as USB Serial Port (COM3), and its state, free when the system has the port, no device when it has not. The list is the one the system keeps in HKLM\HARDWARE\DEVICEMAP\SERIALCOMM; no port is opened, so a port that another program holds is listed as free (a command that opens it says that it is in use). --port takes COM1 to COM255, and the system&apos;s device names such as {device} as well. To use a port above COM8 in the window, give it a number from COM1 to COM8 in Device Manager (the port&apos;s Properties, Port Settings, Advanced, COM Port Number).

Example:
  kestrune-cli ports
</source>
        <translation>使い方：kestrune-cli ports [--json]

ウィンドウで選べる COM1 ～ COM8 と、システムにあるそれより上のポート（COM255 まで）を一覧表示します。各ポートには、デバイス マネージャーに表示されるデバイス名（例：「USB Serial Port (COM3)」）と状態を示します。状態は、システムにそのポートがあれば「空き」、なければ「デバイスなし」です。一覧はシステムが HKLM\HARDWARE\DEVICEMAP\SERIALCOMM に登録しているポートで、ポートは開きません。そのため、ほかのプログラムが使用中のポートも「空き」と表示されます（そのポートを開くコマンドが使用中であることを知らせます）。--port には COM1 ～ COM255 のほか、{device} のようなシステムのデバイス名も指定できます。COM9 以上のポートをウィンドウで使うには、デバイス マネージャーでポート番号を COM1 ～ COM8 に変えてください（ポートのプロパティ →［ポートの設定］→［詳細設定］→［COM ポート番号］）。

例：
  kestrune-cli ports
</translation>
    </message>
</context>
</TS>
