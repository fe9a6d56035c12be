/*
 * Runs a Linux terminal device behind Windows-style serial calls, with results as true or false
 * and a stored last error. Opening claims the device, saves its settings and switches it to raw
 * mode; destruction puts them back. A transfer lives in a caller's record: the Begin calls fill it
 * in and make a first attempt, and Finish carries it on until it completes, fails or is aborted by
 * a purge. Line errors and events gather under one mutex, from which WaitEvent and ClearError take
 * them. Event descriptors let other threads break into a wait.
 */
#include "platform/comm/TermiosPort.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/comm/CustomBaud.h"
#include "platform/comm/TermiosSettings.h"

namespace {

using TClock = TOverlapped::TClock;

// The limit itself still passes: 16777216 bytes are accepted, 16777217 are not.
constexpr std::uint32_t kMaxQueueBytes = 1u << 24;  // what a driver could reasonably hold
constexpr std::uint32_t kAllPurges = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
// A custom rate is taken when the driver comes this close to it (per mille).
constexpr std::uint64_t kRateToleranceMille = 20;
constexpr std::uint64_t kMille = 1000;

// The Windows error that a failed system call stands for.
std::uint32_t ErrorFromErrno(int error) {
    // A port that someone else holds and one without permission both become access denied, as
    // Windows reports a port in use. EIO counts as a removed device, which matches how
    // TransferSome treats it.
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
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

// Reads errno, so it must come straight after the failed call, before anything else can change it.
bool FailWithErrno() {
    SetLastCommError(ErrorFromErrno(errno));
    return false;
}

bool Fail(std::uint32_t error) {
    SetLastCommError(error);
    return false;
}

bool Succeed() {
    SetLastCommError(ERROR_SUCCESS);
    return true;
}

// A moment that has already passed gives a zero wait, since a negative timespec would make ppoll
// fail. For example, 1500 ms becomes 1 s and 500000000 ns.
timespec ToTimespec(TClock::duration d) {
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(d, TClock::duration::zero()))
            .count();
    constexpr long long kNanosPerSecond = 1'000'000'000;
    return timespec{static_cast<time_t>(ns / kNanosPerSecond),
                    static_cast<long>(ns % kNanosPerSecond)};
}

bool RateTaken(std::uint32_t wanted, std::uint32_t actual) {
    // The larger value comes first because the unsigned difference would wrap. At 250000 baud the
    // limit is a difference of 5000: 5000 * 1000 equals 250000 * 20, so 245000 and 255000 still
    // pass.
    const std::uint64_t diff = wanted > actual ? wanted - actual : actual - wanted;
    return diff * kMille <= static_cast<std::uint64_t>(wanted) * kRateToleranceMille;
}

}  // namespace

std::unique_ptr<TTermiosPort> TTermiosPort::Open(const std::string& device) {
    // O_NONBLOCK keeps the open from waiting for a carrier and lets later reads and writes return
    // at once; the waiting is done in Finish. O_NOCTTY stops the port from becoming the program's
    // controlling terminal, and O_CLOEXEC keeps it from programs started later.
    TUniqueFd fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        FailWithErrno();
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
        Fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Read before anything is changed, because the destructor writes this copy back. It also
    // serves as the test for a terminal.
    termios saved{};
    if (::tcgetattr(fd.Get(), &saved) < 0) {
        Fail(ERROR_FILE_NOT_FOUND);  // not a serial device
        return nullptr;
    }
    if (::ioctl(fd.Get(), TIOCEXCL) < 0) {
        FailWithErrno();
        return nullptr;
    }

    // From here the port owns the descriptor, so a failing step below also restores the settings
    // and releases the exclusive mark. The earlier returns never reach that cleanup, and so cannot
    // clear a mark that another holder set.
    std::unique_ptr<TTermiosPort> port(new TTermiosPort);
    port->fd_ = std::move(fd);
    port->saved_ = saved;
    port->restoreSaved_ = true;

    termios raw = saved;
    SetRawMode(raw);
    if (::tcsetattr(port->fd_.Get(), TCSANOW, &raw) < 0) {
        // The error is stored before the return destroys the port, whose own system calls may
        // change errno.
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
    // One abort event per direction, so that a purge of reads does not wake a waiting write, and
    // the other way round.
    port->rxAbort_ = TCommEvent::Create(false);
    port->txAbort_ = TCommEvent::Create(false);
    port->maskChanged_ = TCommEvent::Create(false);
    if (!port->rxAbort_ || !port->txAbort_ || !port->maskChanged_) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    {
        std::lock_guard lock(port->mutex_);
        // Takes the baseline: errors the driver counted before this open are not reported as new.
        // The lock keeps the rule that the sampler runs with the mutex held.
        port->SampleLineCounters();
    }
    Succeed();
    return port;
}

// Settings go back before exclusive use ends, so that an unprivileged opener does not get in while
// they are still ours. TCSANOW does not wait for queued output to drain, which could take forever
// on a line stopped by flow control.
TTermiosPort::~TTermiosPort() {
    if (!fd_.Valid())
        return;
    if (restoreSaved_)
        ::tcsetattr(fd_.Get(), TCSANOW, &saved_);
    ::ioctl(fd_.Get(), TIOCNXCL);
}

bool TTermiosPort::SetupQueues(std::uint32_t inQueue, std::uint32_t outQueue) {
    // The Linux driver keeps buffers of its own; the sizes are only checked. A queue
    // of no bytes could hold nothing.
    if (inQueue == 0 || outQueue == 0 || inQueue > kMaxQueueBytes || outQueue > kMaxQueueBytes)
        return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(mutex_);
    inQueue_ = inQueue;
    outQueue_ = outQueue;
    return Succeed();
}

// Unknown flags are refused before anything happens. An abort raises the direction's generation,
// and a transfer begun under the old number ends with ERROR_OPERATION_ABORTED at its next check in
// Finish. For example, a read begun at 7 fails once the number is 8, while one begun afterwards
// notes 8 and runs.
bool TTermiosPort::Purge(std::uint32_t flags) {
    if (flags & ~kAllPurges)
        return Fail(ERROR_INVALID_PARAMETER);
    if (flags & PURGE_TXABORT) {
        // The number must change before the event is set: a transfer woken by the event looks at
        // the number and would otherwise find nothing new and go back to waiting.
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

bool TTermiosPort::GetState(TDcb& state) {
    termios settings{};
    if (::tcgetattr(fd_.Get(), &settings) < 0)
        return FailWithErrno();
    std::lock_guard lock(mutex_);
    // Starts from the block last given to SetState, so that fields termios has no place for come
    // back as they were set; those the terminal does hold are then overwritten with its present
    // values.
    state = extras_;
    state.DCBlength = DCB_LENGTH;
    // The driver's own rate is asked first because a custom rate has no standard speed code. If
    // neither source knows the rate, it is reported as 0.
    const std::optional<std::uint32_t> rate = CurrentBaud(fd_.Get());
    state.BaudRate = rate ? *rate : StandardRate(cfgetospeed(&settings)).value_or(0);
    state.Flags = FlagsOf(settings, dtrControl_, rtsControl_);
    state.ByteSize = ByteSizeOf(settings);
    state.Parity = ParityOf(settings);
    state.StopBits = StopBitsOf(settings);
    state.XonChar = static_cast<char>(settings.c_cc[VSTART]);
    state.XoffChar = static_cast<char>(settings.c_cc[VSTOP]);
    return Succeed();
}

// Builds the whole change on a copy, so an unsupported value is refused before the device is
// touched. The new DCB and line modes are remembered at the very end, which leaves GetState's
// remembered part unchanged after a failure.
bool TTermiosPort::SetState(const TDcb& state) {
    if (state.BaudRate == 0 || !FlagsSupported(state.Flags))
        return Fail(ERROR_INVALID_PARAMETER);
    // Kept apart from the edited copy for putting the port back when the rate turns out not to be
    // possible.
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
    // A rate without a standard code leaves the old speed in the copy. ApplySpeed sets it after
    // tcsetattr, which would otherwise write that old speed over the custom one.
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

// Standard rates were already set by SetState's tcsetattr, so here they are only checked. A rate
// that cannot be read back counts as refused.
bool TTermiosPort::ApplySpeed(std::uint32_t rate) {
    if (!StandardSpeedCode(rate) && !SetCustomBaud(fd_.Get(), rate))
        return false;
    // A driver that cannot make the rate falls back to another one: read it back.
    const std::optional<std::uint32_t> actual = CurrentBaud(fd_.Get());
    return actual && RateTaken(rate, *actual);
}

void TTermiosPort::ApplyModemLines(std::uint32_t dtrControl, std::uint32_t rtsControl) {
    // Like Windows, the results are not looked at: a pseudo-terminal has no lines.
    int dtr = TIOCM_DTR;
    // Modes other than enable and disable, such as handshake, leave the line as it stands.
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

bool TTermiosPort::GetTimeouts(TCommTimeouts& timeouts) {
    std::lock_guard lock(mutex_);
    timeouts = timeouts_;
    return Succeed();
}

bool TTermiosPort::SetTimeouts(const TCommTimeouts& timeouts) {
    // BeginRead's case that ends on the first byte needs a constant other than MAXDWORD, so this
    // combination has no meaning there. New timeouts apply to transfers begun later; a running one
    // keeps the limits worked out at its start.
    if (timeouts.ReadIntervalTimeout == MAXDWORD &&
        timeouts.ReadTotalTimeoutMultiplier == MAXDWORD &&
        timeouts.ReadTotalTimeoutConstant == MAXDWORD)
        return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(mutex_);
    timeouts_ = timeouts;
    return Succeed();
}

// Events collected under the old mask are dropped, and a WaitEvent in progress is woken to return
// success with an empty mask. The event is set after the new mask is in place.
bool TTermiosPort::SetMask(std::uint32_t mask) {
    {
        std::lock_guard lock(mutex_);
        mask_ = mask;
        pendingEvents_ = 0;
    }
    maskChanged_->Set();
    return Succeed();
}

// Blocks without a time limit until a wanted event arrives, the mask changes, the device goes or
// the caller's wake event is set. Being woken gives ERROR_IO_PENDING: the wait is over for this
// call, but no event was taken.
bool TTermiosPort::WaitEvent(std::uint32_t& mask, TCommEvent& wake) {
    mask = 0;
    maskChanged_->Reset();  // a change made before this wait is not for it
    for (;;) {
        const std::uint32_t wanted = mask_;
        if (wanted == 0)
            return Fail(ERROR_INVALID_PARAMETER);
        {
            std::lock_guard lock(mutex_);
            // Takes just the wanted bits and leaves others pending. This check comes before the
            // poll, so events that ClearError's sampling found are delivered without waiting for
            // new input.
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
        // Collecting the event uses up the edge; otherwise the epoll descriptor would stay
        // readable and the loop would spin. The zero timeout means an edge that is already gone
        // sends it back to poll.
        epoll_event event{};
        if (::epoll_wait(epoll_.Get(), &event, 1, 0) <= 0)
            continue;
        if (event.events & (EPOLLHUP | EPOLLERR))
            return Fail(ERROR_DEVICE_REMOVED);
        std::lock_guard lock(mutex_);
        // Line errors are looked for when the port reports activity. The next turn of the loop
        // hands out whatever this adds.
        SampleLineCounters();
        if (event.events & EPOLLIN)
            pendingEvents_ |= EV_RXCHAR & mask_;
    }
}

// Must be called with the mutex held. Compares the driver's running counts with the last sample; a
// difference sets a flag, not a number, so frame errors going from 3 to 5 give a single CE_FRAME.
// Errors are kept whatever the mask, events only if the mask asks for them.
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
    // Written straight to the kept errors rather than the local set, so that a break alone raises
    // EV_BREAK and not EV_ERR as well.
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

bool TTermiosPort::ClearError(std::uint32_t& errors, TComStat* stat) {
    {
        std::lock_guard lock(mutex_);
        // Samples first so that errors since the last event are included, then clears them, so
        // each is handed out once.
        SampleLineCounters();
        errors = errors_;
        errors_ = 0;
    }
    int waiting = 0;
    if (::ioctl(fd_.Get(), FIONREAD, &waiting) < 0)
        return FailWithErrno();
    int queued = 0;
    // A device that cannot tell its output count is reported as having nothing queued; the call
    // does not fail for it.
    if (::ioctl(fd_.Get(), TIOCOUTQ, &queued) < 0)
        queued = 0;
    if (stat) {
        // Clamped before the cast, since -1 would turn into 4294967295 bytes.
        stat->cbInQue = static_cast<std::uint32_t>(std::max(waiting, 0));
        stat->cbOutQue = static_cast<std::uint32_t>(std::max(queued, 0));
    }
    return Succeed();
}

// Unlike ApplyModemLines, a failure here reaches the caller. A break stays on until CLRBREAK, and
// SETXOFF holds back our own output until SETXON. Line changes made here do not alter the DTR and
// RTS modes that GetState reports.
bool TTermiosPort::Escape(std::uint32_t function) {
    int line = 0;
    int result = 0;
    switch (function) {
        case SETRTS:
            line = TIOCM_RTS;
            result = ::ioctl(fd_.Get(), TIOCMBIS, &line);
            break;
        case CLRRTS:
            line = TIOCM_RTS;
            result = ::ioctl(fd_.Get(), TIOCMBIC, &line);
            break;
        case SETDTR:
            line = TIOCM_DTR;
            result = ::ioctl(fd_.Get(), TIOCMBIS, &line);
            break;
        case CLRDTR:
            line = TIOCM_DTR;
            result = ::ioctl(fd_.Get(), TIOCMBIC, &line);
            break;
        case SETBREAK:
            result = ::ioctl(fd_.Get(), TIOCSBRK);
            break;
        case CLRBREAK:
            result = ::ioctl(fd_.Get(), TIOCCBRK);
            break;
        case SETXOFF:
            result = ::tcflow(fd_.Get(), TCOOFF);
            break;
        case SETXON:
            result = ::tcflow(fd_.Get(), TCOON);
            break;
        default:
            return Fail(ERROR_INVALID_PARAMETER);
    }
    return result < 0 ? FailWithErrno() : Succeed();
}

void TTermiosPort::StartDeadline(TOverlapped& overlapped, std::uint32_t multiplier,
                                 std::uint32_t constant) {
    // Worked out in 64 bits because the product of two 32-bit values can exceed 32. With
    // multiplier 10, 20 bytes and constant 100 the limit is 300 ms; a total of 0 means no limit at
    // all.
    const std::uint64_t total =
        static_cast<std::uint64_t>(multiplier) * overlapped.Count + constant;
    overlapped.HasDeadline = total > 0;
    if (overlapped.HasDeadline)
        overlapped.Deadline = TClock::now() + std::chrono::milliseconds(total);
}

// Turns the timeouts into limits in the record and tries once without waiting. The record keeps
// the buffer's address, so the buffer must outlive the transfer, not just this call.
bool TTermiosPort::BeginRead(void* buffer, std::uint32_t count, std::uint32_t& read,
                             TOverlapped& overlapped) {
    overlapped = TOverlapped{};
    overlapped.Kind = TOverlapped::TKind::Read;
    overlapped.Buffer = static_cast<std::uint8_t*>(buffer);
    overlapped.Count = count;
    overlapped.Generation = rxGeneration_;
    TCommTimeouts t;
    {
        std::lock_guard lock(mutex_);
        t = timeouts_;
    }
    if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
        t.ReadTotalTimeoutConstant == 0) {
        // Return at once with whatever is there.
        overlapped.HasDeadline = true;
        // A deadline that has already passed still allows a read, because Finish transfers before
        // it checks the time. The result is success, even with 0 bytes.
        overlapped.Deadline = TClock::now();
    } else if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
               t.ReadTotalTimeoutConstant != 0 && t.ReadTotalTimeoutConstant != MAXDWORD) {
        overlapped.EndsOnFirstByte = true;
        StartDeadline(overlapped, 0, t.ReadTotalTimeoutConstant);
    } else {
        StartDeadline(overlapped, t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant);
        // MAXDWORD is no interval to be timed. IntervalMs then stays at its default and the total
        // limit alone counts.
        if (t.ReadIntervalTimeout != MAXDWORD)
            overlapped.IntervalMs = t.ReadIntervalTimeout;
    }
    if (Finish(overlapped, read, 0))
        return true;
    // Finish says incomplete; a call that starts a transfer says pending, as on Windows. The
    // record stays live for a later Finish.
    if (LastCommError() == ERROR_IO_INCOMPLETE)
        SetLastCommError(ERROR_IO_PENDING);
    return false;
}

bool TTermiosPort::BeginWrite(const void* data, std::uint32_t count, std::uint32_t& written,
                              TOverlapped& overlapped) {
    overlapped = TOverlapped{};
    overlapped.Kind = TOverlapped::TKind::Write;
    // Only ever read from: the record serves both directions.
    overlapped.Buffer = const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(data));
    overlapped.Count = count;
    overlapped.Generation = txGeneration_;
    TCommTimeouts t;
    {
        std::lock_guard lock(mutex_);
        t = timeouts_;
    }
    // Writes have a total limit but no interval, since a pause between bytes matters only when
    // receiving.
    StartDeadline(overlapped, t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant);
    if (Finish(overlapped, written, 0))
        return true;
    if (LastCommError() == ERROR_IO_INCOMPLETE)
        SetLastCommError(ERROR_IO_PENDING);
    return false;
}

std::atomic<std::uint64_t>& TTermiosPort::GenerationOf(const TOverlapped& overlapped) {
    return overlapped.Kind == TOverlapped::TKind::Read ? rxGeneration_ : txGeneration_;
}

TCommEvent& TTermiosPort::AbortEventOf(const TOverlapped& overlapped) {
    return overlapped.Kind == TOverlapped::TKind::Read ? *rxAbort_ : *txAbort_;
}

// Makes one successful read or write at most and never waits. Idle means nothing could move now;
// Gone and Failed end the transfer in Finish, which for Failed picks up the error stored here.
TTermiosPort::TStep TTermiosPort::TransferSome(TOverlapped& overlapped) {
    const std::uint32_t left = overlapped.Count - overlapped.Done;
    if (left == 0)
        return TStep::Idle;
    const bool reading = overlapped.Kind == TOverlapped::TKind::Read;
    for (;;) {
        std::uint8_t* at = overlapped.Buffer + overlapped.Done;
        const ssize_t n = reading ? ::read(fd_.Get(), at, left) : ::write(fd_.Get(), at, left);
        if (n > 0) {
            overlapped.Done += static_cast<std::uint32_t>(n);
            overlapped.LastByte = TClock::now();
            return TStep::Progress;
        }
        if (n == 0)  // a raw read with VMIN = 0 returns 0 when there is nothing
            return TStep::Idle;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return TStep::Idle;
        if (errno == EIO || errno == ENXIO || errno == ENODEV)
            return TStep::Gone;
        FailWithErrno();
        return TStep::Failed;
    }
}

// Carries the transfer on for up to waitMs; a negative value waits without limit.
// ERROR_IO_INCOMPLETE leaves the record live, so the call can be repeated. The other outcomes set
// its kind to None, and a further call then gets ERROR_INVALID_PARAMETER. Reaching a time limit is
// success with fewer bytes than asked for, so callers must look at the transferred count.
bool TTermiosPort::Finish(TOverlapped& overlapped, std::uint32_t& transferred, int waitMs) {
    transferred = overlapped.Done;
    if (overlapped.Kind == TOverlapped::TKind::None)
        return Fail(ERROR_INVALID_PARAMETER);
    const bool forever = waitMs < 0;
    const TClock::time_point waitEnd =
        forever ? TClock::time_point::max()
                : TClock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    const bool reading = overlapped.Kind == TOverlapped::TKind::Read;
    // Set when poll reported the port hung up, or readable: if the transfer then
    // makes no progress, the device has gone (readable but no bytes).
    bool ready = false;
    for (;;) {
        // Checked on each turn before bytes move, so that a purged transfer takes or sends nothing
        // more once the new number is seen.
        if (overlapped.Generation != GenerationOf(overlapped)) {
            overlapped.Kind = TOverlapped::TKind::None;
            return Fail(ERROR_OPERATION_ABORTED);
        }
        TStep step = TransferSome(overlapped);
        transferred = overlapped.Done;
        if (step == TStep::Idle && ready)
            step = TStep::Gone;
        ready = false;
        if (step == TStep::Gone || step == TStep::Failed) {
            const std::uint32_t error =
                step == TStep::Gone ? ERROR_DEVICE_REMOVED : LastCommError();
            overlapped.Kind = TOverlapped::TKind::None;
            return Fail(error);
        }
        const TClock::time_point now = TClock::now();
        const auto interval = std::chrono::milliseconds(overlapped.IntervalMs);
        // The gap is timed from the last byte, so it cannot end a read that has received nothing.
        // With 50 ms set, a byte at 0 and one at 40 ms, the read ends at 90 ms if no more follow.
        const bool intervalRunning = overlapped.IntervalMs != 0 && overlapped.Done > 0;
        const bool complete = overlapped.Done == overlapped.Count ||
                              (overlapped.EndsOnFirstByte && overlapped.Done > 0) ||
                              (overlapped.HasDeadline && now >= overlapped.Deadline) ||
                              (intervalRunning && now - overlapped.LastByte >= interval);
        if (complete) {
            overlapped.Kind = TOverlapped::TKind::None;
            return Succeed();
        }
        // Goes on while bytes move, before looking at waitEnd; even a wait of 0 thus takes all
        // that is ready.
        if (step == TStep::Progress)
            continue;
        if (now >= waitEnd)
            return Fail(ERROR_IO_INCOMPLETE);
        // Sleeps until the nearest of the caller's limit, the total deadline and the interval's
        // end. If none is set, the maximum stays and ppoll gets no timeout.
        TClock::time_point until = waitEnd;
        if (overlapped.HasDeadline)
            until = std::min(until, overlapped.Deadline);
        if (intervalRunning)
            until = std::min(until, overlapped.LastByte + interval);
        TCommEvent& abort = AbortEventOf(overlapped);
        pollfd fds[] = {{fd_.Get(), static_cast<short>(reading ? POLLIN : POLLOUT), 0},
                        {abort.Descriptor(), POLLIN, 0}};
        const timespec timeout = ToTimespec(until - now);
        const bool timed = until != TClock::time_point::max();
        if (::ppoll(fds, std::size(fds), timed ? &timeout : nullptr, nullptr) < 0) {
            if (errno == EINTR)
                continue;
            overlapped.Kind = TOverlapped::TKind::None;
            return FailWithErrno();
        }
        // The event merely ends the sleep; the generation check at the top decides. One left over
        // from an earlier purge costs an extra turn and aborts nothing.
        if (fds[1].revents & POLLIN)
            abort.Reset();
        constexpr short kGoneEvents = POLLHUP | POLLERR | POLLNVAL;
        // A hang-up is not reported at once: another transfer is tried first, so bytes still in
        // the driver are delivered. POLLOUT does not count, since a writable port that takes
        // nothing need not be gone.
        ready = (fds[0].revents & kGoneEvents) || (reading && (fds[0].revents & POLLIN));
    }
}
