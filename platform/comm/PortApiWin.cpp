// The port interface over the Win32 communications calls: "\\.\COMn" is the
// system's own port, opened for overlapped transfers. Each direction keeps one
// OVERLAPPED of its own, since a port runs at most one read and one write at a time.
//
// The interface's own names (MAXDWORD, PURGE_*, ERROR_*) come first and keep
// the values Windows gives them; the system's header follows.
// clang-format off
#include "platform/comm/PortApi.h"
#include <windows.h>
// clang-format on
#undef CreateFile
#undef CreateEvent

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "platform/core/WideText.h"

namespace {

static_assert(sizeof(DCB) == sizeof(TDcb), "TDcb has the layout of the Windows record");
static_assert(offsetof(DCB, BaudRate) == offsetof(TDcb, BaudRate));
static_assert(offsetof(DCB, XonLim) == offsetof(TDcb, XonLim));
static_assert(offsetof(DCB, ByteSize) == offsetof(TDcb, ByteSize));
static_assert(offsetof(DCB, EvtChar) == offsetof(TDcb, EvtChar));

constexpr DWORD kAllPurges = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
// How long a line-event wait rests after the driver ended it with nothing to report.
constexpr DWORD kIdleEventPauseMs = 20;

// The errors of a device that has gone (a pulled USB adapter, a closed far end)
// all read as one to the component.
std::uint32_t ComponentError(DWORD error) {
    switch (error) {
        case ERROR_BROKEN_PIPE:
        case ERROR_NOT_READY:
        case ERROR_BAD_COMMAND:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_DEVICE_REMOVED:
            return ERROR_DEVICE_REMOVED;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ERROR_FILE_NOT_FOUND;
        default:
            return error;
    }
}

bool Fail(std::uint32_t error) {
    SetLastCommError(error);
    return false;
}

// Fails with what the component makes of a system error, and keeps the system's
// own number and text beside it.
bool FailWithSystemError(DWORD error) {
    SetLastCommError(ComponentError(error), SystemErrorOf(error));
    return false;
}

bool FailWithLastError() {
    return FailWithSystemError(GetLastError());
}

bool Succeed() {
    SetLastCommError(ERROR_SUCCESS);
    return true;
}

// One direction's transfer: its OVERLAPPED with a manual-reset event.
struct TTransfer {
    OVERLAPPED ov{};
    bool pending = false;

    TTransfer() { ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~TTransfer() {
        if (ov.hEvent)
            CloseHandle(ov.hEvent);
    }
    TTransfer(const TTransfer&) = delete;
    TTransfer& operator=(const TTransfer&) = delete;
    void Restart() {
        const HANDLE event = ov.hEvent;
        ov = OVERLAPPED{};
        ov.hEvent = event;
    }
};

class TWin32Port final : public ICommPort {
  public:
    explicit TWin32Port(HANDLE handle) : handle_(handle) {}
    ~TWin32Port() override;

    bool Valid() const { return rx_.ov.hEvent && tx_.ov.hEvent && events_.ov.hEvent; }
    TPortHandle Handle() const override {
        return static_cast<TPortHandle>(reinterpret_cast<std::uintptr_t>(handle_));
    }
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
    // Ends a pending transfer at once and waits until the driver lets it go.
    void Cancel(TTransfer& transfer);
    bool Started(BOOL ok, TTransfer& transfer, TOverlapped& overlapped, std::uint32_t& done);
    bool Finish(TTransfer& transfer, TOverlapped& overlapped, std::uint32_t& transferred,
                DWORD waitMs);

    HANDLE handle_;
    TTransfer rx_;
    TTransfer tx_;
    TTransfer events_;
    std::atomic<std::uint64_t> maskGeneration_ = 0;
    std::mutex mutex_;  // guards timeouts_
    TCommTimeouts timeouts_{};
    bool readsAtOnce_ = false;
};

TWin32Port::~TWin32Port() {
    Cancel(rx_);
    Cancel(tx_);
    Cancel(events_);
    CloseHandle(handle_);
}

void TWin32Port::Cancel(TTransfer& transfer) {
    if (!transfer.pending)
        return;
    CancelIoEx(handle_, &transfer.ov);
    DWORD n = 0;
    ::GetOverlappedResult(handle_, &transfer.ov, &n, TRUE);
    transfer.pending = false;
}

bool TWin32Port::SetupComm(std::uint32_t inQueue, std::uint32_t outQueue) {
    if (inQueue == 0 || outQueue == 0)
        return Fail(ERROR_INVALID_PARAMETER);
    return ::SetupComm(handle_, inQueue, outQueue) ? Succeed() : FailWithLastError();
}

bool TWin32Port::PurgeComm(std::uint32_t flags) {
    if (flags & ~kAllPurges)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!::PurgeComm(handle_, flags))
        return FailWithLastError();
    // The abort flags end the transfers under way, which every driver should do
    // itself; asking once more costs nothing and keeps a lax driver from hanging one.
    if ((flags & PURGE_RXABORT) && rx_.pending)
        CancelIoEx(handle_, &rx_.ov);
    if ((flags & PURGE_TXABORT) && tx_.pending)
        CancelIoEx(handle_, &tx_.ov);
    return Succeed();
}

bool TWin32Port::GetCommState(TDcb& state) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(handle_, &dcb))
        return FailWithLastError();
    std::memcpy(static_cast<void*>(&state), &dcb, sizeof dcb);
    return Succeed();
}

bool TWin32Port::SetCommState(const TDcb& state) {
    DCB dcb{};
    std::memcpy(&dcb, &state, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    return ::SetCommState(handle_, &dcb) ? Succeed() : FailWithLastError();
}

bool TWin32Port::GetCommTimeouts(TCommTimeouts& timeouts) {
    std::lock_guard lock(mutex_);
    timeouts = timeouts_;
    return Succeed();
}

bool TWin32Port::SetCommTimeouts(const TCommTimeouts& timeouts) {
    COMMTIMEOUTS t{timeouts.ReadIntervalTimeout, timeouts.ReadTotalTimeoutMultiplier,
                   timeouts.ReadTotalTimeoutConstant, timeouts.WriteTotalTimeoutMultiplier,
                   timeouts.WriteTotalTimeoutConstant};
    bool atOnce = false;
    if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0) {
        // An interval of MAXDWORD beside a plain total is no interval time-out at
        // all: the total alone, which every driver carries out alike. Without a
        // total the read returns what has come; it is served from the queue here,
        // since some drivers never end such an overlapped read.
        t.ReadIntervalTimeout = 0;
        atOnce = t.ReadTotalTimeoutConstant == 0;
        if (atOnce)
            t.ReadTotalTimeoutConstant = 1;
    }
    if (!::SetCommTimeouts(handle_, &t))
        return FailWithLastError();
    std::lock_guard lock(mutex_);
    timeouts_ = timeouts;
    readsAtOnce_ = atOnce;
    return Succeed();
}

bool TWin32Port::SetCommMask(std::uint32_t mask) {
    ++maskGeneration_;
    return ::SetCommMask(handle_, mask) ? Succeed() : FailWithLastError();
}

bool TWin32Port::WaitCommEvent(std::uint32_t& mask, TCommEvent& wake) {
    const std::uint64_t generation = maskGeneration_;
    for (;;) {
        events_.Restart();
        DWORD got = 0;
        if (::WaitCommEvent(handle_, &got, &events_.ov)) {
            if (got != 0 || maskGeneration_ != generation) {
                mask = got;
                return Succeed();
            }
        } else if (GetLastError() != ERROR_IO_PENDING) {
            return FailWithLastError();
        } else {
            events_.pending = true;
            const HANDLE waits[] = {events_.ov.hEvent, static_cast<HANDLE>(wake.Handle())};
            const DWORD which = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
            if (which == WAIT_OBJECT_0 + 1) {
                Cancel(events_);
                // The wait took the wake's signal: it stays set for the caller.
                wake.Set();
                return Fail(ERROR_IO_PENDING);
            }
            DWORD n = 0;
            const BOOL ok = ::GetOverlappedResult(handle_, &events_.ov, &n, TRUE);
            events_.pending = false;
            if (maskGeneration_ != generation) {
                mask = 0;
                return Succeed();
            }
            if (ok && got != 0) {
                mask = got;
                return Succeed();
            }
            if (!ok && GetLastError() != ERROR_OPERATION_ABORTED)
                return FailWithLastError();
        }
        // Ended with nothing to report and no change of the mask (some drivers do
        // this now and then): rest a moment, unless woken, and wait again.
        if (WaitForSingleObject(static_cast<HANDLE>(wake.Handle()), kIdleEventPauseMs) ==
            WAIT_OBJECT_0) {
            wake.Set();
            return Fail(ERROR_IO_PENDING);
        }
    }
}

bool TWin32Port::ClearCommError(std::uint32_t& errors, TComStat* stat) {
    DWORD e = 0;
    COMSTAT s{};
    if (!::ClearCommError(handle_, &e, &s))
        return FailWithLastError();
    errors = e;
    if (stat) {
        stat->cbInQue = s.cbInQue;
        stat->cbOutQue = s.cbOutQue;
    }
    return Succeed();
}

bool TWin32Port::EscapeCommFunction(std::uint32_t function) {
    return ::EscapeCommFunction(handle_, function) ? Succeed() : FailWithLastError();
}

bool TWin32Port::Started(BOOL ok, TTransfer& transfer, TOverlapped& overlapped,
                         std::uint32_t& done) {
    if (!ok && GetLastError() != ERROR_IO_PENDING) {
        overlapped.kind = TOverlapped::TKind::None;
        return FailWithLastError();
    }
    transfer.pending = true;
    // Done at once or not, the result is taken in one place.
    if (Finish(transfer, overlapped, done, 0))
        return true;
    return LastCommError() == ERROR_IO_INCOMPLETE ? Fail(ERROR_IO_PENDING) : false;
}

bool TWin32Port::ReadFile(void* buffer, std::uint32_t count, std::uint32_t& read,
                          TOverlapped& overlapped) {
    read = 0;
    overlapped = TOverlapped{TOverlapped::TKind::Read, static_cast<std::uint8_t*>(buffer), count};
    bool atOnce = false;
    {
        std::lock_guard lock(mutex_);
        atOnce = readsAtOnce_;
    }
    if (atOnce) {
        DWORD errors = 0;
        COMSTAT stat{};
        if (!::ClearCommError(handle_, &errors, &stat))
            return FailWithLastError();
        count = std::min<std::uint32_t>(count, stat.cbInQue);
        if (count == 0) {
            overlapped.kind = TOverlapped::TKind::None;
            return Succeed();
        }
    }
    rx_.Restart();
    const BOOL ok = ::ReadFile(handle_, buffer, count, nullptr, &rx_.ov);
    return Started(ok, rx_, overlapped, read);
}

bool TWin32Port::WriteFile(const void* data, std::uint32_t count, std::uint32_t& written,
                           TOverlapped& overlapped) {
    written = 0;
    overlapped = TOverlapped{TOverlapped::TKind::Write,
                             static_cast<std::uint8_t*>(const_cast<void*>(data)), count};
    tx_.Restart();
    const BOOL ok = ::WriteFile(handle_, data, count, nullptr, &tx_.ov);
    return Started(ok, tx_, overlapped, written);
}

bool TWin32Port::Finish(TTransfer& transfer, TOverlapped& overlapped, std::uint32_t& transferred,
                        DWORD waitMs) {
    if (!transfer.pending) {
        transferred = overlapped.done;
        return Succeed();
    }
    if (WaitForSingleObject(transfer.ov.hEvent, waitMs) != WAIT_OBJECT_0)
        return Fail(ERROR_IO_INCOMPLETE);
    DWORD n = 0;
    const BOOL ok = ::GetOverlappedResult(handle_, &transfer.ov, &n, FALSE);
    const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    if (!ok && error == ERROR_IO_INCOMPLETE)
        return Fail(ERROR_IO_INCOMPLETE);
    transfer.pending = false;
    overlapped.done = n;
    overlapped.kind = TOverlapped::TKind::None;
    transferred = n;
    // A read whose total time-out passed has ended: what came is its result, as
    // Windows gives it (some drivers report the time-out as an error).
    if (ok || error == ERROR_TIMEOUT)
        return Succeed();
    return FailWithSystemError(error);
}

bool TWin32Port::GetOverlappedResult(TOverlapped& overlapped, std::uint32_t& transferred,
                                     int waitMs) {
    transferred = 0;
    TTransfer* transfer = overlapped.kind == TOverlapped::TKind::Read    ? &rx_
                          : overlapped.kind == TOverlapped::TKind::Write ? &tx_
                                                                         : nullptr;
    if (!transfer) {
        transferred = overlapped.done;
        return Succeed();
    }
    return Finish(*transfer, overlapped, transferred, waitMs < 0 ? INFINITE : DWORD(waitMs));
}

class TWin32PortApi final : public IPortApi {
  public:
    std::unique_ptr<ICommPort> CreateFile(const std::string& path) override {
        // Exclusive, as serial ports always are on Windows.
        const HANDLE handle = ::CreateFileW(WideText(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            FailWithLastError();
            return nullptr;
        }
        // A name that leads to anything but a serial port is no port.
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        if (GetFileType(handle) != FILE_TYPE_CHAR) {
            CloseHandle(handle);
            Fail(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        if (!::GetCommState(handle, &dcb)) {
            const DWORD error = GetLastError();
            CloseHandle(handle);
            SetLastCommError(ERROR_FILE_NOT_FOUND, SystemErrorOf(error));
            return nullptr;
        }
        auto port = std::make_unique<TWin32Port>(handle);
        if (!port->Valid()) {
            Fail(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        Succeed();
        return port;
    }
};

}  // namespace

std::shared_ptr<IPortApi> SystemPortApi() {
    static const std::shared_ptr<IPortApi> api = std::make_shared<TWin32PortApi>();
    return api;
}
