/*
 * Plays the program's side of a serial line against a ServoSim and checks the bytes that come
 * back, the settings the simulator holds and its counters. The fixture starts the simulator in a
 * temporary folder, a test opens the link made there through ProgramPort or a plain open, and the
 * byte helpers build the frames to send and expect. In the servo role the test speaks first; in
 * the adapter roles the simulator waits for a receive purge. Later tests turn to the terminal's
 * settings and exclusive flag, the link on disk and the simulator as a separate process.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <numeric>

#include "ProgramPort.h"
#include "support/MissingCalls.h"
#include "tools/servo-sim/ServoSim.h"

using namespace servosim;
using namespace std::chrono_literals;

namespace {

using Fault = SimOptions::Fault;
using Role = SimOptions::Role;

// Bounds that only prove "no hang"; the machines are shared and noisy.
constexpr auto kReplyTimeout = 3000ms;
// How long a reply that should have ended is watched for anything more.
constexpr auto kSettle = 300ms;

// A read reply: the echoed 0xC5, a 12-byte block and its checksum. The block's last four bytes are
// two limits, high byte first: 0x0898 = 2200 and 0x0320 = 800. The block's bytes add up to 305,
// and 305 % 256 = 49 = 0x31.
const Bytes kFactoryReply = {0xC5, 0x5A, 0x03, 0x03, 0x01, 0x02, 0x01,
                             0x0A, 0x00, 0x08, 0x98, 0x03, 0x20, 0x31};
// Same block and checksum as kFactoryReply; the checksum leaves out the first byte, so 0xD5 in
// place of 0xC5 does not change it.
const Bytes kResetRequest = {0xD5, 0x5A, 0x03, 0x03, 0x01, 0x02, 0x01,
                             0x0A, 0x00, 0x08, 0x98, 0x03, 0x20, 0x31};
// 1, 2, 3, 4, 2, 5 with limits 2000 and 1000.
const Bytes kOtherBlock = {0x5A, 0x01, 0x02, 0x03, 0x04, 0x02, 0x05, 0x00, 0x07, 0xD0, 0x03, 0xE8};
constexpr SimSettings kOtherSettings = {1, 2, 3, 4, 2, 5, 2000, 1000};

// Reads 12 bytes from block without a bound, so the caller must have that many. The sum is an int
// and cannot wrap before the remainder is taken: kOtherBlock gives 557 % 256 = 45 = 0x2D.
std::uint8_t Sum(const std::uint8_t* block) {
    return std::uint8_t(std::accumulate(block, block + 12, 0) % 256);
}

// blockStart skips a lead byte: 1 for a frame that opens with 0xC5 or 0xD5, 0 for a bare block.
// bytes must hold 12 bytes from there on. An adjust of 1 spoils the checksum, turning
// kOtherBlock's 0x2D into 0x2E.
Bytes WithChecksum(Bytes bytes, std::size_t blockStart, int adjust = 0) {
    bytes.push_back(std::uint8_t(Sum(bytes.data() + blockStart) + adjust));
    return bytes;
}

Bytes ProgramRequest(int checksumAdjust = 0) {
    Bytes request = {0xD5};
    request.insert(request.end(), kOtherBlock.begin(), kOtherBlock.end());
    return WithChecksum(request, 1, checksumAdjust);
}

class ServoSimTest : public ::testing::Test {
  protected:
    void StartSim(SimOptions options) {
        ASSERT_TRUE(dir_.isValid());
        options.folder = dir_.path();
        QString error;
        ASSERT_TRUE(sim_.Start(options, &error)) << error.toStdString();
    }
    QString Link(int port = 1) const {
        return dir_.filePath(QStringLiteral("ports/COM%1").arg(port));
    }

    // Declared before sim_, so that it is destroyed after it: the simulator goes while the folder
    // with its link still exists.
    QTemporaryDir dir_;
    ServoSim sim_;
};

SimOptions Unpaced(Role role = Role::Servo, Fault fault = Fault::None) {
    SimOptions options;
    options.role = role;
    options.fault = fault;
    options.paced = false;
    return options;
}

TEST_F(ServoSimTest, ReadRequestGetsEchoBlockAndChecksum) {
    SimOptions options = Unpaced();
    options.settings = kOtherSettings;
    StartSim(options);
    EXPECT_EQ(QFileInfo(Link()).symLinkTarget(), sim_.DevicePath());

    ProgramPort port(Link());
    ASSERT_TRUE(port.IsOpen());
    port.Write({0xC5});
    Bytes expected = {0xC5};
    expected.insert(expected.end(), kOtherBlock.begin(), kOtherBlock.end());
    expected = WithChecksum(expected, 1);
    EXPECT_EQ(port.Read(14, kReplyTimeout), expected);
    // Waits the full kSettle when nothing comes, which shows that the reply ends at 14 bytes.
    EXPECT_TRUE(port.Read(1, kSettle).empty());
    EXPECT_EQ(sim_.Received(), Bytes{0xC5});
    // The count is waited for, since having the last byte in hand does not prove that the
    // simulator has already counted the exchange.
    EXPECT_TRUE(sim_.WaitFor([](const SimStatus& s) { return s.exchanges == 1; }, kReplyTimeout));
}

TEST_F(ServoSimTest, ProgramRequestIsAcknowledgedAndHeld) {
    StartSim(Unpaced());
    ProgramPort port(Link());
    ASSERT_TRUE(port.IsOpen());

    const Bytes request = ProgramRequest();
    Bytes expected = request;
    expected.push_back(0x06);
    port.Write(request);
    EXPECT_EQ(port.Read(15, kReplyTimeout), expected);
    EXPECT_EQ(sim_.Settings(), kOtherSettings);

    // The servo answers later reads with what it was given.
    port.Write({0xC5});
    const Bytes reply = port.Read(14, kReplyTimeout);
    ASSERT_EQ(reply.size(), 14u);
    EXPECT_EQ(Bytes(reply.begin() + 1, reply.begin() + 13), kOtherBlock);

    // The reset request is just a program request with the factory block.
    expected = kResetRequest;
    expected.push_back(0x06);
    port.Write(kResetRequest);
    EXPECT_EQ(port.Read(15, kReplyTimeout), expected);
    EXPECT_EQ(sim_.Settings(), kFactorySettings);
    EXPECT_EQ(sim_.Exchanges(), 3);
}

TEST_F(ServoSimTest, BadRequestsGetOnlyTheirEcho) {
    StartSim(Unpaced());
    ProgramPort port(Link());
    ASSERT_TRUE(port.IsOpen());

    const Bytes corrupt = ProgramRequest(1);
    port.Write(corrupt);
    EXPECT_EQ(port.Read(14, kReplyTimeout), corrupt);
    EXPECT_TRUE(port.Read(1, kSettle).empty()) << "a corrupt request was answered";
    port.Write({0x42});
    // Asks for one byte more than the echo, so that an answer after it would show; with none, the
    // read ends when kSettle is up.
    EXPECT_EQ(port.Read(2, kSettle), Bytes{0x42});
    EXPECT_EQ(sim_.Settings(), kFactorySettings);

    // Neither left the servo stuck in a half-read request.
    port.Write({0xC5});
    // Had the servo still been waiting for the rest of a request, it would have taken the 0xC5 as
    // part of that and this reply would not come.
    EXPECT_EQ(port.Read(14, kReplyTimeout), kFactoryReply);
}

// One row of the servo fault table. count is the exact number of bytes the line gives back, echo
// included, and check, which may be empty, looks at their content.
struct ServoFaultCase {
    const char* name;
    Fault fault;
    bool program;  // a program request rather than a read request
    std::size_t count;
    std::function<void(const Bytes&)> check;
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure rather than
// the bytes of the struct.
void PrintTo(const ServoFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class ServoFaultTest : public ServoSimTest, public ::testing::WithParamInterface<ServoFaultCase> {};

TEST_P(ServoFaultTest, AnswersAsTheFaultSays) {
    const ServoFaultCase& c = GetParam();
    StartSim(Unpaced(Role::Servo, c.fault));
    ProgramPort port(Link());
    ASSERT_TRUE(port.IsOpen());
    const Bytes request = c.program ? ProgramRequest() : Bytes{0xC5};
    port.Write(request);

    Bytes got = port.Read(c.count, kReplyTimeout);
    // The extra read makes the size check work both ways: a short answer leaves got below count,
    // and one byte too many makes it count + 1.
    const Bytes more = port.Read(1, kSettle);
    got.insert(got.end(), more.begin(), more.end());
    ASSERT_EQ(got.size(), c.count);
    if (c.count > 0 && !c.program) {
        EXPECT_EQ(got[0], 0xC5);
    }
    if (c.check)
        c.check(got);
    // Holds for keepsSettings too, which acknowledges with 0x06 and yet stores nothing:
    // ProgramRequest carries other settings than the factory ones.
    EXPECT_EQ(sim_.Settings(), kFactorySettings) << "a faulty servo stored the request";
}

// The counts follow from the frames: 14 for a full read reply, 15 for a program request's echo and
// its answer byte, 7 for one cut short. Unpowered still gives the echo, 1 or 14 bytes, while
// silent gives not even that.
INSTANTIATE_TEST_SUITE_P(
    Faults, ServoFaultTest,
    ::testing::Values(
        ServoFaultCase{"unpoweredRead", Fault::Unpowered, false, 1, {}},
        ServoFaultCase{"unpoweredProgram", Fault::Unpowered, true, 14,
                       [](const Bytes& got) { EXPECT_EQ(got, ProgramRequest()); }},
        ServoFaultCase{"silentRead", Fault::Silent, false, 0, {}},
        ServoFaultCase{"silentProgram", Fault::Silent, true, 0, {}},
        ServoFaultCase{"wrongChecksum", Fault::WrongChecksum, false, 14,
                       [](const Bytes& got) {
                           EXPECT_EQ(got[13], std::uint8_t(kFactoryReply[13] + 1));
                           EXPECT_EQ(Bytes(got.begin(), got.begin() + 13),
                                     Bytes(kFactoryReply.begin(), kFactoryReply.begin() + 13));
                       }},
        ServoFaultCase{"refusal", Fault::Refusal, true, 15,
                       [](const Bytes& got) { EXPECT_EQ(got[14], 0x15); }},
        ServoFaultCase{"keepsSettings", Fault::KeepsSettings, true, 15,
                       [](const Bytes& got) { EXPECT_EQ(got[14], 0x06); }},
        ServoFaultCase{"shortReadReply", Fault::ShortReply, false, 7,
                       [](const Bytes& got) {
                           EXPECT_EQ(got, Bytes(kFactoryReply.begin(), kFactoryReply.begin() + 7));
                       }},
        ServoFaultCase{"shortProgramReply", Fault::ShortReply, true, 7, {}},
        ServoFaultCase{"garbageRead", Fault::Garbage, false, 14,
                       [](const Bytes& got) { EXPECT_NE(Sum(got.data() + 1), got[13]); }},
        ServoFaultCase{"garbageProgram", Fault::Garbage, true, 15,
                       [](const Bytes& got) { EXPECT_NE(got[14], 0x06); }},
        ServoFaultCase{"headerZero", Fault::HeaderZero, false, 14,
                       [](const Bytes& got) {
                           // The checksum covers the zeroed header, so only the header itself
                           // gives the fault away: the factory block would add up to 305 - 90 =
                           // 215 = 0xD7.
                           EXPECT_EQ(got[1], 0x00);
                           EXPECT_EQ(Sum(got.data() + 1), got[13]);
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServoSimTest, AdapterSendsItsFrameAfterEachReceivePurge) {
    SimOptions options;  // paced, so that a purge can come in the middle of a frame
    options.role = Role::AdapterSend;
    options.settings = kOtherSettings;
    StartSim(options);
    ProgramPort port(Link());
    ASSERT_TRUE(port.IsOpen());
    EXPECT_TRUE(port.Read(1, kSettle).empty()) << "the adapter began before any purge";

    Bytes frame = {0xD5};
    frame.insert(frame.end(), kOtherBlock.begin(), kOtherBlock.end());
    frame = WithChecksum(frame, 1);

    port.PurgeReceive();
    EXPECT_EQ(port.Read(14, kReplyTimeout), frame);
    port.Write({0x06});
    EXPECT_TRUE(sim_.WaitFor([](const SimStatus& s) { return s.exchanges == 1; }, kReplyTimeout));
    EXPECT_TRUE(port.Read(1, kSettle).empty()) << "the adapter echoed";

    // A purge in the middle of a frame starts it again from its first byte. One
    // byte of the old frame may slip in while the purge is on its way.
    port.PurgeReceive();
    ASSERT_EQ(port.Read(3, kReplyTimeout).size(), 3u);
    port.PurgeReceive();
    Bytes again = port.Read(14, kReplyTimeout);
    const Bytes late = port.Read(1, kSettle);
    again.insert(again.end(), late.begin(), late.end());
    ASSERT_GE(again.size(), 14u);
    EXPECT_LE(again.size(), 15u);
    // Compares from the end, so that an old byte at the front is skipped: with 15 bytes the frame
    // is bytes 1 to 14.
    EXPECT_EQ(Bytes(again.end() - 14, again.end()), frame);
    EXPECT_EQ(sim_.Status().receivePurges, 3);
}

TEST_F(ServoSimTest, AdapterRequestTakesReplyThoughPortClosesAtOnce) {
    StartSim(Unpaced(Role::AdapterRequest));
    {
        ProgramPort port(Link());
        ASSERT_TRUE(port.IsOpen());
        port.PurgeReceive();
        EXPECT_EQ(port.Read(1, kReplyTimeout), Bytes{0xC5});
        port.Write(WithChecksum(kOtherBlock, 0));
        // Must drop only what the program has yet to read; the reply just written has to reach the
        // simulator though the port closes right after.
        port.PurgeReceive();  // as the program's close does
    }
    EXPECT_TRUE(sim_.WaitFor(
        [](const SimStatus& s) { return s.exchanges == 1 && s.settings == kOtherSettings; },
        kReplyTimeout));

    // A reply with a wrong checksum is not taken.
    ProgramPort port(Link());
    ASSERT_TRUE(port.IsOpen());
    port.PurgeReceive();
    EXPECT_EQ(port.Read(1, kReplyTimeout), Bytes{0xC5});
    port.Write(WithChecksum(Bytes(kFactoryReply.begin() + 1, kFactoryReply.end() - 1), 0, 1));
    // Two replies of 13 bytes make 26. Without this wait the checks below could pass simply
    // because the bad reply had not arrived yet.
    EXPECT_TRUE(
        sim_.WaitFor([](const SimStatus& s) { return s.received.size() == 26; }, kReplyTimeout));
    EXPECT_EQ(sim_.Exchanges(), 1);
    EXPECT_EQ(sim_.Settings(), kOtherSettings);
}

// Like ServoFaultCase, with the role chosen per row. firstByte becomes the option of that name,
// cast to a byte in the test.
struct AdapterFaultCase {
    const char* name;
    Role role;
    Fault fault;
    int firstByte;
    std::size_t count;
    std::function<void(const Bytes&)> check;
};

void PrintTo(const AdapterFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class AdapterFaultTest : public ServoSimTest,
                         public ::testing::WithParamInterface<AdapterFaultCase> {};

TEST_P(AdapterFaultTest, StartsAsTheFaultSays) {
    const AdapterFaultCase& c = GetParam();
    SimOptions options = Unpaced(c.role, c.fault);
    options.firstByte = std::uint8_t(c.firstByte);
    StartSim(options);
    ProgramPort port(Link());
    ASSERT_TRUE(port.IsOpen());
    // Without a purge the adapter stays quiet, and the silent cases would prove nothing.
    port.PurgeReceive();
    Bytes got = port.Read(c.count, kReplyTimeout);
    const Bytes more = port.Read(1, kSettle);
    got.insert(got.end(), more.begin(), more.end());
    ASSERT_EQ(got.size(), c.count);
    if (c.check)
        c.check(got);
}

// A frame has 14 bytes with no echo; a request is the single 0xC5. The checksum starts after the
// first byte, so otherFirstByte expects the rest of the factory frame unchanged, 0x31 included.
INSTANTIATE_TEST_SUITE_P(
    Faults, AdapterFaultTest,
    ::testing::Values(
        AdapterFaultCase{"headerZero", Role::AdapterSend, Fault::HeaderZero, 0xD5, 14,
                         [](const Bytes& got) {
                             EXPECT_EQ(got[1], 0x00);
                             EXPECT_EQ(Sum(got.data() + 1), got[13]);
                         }},
        AdapterFaultCase{"wrongChecksum", Role::AdapterSend, Fault::WrongChecksum, 0xD5, 14,
                         [](const Bytes& got) { EXPECT_NE(Sum(got.data() + 1), got[13]); }},
        AdapterFaultCase{"shortFrame", Role::AdapterSend, Fault::ShortReply, 0xD5, 7, {}},
        AdapterFaultCase{"otherFirstByte", Role::AdapterSend, Fault::None, 0x00, 14,
                         [](const Bytes& got) {
                             EXPECT_EQ(got[0], 0x00);
                             EXPECT_EQ(Bytes(got.begin() + 1, got.end()),
                                       Bytes(kFactoryReply.begin() + 1, kFactoryReply.end()));
                         }},
        AdapterFaultCase{"silentSend", Role::AdapterSend, Fault::Silent, 0xD5, 0, {}},
        AdapterFaultCase{"wrongFirstByte", Role::AdapterRequest, Fault::WrongFirstByte, 0xD5, 1,
                         [](const Bytes& got) { EXPECT_EQ(got[0], 0xD5); }},
        AdapterFaultCase{"unpoweredRequest", Role::AdapterRequest, Fault::Unpowered, 0xD5, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServoSimTest, PacedReplyTakesTheLineTime) {
    StartSim(SimOptions{});
    ProgramPort port(Link());
    ASSERT_TRUE(port.IsOpen());
    // Started before the request is written, so that the whole reply falls within the measured
    // time. 8.33 ms is ten bits at 1200 baud, the speed checked in
    // DeviceIsRawBeforeTheProgramOpensIt.
    const auto start = std::chrono::steady_clock::now();
    port.Write({0xC5});
    EXPECT_EQ(port.Read(14, kReplyTimeout), kFactoryReply);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // 14 bytes at 8.33 ms cannot come sooner than 116 ms; the upper bound only
    // proves the pace is not wildly off.
    EXPECT_GE(elapsed, 110ms);
    EXPECT_LT(elapsed, 2000ms);
}

TEST_F(ServoSimTest, DeviceIsRawBeforeTheProgramOpensIt) {
    // The program keeps the settings it finds at open and puts them back at close,
    // so they must already be raw: the terminal's own echo or line editing would
    // garble every exchange.
    StartSim(Unpaced());
    // Opened by hand, so that nothing has set the line before it is looked at. O_NOCTTY keeps it
    // from becoming the test's controlling terminal, and O_NONBLOCK keeps the open from waiting
    // for a carrier.
    const int fd = ::open(Link().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios found{};
    ASSERT_EQ(::tcgetattr(fd, &found), 0);
    ::close(fd);
    // Frames are plain bytes that these flags would act on: with ISIG a 0x03, which the factory
    // block holds, is by default the interrupt character.
    EXPECT_EQ(found.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    // ISTRIP would cut 0xC5 to 0x45, ICRNL would turn 0x0D into 0x0A, and IXON would take 0x11 and
    // 0x13 as flow control.
    EXPECT_EQ(found.c_iflag & (ICRNL | IXON | ISTRIP), 0u);
    EXPECT_EQ(found.c_oflag & OPOST, 0u);
    EXPECT_EQ(found.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(::cfgetispeed(&found), speed_t(B1200));
}

TEST_F(ServoSimTest, PortCanBeReopenedAfterAnExclusiveClose) {
    StartSim(Unpaced());
    {
        ProgramPort port(Link());
        ASSERT_TRUE(port.IsOpen());
        ASSERT_EQ(::ioctl(port.Fd(), TIOCEXCL), 0);
    }
    // The simulator learns of the close in its own time; opening before that would race with its
    // clearing up.
    ASSERT_TRUE(sim_.WaitFor([](const SimStatus& s) { return s.portCloses >= 1; }, kReplyTimeout));
    ProgramPort port(Link());
    ASSERT_TRUE(port.IsOpen());
    // Root may open an exclusive terminal anyway, so ask the flag itself.
    if (ExclusiveQueryMissing(port.Fd()))
        GTEST_SKIP() << kNoExclusiveQuery;
    // Starts at the wrong answer, so a call that wrote nothing could not pass.
    int exclusive = 1;
    ASSERT_EQ(::ioctl(port.Fd(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0) << "the next open would fail for an ordinary user";

    port.Write({0xC5});
    EXPECT_EQ(port.Read(14, kReplyTimeout), kFactoryReply);
    EXPECT_TRUE(sim_.Status().failure.isEmpty());
}

TEST_F(ServoSimTest, ASecondOpenerLeavesTheHolderAlone) {
    // Root passes TIOCEXCL: a second program may open the device, set it to return
    // at once (VMIN and VTIME 0), read and close. The holder (both locks, as the
    // program and the USB check's relay hold it) keeps its port, its exclusive hold
    // and its line.
    StartSim(Unpaced());
    ProgramPort holder(Link());
    ASSERT_TRUE(holder.IsOpen());
    if (ExclusiveQueryMissing(holder.Fd()))
        GTEST_SKIP() << kNoExclusiveQuery;
    // The two locks differ: flock is advisory and binds only those who ask for it, while TIOCEXCL
    // makes further opens fail with EBUSY, except for root.
    ASSERT_EQ(::flock(holder.Fd(), LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(::ioctl(holder.Fd(), TIOCEXCL), 0);

    const int second = ::open(Link().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (second < 0) {
        EXPECT_EQ(errno, EBUSY) << "not root: the exclusive hold itself keeps it out";
    } else {
        termios tio{};
        ASSERT_EQ(::tcgetattr(second, &tio), 0);
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        ASSERT_EQ(::tcsetattr(second, TCSANOW, &tio), 0);
        std::uint8_t byte = 0;
        EXPECT_LE(::read(second, &byte, 1), 0);
        ::close(second);
    }
    // The close is queued before this request: once the reply is back, the
    // simulator has seen it.
    holder.Write({0xC5});
    EXPECT_EQ(holder.Read(14, kReplyTimeout), kFactoryReply);
    int exclusive = 0;
    ASSERT_EQ(::ioctl(holder.Fd(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1) << "a second opener's close ended the holder's exclusive hold";
    EXPECT_TRUE(sim_.Status().failure.isEmpty()) << sim_.Status().failure.toStdString();
}

TEST_F(ServoSimTest, DeviceIsRawAgainWhenItsLastOpenerLeaves) {
    // A program that was killed leaves the settings it set; the next one must
    // still find the device raw, as at the start.
    StartSim(Unpaced());
    {
        const int fd = ::open(Link().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        termios tio{};
        ASSERT_EQ(::tcgetattr(fd, &tio), 0);
        tio.c_lflag |= ECHO | ICANON;
        tio.c_iflag |= ICRNL;
        tio.c_oflag |= OPOST;
        ASSERT_EQ(::tcsetattr(fd, TCSANOW, &tio), 0);
        ::close(fd);
    }
    // Opening sooner could find the old settings, or keep this close from being the last one.
    ASSERT_TRUE(sim_.WaitFor([](const SimStatus& s) { return s.portCloses >= 1; }, kReplyTimeout));
    const int fd = ::open(Link().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios found{};
    ASSERT_EQ(::tcgetattr(fd, &found), 0);
    ::close(fd);
    EXPECT_EQ(found.c_lflag & (ECHO | ICANON), 0u);
    EXPECT_EQ(found.c_iflag & ICRNL, 0u);
    EXPECT_EQ(found.c_oflag & OPOST, 0u);
}

TEST_F(ServoSimTest, StopIsPromptAndRemovesTheLink) {
    StartSim(SimOptions{});
    ProgramPort port(Link());
    ASSERT_TRUE(port.IsOpen());
    port.Write(Bytes(100, 0x42));  // close to a second of paced echo still to come
    // One byte back proves that the echo is under way when Stop is called.
    ASSERT_EQ(port.Read(1, kReplyTimeout).size(), 1u);

    const auto start = std::chrono::steady_clock::now();
    sim_.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
    // isSymLink looks at the link itself; exists would follow it and also say no for a link whose
    // device is gone.
    EXPECT_FALSE(QFileInfo(Link()).isSymLink());
    EXPECT_FALSE(sim_.Running());
}

TEST_F(ServoSimTest, StartRefusesWhatItCannotPlay) {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("ports")));
    QFile occupied(Link(3));
    ASSERT_TRUE(occupied.open(QIODevice::WriteOnly));
    occupied.close();

    SimOptions options;
    options.folder = dir_.path();
    options.port = 3;
    QString error;
    EXPECT_FALSE(sim_.Start(options, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(Link(3)).isFile()) << "a file of the user's was replaced";
    EXPECT_FALSE(sim_.Running());

    options.port = 4;
    // Refusal is an answer to a program request, and in this role the simulator makes the request
    // itself, so the pair has no meaning.
    options.role = Role::AdapterRequest;
    options.fault = Fault::Refusal;
    // Emptied so that the reason from the last refusal cannot pass for a new one.
    error.clear();
    EXPECT_FALSE(sim_.Start(options, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Link(4)));

    // Nor is a link to a device that is there, such as the user's real port.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), Link(6)));
    // Back to a role and fault that can be played, so that the link is the only ground for
    // refusing.
    options = SimOptions{};
    options.folder = dir_.path();
    options.port = 6;
    error.clear();
    EXPECT_FALSE(sim_.Start(options, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QFileInfo(Link(6)).symLinkTarget(), QStringLiteral("/dev/null"));

    // A link left behind by a simulator that died is taken over.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/pts"), Link(5)));
    // What sets this link apart from the one to /dev/null is that its target does not exist.
    options = SimOptions{};
    options.folder = dir_.path();
    options.port = 5;
    ASSERT_TRUE(sim_.Start(options, &error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(Link(5)).symLinkTarget(), sim_.DevicePath());
}

// The configuration folder of a user who never ran the program: made as the
// program makes it, each new folder for the user alone; one that exists
// keeps its permissions.
TEST_F(ServoSimTest, MakesAMissingFolderAsTheProgramWould) {
    ASSERT_TRUE(dir_.isValid());
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
    const QString home = dir_.filePath(QStringLiteral("home"));
    SimOptions options;
    options.folder = home + QStringLiteral("/.config/Kestrune");
    QString error;
    ASSERT_TRUE(sim_.Start(options, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(options.folder + QStringLiteral("/ports/COM1")).isSymLink());
    for (const QString& made : {home, home + QStringLiteral("/.config"), options.folder}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &info), 0) << made.toStdString();
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made.toStdString();
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(dir_.path()).constData(), &info), 0);
    // 0755 was set above; a start that tightened existing folders as well would leave 0700 here.
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    sim_.Stop();

    // Where no folder can be made, the reason is given.
    QFile blocker(dir_.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path beneath a plain file cannot be made, not even by root, whom permissions would not
    // stop.
    options.folder = blocker.fileName() + QStringLiteral("/Kestrune");
    EXPECT_FALSE(sim_.Start(options, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("cannot create folder"))) << error.toStdString();
}

TEST(ServoSimProgram, LinksUntilTerminated) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess sim;
    sim.start(QStringLiteral(SERVO_SIM_PATH),
              {QStringLiteral("--folder"), dir.path(), QStringLiteral("--port"),
               QStringLiteral("2"), QStringLiteral("--quiet")});
    ASSERT_TRUE(sim.waitForStarted(int(kReplyTimeout.count())));
    // The line naming the link comes even with --quiet, and only after it has come does the test
    // look for the link.
    ASSERT_TRUE(sim.waitForReadyRead(int(kReplyTimeout.count())));
    const QString line = QString::fromLocal8Bit(sim.readLine());
    const QString link = dir.filePath(QStringLiteral("ports/COM2"));
    EXPECT_TRUE(line.contains(link)) << line.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    {
        ProgramPort port(link);
        ASSERT_TRUE(port.IsOpen());
        port.Write({0xC5});
        EXPECT_EQ(port.Read(14, kReplyTimeout), kFactoryReply);
    }
    // On Linux this sends SIGTERM. A process that it killed outright would show CrashExit, so
    // NormalExit with code 0 means the signal was handled and the simulator left by itself.
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(int(kReplyTimeout.count())));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

}  // namespace
