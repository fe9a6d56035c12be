#include "platform/comm/PortApiPosix.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>

#include "platform/comm/CustomBaud.h"
#include "platform/comm/PortNames.h"
#include "platform/comm/TermiosSettings.h"
#include "platform/comm/UniqueFd.h"

namespace {

constexpr std::uint32_t kMaxQueueBytes = 1u << 24;  // what a driver could reasonably hold
constexpr std::uint32_t kAllPurges = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
// A custom rate is taken when the driver comes this close to it (per mille).
constexpr std::uint64_t kRateToleranceMille = 20;
constexpr std::uint64_t kMille = 1000;

// The Windows error that a failed system call stands for.
std::uint32_t ErrorFromErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
        case EISDIR:  // a folder is no serial device either
            return ERROR_FILE_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EBUSY:
        case EWOULDBLOCK:
            return ERROR_ACCESS_DENIED;
        case EIO:
            return ERROR_DEVICE_REMOVED;
        case ENOMEM:
        case EMFILE:
        case ENFILE:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        default:
            return ERROR_GEN_FAILURE;
    }
}

bool Fail(std::uint32_t error) {
    SetLastCommError(error);
    return false;
}

// Fails with the Windows error and keeps what the system said beside it.
bool Fail(std::uint32_t error, int systemError) {
    SetLastCommError(error, SystemErrorOf(systemError));
    return false;
}

bool FailWithErrno() {
    const int error = errno;
    return Fail(ErrorFromErrno(error), error);
}

bool Succeed() {
    SetLastCommError(ERROR_SUCCESS);
    return true;
}

// The output rate the driver holds: through termios2, which also knows a custom
// rate, or where the kernel (or an emulator) has no termios2, a table rate
// through plain termios.
std::optional<std::uint32_t> RateOf(int fd, const termios& settings) {
    const std::optional<std::uint32_t> rate = CurrentBaud(fd);
    return rate ? rate : StandardRate(cfgetospeed(&settings));
}

bool RateTaken(std::uint32_t wanted, std::uint32_t actual) {
    const std::uint64_t diff = wanted > actual ? wanted - actual : actual - wanted;
    return diff * kMille <= static_cast<std::uint64_t>(wanted) * kRateToleranceMille;
}

// The total time-out of a transfer of count bytes; 0 ms means none.
TDeadline TotalDeadline(std::uint32_t multiplier, std::uint32_t constant, std::uint32_t count) {
    const std::uint64_t total = static_cast<std::uint64_t>(multiplier) * count + constant;
    return total == 0 ? TDeadline::Never()
                      : TDeadline::After(std::chrono::milliseconds(static_cast<long long>(total)));
}

// One open serial device, with the Windows meanings of ICommPort over termios.
// Every wait polls an eventfd beside the port, because
// closing a descriptor does not wake a thread that waits on it.
class TTermiosPort final : public ICommPort {
  public:
    static std::unique_ptr<TTermiosPort> Open(const std::string& device,
                                              const TSerialRequests& requests);
    // Restores the settings found at open, lets the device go and closes it.
    ~TTermiosPort() override;

    TPortHandle Handle() const override { return static_cast<TPortHandle>(fd_.Get()); }
    bool SetupComm(std::uint32_t inQueue, std::uint32_t outQueue) override;
    bool PurgeComm(std::uint32_t flags) override;
    bool GetCommState(TDcb& state) override;
    bool SetCommState(const TDcb& state) override;
    bool GetCommTimeouts(TCommTimeouts& timeouts) override;
    bool SetCommTimeouts(const TCommTimeouts& timeouts) override;
    bool SetCommMask(std::uint32_t mask) override;
    bool WaitCommEvent(std::uint32_t& mask, TCommEvent& wake) override;
    bool ClearCommError(std::uint32_t& errors, TComStat* stat) override;
    bool EscapeCommFunction(std::uint32_t function) override;
    bool ReadFile(void* buffer, std::uint32_t count, std::uint32_t& read,
                  TOverlapped& overlapped) override;
    bool WriteFile(const void* data, std::uint32_t count, std::uint32_t& written,
                   TOverlapped& overlapped) override;
    bool GetOverlappedResult(TOverlapped& overlapped, std::uint32_t& transferred,
                             int waitMs) override;

  private:
    TTermiosPort() = default;
    // Starts a transfer and tries it at once.
    bool Begin(TOverlapped& overlapped, std::uint32_t& transferred);
    // Ends the transfer with this error (ERROR_SUCCESS: it succeeded) and the
    // errno behind it, if any.
    static bool End(TOverlapped& overlapped, std::uint32_t error, int systemError = 0);
    bool ApplySpeed(std::uint32_t rate);
    void ApplyModemLines(std::uint32_t dtrControl, std::uint32_t rtsControl);
    // Turns new counts of breaks and line errors into pending events and errors.
    void SampleLineCounters();

    TUniqueFd fd_;
    TUniqueFd epoll_;
    termios saved_{};
    TLowLatency lowLatency_;
    std::unique_ptr<TCommEvent> rxAbort_;
    std::unique_ptr<TCommEvent> txAbort_;
    std::unique_ptr<TCommEvent> maskChanged_;
    std::atomic<std::uint64_t> rxGeneration_ = 0;
    std::atomic<std::uint64_t> txGeneration_ = 0;
    std::atomic<std::uint32_t> mask_ = 0;

    std::mutex mutex_;  // guards everything below
    TCommTimeouts timeouts_{};
    TDcb extras_{};  // the members that termios does not hold
    std::uint32_t dtrControl_ = DTR_CONTROL_ENABLE;
    std::uint32_t rtsControl_ = RTS_CONTROL_ENABLE;
    std::uint32_t errors_ = 0;
    std::uint32_t pendingEvents_ = 0;
    bool haveCounters_ = false;
    struct TLineCounters {
        int brk = 0, frame = 0, parity = 0, overrun = 0, bufOverrun = 0;
    } counters_;
};

std::unique_ptr<TTermiosPort> TTermiosPort::Open(const std::string& device,
                                                 const TSerialRequests& requests) {
    TUniqueFd fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        // Kept apart, so that the user learns which of the two to mend: another
        // holder (as Windows reports it) or the user's own rights.
        const int error = errno;
        Fail(error == EACCES || error == EPERM ? ERROR_PRIVILEGE_NOT_HELD
             : error == EBUSY                  ? ERROR_ACCESS_DENIED
                                               : ErrorFromErrno(error),
             error);
        return nullptr;
    }
    // The kernel lets root past another holder's TIOCEXCL, so ask the device
    // whether someone holds it exclusively and stay out as anyone else would.
    // A kernel without the question cannot say; the flock below still counts.
    int exclusive = 0;
    if (::ioctl(fd.Get(), TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        Fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Both locks, because each keeps out what the other cannot: flock a second
    // opener that asks for it, root included; TIOCEXCL any unprivileged open.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) < 0) {
        Fail(ERROR_ACCESS_DENIED, errno);
        return nullptr;
    }
    termios saved{};
    if (::tcgetattr(fd.Get(), &saved) < 0) {
        Fail(ERROR_FILE_NOT_FOUND, errno);  // not a serial device
        return nullptr;
    }
    if (::ioctl(fd.Get(), TIOCEXCL) < 0) {
        FailWithErrno();
        return nullptr;
    }

    std::unique_ptr<TTermiosPort> port(new TTermiosPort);
    port->fd_ = std::move(fd);
    port->saved_ = saved;

    termios raw = saved;
    SetRawMode(raw);
    if (::tcsetattr(port->fd_.Get(), TCSANOW, &raw) < 0) {
        FailWithErrno();
        return nullptr;
    }
    // Edge-triggered, so that bytes left waiting in the driver do not count as new
    // characters again and again.
    port->epoll_ = TUniqueFd(::epoll_create1(EPOLL_CLOEXEC));
    epoll_event watch{};
    watch.events = EPOLLIN | EPOLLET;
    if (!port->epoll_.Valid() ||
        ::epoll_ctl(port->epoll_.Get(), EPOLL_CTL_ADD, port->fd_.Get(), &watch) < 0) {
        FailWithErrno();
        return nullptr;
    }
    port->rxAbort_ = TCommEvent::Create();
    port->txAbort_ = TCommEvent::Create();
    port->maskChanged_ = TCommEvent::Create();
    if (!port->rxAbort_ || !port->txAbort_ || !port->maskChanged_) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    {
        std::lock_guard lock(port->mutex_);
        port->SampleLineCounters();
    }
    port->lowLatency_ = TLowLatency::Request(port->fd_.Get(), MachineDeviceTree(), requests);
    Succeed();
    return port;
}

TTermiosPort::~TTermiosPort() {
    if (!fd_.Valid())
        return;
    lowLatency_.Restore(fd_.Get());
    ::tcsetattr(fd_.Get(), TCSANOW, &saved_);
    ::ioctl(fd_.Get(), TIOCNXCL);
}

bool TTermiosPort::SetupComm(std::uint32_t inQueue, std::uint32_t outQueue) {
    // The Linux driver keeps buffers of its own; the sizes are only checked. A queue
    // of no bytes could hold nothing.
    if (inQueue == 0 || outQueue == 0 || inQueue > kMaxQueueBytes || outQueue > kMaxQueueBytes)
        return Fail(ERROR_INVALID_PARAMETER);
    return Succeed();
}

bool TTermiosPort::PurgeComm(std::uint32_t flags) {
    if (flags & ~kAllPurges)
        return Fail(ERROR_INVALID_PARAMETER);
    if (flags & PURGE_TXABORT) {
        ++txGeneration_;
        txAbort_->Set();
    }
    if (flags & PURGE_RXABORT) {
        ++rxGeneration_;
        rxAbort_->Set();
    }
    if ((flags & PURGE_TXCLEAR) && ::tcflush(fd_.Get(), TCOFLUSH) < 0)
        return FailWithErrno();
    if ((flags & PURGE_RXCLEAR) && ::tcflush(fd_.Get(), TCIFLUSH) < 0)
        return FailWithErrno();
    return Succeed();
}

bool TTermiosPort::GetCommState(TDcb& state) {
    termios settings{};
    if (::tcgetattr(fd_.Get(), &settings) < 0)
        return FailWithErrno();
    std::lock_guard lock(mutex_);
    state = extras_;
    state.DCBlength = DCB_LENGTH;
    state.BaudRate = RateOf(fd_.Get(), settings).value_or(0);
    state.Flags = FlagsOf(settings, dtrControl_, rtsControl_);
    state.ByteSize = ByteSizeOf(settings);
    state.Parity = ParityOf(settings);
    state.StopBits = StopBitsOf(settings);
    state.XonChar = static_cast<char>(settings.c_cc[VSTART]);
    state.XoffChar = static_cast<char>(settings.c_cc[VSTOP]);
    return Succeed();
}

bool TTermiosPort::SetCommState(const TDcb& state) {
    if (state.BaudRate == 0 || !FlagsSupported(state.Flags))
        return Fail(ERROR_INVALID_PARAMETER);
    termios before{};
    if (::tcgetattr(fd_.Get(), &before) < 0)
        return FailWithErrno();
    termios settings = before;
    const bool valid = SetByteSize(settings, state.ByteSize) &&
                       SetParity(settings, state.Parity, state.Flags & DCB_PARITY) &&
                       SetStopBits(settings, state.StopBits, state.ByteSize) &&
                       SetHardwareFlow(settings, state.Flags) &&
                       SetSoftwareFlow(settings, state.Flags, state.XonChar, state.XoffChar);
    if (!valid)
        return Fail(ERROR_INVALID_PARAMETER);
    const std::optional<speed_t> code = StandardSpeedCode(state.BaudRate);
    if (code)
        cfsetspeed(&settings, *code);
    if (::tcsetattr(fd_.Get(), TCSANOW, &settings) < 0)
        return FailWithErrno();
    if (!ApplySpeed(state.BaudRate)) {
        ::tcsetattr(fd_.Get(), TCSANOW, &before);
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const std::uint32_t dtr = DtrControlOf(state.Flags);
    const std::uint32_t rts = RtsControlOf(state.Flags);
    ApplyModemLines(dtr, rts);
    std::lock_guard lock(mutex_);
    extras_ = state;
    dtrControl_ = dtr;
    rtsControl_ = rts;
    return Succeed();
}

bool TTermiosPort::ApplySpeed(std::uint32_t rate) {
    if (!StandardSpeedCode(rate) && !SetCustomBaud(fd_.Get(), rate))
        return false;
    // A driver that cannot make the rate falls back to another one: read it back.
    termios settings{};
    if (::tcgetattr(fd_.Get(), &settings) < 0)
        return false;
    const std::optional<std::uint32_t> actual = RateOf(fd_.Get(), settings);
    return actual && RateTaken(rate, *actual);
}

void TTermiosPort::ApplyModemLines(std::uint32_t dtrControl, std::uint32_t rtsControl) {
    // Like Windows, the results are not looked at: a pseudo-terminal has no lines.
    int dtr = TIOCM_DTR;
    if (dtrControl == DTR_CONTROL_ENABLE)
        ::ioctl(fd_.Get(), TIOCMBIS, &dtr);
    else if (dtrControl == DTR_CONTROL_DISABLE)
        ::ioctl(fd_.Get(), TIOCMBIC, &dtr);
    int rts = TIOCM_RTS;
    if (rtsControl == RTS_CONTROL_ENABLE)
        ::ioctl(fd_.Get(), TIOCMBIS, &rts);
    else if (rtsControl == RTS_CONTROL_DISABLE)
        ::ioctl(fd_.Get(), TIOCMBIC, &rts);
}

bool TTermiosPort::GetCommTimeouts(TCommTimeouts& timeouts) {
    std::lock_guard lock(mutex_);
    timeouts = timeouts_;
    return Succeed();
}

bool TTermiosPort::SetCommTimeouts(const TCommTimeouts& timeouts) {
    // A read ends when its count has come or its total time-out has passed, or at
    // once (interval MAXDWORD, no total). Interval time-outs and the read that ends
    // on its first byte are not carried out here: refused rather than ignored.
    const std::uint32_t interval = timeouts.ReadIntervalTimeout;
    if ((interval != 0 && interval != MAXDWORD) ||
        (interval == MAXDWORD && timeouts.ReadTotalTimeoutMultiplier == MAXDWORD))
        return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(mutex_);
    timeouts_ = timeouts;
    return Succeed();
}

bool TTermiosPort::SetCommMask(std::uint32_t mask) {
    {
        std::lock_guard lock(mutex_);
        mask_ = mask;
        pendingEvents_ = 0;
    }
    maskChanged_->Set();
    return Succeed();
}

bool TTermiosPort::WaitCommEvent(std::uint32_t& mask, TCommEvent& wake) {
    mask = 0;
    maskChanged_->Reset();  // a change made before this wait is not for it
    for (;;) {
        const std::uint32_t wanted = mask_;
        if (wanted == 0)
            return Fail(ERROR_INVALID_PARAMETER);
        {
            std::lock_guard lock(mutex_);
            const std::uint32_t ready = pendingEvents_ & wanted;
            if (ready) {
                pendingEvents_ &= ~ready;
                mask = ready;
                return Succeed();
            }
        }
        pollfd fds[] = {{epoll_.Get(), POLLIN, 0},
                        {maskChanged_->Descriptor(), POLLIN, 0},
                        {wake.Descriptor(), POLLIN, 0}};
        if (::poll(fds, std::size(fds), -1) < 0) {
            if (errno == EINTR)
                continue;
            return FailWithErrno();
        }
        if (fds[1].revents & POLLIN) {
            maskChanged_->Reset();
            return Succeed();
        }
        if (fds[2].revents & POLLIN)
            return Fail(ERROR_IO_PENDING);
        epoll_event event{};
        if (::epoll_wait(epoll_.Get(), &event, 1, 0) <= 0)
            continue;
        if (event.events & (EPOLLHUP | EPOLLERR))
            return Fail(ERROR_DEVICE_REMOVED);
        std::lock_guard lock(mutex_);
        SampleLineCounters();
        if (event.events & EPOLLIN)
            pendingEvents_ |= EV_RXCHAR & mask_;
    }
}

void TTermiosPort::SampleLineCounters() {
    serial_icounter_struct now{};
    if (::ioctl(fd_.Get(), TIOCGICOUNT, &now) < 0)
        return;  // a pseudo-terminal keeps no counts
    const TLineCounters counts{now.brk, now.frame, now.parity, now.overrun, now.buf_overrun};
    if (!haveCounters_) {
        counters_ = counts;
        haveCounters_ = true;
        return;
    }
    std::uint32_t errors = 0;
    if (counts.frame != counters_.frame)
        errors |= CE_FRAME;
    if (counts.parity != counters_.parity)
        errors |= CE_RXPARITY;
    if (counts.overrun != counters_.overrun)
        errors |= CE_OVERRUN;
    if (counts.bufOverrun != counters_.bufOverrun)
        errors |= CE_RXOVER;
    if (counts.brk != counters_.brk) {
        errors_ |= CE_BREAK;
        pendingEvents_ |= EV_BREAK & mask_;
    }
    if (errors) {
        errors_ |= errors;
        pendingEvents_ |= EV_ERR & mask_;
    }
    counters_ = counts;
}

bool TTermiosPort::ClearCommError(std::uint32_t& errors, TComStat* stat) {
    {
        std::lock_guard lock(mutex_);
        SampleLineCounters();
        errors = errors_;
        errors_ = 0;
    }
    int waiting = 0;
    if (::ioctl(fd_.Get(), FIONREAD, &waiting) < 0)
        return FailWithErrno();
    int queued = 0;
    if (::ioctl(fd_.Get(), TIOCOUTQ, &queued) < 0)
        queued = 0;
    if (stat) {
        stat->cbInQue = static_cast<std::uint32_t>(std::max(waiting, 0));
        stat->cbOutQue = static_cast<std::uint32_t>(std::max(queued, 0));
    }
    return Succeed();
}

bool TTermiosPort::EscapeCommFunction(std::uint32_t function) {
    int line = 0;
    unsigned long request = TIOCMBIS;
    switch (function) {
        case SETRTS:
        case CLRRTS:
            line = TIOCM_RTS;
            request = function == SETRTS ? TIOCMBIS : TIOCMBIC;
            break;
        case SETDTR:
        case CLRDTR:
            line = TIOCM_DTR;
            request = function == SETDTR ? TIOCMBIS : TIOCMBIC;
            break;
        default:
            return Fail(ERROR_INVALID_PARAMETER);
    }
    return ::ioctl(fd_.Get(), request, &line) < 0 ? FailWithErrno() : Succeed();
}

bool TTermiosPort::ReadFile(void* buffer, std::uint32_t count, std::uint32_t& read,
                            TOverlapped& overlapped) {
    overlapped = TOverlapped{TOverlapped::TKind::Read, static_cast<std::uint8_t*>(buffer), count, 0,
                             rxGeneration_};
    TCommTimeouts t;
    {
        std::lock_guard lock(mutex_);
        t = timeouts_;
    }
    const bool atOnce = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
                        t.ReadTotalTimeoutConstant == 0;
    overlapped.deadline =
        atOnce ? TDeadline::Now()
               : TotalDeadline(t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant, count);
    return Begin(overlapped, read);
}

bool TTermiosPort::WriteFile(const void* data, std::uint32_t count, std::uint32_t& written,
                             TOverlapped& overlapped) {
    // Only ever read from: the record serves both directions.
    auto* bytes = const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(data));
    overlapped = TOverlapped{TOverlapped::TKind::Write, bytes, count, 0, txGeneration_};
    TCommTimeouts t;
    {
        std::lock_guard lock(mutex_);
        t = timeouts_;
    }
    overlapped.deadline =
        TotalDeadline(t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant, count);
    return Begin(overlapped, written);
}

bool TTermiosPort::Begin(TOverlapped& overlapped, std::uint32_t& transferred) {
    if (GetOverlappedResult(overlapped, transferred, 0))
        return true;
    if (LastCommError() == ERROR_IO_INCOMPLETE)
        SetLastCommError(ERROR_IO_PENDING);
    return false;
}

bool TTermiosPort::End(TOverlapped& overlapped, std::uint32_t error, int systemError) {
    overlapped.kind = TOverlapped::TKind::None;
    SetLastCommError(error, SystemErrorOf(systemError));
    return error == ERROR_SUCCESS;
}

bool TTermiosPort::GetOverlappedResult(TOverlapped& overlapped, std::uint32_t& transferred,
                                       int waitMs) {
    transferred = overlapped.done;
    if (overlapped.kind == TOverlapped::TKind::None)
        return Fail(ERROR_INVALID_PARAMETER);
    const bool reading = overlapped.kind == TOverlapped::TKind::Read;
    const std::atomic<std::uint64_t>& generation = reading ? rxGeneration_ : txGeneration_;
    TCommEvent& abort = reading ? *rxAbort_ : *txAbort_;
    const TDeadline waitEnd =
        waitMs < 0 ? TDeadline::Never() : TDeadline::After(std::chrono::milliseconds(waitMs));
    // Set when poll found the device readable or hung up: if the next transfer
    // then moves nothing, the device has gone.
    bool ready = false;
    for (;;) {
        if (overlapped.generation != generation)
            return End(overlapped, ERROR_OPERATION_ABORTED);
        std::uint8_t* at = overlapped.buffer + overlapped.done;
        const std::uint32_t left = overlapped.count - overlapped.done;
        // A raw read with VMIN = 0 returns 0 when there is nothing.
        const ssize_t n = left == 0 ? 0
                          : reading ? ::read(fd_.Get(), at, left)
                                    : ::write(fd_.Get(), at, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            const int error = errno;
            const bool gone = error == EIO || error == ENXIO || error == ENODEV;
            return End(overlapped, gone ? ERROR_DEVICE_REMOVED : ErrorFromErrno(error), error);
        }
        if (n > 0)
            overlapped.done += static_cast<std::uint32_t>(n);
        transferred = overlapped.done;
        if (overlapped.done == overlapped.count || overlapped.deadline.Passed())
            return End(overlapped, ERROR_SUCCESS);
        if (n > 0) {
            ready = false;
            continue;
        }
        if (ready)
            return End(overlapped, ERROR_DEVICE_REMOVED);
        if (waitEnd.Passed())
            return Fail(ERROR_IO_INCOMPLETE);
        pollfd fds[] = {{fd_.Get(), static_cast<short>(reading ? POLLIN : POLLOUT), 0},
                        {abort.Descriptor(), POLLIN, 0}};
        if (::poll(fds, std::size(fds), waitEnd.EarlierOf(overlapped.deadline).PollTimeout()) < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            return End(overlapped, ErrorFromErrno(error), error);
        }
        if (fds[1].revents & POLLIN)
            abort.Reset();
        constexpr short kGoneEvents = POLLHUP | POLLERR | POLLNVAL;
        ready = (fds[0].revents & kGoneEvents) || (reading && (fds[0].revents & POLLIN));
    }
}

class TTermiosPortApi final : public IPortApi {
  public:
    explicit TTermiosPortApi(TSerialRequests requests) : requests_(std::move(requests)) {}

    std::unique_ptr<ICommPort> CreateFile(const std::string& path) override {
        std::optional<std::string> device = DeviceOfComPort(path);
        // A device path of the system's own, as CreateFile takes one on Windows.
        if (!device && !path.empty() && path.front() == '/')
            device = path;
        if (!device) {
            SetLastCommError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        return TTermiosPort::Open(*device, requests_);
    }

  private:
    TSerialRequests requests_;
};

}  // namespace

std::shared_ptr<IPortApi> SystemPortApi() {
    static const std::shared_ptr<IPortApi> api = TermiosPortApi(TSerialRequests::System());
    return api;
}

std::shared_ptr<IPortApi> TermiosPortApi(TSerialRequests requests) {
    return std::make_shared<TTermiosPortApi>(std::move(requests));
}
