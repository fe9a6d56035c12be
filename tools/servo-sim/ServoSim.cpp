#include "tools/servo-sim/ServoSim.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/core/DataFolder.h"

namespace servosim {

namespace {

constexpr std::size_t kPathMax = 4096;
constexpr std::size_t kReadChunk = 512;
constexpr std::size_t kWatchBuffer = 4096;
constexpr long kNanosPerSecond = 1'000'000'000L;

QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString Failed(const char* what) {
    return QStringLiteral("%1: %2").arg(what, ErrnoText());
}

// What a servo's line looks like to the terminal: raw bytes, 1200 bit/s, 8N1. The
// program saves these settings at open and puts them back at close, so they must
// already be raw: the terminal's own echo or line editing would corrupt the protocol.
bool MakeRaw(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&tio, B1200);
    ::cfsetospeed(&tio, B1200);
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

// Whether a process holds the device's flock, as the program and the relay do for
// as long as they have it open. /proc/locks names a lock by the device's
// filesystem and inode: "1: FLOCK  ADVISORY  WRITE 2310 00:1a:5 0 EOF".
bool DeviceLocked(const QString& device) {
    struct stat info {};
    if (::stat(device.toLocal8Bit().constData(), &info) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray id = QStringLiteral("%1:%2:%3")
                              .arg(major(info.st_dev), 2, 16, QLatin1Char('0'))
                              .arg(minor(info.st_dev), 2, 16, QLatin1Char('0'))
                              .arg(quint64(info.st_ino))
                              .toLatin1();
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.contains("FLOCK") && fields.contains(id))
            return true;
    }
    return false;
}

QString ReadLink(const QString& path) {
    std::array<char, kPathMax> target{};
    const ssize_t n = ::readlink(path.toLocal8Bit().constData(), target.data(), target.size() - 1);
    if (n < 0)
        return {};
    return QString::fromLocal8Bit(target.data(), int(n));
}

}  // namespace

ServoSim::~ServoSim() {
    Stop();
}

bool ServoSim::Start(const SimOptions& options, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        RemoveLink();
        CloseAll();
        return false;
    };
    if (Running()) {
        if (error)
            *error = QStringLiteral("the simulator is already running");
        return false;
    }
    QString why = ValidateOptions(options);
    if (!why.isEmpty())
        return fail(why);

    stop_ = false;
    {
        std::lock_guard lock(mutex_);
        status_ = SimStatus{};
        status_.settings = options.settings;
    }
    fresh_.clear();
    freshPurges_ = 0;
    freshCloses_ = 0;
    if (!log_.Open(options.logFile, &why) || !OpenTerminal(&why) ||
        !MakeLink(options.folder, options.port, &why))
        return fail(why);

    device_ =
        std::make_unique<SimDevice>(options, [this](const QString& note) { log_.Write(note); });
    log_.Write(QStringLiteral("%1 on %2 linked as %3; settings %4; fault %5; %6")
                   .arg(RoleName(options.role), devicePath_, linkPath_,
                        SettingsText(options.settings), FaultName(options.fault),
                        options.paced ? QStringLiteral("paced") : QStringLiteral("unpaced")));
    thread_ = std::thread(&ServoSim::Run, this);
    return true;
}

void ServoSim::Stop() {
    if (thread_.joinable()) {
        stop_ = true;
        const std::uint64_t one = 1;
        // The thread cannot miss this: an eventfd keeps its count until read.
        [[maybe_unused]] ssize_t n = ::write(wake_.Get(), &one, sizeof one);
        thread_.join();
        log_.Write(QStringLiteral("stopped"));
    }
    RemoveLink();
    CloseAll();
}

bool ServoSim::OpenTerminal(QString* error) {
    master_.Reset(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!master_.Valid()) {
        *error = Failed("cannot open a pseudo-terminal");
        return false;
    }
    std::array<char, kPathMax> name{};
    if (::grantpt(master_.Get()) != 0 || ::unlockpt(master_.Get()) != 0 ||
        ::ptsname_r(master_.Get(), name.data(), name.size()) != 0) {
        *error = Failed("cannot unlock the pseudo-terminal");
        return false;
    }
    devicePath_ = QString::fromLocal8Bit(name.data());

    slave_.Reset(::open(name.data(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!slave_.Valid() || !MakeRaw(slave_.Get())) {
        *error = Failed("cannot set up the terminal's device");
        return false;
    }
    // Packet mode: the program's purges reach the master as control bytes.
    int on = 1;
    if (::ioctl(master_.Get(), TIOCPKT, &on) != 0) {
        *error = Failed("cannot switch the terminal to packet mode");
        return false;
    }

    wake_.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    timer_.Reset(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK));
    if (!wake_.Valid() || !timer_.Valid()) {
        *error = Failed("cannot create the simulator's wait descriptors");
        return false;
    }
    // While we hold the device open it is never closed for good, so the exclusive
    // flag that the program sets at open would outlive its close and refuse its next
    // open (except to root). Watching for its close lets us clear the flag then.
    watch_.Reset(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    if (!watch_.Valid() ||
        ::inotify_add_watch(watch_.Get(), name.data(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
        *error = Failed("cannot watch the terminal's device");
        return false;
    }
    return true;
}

bool ServoSim::MakeLink(const QString& folder, int port, QString* error) {
    const QDir dir(folder);
    // A new user's configuration folder is made as the program makes it.
    TSystemError why;
    if (!dir.exists() && !MakeFolders(QFile::encodeName(folder).toStdString(), &why)) {
        *error = QStringLiteral("cannot create folder %1: %2").arg(folder, why.text);
        return false;
    }
    const QString portsDir = dir.absoluteFilePath(QStringLiteral("ports"));
    if (!QDir().mkpath(portsDir)) {
        *error = QStringLiteral("cannot create %1").arg(portsDir);
        return false;
    }
    const QString link = QDir(portsDir).absoluteFilePath(QStringLiteral("COM%1").arg(port));
    // A link whose device is gone was left by a simulator that did not end cleanly
    // and is replaced. Anything else stays: a file, a link to the user's real port,
    // or the terminal of another simulator that is still running.
    const QFileInfo info(link);
    if (info.exists()) {
        *error = info.isSymLink() ? QStringLiteral("%1 already names %2").arg(link, ReadLink(link))
                                  : QStringLiteral("%1 exists and is not a link").arg(link);
        return false;
    }
    // Made beside the link and renamed over it, so the name never points nowhere.
    const QString temporary = link + QStringLiteral(".servo-sim-%1").arg(::getpid());
    ::unlink(temporary.toLocal8Bit().constData());
    if (::symlink(devicePath_.toLocal8Bit().constData(), temporary.toLocal8Bit().constData()) !=
            0 ||
        ::rename(temporary.toLocal8Bit().constData(), link.toLocal8Bit().constData()) != 0) {
        *error = QStringLiteral("cannot link %1 to %2: %3").arg(link, devicePath_, ErrnoText());
        ::unlink(temporary.toLocal8Bit().constData());
        return false;
    }
    linkPath_ = link;
    return true;
}

void ServoSim::RemoveLink() {
    // Only while it is still ours: another simulator may have taken the name since.
    if (!linkPath_.isEmpty() && ReadLink(linkPath_) == devicePath_)
        ::unlink(linkPath_.toLocal8Bit().constData());
    linkPath_.clear();
}

void ServoSim::CloseAll() {
    device_.reset();
    watch_.Reset();
    timer_.Reset();
    wake_.Reset();
    slave_.Reset();
    master_.Reset();
    devicePath_.clear();
    log_.Close();
}

SimStatus ServoSim::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::vector<std::uint8_t> ServoSim::Received() const {
    std::lock_guard lock(mutex_);
    return status_.received;
}

SimSettings ServoSim::Settings() const {
    std::lock_guard lock(mutex_);
    return status_.settings;
}

int ServoSim::Exchanges() const {
    std::lock_guard lock(mutex_);
    return status_.exchanges;
}

bool ServoSim::WaitFor(const std::function<bool(const SimStatus&)>& done,
                       std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return done(status_); });
}

void ServoSim::Publish(const std::function<void(SimStatus&)>& change) {
    {
        std::lock_guard lock(mutex_);
        change(status_);
    }
    changed_.notify_all();
}

void ServoSim::PublishRound() {
    // Once a round, so that a waiter sees the bytes and what they did together.
    Publish([&](SimStatus& status) {
        status.settings = device_->Settings();
        status.exchanges = device_->Exchanges();
        status.received.insert(status.received.end(), fresh_.begin(), fresh_.end());
        status.receivePurges += freshPurges_;
        status.portCloses += freshCloses_;
        status.sending = device_->HasOutput();
        status.sent += freshSent_;
    });
    fresh_.clear();
    freshPurges_ = 0;
    freshCloses_ = 0;
    freshSent_ = 0;
}

void ServoSim::Fail(const QString& why) {
    log_.Write(QStringLiteral("stopping: %1").arg(why));
    PublishRound();
    Publish([&](SimStatus& status) { status.failure = why; });
}

void ServoSim::Run() {
    enum { kWake, kMaster, kTimer, kWatch, kCount };
    std::array<pollfd, kCount> fds{};
    fds[kWake] = {wake_.Get(), POLLIN, 0};
    fds[kMaster] = {master_.Get(), POLLIN | POLLPRI, 0};
    fds[kTimer] = {timer_.Get(), POLLIN, 0};
    fds[kWatch] = {watch_.Get(), POLLIN, 0};

    while (!stop_) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            Fail(Failed("poll failed"));
            return;
        }
        if (fds[kWake].revents != 0)
            return;
        if (fds[kWatch].revents & POLLIN)
            OnDeviceClosed();
        // Read before writing whenever a byte may be due: a purge the program made
        // since the last poll must stop the frame it discarded, not let one more of
        // its bytes through after the purge (a late thread sends several at once).
        if (fds[kMaster].revents & (POLLIN | POLLPRI) || fds[kTimer].revents & POLLIN) {
            if (!ReadMaster((fds[kMaster].revents & POLLHUP) != 0))
                return;
        } else if (fds[kMaster].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            // Cannot happen while we hold the device; ending beats spinning on it.
            Fail(QStringLiteral("the terminal hung up"));
            return;
        }
        if (fds[kTimer].revents & POLLIN) {
            std::uint64_t expirations = 0;
            [[maybe_unused]] ssize_t n = ::read(timer_.Get(), &expirations, sizeof expirations);
        }
        WriteDue();
        ArmTimer();
        PublishRound();
    }
}

bool ServoSim::ReadMaster(bool hungUp) {
    std::array<std::uint8_t, kReadChunk> buffer{};
    for (;;) {
        const ssize_t n = ::read(master_.Get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // Nothing to read is the end only when the terminal has hung up.
        if (n == 0 && !hungUp)
            return true;
        if (n <= 0) {
            Fail(n == 0 ? QStringLiteral("the terminal hung up") : Failed("read failed"));
            return false;
        }
        const auto now = SimDevice::Clock::now();
        const std::uint8_t control = buffer[0];
        if (control == TIOCPKT_DATA) {
            const std::uint8_t* data = buffer.data() + 1;
            const std::size_t count = std::size_t(n) - 1;
            log_.WriteBytes("rx", data, count);
            fresh_.insert(fresh_.end(), data, data + count);
            for (std::size_t i = 0; i < count; ++i) device_->OnReceived(data[i], now);
            continue;
        }
        if (control & TIOCPKT_FLUSHWRITE)
            log_.Write(QStringLiteral("the program purged its transmit side"));
        if (control & TIOCPKT_FLUSHREAD) {
            log_.Write(QStringLiteral("the program purged its receive side"));
            ++freshPurges_;
            device_->OnReceivePurge(now);
        }
    }
}

void ServoSim::OnDeviceClosed() {
    std::array<char, kWatchBuffer> events{};
    int closes = 0;
    for (;;) {
        const ssize_t n = ::read(watch_.Get(), events.data(), events.size());
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            inotify_event event{};
            std::memcpy(&event, events.data() + at, sizeof event);
            if (event.mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE))
                ++closes;
            at += ssize_t(sizeof event + event.len);
        }
    }
    if (closes == 0)
        return;
    freshCloses_ += closes;
    // A second opener (root passes the exclusive flag) closing is not the holder
    // leaving: the port stays the holder's, its flag and its settings with it.
    if (DeviceLocked(devicePath_)) {
        log_.Write(QStringLiteral("the program closed the port (another opener still holds it)"));
        return;
    }
    // Nobody holds the device now: the next program must find it free and raw, as
    // at the start, whatever the last one left (a killed program puts nothing back).
    ::ioctl(slave_.Get(), TIOCNXCL);
    if (!MakeRaw(slave_.Get()))
        log_.Write(Failed("cannot set the device raw again"));
    log_.Write(QStringLiteral("the program closed the port"));
}

void ServoSim::WriteDue() {
    const auto due = device_->TakeDue(SimDevice::Clock::now());
    if (due.empty())
        return;
    std::vector<std::uint8_t> bytes;
    for (const auto& output : due) {
        bytes.push_back(output.byte);
        device_->OnWritten(output.mark);
    }
    freshSent_ += int(bytes.size());
    // Published first, so that whoever sees the answer also sees what led to it.
    PublishRound();
    ssize_t written = ::write(master_.Get(), bytes.data(), bytes.size());
    if (written < 0)
        written = 0;
    log_.WriteBytes("tx", bytes.data(), std::size_t(written));
    if (std::size_t(written) < bytes.size())
        // Nobody has read the device for a long while and its input is full.
        log_.Write(QStringLiteral("the device's input is full: %1 bytes dropped")
                       .arg(bytes.size() - std::size_t(written)));
}

void ServoSim::ArmTimer() {
    itimerspec when{};  // all zero: disarmed
    if (device_->HasOutput()) {
        // steady_clock is CLOCK_MONOTONIC here, the timer's clock.
        const auto since = device_->NextDue().time_since_epoch();
        const long long nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
        when.it_value.tv_sec = time_t(nanos / kNanosPerSecond);
        when.it_value.tv_nsec = long(nanos % kNanosPerSecond);
        if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0)
            when.it_value.tv_nsec = 1;  // zero would disarm
    }
    ::timerfd_settime(timer_.Get(), TFD_TIMER_ABSTIME, &when, nullptr);
}

}  // namespace servosim
