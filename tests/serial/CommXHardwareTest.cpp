// What only a real serial port can show: the lines on the wire, breaks, parity and
// framing errors, the line's own pace. Skipped unless the environment names ports:
//   KESTRUNE_TEST_PORT   a device with a loopback plug (TX-RX, RTS-CTS, DTR-DSR)
//   KESTRUNE_TEST_PORT2  a second device wired to the first one (null modem), for
//                        breaks and line errors
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>

#include "TestWaits.h"
#include "platform/comm/UniqueFd.h"
#include "platform/core/ProgramFolder.h"
#include "serial/CommX.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;
// The number under which the component finds the device: SetUp makes a link ports/COM1 to it in a
// temporary program folder.
constexpr int kPortNo = 1;

const char* PortFromEnvironment(const char* name) {
    // An empty variable counts as unset, so both skip the tests. The pointer leads into the
    // environment and is not the caller's to free.
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// A plain descriptor of a device, for what the far end does.
TUniqueFd OpenPlain(const char* device, speed_t speed, tcflag_t parity) {
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the device from
    // becoming the test's controlling terminal. On failure the invalid descriptor goes back to the
    // caller, which asserts on it.
    TUniqueFd fd(::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid())
        return fd;
    termios t{};
    ::tcgetattr(fd.Get(), &t);
    cfmakeraw(&t);
    // Has to follow cfmakeraw, which sets eight data bits without parity and would wipe out the
    // caller's parity bits. CLOCAL makes the line ignore the modem lines.
    t.c_cflag |= CLOCAL | CREAD | parity;
    cfsetspeed(&t, speed);
    ::tcsetattr(fd.Get(), TCSANOW, &t);
    return fd;
}

class CommXHardware : public ::testing::Test {
  protected:
    // A skip here keeps the test body from running, but TearDown is still called.
    void SetUp() override {
        device_ = PortFromEnvironment("KESTRUNE_TEST_PORT");
        if (!device_)
            GTEST_SKIP() << "KESTRUNE_TEST_PORT names no device";
        QDir(folder_.path()).mkdir(QStringLiteral("ports"));
        QFile::link(QString::fromLocal8Bit(device_),
                    folder_.path() + QStringLiteral("/ports/COM%1").arg(kPortNo));
        SetProgramFolder(folder_.path());
        comm.SetPortNo(kPortNo);
        comm.SetBitRate(1200);
        comm.SetFlowCtrl(cfcNone);
        comm.SetTimeOutReceive(1000);
    }
    // May meet a port that was never opened, which Close accepts. The program folder is cleared
    // because the temporary one disappears with the fixture and must not be searched by the next
    // test.
    void TearDown() override {
        comm.Close();
        SetProgramFolder(QString());
    }

    const char* device_ = nullptr;
    QTemporaryDir folder_;
    TCommX comm;
};

TEST_F(CommXHardware, LoopbackCarriesBytesAtTheLinesPace) {
    comm.Open();
    // The length is given because the frame holds a zero byte, at which a plain string would end.
    // The lower bound below is what proves the line's pace: an echo made before the wire would
    // come back sooner.
    const QByteArray frame("\xD5\x5A\x03\x03\x01\x02\x01\x0A\x00\x08\x98\x03\x20\x31", 14);
    const auto start = TClock::now();
    ASSERT_TRUE(comm.SendText(frame));
    QByteArray echo(14, '\0');
    ASSERT_EQ(comm.Receive(echo.data(), 14), 14);
    EXPECT_EQ(echo, frame);
    // 14 characters of 10 bits at 1200 bit/s take 117 ms on the wire.
    EXPECT_GE(TClock::now() - start, 100ms);
}

TEST_F(CommXHardware, RtsAndDtrReachTheWire) {
    comm.Open();
    // Through the plug RTS comes back as CTS and DTR as DSR.
    TUniqueFd observer(::open(device_, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!observer.Valid())
        GTEST_SKIP() << "no second descriptor of the device (needs root)";
    // Reads the modem lines as they are now. If the request fails the result stays 0, which looks
    // like all lines dropped, so the checks for a raised line are the ones that prove the reading
    // works.
    const auto lines = [&] {
        int bits = 0;
        ::ioctl(observer.Get(), TIOCMGET, &bits);
        return bits;
    };
    comm.SetRts(true);
    EXPECT_TRUE(WaitUntil([&] { return (lines() & TIOCM_CTS) != 0; }, 1s));
    comm.SetRts(false);
    EXPECT_TRUE(WaitUntil([&] { return (lines() & TIOCM_CTS) == 0; }, 1s));
    comm.SetDtr(true);
    EXPECT_TRUE(WaitUntil([&] { return (lines() & TIOCM_DSR) != 0; }, 1s));
    comm.SetDtr(false);
    EXPECT_TRUE(WaitUntil([&] { return (lines() & TIOCM_DSR) == 0; }, 1s));
    // Close leaves both dropped.
    comm.SetRts(true);
    // Both lines are raised first, so that finding them low afterwards is the work of Close and
    // not their state from before.
    comm.SetDtr(true);
    comm.Close();
    EXPECT_TRUE(WaitUntil([&] { return (lines() & (TIOCM_CTS | TIOCM_DSR)) == 0; }, 1s));
}

class CommXHardwarePair : public CommXHardware {
  protected:
    void SetUp() override {
        CommXHardware::SetUp();
        // GTEST_SKIP returns from the function it stands in and no further, so a skip in the base
        // SetUp has to be asked for here.
        if (IsSkipped())
            return;
        farDevice_ = PortFromEnvironment("KESTRUNE_TEST_PORT2");
        if (!farDevice_)
            GTEST_SKIP() << "KESTRUNE_TEST_PORT2 names no second device";
    }
    const char* farDevice_ = nullptr;
};

TEST_F(CommXHardwarePair, ABreakRaisesOnBreak) {
    int breaks = 0;
    comm.SetOnBreak([&](QObject*) { ++breaks; });
    comm.Open();
    const TUniqueFd far = OpenPlain(farDevice_, B1200, 0);
    ASSERT_TRUE(far.Valid());
    ::tcsendbreak(far.Get(), 0);
    // Asks for at least one event, not for exactly one, since the test does not depend on how
    // often the driver reports a single break.
    EXPECT_TRUE(WaitUntil([&] { return breaks > 0; }, 3s));
}

struct LineErrorCase {
    const char* name;
    speed_t farSpeed;
    tcflag_t farParity;
    TCommParityBits parity;
    int bit;
};

void PrintTo(const LineErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class CommXHardwareErrors : public CommXHardwarePair,
                            public ::testing::WithParamInterface<LineErrorCase> {};

TEST_P(CommXHardwareErrors, RaiseOnErrorWithTheirBit) {
    const LineErrorCase& c = GetParam();
    // Gathers the bits of all reports, since 32 bad bytes may be reported in several pieces. The
    // last check then shows that no bit outside the mask ever came.
    int seen = 0;
    comm.SetOnError([&](QObject*, int state) { seen |= state; });
    comm.SetParityBit(c.parity);
    comm.Open();
    const TUniqueFd far = OpenPlain(farDevice_, c.farSpeed, c.farParity);
    ASSERT_TRUE(far.Valid());
    const QByteArray junk(32, '\x55');
    ASSERT_EQ(::write(far.Get(), junk.constData(), junk.size()), junk.size());
    EXPECT_TRUE(WaitUntil([&] { return (seen & c.bit) != 0; }, 3s));
    EXPECT_EQ(seen & ~static_cast<int>(kLineErrorBits), 0);
}

// 0x55 goes out as start 0, then 1 0 1 0 1 0 1 0, lowest bit first. At half the speed each bit
// fills two of the receiver's bit times, so its tenth sample, where the stop bit belongs, falls on
// a 0 and the framing is broken. For parity, 0x55 has four ones: the odd sender adds a 1 where the
// even receiver expects a 0.
INSTANTIATE_TEST_SUITE_P(Cases, CommXHardwareErrors,
                         ::testing::Values(LineErrorCase{"FramingFromHalfTheSpeed", B600, 0,
                                                         cpbNone, CE_FRAME},
                                           LineErrorCase{"ParityFromOddAgainstEven", B1200,
                                                         PARENB | PARODD, cpbEven, CE_RXPARITY}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
