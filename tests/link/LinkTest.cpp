/*
 * Runs the link exchanges with a servo and with an adapter against a simulated device on a port.
 * The fixture starts that device with a role, a fault and optional settings, opens the port onto
 * it, and keeps a servo record with known values ready. The tests then run an exchange and
 * compare, as the case needs, its result, the status text, the record and the bytes the device
 * received. Order matters in the setup: the program folder is set and the device is running before
 * the port opens, and an adapter's first frame has to be in before the exchange begins.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <optional>
#include <thread>

#include "link/AdapterLink.h"
#include "link/LinkCodes.h"
#include "link/LinkTexts.h"
#include "link/ServoLink.h"
#include "platform/core/ProgramFolder.h"
#include "serial/CommX.h"
#include "support/QtPrinters.h"
#include "support/SimStart.h"
#include "tools/servo-sim/ServoSim.h"

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A record that holds none of the values a device sends, to see what an exchange took in.
TExServo Untouched() {
    // None of these eight numbers equals its counterpart in kFactory, so a factory record taken in
    // whole or in part shows as a difference. The text does the same for StatusText: an exchange
    // that leaves no message fails the text check.
    TExServo s;
    s.Stretch = 2;
    s.Speed = 2;
    s.Punch = 7;
    s.DeadBand = 4;
    s.Damping = 2;
    s.ProtectionTimer = 5;
    s.LimitHigh = 1900;
    s.LimitLow = 1100;
    s.StatusText = QStringLiteral("before");
    return s;
}

// Lays the eight settings out in one array so that a single comparison covers the record. The
// order, stretch first and low limit last, has to match kFactory and the array a SimSettings
// converts to, because results are compared with both.
std::array<int, 8> Values(const TExServo& s) {
    return {s.Stretch, s.Speed,           s.Punch,     s.DeadBand,
            s.Damping, s.ProtectionTimer, s.LimitHigh, s.LimitLow};
}

// A simulated device on COM1 of a program folder of its own, and the port opened
// there as the window opens it.
class LinkFixture : public ::testing::Test {
  protected:
    // gtest runs this after a failed test too. The port closes before the device behind it stops,
    // and the program folder is reset because it is set outside the fixture and would otherwise
    // still name a temporary folder that is about to be deleted.
    void TearDown() override {
        comm.Close();
        sim.Stop();
        SetProgramFolder(QString());
    }

    // Brings up the device first and the port second. Without settings the device keeps the
    // defaults from SimOn, which the factory cases read back as kFactory. The return type has to
    // stay void, since a failing ASSERT macro leaves the function with a plain return.
    void Start(Role role, Fault fault, std::optional<SimSettings> settings = std::nullopt,
               std::uint8_t firstByte = 0xD5, int timeoutMs = 600) {
        ASSERT_TRUE(folder.isValid());
        SimOptions o = SimOn(folder.path(), role, fault);
        o.firstByte = firstByte;
        if (settings)
            o.settings = *settings;
        ASSERT_TRUE(Started(sim, o));
        // The folder is handed over with a trailing slash, which path() does not supply.
        SetProgramFolder(folder.path() + QLatin1Char('/'));
        comm.SetBitRate(1200);
        comm.SetFlowCtrl(cfcNone);
        // Failures cost the whole receive time-out; a shorter one keeps the suite quick.
        comm.SetTimeOutReceive(timeoutMs);
        comm.Open();
        comm.SetDtr(false);
        if (role != Role::Servo)
            SettleOpenFrame();
    }

    // The adapter answers the purge of Open with a frame of its own. A byte of it still
    // on its way when the exchange purges would land after that purge, in front of the
    // exchange's frame; so the exchange starts once all of it has arrived.
    void SettleOpenFrame() {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        for (;;) {
            const servosim::SimStatus s = sim.Status();
            // Three conditions together mean the frame is in: the device has seen the purge, it
            // has stopped sending, and the port's queue holds as many bytes as the device counts
            // as sent. A silent adapter passes with 0 equal to 0, but not before its purge has
            // been seen, so the loop cannot end too early.
            if (s.receivePurges > 0 && !s.sending && comm.InQueueCount() == s.sent)
                return;
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the adapter's first frame";
            std::this_thread::sleep_for(5ms);
        }
    }

    // What the device has received, once it has stopped receiving.
    Bytes ReceivedSettled() {
        // Polls until two samples 25 ms apart are equal and not empty. At 1200 bit/s a byte of ten
        // bits takes about 8 ms, so a transfer still under way shows a longer sample the next
        // time. After 40 polls, about one second, the last sample is returned as it is, possibly
        // empty, and the caller's comparison decides.
        Bytes last;
        for (int i = 0; i < 40; ++i) {
            Bytes now = sim.Received();
            if (!now.empty() && now == last)
                return now;
            last = std::move(now);
            std::this_thread::sleep_for(25ms);
        }
        return last;
    }

    // Members are destroyed in reverse order, so the folder outlives the device and the port that
    // work in it. The setters take the record in their constructor and therefore have to be
    // declared after it.
    QTemporaryDir folder;
    ServoSim sim;
    TCommX comm;
    TExServo servo = Untouched();
    TRecordSetters setters{servo};
};

// One read exchange: how the device behaves, and what has to come of it. Settings reach the device
// unchecked, so they may be out of range. In outOfRangeThroughSetters the stretch of 7 ends as 1,
// while the punch of 0 and the timer of 0 end as 7 and 5, the numbers Untouched put there. In
// asymmetricLimits the high limit 2000 turns the low limit from 1100 into 1000, so that both lie
// 500 from 1500.
struct Case {
    const char* name;
    Role role;
    Fault fault;
    std::optional<SimSettings> settings;
    TLinkResult outcome;
    const char* text;
    std::optional<std::array<int, 8>> record;  // nullopt: unchanged
};

// gtest finds this through the argument's namespace and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// In the order of Values. The limits 2200 and 800 lie 700 either side of 1500.
const std::array<int, 8> kFactory = {3, 3, 1, 2, 1, 10, 2200, 800};

// clang-format off
const Case kReadCases[] = {
    {"factory", Role::Servo, Fault::None, std::nullopt, TLinkResult::Done, kTextReadComplete, kFactory},
    {"outOfRangeThroughSetters", Role::Servo, Fault::None, SimSettings{7, 3, 0, 9, 3, 0, 0x06A4, 0x0514},
     TLinkResult::Done, kTextReadComplete, std::array<int, 8>{1, 3, 7, 1, 1, 5, 1700, 1300}},
    {"asymmetricLimits", Role::Servo, Fault::None, SimSettings{1, 1, 5, 1, 1, 5, 2000, 1100},
     TLinkResult::Done, kTextReadComplete, std::array<int, 8>{1, 1, 5, 1, 1, 5, 2000, 1000}},
    {"unpoweredEchoOnly", Role::Servo, Fault::Unpowered, std::nullopt, TLinkResult::NoAnswer, kTextCheckServo, std::nullopt},
    {"silent", Role::Servo, Fault::Silent, std::nullopt, TLinkResult::NoAnswer, kTextCheckServo, std::nullopt},
    {"wrongChecksum", Role::Servo, Fault::WrongChecksum, std::nullopt, TLinkResult::BadReply, kTextFailed, std::nullopt},
    {"shortReply", Role::Servo, Fault::ShortReply, std::nullopt, TLinkResult::BadReply, kTextFailed, std::nullopt},
    {"garbage", Role::Servo, Fault::Garbage, std::nullopt, TLinkResult::BadReply, kTextFailed, std::nullopt},
    {"headerNotExamined", Role::Servo, Fault::HeaderZero, std::nullopt, TLinkResult::Done, kTextReadComplete, kFactory},
};
// clang-format on

class ReadFromServoTest : public LinkFixture, public ::testing::WithParamInterface<Case> {};

// The same checks serve success and failure. A case without a record expects the values from
// before the exchange, so a reply rejected halfway through must not have changed any of the eight.
TEST_P(ReadFromServoTest, TellsOutcomeAndTakesValuesOnlyOnSuccess) {
    const Case& c = GetParam();
    Start(c.role, c.fault, c.settings);
    const auto before = Values(servo);
    EXPECT_EQ(ReadFromServo(comm, servo, setters).result, c.outcome);
    EXPECT_EQ(servo.StatusText, LinkText(c.text));
    EXPECT_EQ(Values(servo), c.record.value_or(before));
    // One request byte and no more, in the failing cases as well, which shows that the exchange
    // does not repeat its request.
    EXPECT_EQ(sim.Received(), Bytes{kReadRequest});
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadFromServoTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Has no record column, unlike Case, because programming must leave the record as it was whatever
// the outcome.
struct ProgramCase {
    const char* name;
    Fault fault;
    TLinkResult outcome;
    const char* text;
};

void PrintTo(const ProgramCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramServoTest : public LinkFixture, public ::testing::WithParamInterface<ProgramCase> {};

// Checks both directions: the request as the device received it, byte for byte, and what the
// exchange makes of the answer. The whole request is expected under every fault in the list, since
// the faults concern the reply.
TEST_P(ProgramServoTest, SendsTheRecordAndReadsTheAcknowledgement) {
    const ProgramCase& c = GetParam();
    Start(Role::Servo, c.fault);
    const auto before = Values(servo);
    EXPECT_EQ(ProgramServo(comm, servo).result, c.outcome);
    EXPECT_EQ(servo.StatusText, LinkText(c.text));
    EXPECT_EQ(Values(servo), before);
    // Built after the exchange, yet equal to what was sent, because the line above has just shown
    // the record unchanged. The request is the request byte, the block and the low byte of the
    // block's checksum.
    const TSettingsBlock block = BuildSettingsBlock(servo);
    Bytes request{kProgramRequest};
    request.insert(request.end(), block.begin(), block.end());
    request.push_back(std::uint8_t(SettingsChecksum(block)));
    EXPECT_EQ(sim.Received(), request);
    // The device's own settings are compared in the acknowledged case alone; after a failure the
    // test makes no claim about what the device holds.
    if (c.outcome == TLinkResult::Done) {
        const SimSettings held = sim.Settings();
        EXPECT_EQ((std::array<int, 8>(held)), before);
    }
}

// The outcomes split on what came back. Nothing, or just the echo of the request, is NoAnswer and
// asks the user to check the servo; a refusal or a cut reply is BadReply.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramServoTest,
    ::testing::Values(
        ProgramCase{"acknowledged", Fault::None, TLinkResult::Done, kTextWriteComplete},
        ProgramCase{"unpoweredEchoOnly", Fault::Unpowered, TLinkResult::NoAnswer, kTextCheckServo},
        ProgramCase{"silent", Fault::Silent, TLinkResult::NoAnswer, kTextCheckServo},
        ProgramCase{"refused", Fault::Refusal, TLinkResult::BadReply, kTextFailed},
        ProgramCase{"shortReply", Fault::ShortReply, TLinkResult::BadReply, kTextFailed}),
    [](const auto& info) { return std::string(info.param.name); });

// The device starts with settings that differ from the factory ones in all but damping, and the
// record differs in all eight, so both final comparisons can pass only if the reset reached both
// sides.
TEST_F(LinkFixture, ResetSendsTheFactoryRequestAndAppliesItOnAcknowledgement) {
    Start(Role::Servo, Fault::None, SimSettings{1, 1, 5, 1, 1, 5, 2000, 1000});
    EXPECT_EQ(ResetServo(comm, servo, setters).result, TLinkResult::Done);
    EXPECT_EQ(servo.StatusText, LinkText(kTextResetComplete));
    EXPECT_EQ(Values(servo), kFactory);
    // Written out by hand so that the layout is checked independently of BuildSettingsBlock.
    // Limits go high byte first: 0x08 0x98 is 2200 and 0x03 0x20 is 800. The twelve bytes from
    // 0x5A to 0x20 add up to 305, which is 0x131, and the last byte is its low part, 0x31.
    const Bytes expected = {0xD5, 0x5A, 0x03, 0x03, 0x01, 0x02, 0x01,
                            0x0A, 0x00, 0x08, 0x98, 0x03, 0x20, 0x31};
    EXPECT_EQ(sim.Received(), expected);
    EXPECT_EQ((std::array<int, 8>(sim.Settings())), kFactory);
}

// The factory values may enter the record only after the acknowledgement; applied before it, they
// would show here as a changed record.
TEST_F(LinkFixture, FailedResetLeavesTheRecord) {
    Start(Role::Servo, Fault::Refusal);
    const auto before = Values(servo);
    EXPECT_EQ(ResetServo(comm, servo, setters).result, TLinkResult::BadReply);
    EXPECT_EQ(servo.StatusText, LinkText(kTextFailed));
    EXPECT_EQ(Values(servo), before);
}

// clang-format off
const Case kAdapterReadCases[] = {
    {"frame", Role::AdapterSend, Fault::None, std::nullopt, TLinkResult::Done, kTextReadComplete, kFactory},
    {"limitsNormalised", Role::AdapterSend, Fault::None, SimSettings{1, 2, 3, 4, 2, 6, 2000, 1100},
     TLinkResult::Done, kTextReadComplete, std::array<int, 8>{1, 2, 3, 4, 2, 6, 2000, 1000}},
    {"headerZero", Role::AdapterSend, Fault::HeaderZero, std::nullopt, TLinkResult::BadReply, kTextFailed, std::nullopt},
    {"wrongChecksum", Role::AdapterSend, Fault::WrongChecksum, std::nullopt, TLinkResult::BadReply, kTextFailed, std::nullopt},
    {"shortFrame", Role::AdapterSend, Fault::ShortReply, std::nullopt, TLinkResult::BadReply, kTextFailed, std::nullopt},
    {"silent", Role::AdapterSend, Fault::Silent, std::nullopt, TLinkResult::NoAnswer, kTextCheckAdapter, std::nullopt},
    {"onlyReadRequest", Role::AdapterRequest, Fault::None, std::nullopt, TLinkResult::NoAnswer, kTextCheckAdapter, std::nullopt},
};
// clang-format on

class ReadFromAdapterTest : public LinkFixture, public ::testing::WithParamInterface<Case> {};

// The acknowledgement goes out after the frame has passed its checks, so a spoilt, cut or absent
// frame must leave the device with nothing received.
TEST_P(ReadFromAdapterTest, AcknowledgesOnlyAValidFrame) {
    const Case& c = GetParam();
    Start(c.role, c.fault, c.settings);
    const auto before = Values(servo);
    EXPECT_EQ(ReadFromAdapter(comm, servo, setters).result, c.outcome);
    EXPECT_EQ(servo.StatusText, LinkText(c.text));
    EXPECT_EQ(Values(servo), c.record.value_or(before));
    comm.Close();  // the command closes the port right after the exchange
    if (c.outcome == TLinkResult::Done)
        EXPECT_EQ(ReceivedSettled(), Bytes{kAcknowledge});
    else
        EXPECT_TRUE(sim.Received().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadFromAdapterTest, ::testing::ValuesIn(kAdapterReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The byte in front of the block is not compared with a fixed value. The header inside the block
// is, as the headerZero case shows.
TEST_F(LinkFixture, AdapterFrameWithAnyFirstByteIsAccepted) {
    Start(Role::AdapterSend, Fault::None, std::nullopt, 0x42);
    EXPECT_EQ(ReadFromAdapter(comm, servo, setters).result, TLinkResult::Done);
    EXPECT_EQ(Values(servo), kFactory);
}

// The roles are turned round here: the adapter asks first and the exchange answers with the
// settings. Closing the port at once must not cut off bytes that are still on their way out.
TEST_F(LinkFixture, ProgramAdapterReplyArrivesWholeAlthoughThePortClosesAtOnce) {
    Start(Role::AdapterRequest, Fault::None, SimSettings{1, 1, 1, 1, 1, 1, 1700, 1300});
    TRecordSetters(servo).ApplyStretch(3);
    ApplyFactoryValues(setters);
    EXPECT_EQ(ProgramAdapter(comm, servo).result, TLinkResult::Done);
    comm.Close();
    EXPECT_EQ(servo.StatusText, LinkText(kTextWriteComplete));
    // The thirteen bytes are the block and its checksum, without the leading request byte that the
    // direct reset puts in front.
    const Bytes expected = {0x5A, 0x03, 0x03, 0x01, 0x02, 0x01, 0x0A,
                            0x00, 0x08, 0x98, 0x03, 0x20, 0x31};
    EXPECT_EQ(ReceivedSettled(), expected);
    // Waits up to two seconds for the device to take the settings over, as having received the
    // last byte does not yet mean having applied it.
    EXPECT_TRUE(sim.WaitFor(
        [](const servosim::SimStatus& s) {
            return std::array<int, 8>(s.settings) ==
                   std::array<int, 8>{3, 3, 1, 2, 1, 10, 2200, 800};
        },
        2s));
}

TEST_F(LinkFixture, ProgramAdapterRefusesAnotherFirstByteAndSendsNothing) {
    Start(Role::AdapterRequest, Fault::WrongFirstByte);
    EXPECT_EQ(ProgramAdapter(comm, servo).result, TLinkResult::BadReply);
    EXPECT_EQ(servo.StatusText, LinkText(kTextFailed));
    comm.Close();
    // Gives a stray answer time to arrive; at 1200 bit/s about twelve bytes fit into 100 ms.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(sim.Received().empty());
}

// The text names the servo although the peer is the adapter, whereas a silent adapter in
// ReadFromAdapter gives kTextCheckAdapter.
TEST_F(LinkFixture, ProgramAdapterWithNoRequestAsksToCheckTheServo) {
    Start(Role::AdapterRequest, Fault::Silent);
    EXPECT_EQ(ProgramAdapter(comm, servo).result, TLinkResult::NoAnswer);
    EXPECT_EQ(servo.StatusText, LinkText(kTextCheckServo));
}

// The device goes away while the reply is awaited (an adapter unplugged): the
// outcome says so, whatever the count, so that nobody retries on it.
TEST_F(LinkFixture, PortRemovedDuringTheWaitIsItsOwnOutcome) {
    for (const bool program : {false, true}) {
        SCOPED_TRACE(program ? "program" : "read");
        // The time-out of 5 s is longer than the 4 s allowed below, so an exchange that sits it
        // out fails the test.
        Start(Role::Servo, Fault::Silent, std::nullopt, 0xD5, 5000);
        // Stops the device once a first request byte has arrived, which places the removal inside
        // the exchange. The 3 s limit keeps the thread from waiting for ever if nothing is sent.
        std::thread unplug([this] {
            const auto deadline = std::chrono::steady_clock::now() + 3s;
            while (sim.Received().empty() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(5ms);
            sim.Stop();
        });
        const auto started = std::chrono::steady_clock::now();
        const TLinkOutcome outcome =
            program ? ProgramServo(comm, servo) : ReadFromServo(comm, servo, setters);
        // Joined before the checks, because destroying a thread that is still joinable ends the
        // process.
        unplug.join();
        EXPECT_TRUE(outcome.removed);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 4s) << "waited out the time-out";
        comm.Close();
    }
}

// The device is running, so the closed port alone causes the failures. Four exchanges run one
// after another on the same record, which has to come through unchanged.
TEST_F(LinkFixture, ExchangesOnAClosedPortFailWithoutHanging) {
    Start(Role::Servo, Fault::None);
    comm.Close();
    const auto before = Values(servo);
    EXPECT_FALSE(ReadFromServo(comm, servo, setters).Succeeded());
    EXPECT_EQ(servo.StatusText, LinkText(kTextFailed));  // Receive gives -1
    EXPECT_FALSE(ProgramServo(comm, servo).Succeeded());
    EXPECT_FALSE(ReadFromAdapter(comm, servo, setters).Succeeded());
    EXPECT_FALSE(ProgramAdapter(comm, servo).Succeeded());
    EXPECT_EQ(Values(servo), before);
}

}  // namespace
