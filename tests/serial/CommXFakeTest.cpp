// The component over a fake of the port layer: what a pseudo-terminal cannot
// show (the state records written, failures at chosen steps, line errors, breaks,
// RTS turns, writes held back).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <numeric>
#include <ostream>
#include <thread>

#include "FakePortApi.h"
#include "TestCommX.h"
#include "TestWaits.h"

namespace {

using namespace std::chrono_literals;

// Same text as the CreateFile row further down; the tables hold their messages as narrow UTF-8
// literals because their message field is a const char*.
const QString kCannotOpen = QStringLiteral("ポートをオープンできませんでした");

// Joins a component to a recording port. A test drives comm and then reads from the fake what
// reached the port: the calls by name, the state records, the bytes, and the order of writes and
// RTS turns. Googletest builds a new fixture for each test, so these records start empty and
// counts can be compared with plain numbers.
class CommXFake : public ::testing::Test {
  protected:
    // Done in the constructor so that the parameterised suites derived from this class get the
    // same pauses. A component that a test creates itself needs its own SetPauses call, as in
    // DestroyingAnOpenComponentClosesIt.
    CommXFake() { comm.SetPauses(kNoPauses); }

    // Keeps the order of the log. A search that may start no later than position 0 matches at the
    // beginning or not at all, so this is a prefix test. A short prefix can match several calls:
    // "SetComm" would find SetCommState as well as SetCommMask.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& call : fake->Calls())
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }

    // Must stay declared before comm: members are built in this order, and comm's initializer
    // takes the pointer. Destruction runs the other way, so the component goes while the fixture
    // still holds the fake.
    std::shared_ptr<TFakePortApi> fake = std::make_shared<TFakePortApi>();
    TTestCommX comm{nullptr, fake};
};

// A port state that differs from everything the component writes, so that each
// record shows which members have been set so far.
TDcb ReportedState() {
    TDcb state{DCB_LENGTH};
    state.BaudRate = 4800;
    // All fifteen low bits are set. A component that merely added its own bits would leave 0x7FFF,
    // so the 0x1013 expected after Open proves that the word is replaced.
    state.Flags = 0x7FFF;
    state.XonLim = 1;
    state.XoffLim = 2;
    state.ByteSize = 7;
    state.Parity = EVENPARITY;
    state.StopBits = TWOSTOPBITS;
    state.XonChar = 'a';
    state.XoffChar = 'b';
    state.ErrorChar = 'e';
    state.EofChar = 'f';
    state.EvtChar = 'v';
    return state;
}

// Checks Open from two sides: the call log proves the order of the steps, and the seven state
// records prove what each SetCommState changed and what it left for a later one.
TEST_F(CommXFake, OpenWritesTheSevenStatesInOrder) {
    fake->SetReportedState(ReportedState());
    comm.SetBitRate(1200);
    comm.SetFlowCtrl(cfcNone);
    comm.Open();

    const std::vector<std::string> expected = {
        "CreateFile \\\\.\\COM1", "SetupComm",    "PurgeComm 5",     "PurgeComm 10",
        "GetCommState",           "SetCommState", "SetCommState",    "SetCommState",
        "SetCommState",           "SetCommState", "GetCommTimeouts", "SetCommTimeouts",
        "SetCommState",           "SetCommState", "SetCommMask 193"};
    // Calls made after the fifteenth are not part of this check and are cut off. The min matters
    // when the log is too short: resize alone would pad it with empty strings, and the failure
    // message would hide how far Open got.
    std::vector<std::string> calls = fake->Calls();
    calls.resize(std::min(calls.size(), expected.size()));
    EXPECT_EQ(calls, expected);
    // Both defaults are 2048, so this does not show which size comes first. The test with 400 and
    // 300 below does: receive, then transmit.
    EXPECT_EQ(fake->SetupSizes(), (std::vector<std::uint32_t>{2048, 2048}));

    const std::vector<TDcb> s = fake->States();
    // Has to be an ASSERT: with fewer records the indexing below would read past the end of the
    // vector.
    ASSERT_EQ(s.size(), 7u);
    // Speed first, on top of what the port reported.
    EXPECT_EQ(s[0].BaudRate, 1200u);
    EXPECT_EQ(s[0].ByteSize, 7);
    EXPECT_EQ(s[0].Flags, 0x7FFFu);
    // Then data bits, parity, stop bits, each on top of the one before.
    EXPECT_EQ(s[1].ByteSize, 8);
    EXPECT_EQ(s[1].Parity, EVENPARITY);
    EXPECT_EQ(s[2].Parity, NOPARITY);
    EXPECT_EQ(s[2].StopBits, TWOSTOPBITS);
    EXPECT_EQ(s[3].StopBits, ONESTOPBIT);
    EXPECT_EQ(s[3].Flags, 0x7FFFu);
    // Flow control: the whole flags word and both limits.
    EXPECT_EQ(s[4].Flags, 0x1013u);
    // Both limits are a quarter of the receive buffer, 2048 / 4 = 512. The same rule gives 100 for
    // a buffer of 400 and 25 for one of 100 in later tests.
    EXPECT_EQ(s[4].XonLim, 512);
    EXPECT_EQ(s[4].XoffLim, 512);
    // Still the reported character: flow control must not bring the Xon and Xoff characters along,
    // since each has a write and an error message of its own.
    EXPECT_EQ(s[4].XonChar, 'a');
    EXPECT_EQ(s[5].XonChar, 0x11);
    EXPECT_EQ(s[5].XoffChar, 'b');
    EXPECT_EQ(s[6].XoffChar, 0x13);
    // The members the component does not own stay as the port reported them.
    EXPECT_EQ(s[6].BaudRate, 1200u);
    EXPECT_EQ(s[6].DCBlength, DCB_LENGTH);
    EXPECT_EQ(s[6].ErrorChar, 'e');
    EXPECT_EQ(s[6].EofChar, 'f');
    EXPECT_EQ(s[6].EvtChar, 'v');

    // With both multipliers at 0 the total time-out is the constant alone, so it stays 3000 ms
    // however many bytes are asked for.
    const TCommTimeouts t = fake->LastTimeouts();
    EXPECT_EQ(t.ReadIntervalTimeout, MAXDWORD);
    EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(t.ReadTotalTimeoutConstant, 3000u);
    EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(t.WriteTotalTimeoutConstant, 3000u);

    EXPECT_EQ(comm.Handle(), TFakePortApi::kHandle);
    EXPECT_TRUE(comm.HasTransThread());
    EXPECT_TRUE(comm.HasReceiveThread());
    // 1200 bit/s are 120 characters a second; 1000 / 120 is 8 in whole milliseconds, plus 1 gives
    // 9.
    EXPECT_EQ(comm.RtsDelay(), 9);
}

// Port 0 is refused when it is used (see the PortZero case), so the first Open succeeding proves
// that the number is ignored. The device path goes out as it is, without the prefix that COM names
// get, and an empty name brings the port number back.
TEST_F(CommXFake, DeviceNameTakesThePlaceOfTheComPort) {
    comm.SetPortNo(0);  // not looked at while a device is named
    comm.SetDeviceName("/dev/ttyUSB3");
    comm.Open();
    comm.Close();
    comm.SetDeviceName("");
    comm.SetPortNo(2);
    comm.Open();
    EXPECT_EQ(CallsStartingWith("CreateFile"),
              (std::vector<std::string>{"CreateFile /dev/ttyUSB3", "CreateFile \\\\.\\COM2"}));
}

TEST_F(CommXFake, PropertiesWrittenWhileClosedAreOnlyStoredAndAppliedByOpen) {
    comm.SetPortNo(4);
    comm.SetBitRate(19200);
    comm.SetCharSize(7);
    comm.SetParityBit(cpbOdd);
    comm.SetStopBit(csb2);
    comm.SetFlowCtrl(cfcXonXoff);
    comm.SetTimeOutTrans(111);
    comm.SetTimeOutReceive(222);
    comm.SetXonChar('x');
    comm.SetXoffChar('y');
    comm.SetBufLenTrans(300);
    comm.SetBufLenReceive(400);
    // No port call at all so far: the setters have stored their values, and the records checked
    // below come from Open alone.
    EXPECT_TRUE(fake->Calls().empty());
    EXPECT_EQ(comm.BufLenReceive(), 400);

    comm.Open();
    EXPECT_EQ(CallsStartingWith("CreateFile"),
              (std::vector<std::string>{"CreateFile \\\\.\\COM4"}));
    EXPECT_EQ(fake->SetupSizes(), (std::vector<std::uint32_t>{400, 300}));
    // Each record builds on the one before, so the last one carries all the settings together and
    // is enough here.
    const TDcb last = fake->States().back();
    EXPECT_EQ(last.BaudRate, 19200u);
    EXPECT_EQ(last.ByteSize, 7);
    EXPECT_EQ(last.Parity, ODDPARITY);
    EXPECT_EQ(last.StopBits, TWOSTOPBITS);
    EXPECT_EQ(last.Flags, 0x1313u);
    EXPECT_EQ(last.XonLim, 100);
    EXPECT_EQ(last.XonChar, 'x');
    EXPECT_EQ(last.XoffChar, 'y');
    EXPECT_EQ(fake->LastTimeouts().ReadTotalTimeoutConstant, 222u);
    EXPECT_EQ(fake->LastTimeouts().WriteTotalTimeoutConstant, 111u);
    // 19200 bit/s are 1920 characters a second. The whole-number division gives 0, and the added 1
    // keeps the delay from vanishing.
    EXPECT_EQ(comm.RtsDelay(), 1000 / 1920 + 1);
}

struct FlowCase {
    const char* name;
    TCommFlowCtrls flow;
    std::uint32_t flags;
};

// Googletest finds this overload through the namespace of FlowCase and uses it in failure
// messages; without it the struct would be printed as raw bytes. It therefore has to stay in the
// same namespace as the struct. The other PrintTo functions work the same way.
void PrintTo(const FlowCase& c, std::ostream* os) {
    *os << c.name;
}

class CommXFlowFlags : public CommXFake, public ::testing::WithParamInterface<FlowCase> {};

// Looks at record 4, where flow control is written, and again at record 6, the last one, so that
// the Xon and Xoff writes in between cannot alter the flags unnoticed.
TEST_P(CommXFlowFlags, ReplaceTheWholeFlagsWord) {
    fake->SetReportedState(ReportedState());
    comm.SetFlowCtrl(GetParam().flow);
    comm.Open();
    const std::vector<TDcb> states = fake->States();
    ASSERT_EQ(states.size(), 7u);
    EXPECT_EQ(states[4].Flags, GetParam().flags);
    EXPECT_EQ(states[6].Flags, GetParam().flags);
}

// HalfLow and None expect the same word; they differ in the RTS turns made while sending, which
// CommXHalfDuplex covers. The last argument turns the name field into the test name, so names must
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Modes, CommXFlowFlags,
                         ::testing::Values(FlowCase{"RtsCts", cfcRtsCts, 0x2017},
                                           FlowCase{"DtrDsr", cfcDtrDsr, 0x102B},
                                           FlowCase{"XonXoff", cfcXonXoff, 0x1313},
                                           FlowCase{"HalfHigh", cfcHalfHigh, 0x0013},
                                           FlowCase{"HalfLow", cfcHalfLow, 0x1013},
                                           FlowCase{"None", cfcNone, 0x1013}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommXFake, WritesWhileOpenApplyAtOnce) {
    comm.Open();
    const std::size_t before = fake->States().size();

    // A new receive size on an open port leads to two writes: both queue sizes again, here 100 and
    // 2048, and one state record with the limits worked out anew, 100 / 4 = 25.
    comm.SetBufLenReceive(100);
    EXPECT_EQ(fake->SetupSizes().back(), 2048u);
    EXPECT_EQ(fake->SetupSizes()[fake->SetupSizes().size() - 2], 100u);
    ASSERT_EQ(fake->States().size(), before + 1);
    EXPECT_EQ(fake->States().back().XonLim, 25);
    EXPECT_EQ(fake->States().back().XoffLim, 25);

    // 960 characters a second: 1000 / 960 is 1, plus 1 gives 2. The delay follows the rate at
    // once, without a new Open.
    comm.SetBitRate(9600);
    EXPECT_EQ(comm.RtsDelay(), 2);
    comm.SetBitRate(115200);  // 11520 characters a second: less than 1 ms each
    EXPECT_EQ(comm.RtsDelay(), 1);
    EXPECT_EQ(fake->States().back().BaudRate, 115200u);

    comm.SetTimeOutReceive(50);
    EXPECT_EQ(fake->LastTimeouts().ReadTotalTimeoutConstant, 50u);
    // The time-outs are written as one record, so a change of the receive time must carry the
    // stored transmit time with it.
    EXPECT_EQ(fake->LastTimeouts().WriteTotalTimeoutConstant, 3000u);
}

TEST_F(CommXFake, RefusedWriteWhileOpenKeepsThePortOpenAndTheValue) {
    comm.Open();
    // The failure hits a single call: the SetXonChar below succeeds although the failures are not
    // cleared in between.
    fake->FailCall("SetCommState");
    EXPECT_EQ(ErrorOf([&] { comm.SetCharSize(9); }),
              QStringLiteral("通信ビット数の設定でエラーが発生しました"));
    // The property keeps the refused value, so from here until the next successful write the
    // component and the port disagree about the data bits.
    EXPECT_EQ(comm.CharSize(), 9);
    EXPECT_EQ(comm.Handle(), TFakePortApi::kHandle);
    // The rejected member goes out again with the next write of any setter.
    comm.SetXonChar('q');
    EXPECT_EQ(fake->States().back().ByteSize, 9);
    EXPECT_EQ(fake->States().back().XonChar, 'q');
}

TEST_F(CommXFake, OpenWhileOpenIsRefusedAndChangesNothing) {
    comm.Open();
    const std::size_t calls = fake->Calls().size();
    EXPECT_EQ(ErrorOf([&] { comm.Open(); }),
              QStringLiteral("ポートは、すでにオープンされています"));
    // An unchanged count shows that the refusal comes before the first port call. A later check
    // could open the device a second time or disturb the running port.
    EXPECT_EQ(fake->Calls().size(), calls);
    EXPECT_EQ(comm.Handle(), TFakePortApi::kHandle);
    EXPECT_TRUE(comm.HasTransThread());
}

// Writing the number reopens the port even when the number is the same: COM2 is created twice. The
// first Open has nothing to close, so the two SetPortNo calls account for both CloseHandle calls.
TEST_F(CommXFake, WritingPortNoWhileOpenReopens) {
    comm.Open();
    comm.SetPortNo(2);
    comm.SetPortNo(2);
    EXPECT_EQ(CallsStartingWith("CreateFile"),
              (std::vector<std::string>{"CreateFile \\\\.\\COM1", "CreateFile \\\\.\\COM2",
                                        "CreateFile \\\\.\\COM2"}));
    EXPECT_EQ(fake->CallCount("CloseHandle"), 2);
    EXPECT_EQ(comm.Handle(), TFakePortApi::kHandle);

    // A new number that cannot be opened ends closed.
    fake->FailCall("CreateFile");
    // The old port is closed before the new one is tried, so a failure leaves no port open and
    // there is no return to COM2.
    EXPECT_EQ(ErrorOf([&] { comm.SetPortNo(5); }), kCannotOpen);
    EXPECT_EQ(comm.Handle(), INVALID_PORT_HANDLE);
}

struct FailCase {
    const char* name;
    const char* call;
    // Counts from 1 among the calls with this name. Open calls SetCommState seven times, so the
    // name alone could not pick out one setting: 4 stands for the stop bits, 5 for flow control.
    int nth;
    const char* message;
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class CommXOpenFailure : public CommXFake, public ::testing::WithParamInterface<FailCase> {};

// Whichever step fails, Open has to undo the steps before it. The last row is the hardest: the
// event for the transmit thread has already been created when the one for the receive thread
// fails, and still neither thread may be left.
TEST_P(CommXOpenFailure, RaisesItsOwnMessageAndLeavesThePortClosed) {
    const FailCase& c = GetParam();
    fake->FailCall(c.call, c.nth);
    EXPECT_EQ(ErrorOf([&] { comm.Open(); }), QString::fromUtf8(c.message));
    EXPECT_EQ(comm.Handle(), INVALID_PORT_HANDLE);
    EXPECT_FALSE(comm.HasTransThread());
    EXPECT_FALSE(comm.HasReceiveThread());
    // Closed again only when there was something to close.
    EXPECT_EQ(fake->CallCount("CloseHandle"), std::string(c.call) == "CreateFile" ? 0 : 1);

    // The next Open starts afresh.
    fake->ClearFailures();
    comm.Open();
    EXPECT_EQ(comm.Handle(), TFakePortApi::kHandle);
    EXPECT_TRUE(comm.HasTransThread());
    EXPECT_TRUE(comm.HasReceiveThread());
}

// The rows follow the order of Open's steps, with the time-outs between the fifth and sixth state
// write. No two messages are alike, so a step that moved or reported under another's name makes a
// row fail. A new state write inside Open shifts the numbers of the rows after it.
INSTANTIATE_TEST_SUITE_P(
    Steps, CommXOpenFailure,
    ::testing::Values(
        FailCase{"CreateFile", "CreateFile", 1, "ポートをオープンできませんでした"},
        FailCase{"SetupComm", "SetupComm", 1, "通信用ポートのバッファを準備できませんでした"},
        FailCase{"BitRate", "SetCommState", 1, "通信速度の設定でエラーが発生しました"},
        FailCase{"CharSize", "SetCommState", 2, "通信ビット数の設定でエラーが発生しました"},
        FailCase{"ParityBit", "SetCommState", 3,
                 "通信パリティチェックの設定でエラーが発生しました"},
        FailCase{"StopBit", "SetCommState", 4, "通信ストップビット数の設定でエラーが発生しました"},
        FailCase{"FlowCtrl", "SetCommState", 5, "通信フロー制御の設定で失敗しました"},
        FailCase{"Timeouts", "SetCommTimeouts", 1, "通信タイムアウト時間の設定で失敗しました"},
        FailCase{"XonChar", "SetCommState", 6, "Ｘｏｎ文字の設定でエラーが発生しました"},
        FailCase{"XoffChar", "SetCommState", 7, "Ｘｏｆｆ文字の設定でエラーが発生しました"},
        FailCase{"TransThread", "CreateEvent", 1, "送信用スレッドを生成できませんでした"},
        FailCase{"ReceiveThread", "CreateEvent", 2, "受信用スレッドを生成できませんでした"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LimitCase {
    const char* name;
    int portNo;
    int bitRate;
    const char* message;
    // Tells the two kinds of refusal apart: a bad port number is found before CreateFile, a bad
    // rate after the device has been opened, so that Open must close it again.
    bool reachesDevice;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class CommXLimits : public CommXFake, public ::testing::WithParamInterface<LimitCase> {};

// The setters take the bad values without complaint. They stand outside ErrorOf, so an exception
// from one of them would fail the test; the refusal is Open's work.
TEST_P(CommXLimits, ValuesOutsideTheLimitsFailOpen) {
    const LimitCase& c = GetParam();
    comm.SetPortNo(c.portNo);
    comm.SetBitRate(c.bitRate);
    EXPECT_EQ(ErrorOf([&] { comm.Open(); }), QString::fromUtf8(c.message));
    EXPECT_EQ(comm.Handle(), INVALID_PORT_HANDLE);
    EXPECT_EQ(fake->CallCount("CreateFile"), c.reachesDevice ? 1 : 0);
}

// The values sit right at the edges. 100000000 is the first number with nine digits, and 99999999
// is accepted in the test below. A rate of 9 is the highest with less than one ten-bit character a
// second, while CharacterTime still has a result for 10.
INSTANTIATE_TEST_SUITE_P(
    Values, CommXLimits,
    ::testing::Values(
        LimitCase{"PortZero", 0, 9600, "ポートをオープンできませんでした", false},
        LimitCase{"PortNegative", -3, 9600, "ポートをオープンできませんでした", false},
        LimitCase{"PortNineDigits", 100000000, 9600, "ポートをオープンできませんでした", false},
        LimitCase{"BitRateNine", 1, 9, "通信速度の設定でエラーが発生しました", true},
        LimitCase{"BitRateZero", 1, 0, "通信速度の設定でエラーが発生しました", true},
        LimitCase{"BitRateNegative", 1, -1200, "通信速度の設定でエラーが発生しました", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommXFake, EightDigitPortNumberReachesTheDevice) {
    comm.SetPortNo(99999999);
    comm.Open();
    EXPECT_EQ(CallsStartingWith("CreateFile"),
              (std::vector<std::string>{"CreateFile \\\\.\\COM99999999"}));
}

// Sending nothing succeeds even on a closed port, while any real content fails. Receive answers -1
// and not 0, because 0 is what a caller gets when no byte came in time. The second Close proves
// that closing may be repeated.
TEST_F(CommXFake, ClosedPortAnswersEveryCallWithoutTouchingTheDevice) {
    char buffer[8] = {};
    EXPECT_TRUE(comm.Send(buffer, 0));
    EXPECT_TRUE(comm.SendText(QByteArray()));
    EXPECT_FALSE(comm.Send(buffer, 3));
    EXPECT_FALSE(comm.SendByte(0xC5));
    EXPECT_FALSE(comm.SendText("abc"));
    EXPECT_EQ(comm.Receive(buffer, 8), -1);
    EXPECT_EQ(comm.InQueueCount(), 0);
    comm.SetRts(true);
    comm.SetDtr(true);
    comm.PurgeTransmit();
    comm.PurgeReceive();
    comm.Close();
    comm.Close();
    EXPECT_TRUE(fake->Calls().empty());
    // Written as a number, 2^32 - 1, to pin the value callers see; a comparison with the constant
    // would still pass if the constant changed.
    EXPECT_EQ(comm.Handle(), 4294967295u);
}

// Null and negative lengths give -1 from Receive, while a length of 0 is a valid request that
// gives 0. The bad sends must be refused before they are queued, hence no WriteFile at all.
TEST_F(CommXFake, BadArgumentsOnAnOpenPortGiveTheDocumentedResults) {
    comm.Open();
    char buffer[8] = {};
    EXPECT_FALSE(comm.Send(nullptr, 5));
    EXPECT_FALSE(comm.Send(buffer, -1));
    EXPECT_EQ(comm.Receive(nullptr, 5), -1);
    EXPECT_EQ(comm.Receive(buffer, -1), -1);
    EXPECT_EQ(comm.Receive(buffer, 0), 0);
    EXPECT_EQ(fake->CallCount("WriteFile"), 0);
}

TEST_F(CommXFake, SendCutsChunksOfBufLenTransInOrder) {
    comm.Open();
    QByteArray data(5000, '\0');
    for (int i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(comm.SendText(data));
    ASSERT_TRUE(comm.SendByte(0x42));
    // Send returns once the chunks are queued and the transmit thread writes them later, so the
    // result has to be waited for. 5000 bytes become 2048 + 2048 + 904, and the single byte stays
    // a chunk of its own instead of joining the one of 904.
    ASSERT_TRUE(WaitUntil([&] { return fake->Written().size() == 5001u; }));
    EXPECT_EQ(fake->LineLog(), (std::vector<std::string>{"W2048", "W2048", "W904", "W1"}));
    const std::vector<std::uint8_t> written = fake->Written();
    EXPECT_TRUE(std::equal(data.begin(), data.end(), written.begin(), [](char a, std::uint8_t b) {
        return static_cast<std::uint8_t>(a) == b;
    }));
    EXPECT_EQ(written.back(), 0x42);
    // Waited for separately, since the last chunk may be released only after its bytes have been
    // recorded as written.
    EXPECT_TRUE(WaitUntil([&] { return comm.PendingChunkCount() == 0; }));
    EXPECT_EQ(comm.PendingByteCount(), 0);
}

// 33 chunks of 16 bytes are one more than may be pending. With the writes held none is released,
// so Send must wait, and while it waits it handles events. The timer uses that to take its
// readings from inside the wait.
TEST_F(CommXFake, TheThirtyThirdChunkWaitsForARelease) {
    comm.SetBufLenTrans(16);
    comm.Open();
    fake->HoldWrites(true);
    // Stays -1 if Send never waits, since the timer then has no chance to run before the check.
    int pendingWhileWaiting = -1;
    std::size_t writesWhileWaiting = 0;
    // Runs at the first pass of Send's wait, that is once Send has had to wait.
    QTimer::singleShot(0, [&] {
        pendingWhileWaiting = comm.PendingChunkCount();
        writesWhileWaiting = fake->LineLog().size();
        // Ends the wait: with the writes still held no chunk would be released, Send would not
        // return and the watchdog would step in.
        fake->HoldWrites(false);
    });
    const QByteArray data(33 * 16, 'z');
    {
        TWatchdog watchdog("Send of 33 chunks");
        EXPECT_TRUE(comm.SendText(data));
    }
    EXPECT_EQ(pendingWhileWaiting, kMaxPendingChunks);
    // The transmit thread can be inside one held write at most; the other chunks are still queued.
    EXPECT_LE(writesWhileWaiting, 1u);
    ASSERT_TRUE(WaitUntil([&] { return fake->Written().size() == 33u * 16; }));
}

TEST_F(CommXFake, PurgeTransmitDropsQueuedChunksAndTheNextSendIsWritten) {
    comm.SetBufLenTrans(10);
    comm.Open();
    fake->HoldWrites(true);
    ASSERT_TRUE(comm.SendText(QByteArray(50, 'a')));
    // Without this wait the purge could come before the thread has picked up the first chunk, and
    // the count of one write below would depend on timing.
    ASSERT_TRUE(WaitUntil([&] { return fake->CallCount("WriteFile") == 1; }));
    {
        TWatchdog watchdog("PurgeTransmit");
        // The writes are still held here, so PurgeTransmit has to break off the one under way.
        // Were it to wait for that write to finish, the watchdog would fire.
        comm.PurgeTransmit();
    }
    EXPECT_EQ(comm.PendingChunkCount(), 0);
    EXPECT_EQ(comm.PendingByteCount(), 0);
    EXPECT_FALSE(comm.Aborting());
    // Only the write under way was issued; the four queued chunks were dropped.
    EXPECT_EQ(fake->CallCount("WriteFile"), 1);

    fake->HoldWrites(false);
    ASSERT_TRUE(comm.SendText("next"));
    ASSERT_TRUE(WaitUntil([&] { return fake->CallCount("WriteFile") == 2; }));
    EXPECT_EQ(fake->LineLog().back(), "W4");
}

struct BurstCase {
    const char* name;
    TCommFlowCtrls flow;
    // The expected log of one burst of three chunks. The test reads its ends as well: in the
    // half-duplex rows the first and last entries are the RTS turns.
    std::vector<std::string> firstBurst;
};

void PrintTo(const BurstCase& c, std::ostream* os) {
    *os << c.name;
}

class CommXHalfDuplex : public CommXFake, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(CommXHalfDuplex, TurnsRtsOncePerBurst) {
    const BurstCase& c = GetParam();
    comm.SetFlowCtrl(c.flow);
    comm.SetBufLenTrans(16);
    comm.Open();
    // The first write waits until every chunk of the burst is queued.
    fake->HoldWrites(true);
    // 48 bytes make three chunks. If writes were not held, the thread could empty the queue
    // between two of them and rightly turn RTS back early, which would make two bursts out of one.
    ASSERT_TRUE(comm.SendText(QByteArray(48, 'h')));
    ASSERT_TRUE(WaitUntil([&] { return fake->CallCount("WriteFile") == 1; }));
    fake->HoldWrites(false);
    ASSERT_TRUE(WaitUntil([&] { return fake->LineLog().size() == c.firstBurst.size(); }));
    // The turn back comes a character time after the queue ran empty; give it time
    // to show up if it were wrongly made.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(fake->LineLog(), c.firstBurst);

    // A later burst turns RTS again.
    ASSERT_TRUE(comm.SendByte(1));
    std::vector<std::string> both = c.firstBurst;
    // A first entry of "W16" marks the row without RTS turns. For HalfHigh the full log becomes
    // RTS+ W16 W16 W16 RTS- RTS+ W1 RTS-.
    if (c.firstBurst.front() != "W16")
        both.insert(both.end(), {c.firstBurst.front(), "W1", c.firstBurst.back()});
    else
        both.push_back("W1");
    ASSERT_TRUE(WaitUntil([&] { return fake->LineLog().size() == both.size(); }));
    EXPECT_EQ(fake->LineLog(), both);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CommXHalfDuplex,
    ::testing::Values(BurstCase{"HalfHigh", cfcHalfHigh, {"RTS+", "W16", "W16", "W16", "RTS-"}},
                      BurstCase{"HalfLow", cfcHalfLow, {"RTS-", "W16", "W16", "W16", "RTS+"}},
                      BurstCase{"None", cfcNone, {"W16", "W16", "W16"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two things compete for RTS at the end: the burst's own turn back, which raises it in this mode,
// and Close, which drops it. Close must have the last word, and the three bytes must still be
// written before the port goes.
TEST_F(CommXFake, CloseRightAfterAHalfDuplexBurstLeavesRtsDropped) {
    comm.SetFlowCtrl(cfcHalfLow);  // idle high: the end of a burst raises RTS
    comm.Open();
    ASSERT_TRUE(comm.SendText("abc"));
    comm.Close();
    const std::vector<std::string> turns = fake->LineLog();
    ASSERT_FALSE(turns.empty());
    EXPECT_EQ(turns.back(), "RTS-");
    EXPECT_EQ(fake->Written().size(), 3u);
}

TEST_F(CommXFake, LineEventsReachTheHandlersOnTheMainThreadInOrder) {
    // Needs no lock although the events start on another thread: the handlers run on the main
    // thread, inside WaitUntil. The flag below is gathered with &=, so one call on a wrong thread
    // is enough to spoil it.
    std::vector<std::string> seen;
    bool allOnMainThread = true;
    const auto onMain = [&] {
        allOnMainThread &= QThread::currentThread() == QCoreApplication::instance()->thread();
    };
    comm.SetOnError([&](QObject* sender, int state) {
        onMain();
        EXPECT_EQ(sender, &comm);
        seen.push_back("error " + std::to_string(state));
    });
    comm.SetOnBreak([&](QObject*) {
        onMain();
        seen.push_back("break");
    });
    comm.SetOnReceive([&](QObject*, int size) {
        onMain();
        seen.push_back("receive " + std::to_string(size));
    });
    comm.Open();

    // Framing error with a break and characters; the overflow and break bits of
    // the error word are not reported.
    fake->RaiseLineEvent(EV_RXCHAR | EV_BREAK | EV_ERR, CE_FRAME | CE_BREAK | CE_RXOVER, 3);
    ASSERT_TRUE(WaitUntil([&] { return seen.size() == 3; }));
    // One event with three causes gives three calls in the fixed order error, break, receive.
    // CE_FRAME is 8 and is all that remains of the error word.
    EXPECT_EQ(seen, (std::vector<std::string>{"error 8", "break", "receive 3"}));

    // A break alone; then characters already read away raise nothing.
    seen.clear();
    fake->RaiseLineEvent(EV_BREAK, 0, 0);
    fake->RaiseLineEvent(EV_RXCHAR, 0, 0);
    // CE_OVERRUN is 2 and CE_RXPARITY is 4, so both arrive together as one "error 6".
    fake->RaiseLineEvent(EV_ERR, CE_OVERRUN | CE_RXPARITY, 0);
    // The thread reports one event after the other, so "error 6" comes last.
    ASSERT_TRUE(WaitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"break", "error 6"}));
    EXPECT_TRUE(allOnMainThread);
}

TEST_F(CommXFake, NotificationsRaiseEventsOnlyWhileOpenAndBound) {
    int errors = 0;
    comm.Open();
    // No handler: the port is not even asked for its input count.
    const int queries = fake->CallCount("ClearCommError");
    comm.MessageWindowProc(WM_COMM_RECEIVE, 0, 0);
    EXPECT_EQ(fake->CallCount("ClearCommError"), queries);

    comm.SetOnError([&](QObject*, int) { ++errors; });
    // Calling the procedure directly leaves the receive thread out, so the handler has run by the
    // time the call returns and no wait is needed.
    comm.MessageWindowProc(WM_COMM_ERROR, 0, CE_FRAME);
    EXPECT_EQ(errors, 1);
    comm.Close();
    comm.MessageWindowProc(WM_COMM_ERROR, 0, CE_FRAME);
    EXPECT_EQ(errors, 1);
}

// While PurgeTransmit waits for the transmit thread, the main thread handles no messages. A report
// that waited for its handler would therefore block both threads for good; it has to be left in
// the queue and picked up later.
TEST_F(CommXFake, LineErrorDuringPurgeTransmitNeitherStallsNorIsLost) {
    std::vector<int> errors;
    comm.SetOnError([&](QObject*, int state) { errors.push_back(state); });
    comm.Open();
    // The transmit thread's write fails, and its report to the main thread is made
    // only once the main thread waits in PurgeTransmit, without handling messages.
    fake->FailWrites(true);
    fake->SetLineErrors(CE_FRAME);
    fake->GateClearErrorOnPurge(true);
    ASSERT_TRUE(comm.SendText("abc"));
    ASSERT_TRUE(WaitUntil([&] { return fake->CallCount("WriteFile") == 1; }));
    {
        TWatchdog watchdog("PurgeTransmit with a line error report");
        comm.PurgeTransmit();
    }
    fake->GateClearErrorOnPurge(false);
    EXPECT_EQ(comm.PendingChunkCount(), 0);
    // The report is handled by the next pass of the application's events.
    EXPECT_TRUE(WaitUntil([&] { return errors == std::vector<int>{CE_FRAME}; }));
}

// The counterpart of the test above: the report is made while Close waits, and it must be dropped
// rather than delivered late.
TEST_F(CommXFake, LineErrorDuringCloseNeitherStallsNorRaisesAnEvent) {
    int errors = 0;
    comm.SetOnError([&](QObject*, int) { ++errors; });
    comm.SetTimeOutTrans(100);  // bounds Close's wait for the line to drain
    comm.Open();
    fake->FailWrites(true);
    fake->SetLineErrors(CE_OVERRUN);
    fake->GateClearErrorOnPurge(true);
    ASSERT_TRUE(comm.SendText("abc"));
    ASSERT_TRUE(WaitUntil([&] { return fake->CallCount("WriteFile") == 1; }));
    {
        TWatchdog watchdog("Close with a line error report");
        comm.Close();
    }
    fake->GateClearErrorOnPurge(false);
    EXPECT_EQ(comm.Handle(), INVALID_PORT_HANDLE);
    // Nor does the report reach the port when it is opened again.
    fake->FailWrites(false);
    comm.Open();
    // Delivers whatever is still queued. A report left over from the first opening would reach the
    // bound handler here and raise the count.
    ProcessMessages();
    EXPECT_EQ(errors, 0);
}

// Close ends the receive thread while that thread's own notice is being handled. If the thread
// waited for the handler to return, each side would wait for the other.
TEST_F(CommXFake, CloseFromAnEventHandlerDoesNotStall) {
    comm.SetOnReceive([&](QObject*, int) { comm.Close(); });
    comm.Open();
    fake->RaiseLineEvent(EV_RXCHAR, 0, 4);
    TWatchdog watchdog("Close inside OnReceive");
    ASSERT_TRUE(WaitUntil([&] { return comm.Handle() == INVALID_PORT_HANDLE; }));
    EXPECT_FALSE(comm.HasReceiveThread());
}

TEST_F(CommXFake, HandlerExceptionGoesToTheErrorBoxAndTheThreadGoesOn) {
    QStringList shown;
    SetExceptionReport([&](const QString& message) { shown << message; });
    int breaks = 0;
    comm.SetOnBreak([&](QObject*) {
        ++breaks;
        throw ECommError(QStringLiteral("handler failed"));
    });
    comm.Open();
    fake->RaiseLineEvent(EV_BREAK, 0, 0);
    fake->RaiseLineEvent(EV_BREAK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return breaks == 2; }));
    // The report function refers to the local list, so it must be removed before the test returns.
    // The wait above is an EXPECT and not an ASSERT for the same reason: a failure must not skip
    // this line.
    SetExceptionReport(nullptr);
    EXPECT_EQ(shown,
              QStringList({QStringLiteral("handler failed"), QStringLiteral("handler failed")}));
}

// The fake is shared with the fixture and outlives the component, so its records can be read after
// the destructor has run. The fixture's own comm is never opened here, so the single CloseHandle
// belongs to the destroyed one.
TEST_F(CommXFake, DestroyingAnOpenComponentClosesIt) {
    auto owned = std::make_unique<TTestCommX>(nullptr, fake);
    owned->SetPauses(kNoPauses);
    owned->Open();
    ASSERT_TRUE(owned->SendText("bye"));
    {
        TWatchdog watchdog("destructor");
        owned.reset();
    }
    EXPECT_EQ(fake->CallCount("CloseHandle"), 1);
    // Close drops DTR, then RTS, before the purges.
    const std::vector<std::string> escapes = CallsStartingWith("EscapeCommFunction");
    ASSERT_GE(escapes.size(), 2u);
    EXPECT_EQ(escapes[escapes.size() - 2], "EscapeCommFunction " + std::to_string(CLRDTR));
    EXPECT_EQ(escapes.back(), "EscapeCommFunction " + std::to_string(CLRRTS));
    EXPECT_EQ(fake->Written().size(), 3u);
}

// The result is 1000 / (rate / 10) + 1 in whole numbers. At 10000 the division gives exactly 1, so
// 2 in all; at 10010 it is 1000 / 1001 = 0, so 1. At 10, one character a second, it gives 1001.
TEST(CharacterTime, IsOneTenBitCharacterPlusOne) {
    EXPECT_EQ(CharacterTime(1200), 9);
    EXPECT_EQ(CharacterTime(9600), 2);
    EXPECT_EQ(CharacterTime(10000), 2);
    EXPECT_EQ(CharacterTime(10010), 1);
    EXPECT_EQ(CharacterTime(20000), 1);
    EXPECT_EQ(CharacterTime(10), 1001);
}

}  // namespace

TEST(TransmitLedger, CountsChunksAndBytesAndNeverGoesBelowZero) {
    TTransmitLedger ledger;
    ledger.Take(2048);
    ledger.Take(904);
    EXPECT_EQ(ledger.PendingChunks(), 2);
    EXPECT_EQ(ledger.PendingBytes(), 2952);
    // Each Release takes off one chunk and the given bytes: 2952 - 2048 leaves 904.
    ledger.Release(2048);
    EXPECT_EQ(ledger.PendingChunks(), 1);
    EXPECT_EQ(ledger.PendingBytes(), 904);
    // More released than is pending leaves both counts at 0.
    ledger.Release(2048);
    // The ledger is empty by now: the call before took the last chunk and stopped the bytes at 0
    // instead of 904 - 2048. This one shows that the chunk count stops there too.
    ledger.Release(1);
    EXPECT_EQ(ledger.PendingChunks(), 0);
    EXPECT_EQ(ledger.PendingBytes(), 0);
    ledger.Take(5);
    ledger.Reset();
    EXPECT_EQ(ledger.PendingChunks(), 0);
    EXPECT_EQ(ledger.PendingBytes(), 0);
}
