#pragma once
#include <QByteArray>
#include <QObject>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/comm/MessageWindow.h"
#include "platform/comm/PortApi.h"
#include "platform/core/Exception.h"
#include "serial/OpenFailure.h"
#include "serial/TransmitLedger.h"

// The serial port component: owns one COM port, holds its settings as properties,
// sends through a transmit thread, receives with a blocking time-limited read that
// keeps the window alive, and turns line events into events on the main thread.
//
// Every operation is called on the main thread. The two worker threads reach the
// main thread only through the component's message window; Close joins them.

class TCommTransThread;
class TCommReceiveThread;

// The component's message, why Open failed, and what the system said where one
// of its calls failed (nothing when the component or the port layer found it).
class ECommError : public Exception {
  public:
    explicit ECommError(const QString& message, TOpenFailure cause = ofOther,
                        TSystemError system = {})
        : Exception(message, std::move(system)), cause_(cause) {}
    TOpenFailure Cause() const { return cause_; }

  private:
    TOpenFailure cause_;
};

enum TCommParityBits : std::uint8_t { cpbNone, cpbOdd, cpbEven };
enum TCommStopBits : std::uint8_t { csb1, csb1p5, csb2 };
enum TCommFlowCtrls : std::uint8_t {
    cfcRtsCts,
    cfcDtrDsr,
    cfcXonXoff,
    cfcHalfHigh,
    cfcHalfLow,
    cfcNone
};

using TCommReceiveEvent = std::function<void(QObject* Sender, int ReceiveSize)>;
using TCommBreakEvent = std::function<void(QObject* Sender)>;
using TCommErrEvent = std::function<void(QObject* Sender, int ErrorState)>;

// Messages to the message window, sent by the worker threads and by Receive.
inline constexpr unsigned WM_COMM_RECEIVE = 0x500;
inline constexpr unsigned WM_COMM_BREAK = 0x501;
inline constexpr unsigned WM_COMM_ERROR = 0x502;
// Thread messages to the transmit thread.
inline constexpr unsigned TM_COMM_SEND = 0x500;
inline constexpr unsigned TM_COMM_WAKE = 0x501;

// The line errors that reach OnError: overrun, parity and framing.
inline constexpr std::uint32_t kLineErrorBits = CE_OVERRUN | CE_RXPARITY | CE_FRAME;
inline constexpr std::uint32_t kCommEventMask = EV_RXCHAR | EV_BREAK | EV_ERR;
// Send waits while this many chunks are with the transmit thread.
inline constexpr int kMaxPendingChunks = 32;

// The pauses that Open and Close make, so that the line and the device settle.
struct TCommPauses {
    std::chrono::milliseconds AfterStart{100};
    std::chrono::milliseconds BeforeStop{100};
    std::chrono::milliseconds AfterClose{200};
};

// Clears the port's line errors and reports the overrun, parity and framing bits
// to the window; a failing ClearCommError reports nothing.
void ReportLineErrors(ICommPort& port, TMessageWindow& window);

// One character of 10 bits in milliseconds, rounded down, plus 1.
int CharacterTime(int bitRate);

class TCustomCommX : public QObject {
  public:
    explicit TCustomCommX(QObject* owner = nullptr);
    // Runs the component over another port layer (the tests' fake).
    TCustomCommX(QObject* owner, std::shared_ptr<IPortApi> api);
    ~TCustomCommX() override;
    TCustomCommX(const TCustomCommX&) = delete;
    TCustomCommX& operator=(const TCustomCommX&) = delete;

    void Open();
    void Close();
    void SetRts(bool on);
    void SetDtr(bool on);
    int InQueueCount();

    virtual bool Send(const void* data, int count);
    virtual int Receive(void* buffer, int count);
    bool SendByte(std::uint8_t value);
    bool SendText(const QByteArray& text);
    void PurgeTransmit();
    void PurgeReceive();

    int PortNo() const { return FPortNo; }
    void SetPortNo(int value);
    // A device to open in place of COM<PortNo>, named as the system names it (the
    // command-line program's --port /dev/...); empty, the default: COM<PortNo>.
    const std::string& DeviceName() const { return FDeviceName; }
    void SetDeviceName(const std::string& value) { FDeviceName = value; }
    int BitRate() const { return FBitRate; }
    void SetBitRate(int value);
    int CharSize() const { return FCharSize; }
    void SetCharSize(int value);
    TCommParityBits ParityBit() const { return FParityBit; }
    void SetParityBit(TCommParityBits value);
    TCommStopBits StopBit() const { return FStopBit; }
    void SetStopBit(TCommStopBits value);
    TCommFlowCtrls FlowCtrl() const { return FFlowCtrl; }
    void SetFlowCtrl(TCommFlowCtrls value);
    int TimeOutTrans() const { return FTimeOutTrans; }
    void SetTimeOutTrans(int value);
    int TimeOutReceive() const { return FTimeOutReceive; }
    void SetTimeOutReceive(int value);
    char XonChar() const { return FXonChar; }
    void SetXonChar(char value);
    char XoffChar() const { return FXoffChar; }
    void SetXoffChar(char value);
    int BufLenTrans() const { return FBufLenTrans; }
    void SetBufLenTrans(int value);
    int BufLenReceive() const { return FBufLenReceive; }
    void SetBufLenReceive(int value);
    unsigned Handle() const { return port_ ? port_->Handle() : INVALID_PORT_HANDLE; }
    // Whether a Receive since Open found that the device has gone (unplugged,
    // hung up): no later call on this port can succeed.
    virtual bool DeviceRemoved() const { return FDeviceRemoved; }

    const TCommReceiveEvent& OnReceive() const { return FOnReceive; }
    void SetOnReceive(TCommReceiveEvent handler) { FOnReceive = std::move(handler); }
    const TCommBreakEvent& OnBreak() const { return FOnBreak; }
    void SetOnBreak(TCommBreakEvent handler) { FOnBreak = std::move(handler); }
    const TCommErrEvent& OnError() const { return FOnError; }
    void SetOnError(TCommErrEvent handler) { FOnError = std::move(handler); }

    // Tests shorten the pauses of Open and Close.
    void SetPauses(const TCommPauses& pauses) { pauses_ = pauses; }

  protected:
    bool IsOpen() const { return port_ != nullptr; }
    std::intptr_t MessageWindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    void NotifyReceive();
    void NotifyBreak();
    void NotifyError(int errorState);
    void StartThreads();
    void ApplyBitRate();
    void ApplyCharSize();
    void ApplyParityBit();
    void ApplyStopBit();
    void ApplyFlowCtrl();
    void ApplyTimeouts();
    void ApplyXonChar();
    void ApplyXoffChar();
    void ApplyBuffers();
    // Lets what Send was handed reach the line, bounded by TimeOutTrans; false when
    // bytes are still waiting at the end.
    bool DrainTransmit();
    // Ends a Receive whose read failed: reports line errors, keeps the last error; -1.
    int FailedRead(ICommPort& port);
    // PurgeTransmit with the given purge of the driver.
    void PurgeTransmitQueue(std::uint32_t purgeFlags);

    std::unique_ptr<TMessageWindow> MessageWindow;
    TCommReceiveEvent FOnReceive;
    TCommBreakEvent FOnBreak;
    TCommErrEvent FOnError;
    std::unique_ptr<TCommTransThread> TransThread;
    std::unique_ptr<TCommReceiveThread> ReceiveThread;
    std::mutex WriteLock;
    TTransmitLedger ledger_;           // PendingBytes and PendingChunks, under CounterLock
    std::unique_ptr<ICommPort> port_;  // the open port, none while closed
    int FPortNo = 1;
    std::string FDeviceName;
    int FBitRate = 9600;
    int FCharSize = 8;
    TCommParityBits FParityBit = cpbNone;
    TCommStopBits FStopBit = csb1;
    std::atomic<TCommFlowCtrls> FFlowCtrl = cfcRtsCts;  // also read by the transmit thread
    int FTimeOutTrans = 3000;
    int FTimeOutReceive = 3000;
    char FXonChar = 17;
    char FXoffChar = 19;
    int FBufLenTrans = 2048;
    int FBufLenReceive = 2048;
    TDcb PortState{DCB_LENGTH};
    TOverlapped ReadOverlapped;

    std::shared_ptr<IPortApi> api_;
    TCommPauses pauses_;
    bool readUnderWay_ = false;
    bool FDeviceRemoved = false;
};

// The component as a form stores it; every property is already public.
class TCommX : public TCustomCommX {
  public:
    using TCustomCommX::TCustomCommX;
};
