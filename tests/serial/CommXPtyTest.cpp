// The component over the real port layer, on pseudo-terminal pairs: the test holds
// the master side, the far end of the line.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <ostream>
#include <thread>

#include "PtyPort.h"
#include "TestCommX.h"
#include "TestWaits.h"
#include "platform/comm/CustomBaud.h"
#include "support/MissingCalls.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// Expected wherever the device is already taken, whether by a second component or by a foreign
// descriptor in exclusive mode; a wrong link or port number gives the same text.
const QString kCannotOpen = QStringLiteral("ポートをオープンできませんでした");
constexpr int kShortTimeOut = 300;  // ms, where a test is not about the default

// Within a block of 256 the values are all different, because 31 is odd, and i / 256 shifts the
// next block by one: byte 0 is 0, byte 1 is 31, byte 256 is 1. A lost, doubled or swapped piece
// therefore shows in a comparison. The sequence repeats after 65536 bytes.
QByteArray Pattern(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + i / 256) & 0xFF);
    return bytes;
}

// The steady clock does not jump when the system time is set. The cast drops the fraction, so
// 299.9 ms counts as 299 and still fails a lower bound of 300.
long long MillisSince(TClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count();
}

// The entries of a folder of /proc; compared before and after, so the descriptor
// that reads the folder itself cancels out.
int CountEntries(const char* folder) {
    // A folder that cannot be read gives -1, which no real count can equal.
    DIR* dir = ::opendir(folder);
    if (!dir)
        return -1;
    int count = 0;
    // Leaves out "." and ".."; the entries that matter here, descriptors and tasks, are named by
    // number.
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            ++count;
    ::closedir(dir);
    return count;
}

// Each test gets a fresh terminal pair and a configured component that is still closed. A test
// adds its own settings and then calls Open itself.
class CommXPty : public ::testing::Test {
  protected:
    CommXPty() {
        comm.SetPortNo(pty.PortNo());
        comm.SetBitRate(1200);
        comm.SetFlowCtrl(cfcNone);
    }

    TPtyPort pty;
    // Declared after pty and so destroyed before it: the component goes while the far end still
    // exists.
    TTestCommX comm;
};

// ---- Opening ----

struct OpenCase {
    const char* name;
    // A plain function pointer, so the lambdas of the cases can capture nothing; the fixture's
    // objects reach them as arguments.
    void (*prepare)(TPtyPort& pty, TTestCommX& comm);
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class CommXOpenRefused : public CommXPty, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(CommXOpenRefused, RaisesAndLeavesThePortClosed) {
    // Only the preparation differs between the cases. It has to come before Open, which is where a
    // bad setting is reported; the setters themselves are not expected to raise.
    GetParam().prepare(pty, comm);
    EXPECT_EQ(ErrorOf([&] { comm.Open(); }), QString::fromUtf8(GetParam().message));
    // The handle of a closed port: 4294967295 is 2^32 - 1, all 32 bits set. Together with the two
    // thread checks it shows that a refused Open leaves nothing half started.
    EXPECT_EQ(comm.Handle(), 4294967295u);
    EXPECT_FALSE(comm.HasTransThread());
    EXPECT_FALSE(comm.HasReceiveThread());
}

// The cases run from finding the device to setting up its buffers. XonEqualsXoff needs to set one
// character only: 19 is 0x13, the stop character the component uses when none is given.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommXOpenRefused,
    ::testing::Values(
        OpenCase{"LinkToAMissingDevice",
                 [](TPtyPort& pty, TTestCommX& comm) {
                     // Creating a symbolic link does not need its target, so COM9 exists in the
                     // ports folder but leads nowhere.
                     QFile::link(QStringLiteral("/dev/kestrune-no-such-device"),
                                 pty.Folder() + QStringLiteral("/ports/COM9"));
                     comm.SetPortNo(9);
                 },
                 "ポートをオープンできませんでした"},
        OpenCase{"LinkToAFileThatIsNoPort",
                 [](TPtyPort& pty, TTestCommX& comm) {
                     // /dev/null can be opened for reading and writing, so a successful open alone
                     // must not be enough: the refusal has to come from finding that it is no
                     // terminal.
                     QFile::link(QStringLiteral("/dev/null"),
                                 pty.Folder() + QStringLiteral("/ports/COM8"));
                     comm.SetPortNo(8);
                 },
                 "ポートをオープンできませんでした"},
        OpenCase{"PortNumberOfNineDigits",
                 [](TPtyPort&, TTestCommX& comm) { comm.SetPortNo(123456789); },
                 "ポートをオープンできませんでした"},
        OpenCase{"BitRateUnderTen", [](TPtyPort&, TTestCommX& comm) { comm.SetBitRate(9); },
                 "通信速度の設定でエラーが発生しました"},
        OpenCase{"NoDsrHandshakeOnLinux",
                 [](TPtyPort&, TTestCommX& comm) { comm.SetFlowCtrl(cfcDtrDsr); },
                 "通信フロー制御の設定で失敗しました"},
        OpenCase{"FiveDataBitsWithTwoStopBits",
                 [](TPtyPort&, TTestCommX& comm) {
                     // Each of the two settings is possible alone; it is the pair that is refused,
                     // and with the message for the stop bits.
                     comm.SetCharSize(5);
                     comm.SetStopBit(csb2);
                 },
                 "通信ストップビット数の設定でエラーが発生しました"},
        OpenCase{"XonEqualsXoff", [](TPtyPort&, TTestCommX& comm) { comm.SetXonChar(19); },
                 "Ｘｏｎ文字の設定でエラーが発生しました"},
        OpenCase{"NoInputQueue", [](TPtyPort&, TTestCommX& comm) { comm.SetBufLenReceive(0); },
                 "通信用ポートのバッファを準備できませんでした"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommXPty, ASecondOpenerIsKeptOut) {
    comm.Open();
    TTestCommX second;
    second.SetPortNo(pty.PortNo());
    EXPECT_EQ(ErrorOf([&] { second.Open(); }), kCannotOpen);
    EXPECT_EQ(second.Handle(), 4294967295u);
    comm.Close();
    second.SetPauses(kNoPauses);
    second.Open();  // free again once closed
    EXPECT_NE(second.Handle(), 4294967295u);
}

// Another program holds the device with TIOCEXCL alone, without flock. Root
// is let past that flag, so the component asks the device and stays out.
TEST_F(CommXPty, AnotherHoldersExclusiveModeKeepsItOut) {
    // O_NOCTTY keeps the device from becoming the test's controlling terminal, and O_NONBLOCK
    // keeps the open from waiting for a carrier.
    TUniqueFd holder(::open(pty.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(holder.Valid());
    ASSERT_EQ(::ioctl(holder.Get(), TIOCEXCL), 0);
    if (ExclusiveQueryMissing(holder.Get()))
        GTEST_SKIP() << kNoExclusiveQuery;
    EXPECT_EQ(ErrorOf([&] { comm.Open(); }), kCannotOpen);
    EXPECT_EQ(comm.Handle(), 4294967295u);
    int exclusive = 0;
    ASSERT_EQ(::ioctl(holder.Get(), TIOCGEXCL, &exclusive), 0);
    EXPECT_NE(exclusive, 0) << "the holder's mode is left as it was";
    // Lifts the mode while the holder's descriptor stays open, so the Open that follows shows that
    // the flag alone was the obstacle, not the second descriptor.
    ASSERT_EQ(::ioctl(holder.Get(), TIOCNXCL), 0);
    comm.Open();  // free once the holder lets go
    EXPECT_NE(comm.Handle(), 4294967295u);
}

// In a child that has given up root, opens the device: 0 when that works, 1 when
// the device is held exclusively, 2 for anything else.
int OpenAsUnprivilegedChild(const std::string& device) {
    constexpr uid_t kNobody = 65534;
    // The drop to another user cannot be taken back, so it happens in a child and the test process
    // stays root. The child leaves through _exit, which runs none of the exit handlers and flushes
    // none of the buffers copied from the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once the user is no longer root, setgid would be refused. A failed
        // drop ends with 3, so it cannot pass for an answer about the device.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(3);
        const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::_exit(fd >= 0 ? 0 : (errno == EBUSY ? 1 : 2));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and gives -1, which matches none of the expected
    // results.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(CommXPty, AnUnprivilegedOpenerMeetsTheExclusiveLock) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to another user";
    // Without this the other user could be turned away by the file's permissions, which is EACCES
    // and gives 2, and the lock would never be reached.
    ASSERT_EQ(::chmod(pty.DevicePath().c_str(), 0666), 0);
    // The baseline: the same open works before the component holds the device, so the 1 further
    // down is the component's doing.
    ASSERT_EQ(OpenAsUnprivilegedChild(pty.DevicePath()), 0) << "open before the component";
    comm.Open();
    EXPECT_EQ(OpenAsUnprivilegedChild(pty.DevicePath()), 1);
    comm.Close();
    EXPECT_EQ(OpenAsUnprivilegedChild(pty.DevicePath()), 0) << "open after Close";
}

// ---- Line settings ----

struct SettingsCase {
    const char* name;
    void (*configure)(TTestCommX& comm);
    // Gets the master besides the termios, because a rate without a B constant cannot be read from
    // the plain structure.
    void (*check)(const termios& t, int master);
    bool customRate = false;  // set through termios2
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class CommXLineSettings : public CommXPty, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(CommXLineSettings, ReachTheDeviceAndAreRestoredByClose) {
    if (GetParam().customRate && TermiosTwoMissing(pty.Master()))
        GTEST_SKIP() << kNoTermiosTwo;
    termios before{};
    // On Linux the termios calls on the master act on the slave's settings, so the test sees what
    // the component set on the device without opening the device itself.
    ASSERT_EQ(::tcgetattr(pty.Master(), &before), 0);
    comm.SetPauses(kNoPauses);
    GetParam().configure(comm);
    comm.Open();
    termios t{};
    ASSERT_EQ(::tcgetattr(pty.Master(), &t), 0);
    // Always a raw channel.
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(t.c_oflag & OPOST);
    EXPECT_FALSE(t.c_iflag & (ICRNL | ISTRIP));
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    // With VMIN and VTIME both 0 a read returns at once with whatever is there, even nothing; the
    // time-out of Receive cannot come from the driver.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    GetParam().check(t, pty.Master());

    comm.Close();
    termios after{};
    ASSERT_EQ(::tcgetattr(pty.Master(), &after), 0);
    // Compared with the snapshot from before Open, so Close has to put back the settings it found,
    // not some default.
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommXLineSettings,
    ::testing::Values(SettingsCase{"MainWindowsPort", [](TTestCommX&) {},
                                   [](const termios& t, int) {
                                       EXPECT_EQ(cfgetospeed(&t), speed_t(B1200));
                                       EXPECT_FALSE(t.c_cflag & (CRTSCTS | CSTOPB | PARENB));
                                       EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
                                       // The start and stop characters are set even with flow
                                       // control off, as the IXON and IXOFF check above shows.
                                       EXPECT_EQ(t.c_cc[VSTART], 0x11);
                                       EXPECT_EQ(t.c_cc[VSTOP], 0x13);
                                   }},
                      SettingsCase{"RtsCts", [](TTestCommX& c) { c.SetFlowCtrl(cfcRtsCts); },
                                   [](const termios& t, int) { EXPECT_TRUE(t.c_cflag & CRTSCTS); }},
                      SettingsCase{"XonXoff",
                                   [](TTestCommX& c) {
                                       c.SetFlowCtrl(cfcXonXoff);
                                       // Letters unlike the default 0x11 and 0x13, so the check
                                       // can pass only if the setters' values reach the device.
                                       c.SetXonChar('A');
                                       c.SetXoffChar('B');
                                   },
                                   [](const termios& t, int) {
                                       EXPECT_EQ(t.c_iflag & (IXON | IXOFF),
                                                 tcflag_t(IXON | IXOFF));
                                       EXPECT_FALSE(t.c_cflag & CRTSCTS);
                                       EXPECT_EQ(t.c_cc[VSTART], 'A');
                                       EXPECT_EQ(t.c_cc[VSTOP], 'B');
                                   }},
                      SettingsCase{"TwoStopBitsAt9600",
                                   [](TTestCommX& c) {
                                       c.SetBitRate(9600);
                                       c.SetStopBit(csb2);
                                   },
                                   [](const termios& t, int) {
                                       EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
                                       EXPECT_TRUE(t.c_cflag & CSTOPB);
                                   }},
                      SettingsCase{"RateOutsideTheTable",
                                   [](TTestCommX& c) { c.SetBitRate(12345); },
                                   [](const termios&, int master) {
                                       // A query that fails counts as 0 and so shows up as a plain
                                       // mismatch.
                                       EXPECT_EQ(CurrentBaud(master).value_or(0), 12345u);
                                   },
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Receive ----

struct ReceiveCase {
    const char* name;
    int before;  // bytes the far end sends before Receive
    int during;  // bytes it sends 50 ms into the wait, from a thread of its own
    int count;
    // What Receive returns: the bytes that came, up to count, even when the time-out ended the
    // wait.
    int expected;
    int leftInDriver;
    // Whether the call has to last the full time-out; false where enough bytes arrive to fill the
    // request.
    bool endsByTimeOut;
};

void PrintTo(const ReceiveCase& c, std::ostream* os) {
    *os << c.name;
}

class CommXReceive : public CommXPty, public ::testing::WithParamInterface<ReceiveCase> {};

TEST_P(CommXReceive, ReturnsWhatCameWithinTheTimeOut) {
    const ReceiveCase& c = GetParam();
    comm.SetTimeOutReceive(kShortTimeOut);
    comm.Open();
    const QByteArray sent = Pattern(c.before + c.during);
    pty.Write(sent.left(c.before));
    // The bytes travel through the driver, so the test waits until they are queued; otherwise
    // those meant to be there before the call could arrive during it.
    ASSERT_TRUE(WaitUntil([&] { return comm.InQueueCount() == c.before; }));
    std::thread farEnd([&] {
        if (c.during == 0)
            return;
        std::this_thread::sleep_for(50ms);
        pty.Write(sent.mid(c.before));
    });

    // Eight spare bytes of 0x7F follow the requested ones. For a count of 14 the buffer has 22
    // bytes, and the one at index 14 must keep its filling.
    QByteArray buffer(c.count + 8, '\x7F');
    const auto start = TClock::now();
    const int got = comm.Receive(buffer.data(), c.count);
    const long long elapsed = MillisSince(start);
    farEnd.join();

    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(buffer.left(c.expected), sent.left(c.expected));
    EXPECT_EQ(buffer.at(c.count), '\x7F') << "wrote past the count";
    if (c.endsByTimeOut) {
        EXPECT_GE(elapsed, kShortTimeOut);
    }
    EXPECT_LT(elapsed, kShortTimeOut + 5000);
    // What was not asked for stays queued: of 20 bytes sent with a count of 14, 6 remain.
    EXPECT_TRUE(WaitUntil([&] { return comm.InQueueCount() == c.leftInDriver; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, CommXReceive,
                         ::testing::Values(ReceiveCase{"Nothing", 0, 0, 14, 0, 0, true},
                                           ReceiveCase{"FiveThenNothing", 5, 0, 14, 5, 0, true},
                                           ReceiveCase{"FiveNowFiveLater", 5, 5, 14, 10, 0, true},
                                           ReceiveCase{"MoreThanAsked", 20, 0, 14, 14, 6, false},
                                           ReceiveCase{"RestArrivesInTime", 1, 13, 14, 14, 0,
                                                       false},
                                           ReceiveCase{"OneByte", 1, 0, 1, 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommXPty, ReceiveWaitsTheDefaultThreeSecondsForNothing) {
    comm.Open();
    char buffer[14];
    const auto start = TClock::now();
    EXPECT_EQ(comm.Receive(buffer, 14), 0);
    EXPECT_GE(MillisSince(start), 3000);
}

TEST_F(CommXPty, ReceiveKeepsTheApplicationsEventsFlowing) {
    comm.SetTimeOutReceive(kShortTimeOut);
    comm.Open();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // The timer belongs to the thread that calls Receive, so it can tick only if Receive runs the
    // event loop while it waits.
    timer.start(10);
    char buffer[4];
    EXPECT_EQ(comm.Receive(buffer, 4), 0);
    EXPECT_GT(ticks, 0);
}

TEST_F(CommXPty, PurgeReceiveDuringReceiveEndsIt) {
    comm.SetTimeOutReceive(10000);
    comm.Open();
    pty.Write("abc");
    ASSERT_TRUE(WaitUntil([&] { return comm.InQueueCount() == 3; }));
    // In packet mode each read of the master starts with a status byte, which is how the far end
    // learns of a flush. It is switched on after the data has arrived.
    pty.SetPacketMode(true);
    // Runs from inside Receive's own wait. The three bytes already there do not count: a purge
    // makes the result -1, not 3, and the 10 s time-out is too long to explain an end within 5 s.
    QTimer::singleShot(50, [&] { comm.PurgeReceive(); });
    char buffer[14];
    const auto start = TClock::now();
    EXPECT_EQ(comm.Receive(buffer, 14), -1);
    EXPECT_LT(MillisSince(start), 5000);
    // The far end sees the purge of the device's input.
    EXPECT_TRUE(pty.ReadPacketStatus(500ms) & TIOCPKT_FLUSHREAD);
    EXPECT_EQ(comm.InQueueCount(), 0);
}

TEST_F(CommXPty, DeviceVanishingDuringReceiveEndsItAtOnce) {
    comm.SetTimeOutReceive(20000);
    comm.Open();
    // Closing the master hangs up the device, as pulling out an adapter would.
    QTimer::singleShot(50, [&] { pty.CloseMaster(); });
    char buffer[14];
    const auto start = TClock::now();
    EXPECT_FALSE(comm.DeviceRemoved());
    EXPECT_EQ(comm.Receive(buffer, 14), -1);
    EXPECT_LT(MillisSince(start), 5000);
    EXPECT_TRUE(comm.DeviceRemoved());
    EXPECT_EQ(comm.Receive(buffer, 14), -1);
    TWatchdog watchdog("Close after a hang-up");
    comm.Close();
    EXPECT_EQ(comm.Handle(), 4294967295u);
    // A port opened again starts with its device there.
    EXPECT_TRUE(comm.DeviceRemoved());
    // A new pair under the same port number; it has to exist before Open, which looks the number
    // up again. Only that Open resets DeviceRemoved, not the Close before it.
    TPtyPort again(pty.PortNo());
    comm.Open();
    EXPECT_FALSE(comm.DeviceRemoved());
    // Closed by hand because the new pair is a local and is gone before the fixture's component is
    // destroyed.
    comm.Close();
}

TEST_F(CommXPty, ClosingDuringReceiveEndsIt) {
    comm.SetTimeOutReceive(20000);
    comm.Open();
    // Close is called from within the wait of Receive on the same object, so Receive must notice
    // on return that its port is gone.
    QTimer::singleShot(50, [&] { comm.Close(); });
    char buffer[14];
    const auto start = TClock::now();
    EXPECT_EQ(comm.Receive(buffer, 14), -1);
    EXPECT_LT(MillisSince(start), 5000);
    EXPECT_EQ(comm.Handle(), 4294967295u);
}

TEST_F(CommXPty, OnReceiveIsRaisedOnTheMainThreadWithTheQueuedCount) {
    std::vector<int> sizes;
    bool onMainThread = false;
    comm.SetOnReceive([&](QObject* sender, int size) {
        EXPECT_EQ(sender, &comm);
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        sizes.push_back(size);
    });
    comm.Open();
    pty.Write("hello");
    ASSERT_TRUE(WaitUntil([&] { return !sizes.empty(); }));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(sizes.front(), 5);
    // Bytes left unread are not reported again.
    ProcessMessages();
    // Gives the receiving thread time for a second report, which the next pass of the event loop
    // would deliver.
    std::this_thread::sleep_for(50ms);
    ProcessMessages();
    EXPECT_EQ(sizes.size(), 1u);
}

// ---- Send ----

struct SendCase {
    const char* name;
    QByteArray bytes;
    bool asByte;
};

void PrintTo(const SendCase& c, std::ostream* os) {
    *os << c.name;
}

class CommXSend : public CommXPty, public ::testing::WithParamInterface<SendCase> {};

TEST_P(CommXSend, ArrivesWholeAndInOrder) {
    const SendCase& c = GetParam();
    comm.Open();
    // A byte case sends the first byte only, so its data must be exactly one byte long for the
    // comparison to hold.
    const bool sent =
        c.asByte ? comm.SendByte(static_cast<std::uint8_t>(c.bytes.at(0))) : comm.SendText(c.bytes);
    EXPECT_TRUE(sent);
    EXPECT_EQ(pty.Read(c.bytes.size()), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommXSend,
    ::testing::Values(SendCase{"FiveThousandBytes", Pattern(5000), false},
                      SendCase{"TextWithZeroBytes", QByteArray("\xD5\0\x5A\0\x01", 5), false},
                      SendCase{"ReadRequestByte", QByteArray("\xC5", 1), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads the master on a thread of its own, slowly if asked, until count bytes came.
class TFarEndReader {
  public:
    TFarEndReader(TPtyPort& pty, int count, std::chrono::milliseconds pause = 0ms)
        : thread_([this, &pty, count, pause] {
              while (bytes_.size() < count) {
                  // Asks for no more than is still missing. Ten seconds without data end the loop,
                  // so a lost byte gives a short result instead of a hang.
                  const QByteArray got = pty.Read(std::min<int>(4096, count - bytes_.size()), 10s);
                  if (got.isEmpty())
                      break;
                  bytes_ += got;
                  std::this_thread::sleep_for(pause);
              }
          }) {}
    // Must be called before the reader is destroyed, since destroying a std::thread that was not
    // joined ends the program. The bytes need no lock because they are handed out only after the
    // thread has finished.
    QByteArray Join() {
        thread_.join();
        return bytes_;
    }

  private:
    // Stays before thread_: members are built in order of declaration, and the thread uses the
    // bytes as soon as it starts.
    QByteArray bytes_;
    std::thread thread_;
};

TEST_F(CommXPty, CloseRightAfterSendStillDeliversEveryByte) {
    const QByteArray data = Pattern(32 * 1024);
    TFarEndReader reader(pty, data.size(), 5ms);  // slower than the writes: the driver fills
    comm.SetPauses(kNoPauses);
    comm.Open();
    ASSERT_TRUE(comm.SendText(data));
    comm.Close();
    EXPECT_EQ(reader.Join(), data);
}

TEST_F(CommXPty, TheThirtyThirdChunkWaitsUntilTheThreadReleasesOne) {
    // The far end does not read at first: the driver fills and the thread's write
    // waits, so the chunks pile up.
    const QByteArray data = Pattern(48 * 2048);
    comm.Open();
    int pendingWhileWaiting = -1;
    std::unique_ptr<TFarEndReader> reader;
    // Runs only if Send handles events while it waits for room. With 48 chunks against a limit of
    // 32, Send cannot finish until this starts the reader; if Send never waited, the reader stays
    // null and the assertion below reports it.
    QTimer::singleShot(0, [&] {
        pendingWhileWaiting = comm.PendingChunkCount();
        reader = std::make_unique<TFarEndReader>(pty, data.size());
    });
    {
        TWatchdog watchdog("Send of 48 chunks");
        EXPECT_TRUE(comm.SendText(data));
    }
    // The thread may have released a chunk or two more before the first pass of the
    // wait; never more than 32 are with it.
    EXPECT_GT(pendingWhileWaiting, 0);
    EXPECT_LE(pendingWhileWaiting, kMaxPendingChunks);
    ASSERT_TRUE(reader) << "Send did not wait";
    EXPECT_EQ(reader->Join(), data);
}

TEST_F(CommXPty, PurgesShowAtTheFarEnd) {
    comm.Open();
    // Switched on after Open, so that a flush made while opening is not taken for one of the
    // purges.
    pty.SetPacketMode(true);
    comm.PurgeTransmit();
    EXPECT_TRUE(pty.ReadPacketStatus(300ms) & TIOCPKT_FLUSHWRITE);
    comm.PurgeReceive();
    EXPECT_TRUE(pty.ReadPacketStatus(300ms) & TIOCPKT_FLUSHREAD);
    // After a purge the next Send goes out as usual.
    pty.SetPacketMode(false);
    ASSERT_TRUE(comm.SendText("after"));
    EXPECT_EQ(pty.Read(5), QByteArray("after"));
    // Close purges the input; the output only when it could not drain, since a
    // clear of a pseudo-terminal's output drops what the far end has not read yet.
    pty.SetPacketMode(true);
    comm.Close();
    EXPECT_EQ(pty.ReadPacketStatus(300ms) & (TIOCPKT_FLUSHREAD | TIOCPKT_FLUSHWRITE),
              TIOCPKT_FLUSHREAD);
}

TEST_F(CommXPty, AFloodFromTheDeviceIsReadInPiecesAndPurged) {
    comm.SetTimeOutReceive(kShortTimeOut);
    comm.Open();
    std::atomic<bool> stop = false;
    std::thread flood([&] {
        const QByteArray garbage = Pattern(512);
        while (!stop) {
            // A full driver refuses some: that is the point of a flood.
            if (::write(pty.Master(), garbage.constData(), garbage.size()) < 0)
                std::this_thread::yield();
            std::this_thread::sleep_for(1ms);
        }
    });
    char buffer[15];
    // Each call must be filled completely; the 20 calls take 300 bytes, less than one 512-byte
    // write of the flood.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(comm.Receive(buffer, 15), 15);
    // The flood has to be over before the purge, or new bytes would arrive behind it and the two
    // checks for an empty queue would fail.
    stop = true;
    flood.join();
    comm.PurgeReceive();
    EXPECT_EQ(comm.InQueueCount(), 0);
    EXPECT_EQ(comm.Receive(buffer, 15), 0);
}

TEST_F(CommXPty, OpenAndCloseCyclesWithTrafficLeaveNothingBehind) {
    comm.SetPauses(kNoPauses);
    comm.SetTimeOutReceive(2000);
    // A failed ASSERT leaves only this lambda, not the test, which is why the loop below asks
    // HasFatalFailure before each cycle.
    const auto cycle = [&](int number) {
        comm.Open();
        ASSERT_TRUE(comm.SendText("ping"));
        ASSERT_EQ(pty.Read(4), QByteArray("ping")) << "cycle " << number;
        pty.Write("ok");
        char answer[2];
        ASSERT_EQ(comm.Receive(answer, 2), 2) << "cycle " << number;
        comm.Close();
    };
    // The component's threads are joined at Close, yet a joined thread's task can
    // stay listed for a moment (long enough under an emulator): the thread counts
    // are awaited, within a bound, rather than read once.
    const auto threadsSettleAt = [](int count) {
        return WaitUntil([count] { return CountEntries("/proc/self/task") <= count; },
                         std::chrono::seconds(5));
    };
    const int before = CountEntries("/proc/self/task");
    // One cycle first, so that what the process makes on first use (the event
    // loop's own descriptors among them, and any thread a library keeps for
    // good) is already in place.
    cycle(-1);
    const int descriptors = CountEntries("/proc/self/fd");
    // The result is ignored on purpose: a thread that a library keeps lets the wait run out, and
    // the count taken next then includes it.
    threadsSettleAt(before);
    const int threads = CountEntries("/proc/self/task");
    for (int number = 0; number < 200 && !HasFatalFailure(); ++number) cycle(number);
    // Must match exactly: a single descriptor left open per cycle would add 200.
    EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors);
    EXPECT_TRUE(threadsSettleAt(threads))
        << CountEntries("/proc/self/task") << " threads after the cycles, " << threads
        << " after the first";
}

}  // namespace
