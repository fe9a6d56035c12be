// The port list of the Windows programs comes from the system's registry
// (HKLM\HARDWARE\DEVICEMAP\SERIALCOMM), written here into the test prefix:
// kestrune-cli ports and the port box's tips show what it lists, and pass
// over what is odd in it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "controls/ComboBox2.h"
#include "platform/comm/PortSurvey.h"
#include "platform/core/ProgramFolder.h"
#include "wincomm/SerialCommRegistry.h"
#include "window/MainForm.h"

namespace {

// What a machine might list: two real ports, a lower-case name, and entries
// to pass over (no COMn, a number out of range, no text, too long, a second
// device on COM2).
std::vector<TSerialCommValue> Listed() {
    return {
        {L"\\Device\\Serial0", true, L"COM2"},
        {L"\\Device\\VCP0", true, L"COM7"},
        {L"\\Device\\ProlificSerial3", true, L"com8"},
        {L"\\Device\\VCP12", true, L"COM12"},
        {L"\\Device\\VCP255", true, L"COM255"},
        {L"\\Device\\Serial1", true, L"COM2"},
        {L"\\Device\\Parallel0", true, L"LPT1"},
        {L"\\Device\\Zero", true, L"COM0"},
        {L"\\Device\\Padded", true, L"COM03"},
        {L"\\Device\\Big", true, L"COM256"},
        {L"\\Device\\Tail", true, L"COM5x"},
        {L"\\Device\\Number", false, L""},
        {L"\\Device\\" + LongerThanAPath(L'L'), true, L"COM4"},
        {L"\\Device\\LongData", true, L"COM6" + LongerThanAPath(L' ')},
    };
}

class PortListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetProgramFolder(dir.path());
        std::string error;
        ASSERT_TRUE(ListSerialPorts(Listed(), error)) << error;
    }
    void TearDown() override {
        UnlistSerialPorts(Listed());
        SetProgramFolder(QString());
    }

    QTemporaryDir dir;
};

TEST_F(PortListTest, SurveyListsThePortsTheSystemNames) {
    const std::vector<TPortSurvey> survey = SurveyComPorts(8, std::string());
    ASSERT_EQ(survey.size(), 8u);
    for (const TPortSurvey& port : survey) {
        SCOPED_TRACE(port.number);
        const bool listed = port.number == 2 || port.number == 7 || port.number == 8;
        EXPECT_EQ(port.state, listed ? TPortState::Free : TPortState::NoDevice);
        EXPECT_EQ(port.name.empty(), !listed);
        EXPECT_FALSE(port.pinned);
    }
    // Of the two devices on COM2 one keeps it, whichever the system lists first.
    EXPECT_TRUE(survey[1].name == "\\Device\\Serial0" || survey[1].name == "\\Device\\Serial1")
        << survey[1].name;
    EXPECT_EQ(survey[6].name, "\\Device\\VCP0");
    EXPECT_EQ(survey[7].name, "\\Device\\ProlificSerial3");
}

TEST_F(PortListTest, PortBoxTipsShowThem) {
    TForm1 f;
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), f.CommPortNumber->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(f.CommPortNumber, &tip);
    const QString text = f.CommPortNumber->toolTip();
    EXPECT_TRUE(text.contains(QStringLiteral("COM7 → \\Device\\VCP0：使用できます")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("COM8 → \\Device\\ProlificSerial3：使用できます")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("COM4：デバイスがありません"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("COM1：デバイスがありません"))) << text.toStdString();
    // COM12 is the system's but not the window's: the tip says how to reach it.
    EXPECT_FALSE(text.contains(QStringLiteral("COM12"))) << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("COM9 以上のポートは kestrune-cli の --port で使えます。")))
        << text.toStdString();
}

// Through --json, whose states and names are the same in every display language.
TEST_F(PortListTest, CliPortsShowsThem) {
    QProcess cli;
    cli.start(QStringLiteral(KESTRUNE_CLI_PATH),
              {QStringLiteral("ports"), QStringLiteral("--json")});
    ASSERT_TRUE(cli.waitForFinished(30'000));
    EXPECT_EQ(cli.exitCode(), 0);
    const QByteArray out = cli.readAllStandardOutput();
    const QJsonArray ports = QJsonDocument::fromJson(out).object().value(u"ports").toArray();
    // COM1 to COM8 as the window lists them, then every higher port there is.
    ASSERT_EQ(ports.size(), 10) << out.toStdString();
    EXPECT_EQ(ports[8].toObject().value(u"port").toString(), QStringLiteral("COM12"));
    EXPECT_EQ(ports[8].toObject().value(u"device").toString(), QStringLiteral("\\\\.\\COM12"));
    EXPECT_EQ(ports[9].toObject().value(u"port").toString(), QStringLiteral("COM255"));
    EXPECT_EQ(ports[9].toObject().value(u"byId").toString(), QStringLiteral("\\Device\\VCP255"));
    const auto state = [&](int n) { return ports[n - 1].toObject().value(u"state").toString(); };
    const auto name = [&](int n) { return ports[n - 1].toObject().value(u"byId").toString(); };
    for (int n : {1, 3, 4, 5, 6}) {
        EXPECT_EQ(state(n), QStringLiteral("no device")) << n;
        EXPECT_EQ(name(n), QString()) << n;
    }
    for (int n : {2, 7, 8}) EXPECT_EQ(state(n), QStringLiteral("free")) << n;
    EXPECT_TRUE(name(2).startsWith(QStringLiteral("\\Device\\Serial"))) << name(2).toStdString();
    EXPECT_EQ(name(7), QStringLiteral("\\Device\\VCP0"));
    EXPECT_EQ(name(8), QStringLiteral("\\Device\\ProlificSerial3"));
}

TEST_F(PortListTest, CliPortsTextShowsPortsAboveCom8) {
    QProcess cli;
    cli.start(QStringLiteral(KESTRUNE_CLI_PATH), {QStringLiteral("ports")});
    ASSERT_TRUE(cli.waitForFinished(30'000));
    EXPECT_EQ(cli.exitCode(), 0);
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("^COM12 .*\\\\Device\\\\VCP12\\r?$"),
                                                QRegularExpression::MultilineOption)))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(
        QStringLiteral("^COM255.*\\\\Device\\\\VCP255\\r?$"), QRegularExpression::MultilineOption)))
        << out.toStdString();
    // A number the system does not have is not listed.
    EXPECT_FALSE(out.contains(QStringLiteral("COM9"))) << out.toStdString();
}

}  // namespace
