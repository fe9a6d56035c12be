/*
 * Checks what the port box's tooltip says about each COM port, and which warning a command shows
 * when its port cannot be opened. Pseudo-terminals play the serial devices, and the tooltip test
 * points the machine's device tree at a fake sys and dev folder. A link in the ports folder ties a
 * COM number to a chosen device. A port in use is imitated by holding an exclusive flock on its
 * device.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QTextDocumentFragment>

#include "FakePortApi.h"
#include "controls/ColorBtn.h"
#include "controls/ComboBox2.h"
#include "platform/comm/PortResolver.h"
#include "platform/comm/UniqueFd.h"
#include "serial/CommX.h"
#include "support/BoxAnswerer.h"
#include "support/WindowFixture.h"
#include "window/PortTips.h"

namespace {

// A pseudo-terminal whose device stands in for a serial device of a fake tree.
struct TPty {
    // device stays empty if any step fails, so a test can check it before use. grantpt() and
    // unlockpt() have to come before the device can be opened. ptsname() returns a buffer that the
    // next call may overwrite, hence the copy into a QString.
    TPty() {
        master = TUniqueFd(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (master.Valid() && ::grantpt(master.Get()) == 0 && ::unlockpt(master.Get()) == 0)
            device = QString::fromLatin1(::ptsname(master.Get()));
    }
    // Has to stay open as long as the device is used, because closing the master hangs up the
    // other side.
    TUniqueFd master;
    QString device;
};

// Qt stores a line break inside a paragraph as U+2028; it becomes a newline so that callers can
// split on one character. Escaped markup is decoded too, so a "<" in a name can be compared as it
// is.
QString PlainText(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().replace(QChar::LineSeparator,
                                                                       QLatin1Char('\n'));
}

TEST(PortTipsText, NamesEachPortAndItsState) {
    // The third value marks a port set by a link and adds the ports/COM3 note. COM4 has no device
    // name and so gets no arrow. The name on COM5 carries markup and a newline: the tag must show
    // up as plain text, and the newline as "?", or it would split the line in two.
    const std::vector<TPortSurvey> survey = {
        {1, "usb-Servo_Cable-if00-port0", false, TPortState::Free},
        {2, "/dev/ttyS4", false, TPortState::InUse},
        {3, "/dev/ttyUSB0", true, TPortState::NoPermission},
        {4, "", false, TPortState::NoDevice},
        {5, "usb-<b>odd\nname", true, TPortState::NoDevice},
    };
    EXPECT_EQ(PlainText(PortTipsText(survey)).split(QLatin1Char('\n')),
              QStringList({
                  QStringLiteral("COM1 → usb-Servo_Cable-if00-port0：使用できます"),
                  QStringLiteral("COM2 → /dev/ttyS4：他のプログラムが使用中です"),
                  QStringLiteral("COM3 → /dev/ttyUSB0（ports/COM3）：開く権限がありません"),
                  QStringLiteral("COM4：デバイスがありません"),
                  QStringLiteral("COM5 → usb-<b>odd?name（ports/COM5）：デバイスがありません"),
              }));
}

// Swaps the process-wide device tree for one under the fixture's folder for the length of a test.
class PortBox : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        root = folder.path() + QStringLiteral("/tree");
        // Must be read before the call below, or the fake tree would be the one restored in
        // TearDown().
        saved = MachineDeviceTree();
        SetMachineDeviceTree({(root + QStringLiteral("/sys")).toStdString(),
                              (root + QStringLiteral("/dev")).toStdString()});
    }
    void TearDown() override {
        SetMachineDeviceTree(saved);
        WindowFixture::TearDown();
    }

    // The target is stored as given, and a relative one counts from the link's own folder:
    // ../../ttyUSB0 in dev/serial/by-id leads to dev/ttyUSB0.
    void Link(const QString& target, const QString& relative) {
        const QString path = root + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
    }
    void Write(const QString& relative, const QByteArray& text) {
        const QString path = root + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The tooltip the port box shows now, as plain lines.
    QStringList Tooltip(TForm1& f) {
        QComboBox* box = f.CommPortNumber;
        // The pointer rests on the box's edit field, when it has one.
        QWidget* under = box->childAt(QPoint(5, 5)) ? box->childAt(QPoint(5, 5)) : box;
        QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), under->mapToGlobal(QPoint(1, 1)));
        // sendEvent() returns after the event has been handled, so the text read next is the one
        // made for this showing.
        QApplication::sendEvent(under, &help);
        return PlainText(box->toolTip()).split(QLatin1Char('\n'));
    }

    QString root;
    TDeviceTree saved;
};

TEST_F(PortBox, TooltipTellsWhereEachPortGoesEachTimeItShows) {
    TPty uart, adapter, pinned;
    ASSERT_FALSE(uart.device.isEmpty() || adapter.device.isEmpty() || pinned.device.isEmpty());
    Write(QStringLiteral("sys/class/tty/ttyS1/type"), "4\n");
    Link(uart.device, QStringLiteral("dev/ttyS1"));
    QDir().mkpath(root + QStringLiteral("/sys/class/tty/ttyUSB0"));
    Link(adapter.device, QStringLiteral("dev/ttyUSB0"));
    // This link gives the adapter its readable name; the tooltip shows it for COM2 instead of the
    // ttyUSB0 path.
    Link(QStringLiteral("../../ttyUSB0"),
         QStringLiteral("dev/serial/by-id/usb-Servo_Cable-if00-port0"));
    QDir(folder.path()).mkdir(QStringLiteral("ports"));
    ASSERT_TRUE(QFile::link(pinned.device, folder.path() + QStringLiteral("/ports/COM3")));
    // dev/gone is never created. COM5 therefore has a name but no device, unlike COM4, which has
    // neither.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/dev/gone"),
                            folder.path() + QStringLiteral("/ports/COM5")));
    TForm1& f = ShownForm();

    QStringList expected = {
        QStringLiteral("COM1 → %1/dev/ttyS1：使用できます").arg(root),
        QStringLiteral("COM2 → usb-Servo_Cable-if00-port0：使用できます"),
        QStringLiteral("COM3 → %1（ports/COM3）：使用できます").arg(pinned.device),
        QStringLiteral("COM4：デバイスがありません"),
        QStringLiteral("COM5 → %1/dev/gone（ports/COM5）：デバイスがありません").arg(root),
        QStringLiteral("COM6：デバイスがありません"),
        QStringLiteral("COM7：デバイスがありません"),
        QStringLiteral("COM8：デバイスがありません"),
    };
    EXPECT_EQ(Tooltip(f), expected);

    // Another program takes the adapter, and the cable on COM3 is pulled.
    TUniqueFd holder(::open(adapter.device.toLatin1().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    // An flock lock belongs to the one opening of the file, so it also shuts out another opening
    // within this same process.
    ASSERT_EQ(::flock(holder.Get(), LOCK_EX | LOCK_NB), 0);
    // The pinned terminal has no entry in the fake tree, so without its link COM3 leads nowhere.
    QFile::remove(folder.path() + QStringLiteral("/ports/COM3"));
    expected[1] = QStringLiteral("COM2 → usb-Servo_Cable-if00-port0：他のプログラムが使用中です");
    expected[2] = QStringLiteral("COM3：デバイスがありません");
    EXPECT_EQ(Tooltip(f), expected);
}

// A command on a port that cannot be opened shows why in the warning box, and
// changes nothing else.
class OpenFailure : public WindowFixture {
  protected:
    // The caller prepares the port first, since the click happens in here. The window must come
    // out as it was: enabled, with its old status text and title, and with the port closed.
    void ExpectWarning(const QString& text) {
        TForm1& f = ShownForm();
        // Index 0 is COM1, the port that LinkCom1() redirects.
        f.CommPortNumber->SetItemIndex(0);
        f.StaticText1->SetCaption(QStringLiteral("earlier text"));
        BoxAnswerer boxes(&f, {BoxAnswerer::Click(QMessageBox::Ok)});
        f.ReadButton->click();
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, text);
        EXPECT_EQ(boxes.seen[0].title, QStringLiteral("警告"));
        EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes.seen[0].buttons, QMessageBox::Ok);
        EXPECT_TRUE(f.isEnabled());
        EXPECT_EQ(f.StaticText1->Caption(), QStringLiteral("earlier text"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Kestrune Ver1.0J"));
        EXPECT_EQ(f.CommX1->Handle(), 4294967295u);
    }

    void LinkCom1(const QString& target) {
        QDir(folder.path()).mkdir(QStringLiteral("ports"));
        ASSERT_TRUE(QFile::link(target, folder.path() + QStringLiteral("/ports/COM1")));
    }
};

TEST_F(OpenFailure, MissingDevice) {
    LinkCom1(folder.path() + QStringLiteral("/no-such-device"));
    ExpectWarning(QStringLiteral("COM1 は存在しません"));
}

TEST_F(OpenFailure, PortHeldByAnotherProgram) {
    TPty pty;
    TUniqueFd holder(::open(pty.device.toLatin1().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.Get(), LOCK_EX | LOCK_NB), 0);
    LinkCom1(pty.device);
    ExpectWarning(QStringLiteral("COM1 は他のプログラムが使用中です"));
}

TEST_F(OpenFailure, NoPermission) {
    // Through the port layer's seam: the test runs as root, who may open anything.
    TForm1& f = ShownForm();
    auto api = std::make_shared<TFakePortApi>();
    // The fake makes CreateFile fail with the privilege error, which the window must turn into the
    // permission text with its hint about the dialout group.
    api->FailCall("CreateFile", 1, ERROR_PRIVILEGE_NOT_HELD);
    // ExpectWarning() asks for the form again and must get this same one, or the replaced port
    // object would not be used.
    f.CommX1 = std::make_unique<TCommX>(nullptr, api);
    ExpectWarning(QStringLiteral(
        "COM1 を開く権限がありません\r\nユーザーを dialout グループに追加してください"));
}

TEST_F(OpenFailure, NotASerialDevice) {
    // Every cause the port layer does not tell apart keeps the "does not exist" text.
    QFile plain(folder.path() + QStringLiteral("/plain-file"));
    // Opening for writing creates the file. Otherwise the link would lead nowhere and the case
    // would repeat MissingDevice.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    LinkCom1(plain.fileName());
    ExpectWarning(QStringLiteral("COM1 は存在しません"));
}

}  // namespace
