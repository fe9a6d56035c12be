/*
 * Runs the port resolver on made-up device trees and the port probe on a real pseudo-terminal.
 * TFakeTree lays out sys, dev and program folders, and each table row fills one and names what
 * COM1 to COM4 must resolve to. Further tests feed the resolver broken or unreadable entries,
 * where it must still return and skip what it cannot use. ProbedPty watches its device for opens,
 * so that each probe is checked both for its answer and for leaving the device unopened. The last
 * test tells USB devices from others by their bus link in the tree.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TestWaits.h"
#include "Unprivileged.h"
#include "platform/comm/PortResolver.h"
#include "platform/comm/UniqueFd.h"

namespace fs = std::filesystem;

namespace {

// A machine's device tree in a temporary folder: root/sys, root/dev and a
// program folder root/program. Device nodes are plain files: nothing opens them.
class TFakeTree {
  public:
    TFakeTree() {
        // mkdtemp writes the final name over the X characters, so the pattern must be a string of
        // its own that can be changed.
        std::string pattern = (fs::temp_directory_path() / "kestrune-tree-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        // mkdtemp gives access to the owner alone. Others must be able to enter too, because one
        // test resolves ports in this tree as an unprivileged user.
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
        fs::create_directories(root_ / "sys/class/tty");
        fs::create_directories(root_ / "dev/serial/by-id");
        fs::create_directories(root_ / "program");
    }
    ~TFakeTree() {
        std::error_code ignored;
        // A test takes all permissions from this folder, and without them an ordinary user could
        // not empty it. The error codes are ignored because a destructor must not throw.
        fs::permissions(root_ / "sys/class/tty", fs::perms::owner_all, ignored);
        fs::remove_all(root_, ignored);
    }

    TDeviceTree Tree() const { return {(root_ / "sys").string(), (root_ / "dev").string()}; }
    std::string Program() const { return (root_ / "program").string(); }
    fs::path Root() const { return root_; }

    void Write(const fs::path& relative, const std::string& text) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    // The target is stored as it stands and need not exist, so dangling links and loops can be
    // built. A relative target counts from the link's own folder.
    void Link(const fs::path& relative, const fs::path& target) const {
        fs::create_directories((root_ / relative).parent_path());
        fs::create_symlink(target, root_ / relative);
    }
    // A ttyS entry whose driver reports type; its device node exists.
    void Uart(int n, const std::string& type) const {
        const std::string name = "ttyS" + std::to_string(n);
        Write("sys/class/tty/" + name + "/type", type);
        Write("dev/" + name, "");
    }
    // A USB or ACM adapter with a by-id name (none when byId is empty).
    void Adapter(const std::string& name, const std::string& byId) const {
        // The by-id link climbs two folders, as in dev/serial/by-id/usb-Aaa to ../../ttyUSB0,
        // which is dev/ttyUSB0.
        fs::create_directories(root_ / "sys/class/tty" / name);
        Write("dev/" + name, "");
        if (!byId.empty())
            Link("dev/serial/by-id/" + byId, "../../" + name);
    }
    void Console(const std::string& active) const { Write("sys/class/tty/console/active", active); }
    void PortLink(int n, const fs::path& target) const {
        Link("program/ports/COM" + std::to_string(n), target);
    }

    // A resolved port as the table writes it, paths relative to the root.
    std::string Describe(const TResolvedPort& port) const {
        // A device pinned by a link reads "program/ports/COM1 -> dev/ttyUSB9", and a link to
        // nothing reads "missing -> dev/gone", so a port that is missing but pinned differs from a
        // plain "missing".
        std::string text = port.device.empty() ? "missing" : Relative(port.device);
        if (!port.byIdName.empty())
            text += " [" + port.byIdName + "]";
        if (!port.linkTarget.empty())
            text += " -> " + Relative(port.linkTarget);
        return text;
    }

  private:
    std::string Relative(const std::string& path) const {
        // The closing slash keeps a neighbouring folder whose name merely starts like the root
        // from matching. A path outside the root comes back unchanged, such as the bare link
        // target COM5.
        const std::string prefix = root_.string() + "/";
        return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
    }

    fs::path root_;
};

// One row: build fills an empty tree, and com1to4 holds the Describe text of COM1 to COM4 in that
// order. It needs four entries, since the test indexes it by number minus 1.
struct TreeCase {
    const char* name;
    std::function<void(const TFakeTree&)> build;
    std::vector<std::string> com1to4;
};

// GoogleTest calls this to show the parameter in its output, where it would otherwise print the
// raw bytes of the struct.
void PrintTo(const TreeCase& c, std::ostream* os) {
    *os << c.name;
}

class Resolver : public ::testing::TestWithParam<TreeCase> {};

TEST_P(Resolver, FindsEachComPort) {
    const TreeCase& c = GetParam();
    TFakeTree t;
    c.build(t);
    const std::vector<TResolvedPort> all = ResolveComPorts(4, t.Program(), t.Tree());
    // The loop below indexes this vector, so a wrong size has to stop the test here.
    ASSERT_EQ(all.size(), 4u);
    std::vector<std::string> automatic;
    for (int n = 1; n <= 4; ++n) {
        // Asking for one port and asking for all must agree; both are held against the same
        // expected text.
        const TResolvedPort one = ResolveComPort(n, t.Program(), t.Tree());
        EXPECT_EQ(one.number, n);
        EXPECT_EQ(t.Describe(one), c.com1to4[n - 1]) << "COM" << n;
        EXPECT_EQ(t.Describe(all[n - 1]), c.com1to4[n - 1]) << "COM" << n << " of all";
    }
    // Port numbers start at 1, so 0 and below give an empty device and not an error.
    EXPECT_EQ(ResolveComPort(0, t.Program(), t.Tree()).device, "");
    EXPECT_EQ(ResolveComPort(-1, t.Program(), t.Tree()).device, "");
}

INSTANTIATE_TEST_SUITE_P(
    Trees, Resolver,
    ::testing::Values(
        TreeCase{
            "no_devices", [](const TFakeTree&) {}, {"missing", "missing", "missing", "missing"}},
        TreeCase{"uarts_with_and_without_hardware",
                 [](const TFakeTree& t) {
                     // A type of 0 means no hardware, so ttyS0 and ttyS3 take up no number and
                     // COM1 is ttyS1. Sorted as text, ttyS10 would come before ttyS2.
                     t.Uart(0, "0\n");
                     t.Uart(1, "4\n");
                     t.Uart(2, "4\n");
                     t.Uart(3, "0\n");
                     t.Uart(10, "4\n");  // by number, not by name
                 },
                 {"dev/ttyS1", "dev/ttyS2", "dev/ttyS10", "missing"}},
        TreeCase{"console_is_never_chosen",
                 [](const TFakeTree& t) {
                     // ttyS0 and ttyUSB0 have hardware but are listed as active consoles, so the
                     // numbering starts at ttyS1 and goes on with ttyUSB1.
                     t.Uart(0, "4\n");
                     t.Uart(1, "4\n");
                     t.Adapter("ttyUSB0", "usb-Console_Cable-if00-port0");
                     t.Adapter("ttyUSB1", "usb-Servo_Cable-if00-port0");
                     t.Console("tty0 ttyS0 ttyUSB0\n");
                 },
                 {"dev/ttyS1", "dev/ttyUSB1 [usb-Servo_Cable-if00-port0]", "missing", "missing"}},
        TreeCase{"two_adapters_in_by_id_order",
                 [](const TFakeTree& t) {
                     // The by-id names decide the order, not the node names: Aaa sits on ttyUSB1
                     // and still becomes COM1.
                     t.Adapter("ttyUSB0", "usb-Bbb-if00-port0");
                     t.Adapter("ttyUSB1", "usb-Aaa-if00-port0");
                 },
                 {"dev/ttyUSB1 [usb-Aaa-if00-port0]", "dev/ttyUSB0 [usb-Bbb-if00-port0]", "missing",
                  "missing"}},
        TreeCase{"same_two_adapters_plugged_the_other_way",
                 [](const TFakeTree& t) {
                     // The nodes are swapped against the row before, yet COM1 stays with the Aaa
                     // cable. That is what ordering by by-id name is for.
                     t.Adapter("ttyUSB0", "usb-Aaa-if00-port0");
                     t.Adapter("ttyUSB1", "usb-Bbb-if00-port0");
                 },
                 {"dev/ttyUSB0 [usb-Aaa-if00-port0]", "dev/ttyUSB1 [usb-Bbb-if00-port0]", "missing",
                  "missing"}},
        TreeCase{"uarts_before_adapters",
                 [](const TFakeTree& t) {
                     // The adapter has a by-id name and is created first, and still the UART takes
                     // COM1.
                     t.Adapter("ttyACM0", "usb-Aaa-if00");
                     t.Uart(4, "4\n");
                 },
                 {"dev/ttyS4", "dev/ttyACM0 [usb-Aaa-if00]", "missing", "missing"}},
        TreeCase{"by_id_entry_whose_device_is_gone",
                 [](const TFakeTree& t) {
                     // No node ttyUSB3 exists, so this entry is skipped without using up a number,
                     // although its name sorts first.
                     t.Link("dev/serial/by-id/usb-Aaa-if00-port0", "../../ttyUSB3");
                     t.Adapter("ttyUSB0", "usb-Bbb-if00-port0");
                 },
                 {"dev/ttyUSB0 [usb-Bbb-if00-port0]", "missing", "missing", "missing"}},
        TreeCase{"adapters_without_by_id_name_come_last",
                 [](const TFakeTree& t) {
                     // ttyACM0 leads because it has a by-id name, even one as late as Zzz. The two
                     // without one follow in the order of their node names, ttyACM1 before
                     // ttyUSB1.
                     t.Adapter("ttyUSB1", "");
                     t.Adapter("ttyACM0", "usb-Zzz-if00");
                     t.Adapter("ttyACM1", "");
                     fs::create_directories(t.Root() / "sys/class/tty/ttyUSB0");  // no node
                 },
                 {"dev/ttyACM0 [usb-Zzz-if00]", "dev/ttyACM1", "dev/ttyUSB1", "missing"}},
        TreeCase{"explicit_link_wins",
                 [](const TFakeTree& t) {
                     // The link replaces only COM1's own choice. COM2 keeps the second UART,
                     // ttyS2, and does not move up to ttyS1.
                     t.Uart(1, "4\n");
                     t.Uart(2, "4\n");
                     // This node has no entry under sys, so only the link can lead to it.
                     t.Write("dev/ttyUSB9", "");
                     t.PortLink(1, t.Root() / "dev/ttyUSB9");
                 },
                 {"program/ports/COM1 -> dev/ttyUSB9", "dev/ttyS2", "missing", "missing"}},
        TreeCase{"dangling_link_is_missing",
                 [](const TFakeTree& t) {
                     // A pinned port whose target is gone does not fall back to ttyS1; it stays
                     // missing and still reports where the link points.
                     t.Uart(1, "4\n");
                     t.PortLink(1, t.Root() / "dev/gone");
                 },
                 {"missing -> dev/gone", "missing", "missing", "missing"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Resolver, BadTreesGiveAResultOrMissing) {
    // Several entries below could block a reader or feed it without end, so a hang has to be
    // turned into a failure.
    TWatchdog watchdog("resolving a bad device tree");
    TFakeTree t;
    constexpr int kUarts = 500;
    // Only ttyS250 and ttyS499 report hardware, so these two must become COM1 and COM2 whatever
    // the broken entries hold.
    for (int n = 0; n < kUarts; ++n) t.Uart(n, n == 250 || n == 499 ? "4\n" : "0\n");
    // Entries that cannot be read as a type: none may hang or count as hardware.
    fs::remove_all(t.Root() / "sys/class/tty/ttyS7");
    t.Link("sys/class/tty/ttyS7", "ttyS7");  // a loop
    fs::remove(t.Root() / "sys/class/tty/ttyS8/type");
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here.
    ASSERT_EQ(::mkfifo((t.Root() / "sys/class/tty/ttyS8/type").c_str(), 0644), 0);
    fs::remove(t.Root() / "sys/class/tty/ttyS9/type");
    fs::create_directories(t.Root() / "sys/class/tty/ttyS9/type");
    fs::remove(t.Root() / "sys/class/tty/ttyS11/type");
    // This type never ends: a reader that goes on to the end of the file would not return.
    t.Link("sys/class/tty/ttyS11/type", "/dev/zero");
    // The text begins with a valid number but does not consist of it, so it must not count as type
    // 4.
    t.Write("sys/class/tty/ttyS12/type", "4 and more");
    // Far too many digits for any integer type, and a long file as well.
    t.Write("sys/class/tty/ttyS13/type", std::string(100000, '9'));
    // Names that are not ttyS followed by a number.
    t.Write("sys/class/tty/ttyS 1/type", "4\n");
    t.Write("sys/class/tty/ttyS1\n/type", "4\n");
    t.Write("sys/class/tty/ttyS-1/type", "4\n");
    t.Write("sys/class/tty/ttyS99999999999/type", "4\n");
    // The console entry is a FIFO and not a folder, so no list of active consoles can be read and
    // no device is left out for being one.
    ASSERT_EQ(::mkfifo((t.Root() / "sys/class/tty/console").c_str(), 0644), 0);
    // by-id names with spaces and newlines, and loops of links.
    t.Adapter("ttyUSB0", "usb name with spaces");
    t.Adapter("ttyUSB1", "usb-new\nline");
    t.Link("dev/serial/by-id/loop-a", "loop-b");
    t.Link("dev/serial/by-id/loop-b", "loop-a");
    t.Link("dev/serial/by-id/self", "self");
    t.PortLink(5, "COM5");  // a link to itself: that device, missing

    std::vector<std::string> seen;
    for (const TResolvedPort& port : ResolveComPorts(6, t.Program(), t.Tree()))
        seen.push_back(t.Describe(port));
    // A space sorts before a hyphen, so "usb name with spaces" comes ahead of "usb-new". COM5 is
    // its own looping link, and nothing is left for COM6.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "dev/ttyS250", "dev/ttyS499", "dev/ttyUSB0 [usb name with spaces]",
                        "dev/ttyUSB1 [usb-new\nline]", "missing -> COM5", "missing"}));
    // Two UARTs and two adapters; the link loops add nothing.
    EXPECT_EQ(SerialDevicesWithHardware(t.Tree()).size(), 4u);
}

TEST(Resolver, UnreadableFoldersCountAsEmpty) {
    TFakeTree t;
    t.Uart(1, "4\n");
    t.Adapter("ttyUSB0", "usb-Aaa-if00-port0");
    // The UART is known only through its type file in this folder and drops out. The adapter is
    // still found through its by-id link under dev and so becomes COM1.
    fs::permissions(t.Root() / "sys/class/tty", fs::perms::none);
    const std::string program = t.Program();
    const TDeviceTree tree = t.Tree();
    const std::string expected = (t.Root() / "dev/ttyUSB0").string();
    // Root passes over permission bits, so the check has to run as another user to meet the closed
    // folder at all.
    EXPECT_TRUE(AsUnprivilegedUser([&] {
        const std::vector<std::string> devices = SerialDevicesWithHardware(tree);
        return devices == std::vector<std::string>{expected} &&
               ResolveComPort(1, program, tree).byIdName == "usb-Aaa-if00-port0";
    }));
}

TEST(Resolver, ReadsTheMachinesTreeWithoutOpeningAnything) {
    // Only names and sysfs attributes are read: this is safe on any machine.
    for (const std::string& device : SerialDevicesWithHardware()) EXPECT_FALSE(device.empty());
    EXPECT_EQ(ResolveComPort(0, "").device, "");
}

// A pseudo-terminal's device, watched for opens.
class ProbedPty : public ::testing::Test {
  protected:
    void SetUp() override {
        master_ = TUniqueFd(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        ASSERT_TRUE(master_.Valid());
        // A pseudo-terminal's device cannot be opened until the master has been unlocked, and the
        // tests below open it.
        ASSERT_EQ(::grantpt(master_.Get()), 0);
        ASSERT_EQ(::unlockpt(master_.Get()), 0);
        device_ = ::ptsname(master_.Get());
        // Non-blocking, so that Drain ends when no event is left. The watch belongs to the device
        // itself, so an open through a link is noticed too.
        watch_ = TUniqueFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        ASSERT_GE(::inotify_add_watch(watch_.Get(), device_.c_str(), IN_OPEN), 0);
    }

    // The probe's answer, checked to have opened nothing.
    TPortState Probe(const std::string& device) {
        // Opens made by the test itself, such as the holder's, are thrown away first; what is left
        // afterwards comes from the probe.
        Drain();
        const TPortState state = ProbePortState(device);
        EXPECT_EQ(Drain(), 0) << "the probe opened the device";
        return state;
    }

    // Adds up the bytes of the events read, not their number, so only zero or not zero means
    // anything. With the queue empty, read gives -1 and the loop ends.
    int Drain() {
        char events[4096];
        int count = 0;
        for (ssize_t got; (got = ::read(watch_.Get(), events, sizeof events)) > 0;) count += got;
        return count;
    }

    TUniqueFd master_;
    TUniqueFd watch_;
    std::string device_;
};

TEST_F(ProbedPty, TellsFreeAndInUseWithoutOpening) {
    EXPECT_EQ(Probe(device_), TPortState::Free);
    {
        TUniqueFd holder(::open(device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
        ASSERT_TRUE(holder.Valid());
        EXPECT_EQ(Probe(device_), TPortState::Free) << "open without a lock";
        // The lock is what makes the port InUse, not the open descriptor. It goes when holder is
        // closed at the end of the block, after which the probe says Free again.
        ASSERT_EQ(::flock(holder.Get(), LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(Probe(device_), TPortState::InUse);
        TFakeTree t;
        // The link stands in a tree of its own and points at the locked device, so the probe has
        // to follow it.
        t.Link("dev/ttyUSB0", device_);
        EXPECT_EQ(Probe((t.Root() / "dev/ttyUSB0").string()), TPortState::InUse) << "via a link";
    }
    EXPECT_EQ(Probe(device_), TPortState::Free);
}

TEST_F(ProbedPty, TellsNoPermissionAndNoDevice) {
    ASSERT_EQ(::chmod(device_.c_str(), 0), 0);
    const std::string device = device_;
    // Calls ProbePortState directly, as a user whom the cleared mode bits keep out; root would not
    // be stopped by them.
    EXPECT_TRUE(
        AsUnprivilegedUser([&] { return ProbePortState(device) == TPortState::NoPermission; }));
    TFakeTree t;
    t.Write("dev/plain-file", "");
    t.Link("dev/dangling", t.Root() / "dev/gone");
    t.Link("dev/loop", "loop");
    // An empty path, a missing name, a regular file, a dangling link and a link loop all give the
    // same answer: existing is not enough, as plain-file shows.
    for (const fs::path& missing : {fs::path(), t.Root() / "dev/gone", t.Root() / "dev/plain-file",
                                    t.Root() / "dev/dangling", t.Root() / "dev/loop"})
        EXPECT_EQ(Probe(missing.string()), TPortState::NoDevice) << missing;
}

TEST(IsUsbSerialDevice, FollowsTheDevicesBus) {
    TFakeTree t;
    const auto bus = [&](const char* node, const char* subsystem) {
        fs::create_directories(t.Root() / "sys/dev/char" / node / "device");
        // From the device folder the four steps up lead to sys, so the link names sys/bus/usb and
        // the like. Those folders are never made: the answer must come from the link's text alone.
        t.Link(fs::path("sys/dev/char") / node / "device/subsystem",
               std::string("../../../../bus/") + subsystem);
    };
    // Both usb-serial and usb count as USB. The numbers are major and minor, so makedev(188, 0) is
    // looked up as 188:0.
    bus("188:0", "usb-serial");
    bus("166:0", "usb");
    bus("4:64", "platform");
    EXPECT_TRUE(IsUsbSerialDevice(makedev(188, 0), t.Tree()));
    EXPECT_TRUE(IsUsbSerialDevice(makedev(166, 0), t.Tree()));
    EXPECT_FALSE(IsUsbSerialDevice(makedev(4, 64), t.Tree()));
    EXPECT_FALSE(IsUsbSerialDevice(makedev(136, 3), t.Tree()));  // not in the tree
}

}  // namespace
