#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/comm/CommEvent.h"
#include "platform/comm/Deadline.h"
#include "platform/core/SystemError.h"

// What the serial port component needs of the Windows communications interface,
// with the same meanings, so that the component can run over termios, over Win32
// or over a fake in tests. Every call sets the calling thread's last error
// (LastCommError) and, where a system call failed, what the system said
// (LastCommSystemError). Both stay with the port layer and the component.

using TPortHandle = std::uint32_t;
inline constexpr TPortHandle INVALID_PORT_HANDLE = 0xFFFFFFFFu;

inline constexpr std::uint32_t MAXDWORD = 0xFFFFFFFFu;

// The device-control block: the members and their order as Windows has them.
struct TDcb {
    std::uint32_t DCBlength = 0;
    std::uint32_t BaudRate = 0;
    std::uint32_t Flags = 0;  // the bit fields, positions below
    std::uint16_t wReserved = 0;
    std::uint16_t XonLim = 0;
    std::uint16_t XoffLim = 0;
    std::uint8_t ByteSize = 0;
    std::uint8_t Parity = 0;
    std::uint8_t StopBits = 0;
    char XonChar = 0;
    char XoffChar = 0;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
    std::uint16_t wReserved1 = 0;
};
static_assert(sizeof(TDcb) == 28, "the record must keep the size Windows gives it");
inline constexpr std::uint32_t DCB_LENGTH = sizeof(TDcb);

// Bit positions of TDcb::Flags.
inline constexpr std::uint32_t DCB_BINARY = 1u << 0;
inline constexpr std::uint32_t DCB_PARITY = 1u << 1;
inline constexpr std::uint32_t DCB_OUTX_CTS_FLOW = 1u << 2;
inline constexpr std::uint32_t DCB_OUTX_DSR_FLOW = 1u << 3;
inline constexpr unsigned DCB_DTR_CONTROL_SHIFT = 4;
inline constexpr std::uint32_t DCB_DTR_CONTROL_MASK = 3u << DCB_DTR_CONTROL_SHIFT;
inline constexpr std::uint32_t DCB_DSR_SENSITIVITY = 1u << 6;
inline constexpr std::uint32_t DCB_TX_CONTINUE_ON_XOFF = 1u << 7;
inline constexpr std::uint32_t DCB_OUTX = 1u << 8;
inline constexpr std::uint32_t DCB_INX = 1u << 9;
inline constexpr std::uint32_t DCB_ERROR_CHAR = 1u << 10;
inline constexpr std::uint32_t DCB_NULL = 1u << 11;
inline constexpr unsigned DCB_RTS_CONTROL_SHIFT = 12;
inline constexpr std::uint32_t DCB_RTS_CONTROL_MASK = 3u << DCB_RTS_CONTROL_SHIFT;
inline constexpr std::uint32_t DCB_ABORT_ON_ERROR = 1u << 14;

inline constexpr std::uint32_t DTR_CONTROL_DISABLE = 0;
inline constexpr std::uint32_t DTR_CONTROL_ENABLE = 1;
inline constexpr std::uint32_t DTR_CONTROL_HANDSHAKE = 2;
inline constexpr std::uint32_t RTS_CONTROL_DISABLE = 0;
inline constexpr std::uint32_t RTS_CONTROL_ENABLE = 1;
inline constexpr std::uint32_t RTS_CONTROL_HANDSHAKE = 2;
inline constexpr std::uint32_t RTS_CONTROL_TOGGLE = 3;

constexpr std::uint32_t DtrControlOf(std::uint32_t flags) {
    return (flags & DCB_DTR_CONTROL_MASK) >> DCB_DTR_CONTROL_SHIFT;
}
constexpr std::uint32_t RtsControlOf(std::uint32_t flags) {
    return (flags & DCB_RTS_CONTROL_MASK) >> DCB_RTS_CONTROL_SHIFT;
}

inline constexpr std::uint8_t NOPARITY = 0;
inline constexpr std::uint8_t ODDPARITY = 1;
inline constexpr std::uint8_t EVENPARITY = 2;
inline constexpr std::uint8_t ONESTOPBIT = 0;
inline constexpr std::uint8_t ONE5STOPBITS = 1;
inline constexpr std::uint8_t TWOSTOPBITS = 2;

struct TCommTimeouts {
    std::uint32_t ReadIntervalTimeout = 0;
    std::uint32_t ReadTotalTimeoutMultiplier = 0;
    std::uint32_t ReadTotalTimeoutConstant = 0;
    std::uint32_t WriteTotalTimeoutMultiplier = 0;
    std::uint32_t WriteTotalTimeoutConstant = 0;
};

struct TComStat {
    std::uint32_t cbInQue = 0;
    std::uint32_t cbOutQue = 0;
};

// PurgeComm
inline constexpr std::uint32_t PURGE_TXABORT = 0x0001;
inline constexpr std::uint32_t PURGE_RXABORT = 0x0002;
inline constexpr std::uint32_t PURGE_TXCLEAR = 0x0004;
inline constexpr std::uint32_t PURGE_RXCLEAR = 0x0008;

// EscapeCommFunction: the modem lines are all the component drives.
inline constexpr std::uint32_t SETRTS = 3;
inline constexpr std::uint32_t CLRRTS = 4;
inline constexpr std::uint32_t SETDTR = 5;
inline constexpr std::uint32_t CLRDTR = 6;

// SetCommMask and WaitCommEvent
inline constexpr std::uint32_t EV_RXCHAR = 0x0001;
inline constexpr std::uint32_t EV_BREAK = 0x0040;
inline constexpr std::uint32_t EV_ERR = 0x0080;

// ClearCommError
inline constexpr std::uint32_t CE_RXOVER = 0x0001;
inline constexpr std::uint32_t CE_OVERRUN = 0x0002;
inline constexpr std::uint32_t CE_RXPARITY = 0x0004;
inline constexpr std::uint32_t CE_FRAME = 0x0008;
inline constexpr std::uint32_t CE_BREAK = 0x0010;

// Last-error values the component tells apart; others are passed on as they come.
inline constexpr std::uint32_t ERROR_SUCCESS = 0;
inline constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
// A port that another program holds, as Windows reports it.
inline constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr std::uint32_t ERROR_GEN_FAILURE = 31;
inline constexpr std::uint32_t ERROR_SHARING_VIOLATION = 32;
inline constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::uint32_t ERROR_OPERATION_ABORTED = 995;
inline constexpr std::uint32_t ERROR_IO_INCOMPLETE = 996;
inline constexpr std::uint32_t ERROR_IO_PENDING = 997;
// A device the user may not open (on Linux, not in the device's group).
inline constexpr std::uint32_t ERROR_PRIVILEGE_NOT_HELD = 1314;
inline constexpr std::uint32_t ERROR_DEVICE_REMOVED = 1617;

std::uint32_t LastCommError();
// Sets the last error with nothing from the system: the layer's own finding.
void SetLastCommError(std::uint32_t error);
// Sets the last error together with the system's error that it stands for.
void SetLastCommError(std::uint32_t error, const TSystemError& system);
// What the system said about the calling thread's last failure; nothing (code 0)
// when the layer found the failure itself or the last call succeeded.
const TSystemError& LastCommSystemError();

// The record of one overlapped read or write, owned by the caller and handed to
// ReadFile or WriteFile and then to GetOverlappedResult until the transfer ends.
// Its members belong to the port that started the transfer; a port runs at most
// one read and one write at a time, so it may also keep what it needs itself.
struct TOverlapped {
    enum class TKind : std::uint8_t { None, Read, Write };

    TKind kind = TKind::None;
    std::uint8_t* buffer = nullptr;
    std::uint32_t count = 0;
    std::uint32_t done = 0;
    std::uint64_t generation = 0;  // of the purges of its direction when it began
    TDeadline deadline = TDeadline::Never();
};

// GetOverlappedResult's wait for a transfer to end, in milliseconds.
inline constexpr int WAIT_FOREVER = -1;

// One open port, closed when the object goes.
//
// Thread-safety: one thread may read (ReadFile and its GetOverlappedResult), one
// may write (WriteFile and its GetOverlappedResult) and one may wait for line
// events (WaitCommEvent) at the same time; every other call may come from any
// thread. The port may go only when no call on it is under way.
class ICommPort {
  public:
    virtual ~ICommPort() = default;

    // The value the component shows as its Handle; never INVALID_PORT_HANDLE.
    virtual TPortHandle Handle() const = 0;
    virtual bool SetupComm(std::uint32_t inQueue, std::uint32_t outQueue) = 0;
    // A purge of either direction with its ABORT flag also ends a transfer under way.
    virtual bool PurgeComm(std::uint32_t flags) = 0;
    virtual bool GetCommState(TDcb& state) = 0;
    virtual bool SetCommState(const TDcb& state) = 0;
    virtual bool GetCommTimeouts(TCommTimeouts& timeouts) = 0;
    virtual bool SetCommTimeouts(const TCommTimeouts& timeouts) = 0;
    // Changing the mask ends a WaitCommEvent under way with a mask of 0.
    virtual bool SetCommMask(std::uint32_t mask) = 0;
    // Waits for one of the events of the mask (true, mask filled). Returns false
    // with ERROR_IO_PENDING as soon as wake is set (without taking its signal),
    // or false with another error when the device fails.
    virtual bool WaitCommEvent(std::uint32_t& mask, TCommEvent& wake) = 0;
    // Returns and clears the pending line errors; stat may be null.
    virtual bool ClearCommError(std::uint32_t& errors, TComStat* stat) = 0;
    virtual bool EscapeCommFunction(std::uint32_t function) = 0;
    // True when the transfer ended at once; false with ERROR_IO_PENDING when it
    // goes on in overlapped, to be finished with GetOverlappedResult.
    virtual bool ReadFile(void* buffer, std::uint32_t count, std::uint32_t& read,
                          TOverlapped& overlapped) = 0;
    virtual bool WriteFile(const void* data, std::uint32_t count, std::uint32_t& written,
                           TOverlapped& overlapped) = 0;
    // Waits up to waitMs (WAIT_FOREVER: until it ends) for the transfer; false with
    // ERROR_IO_INCOMPLETE while it goes on.
    virtual bool GetOverlappedResult(TOverlapped& overlapped, std::uint32_t& transferred,
                                     int waitMs) = 0;
};

// Where the component gets its ports and the events of its worker threads.
class IPortApi {
  public:
    virtual ~IPortApi() = default;

    // Opens "\\.\COMn" exclusively; null with the last error set on failure.
    virtual std::unique_ptr<ICommPort> CreateFile(const std::string& path) = 0;
    // An event for the worker threads; null when none can be made.
    virtual std::unique_ptr<TCommEvent> CreateEvent() { return TCommEvent::Create(); }
};

// The ports of this machine. One instance serves every component.
std::shared_ptr<IPortApi> SystemPortApi();
