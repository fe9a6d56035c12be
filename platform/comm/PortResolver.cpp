/*
 * Finds the device path for a COM number and tells what state a device is in, from folder
 * listings, stat calls, links and small text files. A ports/COMn entry is tried first; without
 * one, the number is a position in a candidate list built afresh from the device tree. Any change
 * to the filters or sorting of that list therefore renumbers ports. The tree is passed in as a
 * parameter; the one shared state is the machine's tree, kept behind a mutex and handed out as a
 * copy.
 */
#include "platform/comm/PortResolver.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include "platform/comm/UniqueFd.h"
#include "platform/core/PathKind.h"

namespace {

constexpr char kUartPrefix[] = "ttyS";
constexpr const char* kAdapterPrefixes[] = {"ttyACM", "ttyUSB"};
constexpr std::size_t kMaxNumberDigits = 9;  // keeps a device number inside int
constexpr std::size_t kSmallFileBytes = 4096;
constexpr char kLocksTable[] = "/proc/locks";
constexpr std::size_t kLocksTableBytes = 1 << 20;

std::string Join(const std::string& folder, const std::string& name) {
    // An empty folder leaves the name as it is, and "/" gains no second slash.
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // In "/ttyS0" the slash is at 0, where substr would give an empty string instead of the root.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The names in a folder; none when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder) {
    // readdir promises no order, so callers that number devices by these names must sort them.
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// The text of a small regular file. Anything else (a fifo, a device, a link
// loop) is not opened at all: opening a tty would move its modem lines.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit) {
    struct stat info {};
    // stat follows links, so a link to a regular file is read as well.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // Should the path become a fifo or a terminal after the stat, O_NONBLOCK keeps the open from
    // waiting for a writer and O_NOCTTY keeps the terminal from becoming the controlling one.
    TUniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid())
        return std::nullopt;
    std::string text;
    char buffer[kSmallFileBytes];
    // Reads until end of file or limit, since files under /proc report size 0 and may arrive in
    // pieces. An error other than EINTR also ends the loop, and the caller gets the text read so
    // far.
    while (text.size() < limit) {
        const ssize_t got = ::read(fd.Get(), buffer, std::min(sizeof buffer, limit - text.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// The number after prefix when the rest of the name is decimal digits.
std::optional<int> NumberAfter(const std::string& name, const std::string& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const std::string digits = name.substr(prefix.size());
    // Leading zeros pass here, unlike in ComPortNumber. The prefix alone, as in "ttyS", is no
    // numbered device.
    if (digits.empty() || digits.size() > kMaxNumberDigits)
        return std::nullopt;
    int number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

// Follows links, so a dangling link or a link loop counts as absent. The optional info receives
// the stat of the final target.
bool Exists(const std::string& path, struct stat* info = nullptr) {
    struct stat local {};
    return ::stat(path.c_str(), info ? info : &local) == 0;
}

// The file holds names parted by white space: "tty0 ttyS0" gives both. When it cannot be read the
// set is empty and no device is left out as a console.
std::set<std::string> ActiveConsoles(const TDeviceTree& tree) {
    std::set<std::string> names;
    const auto text =
        ReadSmallFile(Join(tree.sysRoot, "class/tty/console/active"), kSmallFileBytes);
    if (!text)
        return names;
    std::istringstream words(*text);
    for (std::string name; words >> name;) names.insert(name);
    return names;
}

// A driver that found no UART behind a ttyS entry reports type 0 (PORT_UNKNOWN).
bool ReportsUartType(const std::string& ttyFolder) {
    const auto text = ReadSmallFile(Join(ttyFolder, "type"), kSmallFileBytes);
    if (!text)
        return false;
    char* end = nullptr;
    // strtol sets errno only on failure, so an old value must be cleared first. "4\n" then counts
    // as a UART, while "0\n", "4x" and an empty file do not.
    errno = 0;
    const long type = std::strtol(text->c_str(), &end, 10);
    if (errno != 0 || end == text->c_str())
        return false;
    while (*end == '\n' || *end == ' ') ++end;
    return *end == '\0' && type != 0;
}

// Where a link in dir points, one step, lexically: udev's by-id links are
// relative ("../../ttyUSB0"), and the name of that step is the device's name.
std::optional<std::string> LinkTarget(const std::string& link) {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
    if (length <= 0)
        return std::nullopt;
    // readlink writes no terminating zero, so the returned length sets the end of the string.
    return std::string(buffer, static_cast<std::size_t>(length));
}

// Works on the text alone and asks the file system nothing: "/dev/serial/by-id/../../ttyUSB0"
// becomes "/dev/ttyUSB0". A ".." above the root is dropped, but kept at the start of a relative
// path. Where a folder on the way is a link, the result can name another file, so callers must
// check it.
std::string Normalised(const std::string& path) {
    std::vector<std::string> parts;
    std::istringstream in(path);
    for (std::string part; std::getline(in, part, '/');) {
        if (part.empty() || part == ".")
            continue;
        if (part == ".." && !parts.empty() && parts.back() != "..")
            parts.pop_back();
        else if (part != ".." || path[0] != '/')
            parts.push_back(part);
    }
    std::string out = path[0] == '/' ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out.empty() ? "." : out;
}

// The by-id name stays empty for UARTs and for adapters found by their tty name alone.
struct TCandidate {
    std::string device;
    std::string byIdName;
};

// Collects the devices of rule 2 in COMn order, each once, whatever path reaches it.
class TCandidateList {
  public:
    explicit TCandidateList(const TDeviceTree& tree)
        : tree_(tree),
          consoles_(ActiveConsoles(tree)),
          ttyClass_(Join(tree.sysRoot, "class/tty")),
          ttys_(FolderEntries(ttyClass_)) {
        // The order of these three calls is the order of the COM numbers. By-id links must come
        // before the unnamed adapters: the same adapter turns up in both, and the first entry,
        // which carries its by-id name, is the one kept.
        AddUarts();
        AddByIdAdapters();
        AddUnnamedAdapters();
    }
    // Moves the list out, so call it once.
    std::vector<TCandidate> Take() { return std::move(found_); }

  private:
    void Add(const std::string& device, const std::string& byIdName, const struct stat& info) {
        // Device and inode number identify the node behind any link, so a second path to the same
        // node is dropped and uses up no number.
        if (seen_.insert({info.st_dev, info.st_ino}).second)
            found_.push_back({device, byIdName});
    }

    void AddUarts() {
        std::vector<std::pair<int, std::string>> uarts;
        for (const std::string& name : ttys_) {
            const std::optional<int> number = NumberAfter(name, kUartPrefix);
            if (number && !consoles_.count(name) && ReportsUartType(Join(ttyClass_, name)))
                uarts.emplace_back(*number, name);
        }
        // Sorts by number, not by text, so ttyS2 comes before ttyS10.
        std::sort(uarts.begin(), uarts.end());
        for (const auto& [number, name] : uarts) {
            const std::string device = Join(tree_.devRoot, name);
            // A UART without a node under devRoot is left out, and the ones after it move up a
            // number.
            struct stat info {};
            if (Exists(device, &info))
                Add(device, {}, info);
        }
    }

    void AddByIdAdapters() {
        const std::string byId = Join(tree_.devRoot, "serial/by-id");
        std::vector<std::string> names = FolderEntries(byId);
        // Byte order of the names fixes the numbering, whatever order the folder listing had.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string link = Join(byId, name);
            const std::optional<std::string> target = LinkTarget(link);
            struct stat info {};
            if (!target || !Exists(link, &info))
                continue;  // gone, or a loop
            // A relative target counts from the folder of the link, not from the working
            // directory.
            const std::string device =
                Normalised((*target)[0] == '/' ? *target : Join(DirName(link), *target));
            // The console list holds bare names such as "ttyS0", so only the last part of the path
            // is compared.
            if (consoles_.count(BaseName(device)))
                continue;
            // The short path only where it reaches the same device (a linked folder
            // on the way would lead elsewhere); else the by-id link itself.
            struct stat same {};
            const bool direct =
                Exists(device, &same) && same.st_dev == info.st_dev && same.st_ino == info.st_ino;
            Add(direct ? device : link, name, info);
        }
    }

    // Adapters that udev gave no by-id name (a machine without udev), by name.
    void AddUnnamedAdapters() {
        // Tuples compare by prefix, then number, then path: ttyACM devices come before ttyUSB
        // ones, and ttyUSB2 before ttyUSB10.
        std::vector<std::tuple<std::string, int, std::string>> unnamed;
        for (const std::string& name : ttys_)
            for (const char* prefix : kAdapterPrefixes)
                if (const std::optional<int> number = NumberAfter(name, prefix))
                    if (!consoles_.count(name))
                        unnamed.emplace_back(prefix, *number, Join(tree_.devRoot, name));
        std::sort(unnamed.begin(), unnamed.end());
        for (const auto& [prefix, number, device] : unnamed) {
            struct stat info {};
            // Adapters already added through a by-id link come by here again; Add drops them.
            if (Exists(device, &info))
                Add(device, {}, info);
        }
    }

    // Members are initialised in the order declared here: ttys_ lists the folder named by
    // ttyClass_ and must stay below it. The tree is only referenced, so it must outlive the list.
    const TDeviceTree& tree_;
    const std::set<std::string> consoles_;
    const std::string ttyClass_;
    const std::vector<std::string> ttys_;
    std::set<std::pair<dev_t, ino_t>> seen_;
    std::vector<TCandidate> found_;
};

std::vector<TCandidate> Candidates(const TDeviceTree& tree) {
    return TCandidateList(tree).Take();
}

// The ports/COMn link of the program's folder, when there is one.
std::optional<TResolvedPort> FromLink(int number, const std::string& programFolder) {
    if (programFolder.empty())
        return std::nullopt;
    const std::string link = Join(Join(programFolder, "ports"), "COM" + std::to_string(number));
    struct stat info {};
    // lstat looks at the entry itself, so a dangling link is still found and decides the port.
    if (::lstat(link.c_str(), &info) != 0)
        return std::nullopt;
    TResolvedPort port;
    port.number = number;
    // An entry that is no link, such as a plain file, is reported as its own target.
    port.linkTarget = S_ISLNK(info.st_mode) ? LinkTarget(link).value_or(std::string()) : link;
    // The device is the link's own path, and opening it follows the link. When the target is gone,
    // device stays empty, which means missing, and the search does not go on to the candidates.
    if (Exists(link))
        port.device = link;
    return port;
}

TResolvedPort FromCandidates(int number, const std::vector<TCandidate>& candidates) {
    const auto index = static_cast<std::size_t>(number - 1);
    // COM1 is index 0. With two candidates COM3 gives index 2, past the end, and comes back with
    // an empty device.
    if (number <= 0 || index >= candidates.size())
        return {number, {}, {}, {}};
    return {number, candidates[index].device, candidates[index].byIdName, {}};
}

// Looks for a flock lock on this very node, by file system and inode. When the table cannot be
// read the answer is false, so the port then shows as not held.
bool HeldByFileLock(const struct stat& device) {
    const auto table = ReadSmallFile(kLocksTable, kLocksTableBytes);
    if (!table)
        return false;
    // "1: FLOCK  ADVISORY  WRITE 1234 00:05:88 0 EOF", the device's major and
    // minor in hex; a waiter's line has "->" after the number.
    std::istringstream lines(*table);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        std::vector<std::string> fields;
        while (words >> word) fields.push_back(word);
        // Fields are counted from the word FLOCK: kind[1] is ADVISORY, kind[3] the process and
        // kind[4] the "00:05:88" part, hence at least five. An "->" before FLOCK marks a waiter,
        // which holds nothing yet.
        auto kind = std::find(fields.begin(), fields.end(), "FLOCK");
        if (kind == fields.end() || fields.end() - kind < 5 ||
            std::find(fields.begin(), kind, "->") != kind)
            continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        char tail = 0;
        // "00:05:88" gives major 0, minor 5 and inode 88. A result of 4 would mean that characters
        // follow the inode, so only exactly 3 is accepted.
        if (std::sscanf(kind[4].c_str(), "%x:%x:%llu%c", &major, &minor, &inode, &tail) != 3)
            continue;
        if (makedev(major, minor) == device.st_dev && inode == device.st_ino)
            return true;
    }
    return false;
}

std::mutex& MachineTreeMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hands out the tree itself without locking; hold MachineTreeMutex while using the reference.
TDeviceTree& MachineTree() {
    static TDeviceTree tree;
    return tree;
}

}  // namespace

// Returns a copy made under the lock, so a later SetMachineDeviceTree does not change a tree that
// a caller is already working with.
TDeviceTree MachineDeviceTree() {
    std::lock_guard lock(MachineTreeMutex());
    return MachineTree();
}

void SetMachineDeviceTree(const TDeviceTree& tree) {
    std::lock_guard lock(MachineTreeMutex());
    MachineTree() = tree;
}

TResolvedPort ResolveComPort(int number, const std::string& programFolder,
                             const TDeviceTree& tree) {
    if (number <= 0)
        return {number, {}, {}, {}};
    // The device tree is read only when no link decides.
    if (std::optional<TResolvedPort> linked = FromLink(number, programFolder))
        return *linked;
    return FromCandidates(number, Candidates(tree));
}

std::vector<TResolvedPort> ResolveComPorts(int count, const std::string& programFolder,
                                           const TDeviceTree& tree) {
    // One list serves all the numbers, so they agree with each other. A link replaces its own
    // number and shifts no other: with candidates A and B and a link for COM1, COM2 is still B. A
    // count of zero or less gives an empty result.
    const std::vector<TCandidate> candidates = Candidates(tree);
    std::vector<TResolvedPort> ports;
    for (int number = 1; number <= count; ++number)
        ports.push_back(
            FromLink(number, programFolder).value_or(FromCandidates(number, candidates)));
    return ports;
}

std::vector<std::string> SerialDevicesWithHardware(const TDeviceTree& tree) {
    std::vector<std::string> devices;
    for (TCandidate& candidate : Candidates(tree)) devices.push_back(std::move(candidate.device));
    return devices;
}

TPortState ProbePortState(const std::string& device) {
    struct stat info {};
    // What is no terminal device is no port, as the commands find it.
    if (device.empty() || ::stat(device.c_str(), &info) != 0 ||
        KindOfPath(device) != TPathKind::Terminal)
        return TPortState::NoDevice;
    // AT_EACCESS checks with the effective user and group, as an open would; the default uses the
    // real ones. Failures that are not about permission, such as a node that vanished since the
    // stat, count as no device.
    if (::faccessat(AT_FDCWD, device.c_str(), R_OK | W_OK, AT_EACCESS) != 0)
        return errno == EACCES || errno == EPERM || errno == EROFS ? TPortState::NoPermission
                                                                   : TPortState::NoDevice;
    return HeldByFileLock(info) ? TPortState::InUse : TPortState::Free;
}

bool IsUsbSerialDevice(dev_t rdev, const TDeviceTree& tree) {
    // For major 188 and minor 0 this is dev/char/188:0 under sysRoot. The last part of its
    // device/subsystem link names the bus: "usb-serial" for converters, "usb" for ACM modems.
    // Without that link the answer is false.
    const std::string node = Join(tree.sysRoot, "dev/char/" + std::to_string(major(rdev)) + ":" +
                                                    std::to_string(minor(rdev)));
    const std::optional<std::string> subsystem = LinkTarget(Join(node, "device/subsystem"));
    if (!subsystem)
        return false;
    const std::string bus = BaseName(*subsystem);
    return bus == "usb-serial" || bus == "usb";
}
