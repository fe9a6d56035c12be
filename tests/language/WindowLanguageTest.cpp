// The window in the language its environment chooses. CTest runs this program
// under several environments (LANGUAGE=en, LANG=C, LANG=C.UTF-8, unknown and
// empty languages); KESTRUNE_TEST_LANGUAGE names the language each must give,
// "en" or "ja".
#include <QAbstractButton>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include "controls/ColorBtn.h"
#include "language/SourceTexts.h"
#include "platform/core/Language.h"
#include "platform/ui/DialogTexts.h"
#include "platform/ui/Events.h"
#include "platform/ui/MessageBoxes.h"
#include "serial/CommX.h"
#include "settings/SettingsFile.h"
#include "support/BoxAnswerer.h"
#include "support/WindowFixture.h"
#include "window/PortTips.h"
#ifndef _WIN32
#include "support/SimStart.h"
#endif

namespace {

// Any value other than "en", an unset variable included, counts as Japanese here. The Environment
// test below is what turns a missing or misspelt value into a failure.
bool English() {
    return qgetenv("KESTRUNE_TEST_LANGUAGE") == "en";
}

// What the window must show for a Japanese source text: the text itself, or
// its entry in the English translation the programs carry.
QString Expected(const char* context, const char* japanese) {
    if (!English())
        return QString::fromUtf8(japanese);
    // The translator is loaded once, on the first call of an English run, and kept until the
    // program ends. It is not installed in the application, so it gives the reference text without
    // going through the window's own choice of language. The lambda returns a value, so it has to
    // use EXPECT, as ASSERT returns without one.
    static const std::unique_ptr<QTranslator> english = [] {
        auto t = std::make_unique<QTranslator>();
        EXPECT_TRUE(t->load(QString::fromLatin1(kEnglishTranslation)));
        return t;
    }();
    // QTranslator looks the text up by context and source text together, and an entry it does not
    // have comes back empty. The check names the Japanese text, and the test goes on with an empty
    // expectation.
    const QString text = english->translate(context, japanese);
    EXPECT_FALSE(text.isEmpty()) << "no English for " << japanese;
    return text;
}

// The explanation texts 1 to 15 in their Japanese form.
std::vector<const char*> JapaneseExplanations() {
    // The empty text in front makes the index equal the explanation's number: 1 is PulseStrerch, 8
    // is Read, 15 is Target. The numbers follow the order of the entries in kSourceTexts, so
    // reordering those entries shifts them.
    std::vector<const char*> texts{""};
    for (const TSourceText& t : kSourceTexts)
        if (qstrcmp(t.context, "ExplanationTexts") == 0)
            texts.push_back(t.japanese);
    return texts;
}

// The cast is checked at run time, so a control without hover events gives null. Otherwise the
// result points into the control itself and is valid only while that control lives.
TNotifyEvent* MouseEnterOf(QObject* control) {
    auto* hover = dynamic_cast<THoverEvents*>(control);
    return hover ? &hover->OnMouseEnter : nullptr;
}

using WindowLanguage = WindowFixture;

TEST(Environment, NamesTheLanguageItExpects) {
    const QByteArray expected = qgetenv("KESTRUNE_TEST_LANGUAGE");
    ASSERT_TRUE(expected == "en" || expected == "ja")
        << "KESTRUNE_TEST_LANGUAGE=" << expected.constData();
}

// Each control's explanation in the language, and each one fits the text panel
// as the Japanese ones do: no line wraps and none needs condensing.
TEST_F(WindowLanguage, EveryControlExplainsItselfInTheLanguageAndTheTextFits) {
    TForm1& f = ShownForm();
    const std::vector<const char*> japanese = JapaneseExplanations();
    // Fifteen explanations and the empty slot 0. A changed table stops the test here, before the
    // fixed numbers below would index the wrong text or run past the end.
    ASSERT_EQ(japanese.size(), 16u);
    // One control stands for each explanation. The names are object names for findChild, so
    // renaming a control in the window breaks its row at the null check.
    const struct {
        const char* control;
        int text;
    } controls[] = {{"StretchButton2", 1},  {"SpeedPanel", 2},      {"PunchDec", 3},
                    {"DeadBandButton4", 4}, {"DunpingPanel", 5},    {"FailSafeEdit", 6},
                    {"LimitInc", 7},        {"ReadButton", 8},      {"WriteButton", 9},
                    {"AllResetButton", 10}, {"ColorBtn11", 11},     {"ColorBtn10", 12},
                    {"CloseButton", 13},    {"CommPortNumber", 14}, {"TargetButton2", 15}};
    // The window's own font: the panel's may be a condensed one.
    const QFontMetrics window(f.font());
    const int room = f.StaticText1->contentsRect().width();
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control);
        QObject* control = f.findChild<QObject*>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr);
        TNotifyEvent* enter = MouseEnterOf(control);
        // The handler is called directly, so the result does not depend on where the mouse pointer
        // is. Both halves matter: the control must have hover events, and a handler must be
        // assigned to them.
        ASSERT_TRUE(enter && *enter);
        (*enter)(control);
        const QString shown = f.StaticText1->Caption();
        EXPECT_EQ(shown, Expected("ExplanationTexts", japanese[std::size_t(c.text)]));
        // A translation entry that merely repeats the Japanese would satisfy the check above, so
        // an English run also asks that the two differ.
        if (English()) {
            EXPECT_NE(shown, QString::fromUtf8(japanese[std::size_t(c.text)]));
        }
        // The texts carry their own line breaks, so the width of the panel applies to each piece
        // between them and not to the whole text.
        for (const QString& line : shown.split(QStringLiteral("\r\n")))
            EXPECT_LE(window.horizontalAdvance(line), room) << line.toStdString();
        // At a width of 10000 nothing has to wrap, so equal heights show that the real width adds
        // no line either.
        EXPECT_EQ(f.StaticText1->heightForWidth(f.StaticText1->width()),
                  f.StaticText1->heightForWidth(10000));
        EXPECT_LE(f.StaticText1->heightForWidth(f.StaticText1->width()), f.StaticText1->height());
    }
}

TEST_F(WindowLanguage, BoxesTheirTitlesAndQtsOwnButtonsSpeakTheLanguage) {
    QWidget owner;
    // The answers are used in the order of the three calls below. The first one reads the button
    // texts while its box is still open, and only then clicks.
    BoxAnswerer boxes(
        &owner, {[](QMessageBox& box) {
                     // Abort and Retry are Qt's standard buttons and have no entry in
                     // kSourceTexts, so the expected words stand here as literals.
                     EXPECT_EQ(box.button(QMessageBox::Abort)->text(),
                               English() ? QStringLiteral("Abort") : QStringLiteral("中止"));
                     EXPECT_EQ(box.button(QMessageBox::Retry)->text(),
                               English() ? QStringLiteral("Retry") : QStringLiteral("再試行"));
                     box.button(QMessageBox::Abort)->click();
                 },
                 BoxAnswerer::Click(QMessageBox::Ok), BoxAnswerer::Click(QMessageBox::Ok)});
    AskAbortRetry(&owner, QStringLiteral("x"));
    ShowWarningOk(&owner, QStringLiteral("x"));
    ShowInformationOk(&owner, QStringLiteral("x"));
    // The entries are indexed next, so a missing box has to end the test here.
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.seen[0].title, Expected("MessageBoxes", "警告"));
    EXPECT_EQ(boxes.seen[1].title, Expected("MessageBoxes", "警告"));
    EXPECT_EQ(boxes.seen[2].title, Expected("MessageBoxes", "情報"));
}

TEST_F(WindowLanguage, FileDialogsAndFileErrorsSpeakTheLanguage) {
    TForm1& f = Form();
    EXPECT_EQ(f.OpenDialog1.Filter,
              Expected("TForm1", "テキストファイル|*.txt|すべてのファイルを表示|*.*"));
    EXPECT_EQ(f.SaveDialog1.Filter, f.OpenDialog1.Filter);
    // Nothing creates this file, so loading it must end in the "not found" error.
    const QString path = folder.filePath(QStringLiteral("gone.txt"));
    // The hook answers in place of a dialog with the user. It holds path by reference, so path
    // must outlive the click below.
    TFileDialog::SetHook([&](const TFileDialog&) -> std::optional<QString> { return path; });
    f.ColorBtn11->click();
    // The path goes into %1 after the lookup, because the translation is stored under the text
    // with its placeholder.
    EXPECT_EQ(errors,
              QStringList{Expected("SettingsFile", "ファイルが見つかりません：%1").arg(path)});
}

// The file dialog's own columns: a folder's type and a file's date in the
// window's language, whatever the system's locale (C.UTF-8 in these runs).
TEST_F(WindowLanguage, TheFileDialogsColumnsSpeakTheLanguage) {
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    QFileSystemModel files;
    QEventLoop loop;
    // QFileSystemModel reads a folder in the background. The connection is made before setRootPath
    // so that the signal cannot be missed, and the timer ends the wait should it not come.
    QObject::connect(&files, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a bound, not a measure
    files.setRootPath(folder.path());
    loop.exec();
    TDialogTexts texts;
    texts.setSourceModel(&files);
    // The index belongs to the file model, so it has to be mapped into the proxy below. Asking the
    // file model itself would give Qt's own wording.
    const QModelIndex sub = files.index(folder.filePath(QStringLiteral("sub")));
    ASSERT_TRUE(sub.isValid());
    // In QFileSystemModel column 2 is the type and column 3 the modification date.
    EXPECT_EQ(texts.mapFromSource(sub.siblingAtColumn(2)).data().toString(),
              Expected("TFileDialog", "フォルダ"));
    // Language and country are named outright, since a default QLocale would follow the
    // environment that these runs vary.
    const QLocale window = English() ? QLocale(QLocale::English, QLocale::UnitedStates)
                                     : QLocale(QLocale::Japanese, QLocale::Japan);
    EXPECT_EQ(texts.mapFromSource(sub.siblingAtColumn(3)).data().toString(),
              window.toString(files.lastModified(sub), QLocale::ShortFormat));
}

TEST_F(WindowLanguage, ThePortComponentsErrorsSpeakTheLanguage) {
    TCommX port;
    port.SetPortNo(0);
    try {
        // Open has to leave by the exception. ADD_FAILURE reports the case where it returns, which
        // would otherwise pass without any check.
        port.Open();
        ADD_FAILURE() << "port 0 opened";
    } catch (const ECommError& error) {
        EXPECT_EQ(error.Message(), Expected("TCommX", "ポートをオープンできませんでした"));
    }
}

TEST_F(WindowLanguage, ThePortBoxsTipSpeaksTheLanguage) {
    // The four ports cover the four states. The second has its flag set, which adds the ports/COM2
    // part, and the fourth has no device name, which drops the arrow.
    const QString tip = PortTipsText({{1, "usb-Servo_Cable-if00-port0", false, TPortState::Free},
                                      {2, "/dev/ttyS4", true, TPortState::InUse},
                                      {3, "/dev/ttyUSB0", false, TPortState::NoPermission},
                                      {4, {}, false, TPortState::NoDevice}});
#ifdef _WIN32
    // Windows' device names keep their backslashes in English (a font that
    // draws them), and the tip says how to reach the ports above COM8.
    const QString lines =
        English()
            ? QStringLiteral(
                  "COM1 → <span style=\"font-family:Tahoma\">usb-Servo_Cable-if00-port0"
                  "</span>: free<br>COM2 → <span style=\"font-family:Tahoma\">/dev/ttyS4"
                  "</span> (ports/COM2): in use by another program<br>COM3 → <span "
                  "style=\"font-family:Tahoma\">/dev/ttyUSB0</span>: no permission<br>"
                  "COM4: no device<br><br>Ports from COM9 up work with kestrune-cli "
                  "--port.<br>To use one in this window, give it a number<br>from COM1 "
                  "to COM8 in Device Manager.")
            : QStringLiteral(
                  "COM1 → usb-Servo_Cable-if00-port0：使用できます<br>"
                  "COM2 → /dev/ttyS4（ports/COM2）：他のプログラムが使用中です<br>"
                  "COM3 → /dev/ttyUSB0：開く権限がありません<br>"
                  "COM4：デバイスがありません<br><br>COM9 以上のポートは kestrune-cli の --port "
                  "で使えます。<br>この画面で使うには、デバイス マネージャーで<br>ポート番号を "
                  "COM1～COM8 に変えてください。");
#else
    const QString lines = English()
                              ? QStringLiteral(
                                    "COM1 → usb-Servo_Cable-if00-port0: free<br>"
                                    "COM2 → /dev/ttyS4 (ports/COM2): in use by another program<br>"
                                    "COM3 → /dev/ttyUSB0: no permission<br>COM4: no device")
                              : QStringLiteral(
                                    "COM1 → usb-Servo_Cable-if00-port0：使用できます<br>"
                                    "COM2 → /dev/ttyS4（ports/COM2）：他のプログラムが使用中です<br>"
                                    "COM3 → /dev/ttyUSB0：開く権限がありません<br>"
                                    "COM4：デバイスがありません");
#endif
    // The whole text is compared, so separators, brackets and line breaks count too. The pre style
    // keeps Qt from wrapping the lines of the tip.
    EXPECT_EQ(tip, QStringLiteral("<p style='white-space:pre'>") + lines + QStringLiteral("</p>"));
}

#ifndef _WIN32
// A command that fails: the caption while it talks and the Abort/Retry box.
TEST_F(WindowLanguage, AFailedCommandAsksInTheLanguage) {
    ServoSim sim;
    ASSERT_TRUE(Started(sim, SimOn(folder.path(), Role::Servo, Fault::Silent)));
    TForm1& f = ShownForm();
    // The simulated servo stays silent, so the command can only end by running out of time. The
    // shorter limit keeps that wait brief.
    f.CommX1->SetTimeOutReceive(300);
    BoxAnswerer boxes(&f, {BoxAnswerer::Click(QMessageBox::Abort)});
    f.ReadButton->click();
    // The simulator is stopped before the checks, because a failing ASSERT leaves the test at
    // once.
    sim.Stop();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, Expected("MessageBoxes", "警告"));
    EXPECT_EQ(boxes.seen[0].text, Expected("LinkTexts", "通信に失敗しました"));
    // This caption was recorded while the box was open; the next check reads the title after the
    // command has ended, when it must be back to normal.
    EXPECT_EQ(boxes.seen[0].windowCaption, Expected("CommandTexts", "通信中"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kestrune Ver1.0J"));
    EXPECT_EQ(f.StaticText1->Caption(),
              Expected("LinkTexts", "ケーブルの接続かサーボの電源を確認して下さい"));
}

TEST_F(WindowLanguage, APortThatCannotBeOpenedIsNamedInTheLanguage) {
    QDir(folder.path()).mkpath(QStringLiteral("ports"));
    // The link's target is never created, so COM1 has an entry in the ports folder but no device
    // behind it.
    QFile::link(folder.filePath(QStringLiteral("no-such-device")),
                folder.filePath(QStringLiteral("ports/COM1")));
    TForm1& f = ShownForm();
    BoxAnswerer boxes(&f, {BoxAnswerer::Click(QMessageBox::Ok)});
    f.ReadButton->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, Expected("MessageBoxes", "警告"));
    // The space before the Japanese words is part of the source text, so the port name is joined
    // on without one.
    EXPECT_EQ(boxes.seen[0].text,
              QStringLiteral("COM1") + Expected("CommandTexts", " は存在しません"));
}
#endif

// The result texts of the exchanges keep to one line of the text panel.
TEST_F(WindowLanguage, EveryResultTextFitsTheTextPanel) {
    TForm1& f = ShownForm();
    const QFontMetrics window(f.font());
    const int room = f.StaticText1->contentsRect().width();
    int results = 0;
    for (const TSourceText& t : kSourceTexts) {
        if (qstrcmp(t.context, "LinkTexts") != 0)
            continue;
        ++results;
        const QString text = Expected(t.context, t.japanese);
        SCOPED_TRACE(text.toStdString());
        // heightForWidth answers for the caption the panel holds at that moment, so the text has
        // to be set before the heights are compared.
        f.StaticText1->SetCaption(text);
        // Condensed no more than the Japanese text is, which one of them needs.
        EXPECT_LE(window.horizontalAdvance(text),
                  std::max(room, window.horizontalAdvance(QString::fromUtf8(t.japanese))));
        EXPECT_EQ(f.StaticText1->heightForWidth(f.StaticText1->width()),
                  f.StaticText1->heightForWidth(10000));
    }
    // Without the count, a renamed context would match nothing and the loop would pass without
    // checking a single text.
    EXPECT_EQ(results, 6);
}

}  // namespace
