/*
 * Drives the main window's read, write and reset buttons against a simulated servo or adapter, and
 * checks the message boxes, the status text, the bytes sent and the state the window is left in. A
 * test starts the simulator or links a dead port name, takes the form from Window(), queues its
 * box answers in a BoxAnswerer and then clicks. The click returns once the command has ended, so
 * the checks can follow it directly. The answerer has to exist before the click, because the boxes
 * open inside it. Links in the ports folder decide where a COM name leads.
 */
#include <signal.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QTest>
#include <thread>

#include "controls/ColorBtn.h"
#include "controls/ComboBox2.h"
#include "controls/Edit2.h"
#include "controls/Panel2.h"
#include "controls/RadioButton2.h"
#include "link/LinkCodes.h"
#include "link/LinkTexts.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/MouseTracker.h"
#include "serial/CommX.h"
#include "settings/SettingsFile.h"
#include "support/BoxAnswerer.h"
#include "support/ConsoleSignal.h"
#include "support/SimStart.h"
#include "support/WindowFixture.h"
#include "tools/servo-sim/ServoSim.h"
#include "window/ExplanationTexts.h"

using namespace std::chrono_literals;
using Box = BoxAnswerer;

namespace {

// Adds one simulator to the window fixture. A test may stop it and start it again while the same
// window stays up, as the port removal test does.
class Commands : public WindowFixture {
  protected:
    // The base class cleans up first, so the simulator is still running while it does so.
    void TearDown() override {
        WindowFixture::TearDown();
        sim.Stop();
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return; a failed start is
    // recorded against the running test.
    void StartSim(Role role, Fault fault,
                  servosim::SimSettings settings = servosim::kFactorySettings) {
        // The simulator gets the fixture's own folder, the same one in which LinkMissingPort()
        // puts its links.
        SimOptions o = SimOn(folder.path(), role, fault);
        o.settings = settings;
        ASSERT_TRUE(Started(sim, o));
    }

    // The window with a receive time-out short enough for failing attempts.
    TForm1& Window() {
        TForm1& f = ShownForm();
        // Set on each call, so a test that needs a longer wait must change the time-out after
        // Window(), as the removal tests do.
        f.CommX1->SetTimeOutReceive(400);
        return f;
    }

    // A port name that leads nowhere, so the fallback device is never tried.
    void LinkMissingPort(int n) {
        // mkpath() also succeeds when the folder is already there, so one test can link several
        // ports.
        QDir(folder.path()).mkpath(QStringLiteral("ports"));
        QFile::link(folder.path() + QStringLiteral("/no-such-device"),
                    folder.path() + QStringLiteral("/ports/COM%1").arg(n));
    }

    // Shared by the helpers, the test bodies and TearDown(); in the removal tests a second thread
    // stops it too.
    ServoSim sim;
};

TEST_F(Commands, MissingPortWarnsAndKeepsTheStatusText) {
    LinkMissingPort(5);
    TForm1& f = Window();
    // Item indexes count from 0, so index 4 is COM5.
    f.CommPortNumber->SetItemIndex(4);
    // A marker: a command that cannot open its port must leave this line alone, and whatever it
    // wrote would replace the marker.
    f.StaticText1->SetCaption(QStringLiteral("earlier text"));
    Box boxes(&f, {Box::Click(QMessageBox::Ok)});
    f.ReadButton->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("COM5 は存在しません"));
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.seen[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(boxes.seen[0].title, QStringLiteral("警告"));
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(f.StaticText1->Caption(), QStringLiteral("earlier text"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kestrune Ver1.0J"));
}

TEST_F(Commands, ACommandTakesThePortTypedIntoTheBoxOrTheSelectedOne) {
    LinkMissingPort(2);
    LinkMissingPort(5);
    TForm1& f = Window();
    f.CommPortNumber->SetItemIndex(1);
    // The order matters, as both cases run on one form. " com5" is trimmed and put in capitals,
    // which moves the selection from COM2 to COM5. "xyz" names no port, so the selection left by
    // the first case stands and the warning names COM5 again.
    struct {
        const char* typed;
        const char* port;  // named by the warning and shown by the box
    } cases[] = {{" com5", "COM5"}, {"xyz", "COM5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f.CommPortNumber->setFocus(Qt::TabFocusReason);
        // Selecting everything makes the typed keys replace the old text instead of being added to
        // it.
        f.CommPortNumber->lineEdit()->selectAll();
        QTest::keyClicks(f.CommPortNumber->lineEdit(), QString::fromLatin1(c.typed));
        Box boxes(&f, {Box::Click(QMessageBox::Ok)});
        // No loss of focus commits the typed text beforehand, so the command itself has to take
        // it.
        f.ReadButton->click();  // the focus stays in the box
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text,
                  QString::fromLatin1(c.port) + QStringLiteral(" は存在しません"));
        EXPECT_EQ(f.CommPortNumber->currentText(), QString::fromLatin1(c.port));
    }
}

TEST_F(Commands, NoSelectedPortTriesComZero) {
    TForm1& f = Window();
    // -1 clears the selection. The port number is the index plus one, which gives COM0.
    f.CommPortNumber->SetItemIndex(-1);
    Box boxes(&f, {Box::Click(QMessageBox::Ok)});
    f.WriteButton->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("COM0 は存在しません"));
}

TEST_F(Commands, SilentServoRetryThenAbort) {
    StartSim(Role::Servo, Fault::Silent);
    TForm1& f = Window();
    // A copy made before the click, to show that a read without a reply leaves the record as it
    // was.
    const TExServo before = f.Servo();
    // Each attempt runs into the time-out and opens one box: Retry starts the second attempt,
    // Abort ends the command.
    Box boxes(&f, {Box::Click(QMessageBox::Retry), Box::Click(QMessageBox::Abort)});
    f.ReadButton->click();
    ASSERT_EQ(boxes.seen.size(), 2u);
    for (const Box::Seen& s : boxes.seen) {
        EXPECT_EQ(s.text, QStringLiteral("通信に失敗しました"));
        EXPECT_EQ(s.buttons, QMessageBox::Abort | QMessageBox::Retry);
        EXPECT_EQ(s.defaultButton, QMessageBox::Retry);
        // These two values were noted while the box was open. The title and the disabled state
        // belong to the running command, and both are checked to be back to normal further down.
        EXPECT_EQ(s.windowCaption, QStringLiteral("通信中"));
        EXPECT_FALSE(s.windowEnabled);
    }
    EXPECT_EQ(sim.Received(), (std::vector<std::uint8_t>{kReadRequest, kReadRequest}));
    EXPECT_EQ(f.StaticText1->Caption(), LinkText(kTextCheckServo));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kestrune Ver1.0J"));
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(f.Servo().Stretch, before.Stretch);
    // This number is 0xFFFFFFFF, or -1 in 32 bits, the Windows value for an invalid handle.
    EXPECT_EQ(f.CommX1->Handle(), 4294967295u);  // closed again
}

TEST_F(Commands, ABoxClosingOverAControlLeavesTheResultTextShown) {
    StartSim(Role::Servo, Fault::Silent);
    TForm1& f = Window();
    // The box's Abort button lies over the Punch row; the pointer goes onto it
    // and clicks it.
    const QPoint overRow = f.PunchPanel->mapToGlobal(QPoint(260, 12));
    // A custom answer instead of Box::Click(), because the box has to be moved before its button
    // is pressed; the pointer is then over the row when the box goes away.
    Box boxes(&f, {[overRow](QMessageBox& box) {
        QAbstractButton* abort = box.button(QMessageBox::Abort);
        if (abort == nullptr) {  // another box than the failed exchange's: fail, not crash
            ADD_FAILURE() << "a box without Abort: " << box.text().toStdString();
            // Closes the box all the same, so that the command can go on and the click below
            // returns.
            box.done(0);
            return;
        }
        // Moves the box by the distance from the button's centre to the target point. With the
        // centre at (500, 300) and overRow at (420, 180) the box moves by (-80, -120), and the
        // centre lands on overRow.
        box.move(box.pos() + overRow - abort->mapToGlobal(abort->rect().center()));
        QCursor::setPos(overRow);
        QTest::mouseClick(abort, Qt::LeftButton);
    }});
    f.ReadButton->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    // Lets the events that follow the closing of the box arrive, since they are what could
    // overwrite the result text.
    QTest::qWait(50);
    // Shows that the pointer really is over the row. Without this, the checks below would also
    // pass if nothing were under the pointer.
    EXPECT_EQ(TMouseTracker::Instance()->Control(), static_cast<QWidget*>(f.PunchPanel));
    // The row was not entered: not explained, the result text shown.
    EXPECT_NE(f.PunchPanel->Color(), clLime);
    EXPECT_FALSE(f.PulsePunchPicture->isVisibleTo(&f));
    EXPECT_EQ(f.StaticText1->Caption(), LinkText(kTextCheckServo));
    // Moving on to another control explains that one again.
    QCursor::setPos(f.ReadButton->mapToGlobal(f.ReadButton->rect().center()));
    QTest::qWait(20);
    EXPECT_EQ(f.StaticText1->Caption(), ExplanationText(8));
}

TEST_F(Commands, EnterRetriesAndEscapeDoesNothing) {
    StartSim(Role::Servo, Fault::Silent);
    TForm1& f = Window();
    // Both keys go to the same box. Had Escape ended the command, one box and one request would be
    // counted instead of two.
    Box boxes(&f, {[](QMessageBox& box) {
                       QTest::keyClick(&box, Qt::Key_Escape);  // no cancel button: ignored
                       QTest::keyClick(&box, Qt::Key_Return);  // Retry is the default
                   },
                   Box::Click(QMessageBox::Abort)});
    f.WriteButton->click();
    EXPECT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(sim.Received().size(), 28u);  // two program requests of 14 bytes
}

#ifndef _WIN32
// The servo's port goes away while its reply is awaited (the simulator's
// terminal closes, as an unplugged adapter's does): the box says so, and each
// Retry opens the port afresh. While COM1 is still missing the box says that;
// once a servo is linked as COM1 again, it gets the request and is read.
TEST_F(Commands, RetryAfterThePortWasRemovedOpensItAfresh) {
    StartSim(Role::Servo, Fault::Silent);
    TForm1& f = Window();
    // The wait has to outlast the removal. With the 400 set by Window() the read could time out
    // first and show the plain failure text.
    f.CommX1->SetTimeOutReceive(20'000);
    // The main thread is inside the click, so another thread must take the port away. It waits for
    // the request to arrive, which puts the removal after the opening of the port and during the
    // wait for the reply. The deadline ends the loop if no request ever comes, so that join()
    // still returns.
    std::thread unplug([this] {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (sim.Received().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        sim.Stop();
    });
    // Each value differs from the window's starting one in the same place (3, 3, 1, 2, 1, 10,
    // 2200, 800), so a match at the end can only come from the read.
    const servosim::SimSettings held = {1, 2, 3, 4, 2, 5, 2000, 1000};
    // The first Retry finds no COM1 and leads to the second box. Its answer joins the thread
    // before anything else, because StartSim() uses the same sim object that the thread stops.
    Box boxes(&f, {Box::Click(QMessageBox::Retry), [&](QMessageBox& box) {
                       unplug.join();
                       StartSim(Role::Servo, Fault::None, held);
                       box.button(QMessageBox::Retry)->click();
                   }});
    f.ReadButton->click();
    // Still joinable only if the second box never opened. Destroying a joinable std::thread would
    // end the whole test program.
    if (unplug.joinable())
        unplug.join();
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[0].text,
              QString::fromUtf8(
                  "通信中に COM1 が取り外されました\r\nつなぎ直してから再試行してください"));
    EXPECT_EQ(boxes.seen[1].text, QStringLiteral("COM1 は存在しません"));
    for (const Box::Seen& s : boxes.seen) {
        EXPECT_EQ(s.buttons, QMessageBox::Abort | QMessageBox::Retry);
        EXPECT_EQ(s.icon, QMessageBox::Warning);
        EXPECT_FALSE(s.windowEnabled);
    }
    // One request, not two: this is the log of the restarted simulator, and the attempt before it
    // found no port to send on.
    EXPECT_EQ(sim.Received(), (std::vector<std::uint8_t>{kReadRequest}));
    EXPECT_EQ(f.StaticText1->Caption(), LinkText(kTextReadComplete));
    EXPECT_EQ(SettingsValuesOf(f.Servo()), (TSettingsValues{1, 2, 3, 4, 2, 5, 2000, 1000}));
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(f.CommX1->Handle(), 4294967295u);  // closed again
}

// Abort after the removal ends the command as any failure does.
TEST_F(Commands, AbortAfterThePortWasRemovedEndsTheCommand) {
    StartSim(Role::Servo, Fault::Silent);
    TForm1& f = Window();
    f.CommX1->SetTimeOutReceive(20'000);
    // The removal is timed as in the test above: only after the request has arrived.
    std::thread unplug([this] {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (sim.Received().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        sim.Stop();
    });
    Box boxes(&f, {Box::Click(QMessageBox::Abort)});
    f.WriteButton->click();
    // Joined before the first ASSERT, which may return from the test and would then destroy a
    // running thread. None of the box answers joins it here, so no joinable() check is needed.
    unplug.join();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.seen[0].text.startsWith(QStringLiteral("通信中に COM1 が取り外されました")));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kestrune Ver1.0J"));
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(f.CommX1->Handle(), 4294967295u);
}
#endif

TEST_F(Commands, ResetWithAdapterOnlyWarns) {
    LinkMissingPort(1);  // opening it would warn differently
    TForm1& f = Window();
    // Makes the adapter the command's partner; the tests that leave this button alone talk to the
    // servo.
    f.TargetButton2->SetChecked(true);
    Box boxes(&f, {Box::Click(QMessageBox::Ok)});
    f.AllResetButton->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Ombrivax\r\nにリセットは行えません"));
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Warning);
}

// One row of the table below. name becomes the end of the test's name, button is the object name
// looked up in the form, and text is handed to LinkText() for the expected caption.
struct SuccessCase {
    const char* name;
    const char* button;
    const char* text;
};

// GoogleTest finds this through the argument's namespace, so it must stay next to the type.
// Failure messages then show the name instead of raw bytes.
void PrintTo(const SuccessCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandSuccess : public Commands, public ::testing::WithParamInterface<SuccessCase> {};

TEST_P(CommandSuccess, ShowsTheResultTextAndRestoresTheWindow) {
    const SuccessCase& c = GetParam();
    StartSim(Role::Servo, Fault::None, {1, 2, 5, 3, 2, 4, 1900, 1100});
    TForm1& f = Window();
    f.CommPortNumber->SetItemIndex(0);
    // No answers are queued, as a command that succeeds must not open a box.
    Box boxes(&f, {});
    // Looking the button up by name lets one body serve the three commands. findChild() returns
    // null for an unknown name, so the table must use the form's object names.
    f.findChild<TColorBtn*>(QString::fromLatin1(c.button))->click();
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(f.StaticText1->Caption(), LinkText(c.text));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kestrune Ver1.0J"));
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(f.CommX1->Handle(), 4294967295u);
}

// The lambda supplies the last part of each test name, as in
// Cases/CommandSuccess.ShowsTheResultTextAndRestoresTheWindow/read. These names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandSuccess,
    ::testing::Values(SuccessCase{"read", "ReadButton", kTextReadComplete},
                      SuccessCase{"program", "WriteButton", kTextWriteComplete},
                      SuccessCase{"reset", "AllResetButton", kTextResetComplete}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, ReadTakesTheServosSettingsIntoTheRows) {
    StartSim(Role::Servo, Fault::None, {1, 2, 5, 3, 2, 4, 1900, 1100});
    TForm1& f = Window();
    f.ReadButton->click();
    // Settings chosen by button count from 1 and the button arrays from 0: stretch 1 checks button
    // 0, speed 2 checks button 1, dead band 3 checks button 2.
    EXPECT_TRUE(f.stretchButtons[0]->isChecked());
    EXPECT_TRUE(f.speedButtons[1]->isChecked());
    EXPECT_EQ(f.PunchEdit->text(), QStringLiteral("5"));
    EXPECT_TRUE(f.deadBandButtons[2]->isChecked());
    EXPECT_TRUE(f.dunpingButtons[1]->isChecked());
    EXPECT_EQ(f.FailSafeEdit->text(), QStringLiteral("4"));
    // The two limits become one number: 1900 and 1100 give 20 here, while 2000 and 1000 give 30 in
    // the adapter test.
    EXPECT_EQ(f.LimitEdit->text(), QStringLiteral("20"));
}

TEST_F(Commands, ProgramSendsTheRecordNotTheTypedText) {
    StartSim(Role::Servo, Fault::None, {1, 1, 1, 1, 1, 1, 1700, 1300});
    TForm1& f = Window();
    // setText() changes only the field. The record keeps its 1, so the third value sent is 1 and
    // not 9.
    f.PunchEdit->setText(QStringLiteral("9"));  // typed, not committed
    f.WriteButton->click();
    // The window's starting settings, which have replaced the ones the simulator was started with.
    EXPECT_EQ((std::array<int, 8>(sim.Settings())),
              (std::array<int, 8>{3, 3, 1, 2, 1, 10, 2200, 800}));
}

TEST_F(Commands, AdapterReadAsksToPrepareTheAdapterOnce) {
    StartSim(Role::AdapterSend, Fault::None, {2, 1, 6, 5, 2, 3, 2000, 1000});
    TForm1& f = Window();
    f.TargetButton2->SetChecked(true);
    Box boxes(&f, {Box::Click(QMessageBox::Ok)});
    f.ReadButton->click();
    ASSERT_EQ(boxes.seen.size(), 1u) << boxes.SeenTexts();
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Ombrivax\r\nを準備してください"));
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes.seen[0].title, QStringLiteral("情報"));
    EXPECT_EQ(f.StaticText1->Caption(), LinkText(kTextReadComplete));
    EXPECT_EQ(f.Servo().Punch, 6);
    EXPECT_EQ(LimitIndex(f.Servo()), 30);
    // The acknowledge is the last byte of the exchange and may reach the simulator after the click
    // has returned, so it is awaited instead of checked at once.
    EXPECT_TRUE(sim.WaitFor(
        [](const servosim::SimStatus& s) {
            // empty() must be tested first, as back() on an empty container is undefined.
            return !s.received.empty() && s.received.back() == kAcknowledge;
        },
        2s));
}

TEST_F(Commands, AdapterProgramFailureRetriesWithoutAskingAgain) {
    // Programming needs the adapter in its requesting role, whereas the read above uses its
    // sending one.
    StartSim(Role::AdapterRequest, Fault::WrongFirstByte);
    TForm1& f = Window();
    f.TargetButton2->SetChecked(true);
    // One question and two failures. If Retry asked for the adapter again, that box would take the
    // third place and the text check on it would fail.
    Box boxes(&f, {Box::Click(QMessageBox::Ok), Box::Click(QMessageBox::Retry),
                   Box::Click(QMessageBox::Abort)});
    f.WriteButton->click();
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes.seen[1].text, QStringLiteral("通信に失敗しました"));
    EXPECT_EQ(boxes.seen[2].text, QStringLiteral("通信に失敗しました"));
    EXPECT_EQ(f.StaticText1->Caption(), LinkText(kTextFailed));
}

}  // namespace

namespace {

TEST_F(Commands, ClosingTheWindowDuringACommandIsRefused) {
    StartSim(Role::Servo, Fault::Silent);
    TForm1& f = Window();
    // Starts as true, so the test also fails if the box never opens and close() is never called.
    bool closed = true;
    Box boxes(&f, {[&](QMessageBox& box) {
        // QWidget::close() returns false when the window refuses the close event. The Abort that
        // follows is needed to end the command and let the click return.
        closed = f.close();
        box.button(QMessageBox::Abort)->click();
    }});
    f.ReadButton->click();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.close());  // once the command has ended
}

}  // namespace

namespace {

// A request to end the program while a command waits for its reply, while its
// Abort and Retry box is open, or while the adapter's information box is open:
// the command ends as Abort, nothing more goes to the device, the port is closed
// and the window closes, so that the program ends and writes its last settings.
struct TerminationCase {
    const char* name;
    int signal;
    // What the command is doing when the request comes. The test derives the simulator's role and
    // fault, the time-out and the way the signal is raised from it.
    enum Moment { Wait, FailureBox, AdapterBox } moment;
};
void PrintTo(const TerminationCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandTermination : public Commands, public ::testing::WithParamInterface<TerminationCase> {
  protected:
    void SetUp() override {
        Commands::SetUp();
        // Done before the handlers go in, so that a case reacts only to the signal it raises
        // itself.
        ClearTerminationRequest();
        QuitOnTerminationSignals();
    }
    void TearDown() override {
#ifndef _WIN32
        // Signal handlers belong to the whole process. The default actions are put back so that
        // these signals end the test program again during other tests.
        for (int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
#endif
        Commands::TearDown();
        ClearTerminationRequest();
    }
};

TEST_P(CommandTermination, EndsTheCommandAsAbortAndClosesTheWindow) {
    const TerminationCase& c = GetParam();
    const servosim::SimSettings held = {2, 1, 7, 4, 2, 6, 1900, 1100};
    // The adapter would answer properly, so an unchanged record and an empty log show that the
    // exchange never began. For the servo, silence keeps the command waiting, while a wrong
    // checksum brings up the failure box.
    if (c.moment == TerminationCase::AdapterBox)
        StartSim(Role::AdapterSend, Fault::None, held);
    else
        StartSim(Role::Servo,
                 c.moment == TerminationCase::Wait ? Fault::Silent : Fault::WrongChecksum);
    TForm1& f = Window();
    // Long enough that only an ended read stops the wait in time.
    f.CommX1->SetTimeOutReceive(c.moment == TerminationCase::Wait ? 20000 : 400);
    if (c.moment == TerminationCase::AdapterBox)
        f.TargetButton2->setChecked(true);
    const auto request = [&c] { RaiseTerminationSignal(c.signal); };
    std::vector<Box::Answer> answers;
    // While the command waits there is no box to act from, so a timer raises the signal after 300
    // ms. It can fire during the wait only if the command keeps processing events. At the other
    // two moments the box's own answer raises it.
    if (c.moment == TerminationCase::Wait)
        QTimer::singleShot(300, request);
    else
        answers.push_back([&](QMessageBox&) { request(); });
    // Any box left open after the request, or shown after it, is answered Retry.
    answers.push_back(Box::Click(QMessageBox::Retry));
    // A Retry that took effect would add a box or a request, and the counts below would show it.
    Box boxes(&f, answers);
    const TExServo before = f.Servo();
    f.ReadButton->click();

    EXPECT_EQ(boxes.seen.size(), c.moment == TerminationCase::Wait ? 0u : 1u);
    if (c.moment == TerminationCase::AdapterBox) {
        EXPECT_EQ(f.Servo().Punch, before.Punch) << "the exchange never started";
        EXPECT_TRUE(sim.Received().empty());
    } else {
        EXPECT_EQ(sim.Received(), std::vector<std::uint8_t>{kReadRequest});
    }
    EXPECT_EQ(f.CommX1->Handle(), 4294967295u);
    EXPECT_FALSE(f.isVisible()) << "the window closed";
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kestrune Ver1.0J"));

    // Worked out while the form still exists, since it needs the record and the selected port. The
    // port is stored as the index plus one, so COM1 at index 0 becomes 1.
    const QByteArray expected =
        LastSettingsFileText(SettingsValuesOf(f.Servo(), f.CommPortNumber->ItemIndex() + 1));
    // The window's life ends here, before the file is read, so the comparison is with what a
    // finished program leaves behind.
    form.reset();
    QFile ini(folder.filePath(QStringLiteral("Kestrune.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), expected);
}

// On POSIX each of the three signals is raised at each of the three moments, which makes nine
// cases. Windows has four, with Ctrl+Break tried only during the wait.
INSTANTIATE_TEST_SUITE_P(
    Signals, CommandTermination,
#ifdef _WIN32
    // The console's Ctrl+C and Ctrl+Break, as the console handler passes them on.
    ::testing::Values(TerminationCase{"CtrlCInWait", kCtrlC, TerminationCase::Wait},
                      TerminationCase{"CtrlBreakInWait", kCtrlBreak, TerminationCase::Wait},
                      TerminationCase{"CtrlCAtFailureBox", kCtrlC, TerminationCase::FailureBox},
                      TerminationCase{"CtrlCAtAdapterBox", kCtrlC, TerminationCase::AdapterBox}),
#else
    ::testing::Values(TerminationCase{"TermInWait", SIGTERM, TerminationCase::Wait},
                      TerminationCase{"IntInWait", SIGINT, TerminationCase::Wait},
                      TerminationCase{"HupInWait", SIGHUP, TerminationCase::Wait},
                      TerminationCase{"TermAtFailureBox", SIGTERM, TerminationCase::FailureBox},
                      TerminationCase{"IntAtFailureBox", SIGINT, TerminationCase::FailureBox},
                      TerminationCase{"HupAtFailureBox", SIGHUP, TerminationCase::FailureBox},
                      TerminationCase{"TermAtAdapterBox", SIGTERM, TerminationCase::AdapterBox},
                      TerminationCase{"IntAtAdapterBox", SIGINT, TerminationCase::AdapterBox},
                      TerminationCase{"HupAtAdapterBox", SIGHUP, TerminationCase::AdapterBox}),
#endif
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
