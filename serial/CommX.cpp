#include "serial/CommX.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "platform/comm/PortNames.h"
#include "platform/core/EventLoop.h"
#include "serial/CommReceiveThread.h"
#include "serial/CommTransThread.h"

namespace {

const char kAlreadyOpen[] = QT_TRANSLATE_NOOP("TCommX", "ポートは、すでにオープンされています");
const char kCannotOpen[] = QT_TRANSLATE_NOOP("TCommX", "ポートをオープンできませんでした");
const char kBufferError[] =
    QT_TRANSLATE_NOOP("TCommX", "通信用ポートのバッファを準備できませんでした");
const char kBitRateError[] = QT_TRANSLATE_NOOP("TCommX", "通信速度の設定でエラーが発生しました");
const char kCharSizeError[] =
    QT_TRANSLATE_NOOP("TCommX", "通信ビット数の設定でエラーが発生しました");
const char kParityError[] =
    QT_TRANSLATE_NOOP("TCommX", "通信パリティチェックの設定でエラーが発生しました");
const char kStopBitError[] =
    QT_TRANSLATE_NOOP("TCommX", "通信ストップビット数の設定でエラーが発生しました");
const char kFlowCtrlError[] = QT_TRANSLATE_NOOP("TCommX", "通信フロー制御の設定で失敗しました");
const char kTimeoutError[] =
    QT_TRANSLATE_NOOP("TCommX", "通信タイムアウト時間の設定で失敗しました");
const char kXonCharError[] = QT_TRANSLATE_NOOP("TCommX", "Ｘｏｎ文字の設定でエラーが発生しました");
const char kXoffCharError[] =
    QT_TRANSLATE_NOOP("TCommX", "Ｘｏｆｆ文字の設定でエラーが発生しました");
const char kTransThreadError[] =
    QT_TRANSLATE_NOOP("TCommX", "送信用スレッドを生成できませんでした");
const char kReceiveThreadError[] =
    QT_TRANSLATE_NOOP("TCommX", "受信用スレッドを生成できませんでした");

// The error with its message in the language of the installed translation.
ECommError CommError(const char* message, TOpenFailure cause = ofOther) {
    return ECommError(QCoreApplication::translate("TCommX", message), cause);
}

// The error of a port call that has just failed, with what the system said of it.
ECommError PortCallError(const char* message, TOpenFailure cause = ofOther) {
    return ECommError(QCoreApplication::translate("TCommX", message), cause, LastCommSystemError());
}

// The device path is built in 16 characters with the terminator: 8 digits at most.
constexpr int kMaxPortNo = 99'999'999;
// Below this the character time would divide by zero.
constexpr int kMinBitRate = 10;
constexpr int kBitsPerCharacter = 10;
constexpr int kMillisPerSecond = 1000;
constexpr int kLimitDivisor = 4;  // XonLim and XoffLim are a quarter of the input queue
constexpr int kStepMs = 1;
constexpr auto kStep = std::chrono::milliseconds(kStepMs);
// Close waits this long for the line to drain when TimeOutTrans gives no bound.
constexpr int kDefaultDrainMs = 3000;

constexpr std::uint32_t DtrControl(std::uint32_t value) {
    return value << DCB_DTR_CONTROL_SHIFT;
}
constexpr std::uint32_t RtsControl(std::uint32_t value) {
    return value << DCB_RTS_CONTROL_SHIFT;
}

// The whole flags word of each flow control: binary and parity checking always,
// everything not named cleared.
std::optional<std::uint32_t> FlowCtrlFlags(TCommFlowCtrls flow) {
    constexpr std::uint32_t kBase = DCB_BINARY | DCB_PARITY;
    switch (flow) {
        case cfcRtsCts:
            return kBase | DCB_OUTX_CTS_FLOW | DtrControl(DTR_CONTROL_ENABLE) |
                   RtsControl(RTS_CONTROL_HANDSHAKE);
        case cfcDtrDsr:
            return kBase | DCB_OUTX_DSR_FLOW | DtrControl(DTR_CONTROL_HANDSHAKE) |
                   RtsControl(RTS_CONTROL_ENABLE);
        case cfcXonXoff:
            return kBase | DCB_OUTX | DCB_INX | DtrControl(DTR_CONTROL_ENABLE) |
                   RtsControl(RTS_CONTROL_ENABLE);
        case cfcHalfHigh:
            return kBase | DtrControl(DTR_CONTROL_ENABLE) | RtsControl(RTS_CONTROL_DISABLE);
        case cfcHalfLow:
        case cfcNone:
            return kBase | DtrControl(DTR_CONTROL_ENABLE) | RtsControl(RTS_CONTROL_ENABLE);
    }
    return std::nullopt;
}

void Pause(std::chrono::milliseconds duration) {
    if (duration.count() > 0)
        std::this_thread::sleep_for(duration);
}

}  // namespace

TOpenFailure OpenFailureOf(std::uint32_t lastError) {
    switch (lastError) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ofMissing;
        case ERROR_ACCESS_DENIED:  // what Windows answers for a port another program holds
        case ERROR_SHARING_VIOLATION:
            return ofInUse;
        case ERROR_PRIVILEGE_NOT_HELD:
            return ofNoPermission;
        default:
            return ofOther;
    }
}

void ReportLineErrors(ICommPort& port, TMessageWindow& window) {
    std::uint32_t errors = 0;
    // When ClearCommError itself fails, the error word means nothing: report nothing.
    if (!port.ClearCommError(errors, nullptr))
        return;
    const std::uint32_t bits = errors & kLineErrorBits;
    if (bits != 0)
        window.SendMessage(WM_COMM_ERROR, 0, static_cast<std::intptr_t>(bits));
}

int CharacterTime(int bitRate) {
    const int charactersPerSecond = std::max(bitRate / kBitsPerCharacter, 1);
    return kMillisPerSecond / charactersPerSecond + 1;
}

TCustomCommX::TCustomCommX(QObject* owner) : TCustomCommX(owner, SystemPortApi()) {}

TCustomCommX::TCustomCommX(QObject* owner, std::shared_ptr<IPortApi> api)
    : QObject(owner), api_(std::move(api)) {
    MessageWindow = std::make_unique<TMessageWindow>(
        [this](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
            return MessageWindowProc(message, wParam, lParam);
        });
}

TCustomCommX::~TCustomCommX() {
    Close();
}

// ---- Open and Close ----

void TCustomCommX::Open() {
    if (IsOpen())
        throw CommError(kAlreadyOpen);
    if (FDeviceName.empty() && (FPortNo <= 0 || FPortNo > kMaxPortNo))
        throw CommError(kCannotOpen, ofMissing);  // no such device
    const std::string path = FDeviceName.empty() ? ComPortPath(FPortNo) : FDeviceName;
    port_ = api_->CreateFile(path);
    if (!IsOpen())
        throw PortCallError(kCannotOpen, OpenFailureOf(LastCommError()));
    FDeviceRemoved = false;
    try {
        ledger_.Reset();
        ApplyBuffers();
        port_->PurgeComm(PURGE_TXABORT | PURGE_TXCLEAR);
        port_->PurgeComm(PURGE_RXABORT | PURGE_RXCLEAR);
        port_->GetCommState(PortState);
        ApplyBitRate();
        ApplyCharSize();
        ApplyParityBit();
        ApplyStopBit();
        ApplyFlowCtrl();
        ApplyTimeouts();
        ApplyXonChar();
        ApplyXoffChar();
        port_->SetCommMask(kCommEventMask);
        ReadOverlapped = TOverlapped{};
        StartThreads();
    } catch (...) {
        Close();
        throw;
    }
}

void TCustomCommX::StartThreads() {
    TransThread.reset();
    ReceiveThread.reset();
    try {
        TransThread = std::make_unique<TCommTransThread>(*api_, *port_, *MessageWindow, ledger_,
                                                         WriteLock, FFlowCtrl);
        TransThread->RtsDelay = CharacterTime(FBitRate);
        TransThread->Start();
    } catch (const std::exception&) {
        throw CommError(kTransThreadError);
    }
    try {
        ReceiveThread = std::make_unique<TCommReceiveThread>(*api_, *port_, *MessageWindow);
        ReceiveThread->Start();
    } catch (const std::exception&) {
        throw CommError(kReceiveThreadError);
    }
    Pause(pauses_.AfterStart);
}

void TCustomCommX::Close() {
    if (!IsOpen())
        return;
    // The main thread waits for the workers from here on: their calls into it are
    // answered at once, and the events they carry are not raised (the port closes).
    TMessageWindow::TDetachedWait detached(*MessageWindow);
    const bool drained = DrainTransmit();
    SetDtr(false);
    SetRts(false);
    // Once drained there is nothing left to clear, and on a pseudo-terminal a clear
    // would throw away bytes already in the far end's buffer: only abort then.
    PurgeTransmitQueue(drained ? PURGE_TXABORT : PURGE_TXABORT | PURGE_TXCLEAR);
    PurgeReceive();
    Pause(pauses_.BeforeStop);
    if (TransThread)
        TransThread->Terminate();
    if (ReceiveThread)
        ReceiveThread->Terminate();
    // Joined before the port goes: no thread touches the port or the component
    // once Close has returned.
    if (TransThread)
        TransThread->Join();
    if (ReceiveThread)
        ReceiveThread->Join();
    // A half-duplex burst may have ended after the lines were dropped, turning RTS
    // back to its idle level: drop it again now that no thread is left.
    if (FFlowCtrl == cfcHalfHigh || FFlowCtrl == cfcHalfLow)
        SetRts(false);
    port_.reset();
    TransThread.reset();
    ReceiveThread.reset();
    // What the threads reported meanwhile belongs to the closed port: it would
    // raise nothing now, and must not reach a port opened again.
    MessageWindow->DropPending();
    Pause(pauses_.AfterClose);
}

bool TCustomCommX::DrainTransmit() {
    if (!TransThread)
        return true;
    const int boundMs = FTimeOutTrans > 0 ? FTimeOutTrans : kDefaultDrainMs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (std::chrono::steady_clock::now() < deadline && !TransThread->Finished()) {
        if (ledger_.PendingBytes() == 0) {
            std::uint32_t errors = 0;
            TComStat stat;
            if (!port_->ClearCommError(errors, &stat))
                return false;  // the device cannot tell: treat what is left as stuck
            if (stat.cbOutQue == 0)
                return true;
        }
        std::this_thread::sleep_for(kStep);
    }
    return false;
}

// ---- Line controls ----

void TCustomCommX::SetRts(bool on) {
    if (IsOpen())
        port_->EscapeCommFunction(on ? SETRTS : CLRRTS);
}

void TCustomCommX::SetDtr(bool on) {
    if (IsOpen())
        port_->EscapeCommFunction(on ? SETDTR : CLRDTR);
}

int TCustomCommX::InQueueCount() {
    if (!IsOpen())
        return 0;
    std::uint32_t errors = 0;
    TComStat stat;
    // A port that cannot tell has nothing to offer.
    if (!port_->ClearCommError(errors, &stat))
        return 0;
    return static_cast<int>(std::min<std::uint32_t>(stat.cbInQue, INT_MAX));
}

// ---- Property writes while open ----

void TCustomCommX::ApplyBitRate() {
    PortState.BaudRate = static_cast<std::uint32_t>(FBitRate);
    if (FBitRate < kMinBitRate)
        throw CommError(kBitRateError);
    if (!port_->SetCommState(PortState))
        throw PortCallError(kBitRateError);
    if (TransThread)
        TransThread->RtsDelay = CharacterTime(FBitRate);
}

void TCustomCommX::ApplyCharSize() {
    PortState.ByteSize = static_cast<std::uint8_t>(FCharSize & 0xFF);
    if (!port_->SetCommState(PortState))
        throw PortCallError(kCharSizeError);
}

void TCustomCommX::ApplyParityBit() {
    // The ordinals are the Windows values: NOPARITY, ODDPARITY, EVENPARITY.
    PortState.Parity = static_cast<std::uint8_t>(FParityBit);
    if (!port_->SetCommState(PortState))
        throw PortCallError(kParityError);
}

void TCustomCommX::ApplyStopBit() {
    // The ordinals are the Windows values: ONESTOPBIT, ONE5STOPBITS, TWOSTOPBITS.
    PortState.StopBits = static_cast<std::uint8_t>(FStopBit);
    if (!port_->SetCommState(PortState))
        throw PortCallError(kStopBitError);
}

void TCustomCommX::ApplyFlowCtrl() {
    const std::optional<std::uint32_t> flags = FlowCtrlFlags(FFlowCtrl);
    if (!flags)
        throw CommError(kFlowCtrlError);
    PortState.Flags = *flags;
    const auto limit = static_cast<std::uint16_t>(FBufLenReceive / kLimitDivisor);
    PortState.XonLim = limit;
    PortState.XoffLim = limit;
    if (!port_->SetCommState(PortState))
        throw PortCallError(kFlowCtrlError);
}

void TCustomCommX::ApplyTimeouts() {
    TCommTimeouts timeouts;
    port_->GetCommTimeouts(timeouts);
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = static_cast<std::uint32_t>(FTimeOutReceive);
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = static_cast<std::uint32_t>(FTimeOutTrans);
    if (!port_->SetCommTimeouts(timeouts))
        throw PortCallError(kTimeoutError);
}

void TCustomCommX::ApplyXonChar() {
    PortState.XonChar = FXonChar;
    if (!port_->SetCommState(PortState))
        throw PortCallError(kXonCharError);
}

void TCustomCommX::ApplyXoffChar() {
    PortState.XoffChar = FXoffChar;
    if (!port_->SetCommState(PortState))
        throw PortCallError(kXoffCharError);
}

void TCustomCommX::ApplyBuffers() {
    if (!port_->SetupComm(static_cast<std::uint32_t>(FBufLenReceive),
                          static_cast<std::uint32_t>(FBufLenTrans)))
        throw PortCallError(kBufferError);
}

void TCustomCommX::SetPortNo(int value) {
    FPortNo = value;
    if (IsOpen()) {
        Close();
        Open();
    }
}

void TCustomCommX::SetBitRate(int value) {
    FBitRate = value;
    if (IsOpen())
        ApplyBitRate();
}

void TCustomCommX::SetCharSize(int value) {
    FCharSize = value;
    if (IsOpen())
        ApplyCharSize();
}

void TCustomCommX::SetParityBit(TCommParityBits value) {
    FParityBit = value;
    if (IsOpen())
        ApplyParityBit();
}

void TCustomCommX::SetStopBit(TCommStopBits value) {
    FStopBit = value;
    if (IsOpen())
        ApplyStopBit();
}

void TCustomCommX::SetFlowCtrl(TCommFlowCtrls value) {
    FFlowCtrl = value;
    if (IsOpen())
        ApplyFlowCtrl();
}

void TCustomCommX::SetTimeOutTrans(int value) {
    FTimeOutTrans = value;
    if (IsOpen())
        ApplyTimeouts();
}

void TCustomCommX::SetTimeOutReceive(int value) {
    FTimeOutReceive = value;
    if (IsOpen())
        ApplyTimeouts();
}

void TCustomCommX::SetXonChar(char value) {
    FXonChar = value;
    if (IsOpen())
        ApplyXonChar();
}

void TCustomCommX::SetXoffChar(char value) {
    FXoffChar = value;
    if (IsOpen())
        ApplyXoffChar();
}

void TCustomCommX::SetBufLenTrans(int value) {
    FBufLenTrans = value;
    if (IsOpen())
        ApplyBuffers();
}

void TCustomCommX::SetBufLenReceive(int value) {
    FBufLenReceive = value;
    if (IsOpen()) {
        ApplyBuffers();
        ApplyFlowCtrl();
    }
}

// ---- The message window ----

std::intptr_t TCustomCommX::MessageWindowProc(unsigned message, std::uintptr_t,
                                              std::intptr_t lParam) {
    switch (message) {
        case WM_COMM_RECEIVE:
            NotifyReceive();
            break;
        case WM_COMM_BREAK:
            NotifyBreak();
            break;
        case WM_COMM_ERROR:
            NotifyError(static_cast<int>(lParam));
            break;
        default:
            break;
    }
    return 0;
}

// Each handler is copied before the call, so that it may replace itself.
void TCustomCommX::NotifyReceive() {
    if (!IsOpen() || !FOnReceive)
        return;
    const int waiting = InQueueCount();
    if (waiting == 0)
        return;
    const TCommReceiveEvent handler = FOnReceive;
    handler(this, waiting);
}

void TCustomCommX::NotifyBreak() {
    if (!IsOpen() || !FOnBreak)
        return;
    const TCommBreakEvent handler = FOnBreak;
    handler(this);
}

void TCustomCommX::NotifyError(int errorState) {
    if (!IsOpen() || !FOnError)
        return;
    const TCommErrEvent handler = FOnError;
    handler(this, errorState);
}

// ---- Transfers ----

bool TCustomCommX::Send(const void* data, int count) {
    if (count == 0)
        return true;
    if (count < 0 || data == nullptr)
        return false;
    const auto* next = static_cast<const std::uint8_t*>(data);
    while (count > 0) {
        if (!IsOpen() || !TransThread)
            return false;
        if (ledger_.PendingChunks() >= kMaxPendingChunks) {
            ProcessMessages();
            MessageWindow->DispatchPending();
            std::this_thread::sleep_for(kStep);
            continue;
        }
        // A BufLenTrans that SetupComm refused may still be stored: never cut chunks
        // of no bytes, which would never end.
        const int size = std::min(std::max(FBufLenTrans, 1), count);
        std::unique_ptr<std::uint8_t[]> chunk(new (std::nothrow) std::uint8_t[size]);
        if (chunk) {
            std::memcpy(chunk.get(), next, static_cast<std::size_t>(size));
            ledger_.Take(size);
            TThreadMessage message;
            message.message = TM_COMM_SEND;
            message.wParam = static_cast<std::uintptr_t>(size);
            message.chunk = std::move(chunk);
            // The thread will never release a chunk it refused: keep the ledger in step.
            if (!TransThread->Post(std::move(message)))
                ledger_.Release(size);
        }
        count -= size;
        next += size;
    }
    return true;
}

bool TCustomCommX::SendByte(std::uint8_t value) {
    return Send(&value, 1);
}

bool TCustomCommX::SendText(const QByteArray& text) {
    if (text.isEmpty())
        return true;
    return Send(text.constData(), static_cast<int>(text.size()));
}

int TCustomCommX::FailedRead(ICommPort& port) {
    // The caller learns why the read failed (a device that has gone) from the
    // last error, which the line-error report must not overwrite.
    const std::uint32_t error = LastCommError();
    const TSystemError system = LastCommSystemError();
    if (error == ERROR_DEVICE_REMOVED)
        FDeviceRemoved = true;
    ReportLineErrors(port, *MessageWindow);
    SetLastCommError(error, system);
    return -1;
}

int TCustomCommX::Receive(void* buffer, int count) {
    // One read at a time: a handler running inside the wait may not start another.
    if (!IsOpen() || !ReceiveThread || buffer == nullptr || count < 0 || readUnderWay_)
        return -1;
    readUnderWay_ = true;
    struct TEndRead {
        bool& underWay;
        ~TEndRead() { underWay = false; }
    } endRead{readUnderWay_};

    ICommPort& port = *port_;
    std::uint32_t read = 0;
    if (port.ReadFile(buffer, static_cast<std::uint32_t>(count), read, ReadOverlapped))
        return static_cast<int>(read);
    if (LastCommError() != ERROR_IO_PENDING)
        return FailedRead(port);
    for (;;) {
        // Waits at most one step, and returns as soon as the read ends.
        if (port.GetOverlappedResult(ReadOverlapped, read, kStepMs))
            return static_cast<int>(read);
        if (LastCommError() != ERROR_IO_INCOMPLETE)
            return FailedRead(port);
        ProcessMessages();
        MessageWindow->DispatchPending();
        // A handler may have closed the port, or even opened it again.
        if (port_.get() != &port || !ReceiveThread)
            return -1;
    }
}

void TCustomCommX::PurgeTransmit() {
    PurgeTransmitQueue(PURGE_TXABORT | PURGE_TXCLEAR);
}

void TCustomCommX::PurgeTransmitQueue(std::uint32_t purgeFlags) {
    if (!IsOpen())
        return;
    if (!TransThread) {
        port_->PurgeComm(purgeFlags);
        return;
    }
    // The transmit thread may be reporting a line error to this thread meanwhile.
    TMessageWindow::TDetachedWait detached(*MessageWindow);
    TransThread->Aborting = true;
    for (;;) {
        {
            std::lock_guard lock(WriteLock);
            port_->PurgeComm(purgeFlags);
        }
        std::this_thread::sleep_for(kStep);
        if (ledger_.PendingBytes() == 0 || TransThread->Finished())
            break;
    }
    TransThread->Aborting = false;
}

void TCustomCommX::PurgeReceive() {
    if (IsOpen())
        port_->PurgeComm(PURGE_RXABORT | PURGE_RXCLEAR);
}
