<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>CliText</name>
    <message>
        <source>connect the next servo and press Enter (Ctrl-D to stop)</source>
        <translation>次のサーボをつないで Enter を押してください（Ctrl-D で終了）</translation>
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
        <source>--set %1: LimitHigh and LimitLow together must be one Limit (LimitHigh %2 goes with LimitLow %3)</source>
        <translation>--set %1：LimitHigh と LimitLow は一つの Limit に当たる組み合わせにしてください（LimitHigh %2 に対応する LimitLow は %3 です）</translation>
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
        <source>stopped by a termination request (Ctrl-C, SIGTERM or SIGHUP) before the next servo</source>
        <translation>次のサーボの前に終了要求（Ctrl-C、SIGTERM または SIGHUP）で停止しました</translation>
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
        <source>%1: stopped by a termination request (Ctrl-C, SIGTERM or SIGHUP); %2</source>
        <translation>%1：終了要求（Ctrl-C、SIGTERM または SIGHUP）で停止しました。%2</translation>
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
        <source>make ports/%1 a link to a serial device such as /dev/ttyUSB0 (kestrune-cli ports lists the ports)</source>
        <translation>ports/%1 を /dev/ttyUSB0 などのシリアルデバイスへのリンクにしてください（ポートの一覧は kestrune-cli ports で見られます）</translation>
    </message>
    <message>
        <source>give COMn or a device such as /dev/ttyUSB0</source>
        <translation>COMn か、/dev/ttyUSB0 などのデバイスを指定してください</translation>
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
        <source>unknown command &quot;%1&quot; (commands: ports, read, program, reset, show, diff; see kestrune-cli --help)</source>
        <translation>不明なコマンド &quot;%1&quot; です（コマンド：ports、read、program、reset、show、diff。kestrune-cli --help を参照）</translation>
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
        <source>--set %1: no setting named %2 (PulseStretch, Speed, Punch, DeadBandWidth, Damping, ProtectionTimer, Limit, LimitHigh, LimitLow; kestrune-cli --help settings)</source>
        <translation>--set %1：%2 という設定はありません（PulseStretch、Speed、Punch、DeadBandWidth、Damping、ProtectionTimer、Limit、LimitHigh、LimitLow。kestrune-cli --help settings を参照）</translation>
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
        <source>%1: stopped by a termination request (Ctrl-C, SIGTERM or SIGHUP) after the servo acknowledged the settings: written, not verified; nothing more was sent</source>
        <translation>%1：サーボが設定を受け付けた後に終了要求（Ctrl-C、SIGTERM または SIGHUP）で停止しました。書込み済みですが、照合はしていません。それ以上は何も送信していません</translation>
    </message>
    <message>
        <source>stopped by a termination request (Ctrl-C, SIGTERM or SIGHUP) while %1 was written; it was written whole</source>
        <translation>%1 の書き込み中に終了要求（Ctrl-C、SIGTERM または SIGHUP）で停止しました。ファイルはすべて書き込まれています</translation>
    </message>
    <message>
        <source>stopped by a termination request (Ctrl-C, SIGTERM or SIGHUP) while %1 was written; it was not written and is as it was</source>
        <translation>%1 の書き込み中に終了要求（Ctrl-C、SIGTERM または SIGHUP）で停止しました。ファイルは書き込まれておらず、元のままです</translation>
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
</context>
</TS>
