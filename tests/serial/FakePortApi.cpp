/*
 * Simulates a serial port in memory, so that a test can script what the port does and then inspect
 * what was asked of it. The test drives one side through the setters and the log readers, while
 * the code under test drives the other through ports from CreateFile, which hold no line state of
 * their own and work on the fake's members. One mutex guards that shared state; held writes and
 * gated error reads block on a condition variable, and event waits block in poll on two events
 * plus the caller's. Because ports keep a reference to the fake, it must outlive them.
 */
#include "FakePortApi.h"

#include <poll.h>

#include <algorithm>
#include <cstring>

TFakePortApi::TFakePortApi()
    : eventRaised_(TCommEvent::Create()), maskChanged_(TCommEvent::Create()) {}

// The caller must hold mutex_, and keep holding it while it appends arguments to calls_.back(), or
// the text could land on another thread's entry. The name is logged and counted before the failure
// check, so failed calls show up in the log too.
bool TFakePortApi::Enter(const std::string& name) {
    calls_.push_back(name);
    const int n = ++counts_[name];
    const auto fail = failAt_.find(name);
    // Equality makes a planned failure fire once: the count moves past the target and later calls
    // succeed.
    if (fail != failAt_.end() && fail->second == n) {
        SetLastCommError(failError_[name]);
        return false;
    }
    SetLastCommError(ERROR_SUCCESS);
    return true;
}

void TFakePortApi::FailCall(const std::string& name, int nth, std::uint32_t error) {
    std::lock_guard lock(mutex_);
    // The target is an absolute count. With 3 ReadFile calls already made, nth = 2 stores 5, so
    // the fifth call fails and the sixth works. A second plan for the same name replaces the
    // first.
    failAt_[name] = counts_[name] + nth;
    failError_[name] = error;
}

void TFakePortApi::ClearFailures() {
    std::lock_guard lock(mutex_);
    // The codes in failError_ can stay, since they are read only after a match in failAt_, and
    // FailCall writes both.
    failAt_.clear();
}

std::vector<std::string> TFakePortApi::Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
}

int TFakePortApi::CallCount(const std::string& name) {
    std::lock_guard lock(mutex_);
    // A name that was never called gets a new entry of 0 here, which is why even this reader needs
    // the lock.
    return counts_[name];
}

std::vector<TDcb> TFakePortApi::States() {
    std::lock_guard lock(mutex_);
    return states_;
}

TCommTimeouts TFakePortApi::LastTimeouts() {
    std::lock_guard lock(mutex_);
    return timeouts_;
}

std::vector<std::uint32_t> TFakePortApi::SetupSizes() {
    std::lock_guard lock(mutex_);
    return setupSizes_;
}

void TFakePortApi::SetReportedState(const TDcb& state) {
    std::lock_guard lock(mutex_);
    reported_ = state;
}

std::vector<std::string> TFakePortApi::LineLog() {
    std::lock_guard lock(mutex_);
    return lineLog_;
}

std::vector<std::uint8_t> TFakePortApi::Written() {
    std::lock_guard lock(mutex_);
    return written_;
}

void TFakePortApi::RaiseLineEvent(std::uint32_t mask, std::uint32_t errors, std::uint32_t inQueue) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(TLineEvent{mask, errors, inQueue});
    }
    // The event is queued before the signal, so a waiter woken by it finds the entry.
    eventRaised_->Set();
}

void TFakePortApi::SetLineErrors(std::uint32_t errors) {
    std::lock_guard lock(mutex_);
    // This replaces the pending errors, whereas a line event merges its own into them.
    errors_ = errors;
}

void TFakePortApi::HoldWrites(bool hold) {
    std::lock_guard lock(mutex_);
    holdWrites_ = hold;
    changed_.notify_all();
}

void TFakePortApi::GateClearErrorOnPurge(bool on) {
    std::lock_guard lock(mutex_);
    gateClearError_ = on;
    changed_.notify_all();
}

void TFakePortApi::FailWrites(bool on) {
    std::lock_guard lock(mutex_);
    failWrites_ = on;
}

class TFakePortApi::TPort final : public ICommPort {
  public:
    explicit TPort(TFakePortApi& fake) : f_(fake) {}
    ~TPort() override {
        std::lock_guard lock(f_.mutex_);
        f_.Enter("CloseHandle");
    }

    TPortHandle Handle() const override { return kHandle; }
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
    TFakePortApi& f_;
};

std::unique_ptr<ICommPort> TFakePortApi::CreateFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (!Enter("CreateFile"))
        return nullptr;
    // The path is added only on success; a failed open is logged as the bare name.
    calls_.back().append(" ").append(path);
    return std::make_unique<TPort>(*this);
}

std::unique_ptr<TCommEvent> TFakePortApi::CreateEvent() {
    std::lock_guard lock(mutex_);
    if (!Enter("CreateEvent"))
        return nullptr;
    return TCommEvent::Create();
}

bool TFakePortApi::TPort::SetupComm(std::uint32_t inQueue, std::uint32_t outQueue) {
    std::lock_guard lock(f_.mutex_);
    // The sizes are recorded before the outcome is known, so a call made to fail still leaves its
    // pair.
    f_.setupSizes_.push_back(inQueue);
    f_.setupSizes_.push_back(outQueue);
    return f_.Enter("SetupComm");
}

bool TFakePortApi::TPort::PurgeComm(std::uint32_t flags) {
    std::lock_guard lock(f_.mutex_);
    if (flags & PURGE_TXABORT) {
        // The count rises even when the purge is set to fail. It serves as a generation number:
        // held writes and a gated ClearCommError detect a purge by seeing it change.
        ++f_.txPurges_;
        f_.changed_.notify_all();
    }
    const bool ok = f_.Enter("PurgeComm");
    f_.calls_.back().append(" ").append(std::to_string(flags));
    return ok;
}

bool TFakePortApi::TPort::GetCommState(TDcb& state) {
    std::lock_guard lock(f_.mutex_);
    if (!f_.Enter("GetCommState"))
        return false;
    state = f_.reported_;
    return true;
}

bool TFakePortApi::TPort::SetCommState(const TDcb& state) {
    std::lock_guard lock(f_.mutex_);
    // The record is kept for States() only; it does not alter reported_, so GetCommState does not
    // echo it.
    f_.states_.push_back(state);
    return f_.Enter("SetCommState");
}

bool TFakePortApi::TPort::GetCommTimeouts(TCommTimeouts& timeouts) {
    std::lock_guard lock(f_.mutex_);
    timeouts = f_.timeouts_;
    return f_.Enter("GetCommTimeouts");
}

bool TFakePortApi::TPort::SetCommTimeouts(const TCommTimeouts& timeouts) {
    std::lock_guard lock(f_.mutex_);
    if (!f_.Enter("SetCommTimeouts"))
        return false;
    f_.timeouts_ = timeouts;
    return true;
}

bool TFakePortApi::TPort::SetCommMask(std::uint32_t mask) {
    {
        std::lock_guard lock(f_.mutex_);
        f_.mask_ = mask;
        const bool ok = f_.Enter("SetCommMask");
        f_.calls_.back().append(" ").append(std::to_string(mask));
        if (!ok)
            return false;
    }
    // Ends a WaitCommEvent in progress. A failed call has already stored the mask but returns
    // before this signal, so the waiter sleeps on.
    f_.maskChanged_->Set();
    return true;
}

// Looks at the queue first and sleeps only when it is empty, so a queued event wins even over a
// wake that is already set. This call bypasses Enter, so it is neither logged nor open to
// FailCall.
bool TFakePortApi::TPort::WaitCommEvent(std::uint32_t& mask, TCommEvent& wake) {
    mask = 0;
    f_.maskChanged_->Reset();  // a change made before this wait is not for it
    for (;;) {
        {
            std::lock_guard lock(f_.mutex_);
            if (!f_.events_.empty()) {
                const TLineEvent event = f_.events_.front();
                f_.events_.pop_front();
                f_.errors_ |= event.errors;
                f_.inQueue_ = event.inQueue;
                // The event is consumed and its errors and input count are applied even if no bit
                // is enabled. Event mask 5 with mask_ 1 gives 1; with mask_ 2 it gives 0, still as
                // a success.
                mask = event.mask & f_.mask_;
                SetLastCommError(ERROR_SUCCESS);
                return true;
            }
        }
        pollfd fds[] = {{f_.eventRaised_->Descriptor(), POLLIN, 0},
                        {f_.maskChanged_->Descriptor(), POLLIN, 0},
                        {wake.Descriptor(), POLLIN, 0}};
        ::poll(fds, 3, -1);
        // The caller's wake is tested before the mask change and is left set, as resetting it is
        // up to the caller.
        if (fds[2].revents & POLLIN) {
            SetLastCommError(ERROR_IO_PENDING);
            return false;
        }
        if (fds[1].revents & POLLIN) {
            f_.maskChanged_->Reset();
            SetLastCommError(ERROR_SUCCESS);
            // A mask change ends the wait as a success with mask still 0, so callers must accept
            // an empty mask.
            return true;
        }
        // Resetting before the queue is read again loses nothing: an event raised in between is
        // already queued. A signal left over from an event taken without sleeping costs just one
        // extra pass.
        f_.eventRaised_->Reset();
    }
}

bool TFakePortApi::TPort::ClearCommError(std::uint32_t& errors, TComStat* stat) {
    std::unique_lock lock(f_.mutex_);
    if (f_.gateClearError_) {
        // Only purges after entry count: with 2 so far, the wait ends at 3 or when the gate is
        // turned off. The wait releases the mutex, which lets PurgeComm in, and the call is logged
        // only afterwards.
        const int purgesBefore = f_.txPurges_;
        f_.changed_.wait(lock, [&] { return !f_.gateClearError_ || f_.txPurges_ > purgesBefore; });
    }
    errors = 0;
    if (!f_.Enter("ClearCommError"))
        return false;
    errors = f_.errors_;
    // Reading clears the errors, so each is reported once. The input count stays until ReadFile
    // lowers it or a new event sets it. A call made to fail returns earlier and keeps the errors
    // pending.
    f_.errors_ = 0;
    if (stat) {
        stat->cbInQue = f_.inQueue_;
        stat->cbOutQue = 0;
    }
    return true;
}

bool TFakePortApi::TPort::EscapeCommFunction(std::uint32_t function) {
    std::lock_guard lock(f_.mutex_);
    if (function == SETRTS)
        f_.lineLog_.push_back("RTS+");
    else if (function == CLRRTS)
        f_.lineLog_.push_back("RTS-");
    const bool ok = f_.Enter("EscapeCommFunction");
    f_.calls_.back().append(" ").append(std::to_string(function));
    return ok;
}

bool TFakePortApi::TPort::ReadFile(void* buffer, std::uint32_t count, std::uint32_t& read,
                                   TOverlapped&) {
    std::lock_guard lock(f_.mutex_);
    read = 0;
    if (!f_.Enter("ReadFile"))
        return false;
    // The fake line carries zero bytes: as many as the input count says are there.
    read = std::min(count, f_.inQueue_);
    std::memset(buffer, 0, read);
    f_.inQueue_ -= read;
    return true;
}

bool TFakePortApi::TPort::WriteFile(const void* data, std::uint32_t count, std::uint32_t& written,
                                    TOverlapped& overlapped) {
    std::lock_guard lock(f_.mutex_);
    written = 0;
    if (!f_.Enter("WriteFile"))
        return false;
    if (f_.failWrites_) {
        SetLastCommError(ERROR_GEN_FAILURE);
        return false;
    }
    f_.lineLog_.push_back(std::string("W").append(std::to_string(count)));
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Bytes are recorded when the write is submitted, so Written() and the line log include held
    // writes that a purge later aborts. Writes refused above reach neither.
    f_.written_.insert(f_.written_.end(), bytes, bytes + count);
    if (f_.holdWrites_) {
        overlapped = TOverlapped{};
        overlapped.kind = TOverlapped::TKind::Write;
        overlapped.count = count;
        // Stamps the write with the current purge count. If it is 2 now, a transmit purge makes it
        // 3, and GetOverlappedResult sees the mismatch as an abort.
        overlapped.generation = static_cast<std::uint64_t>(f_.txPurges_);
        SetLastCommError(ERROR_IO_PENDING);
        return false;
    }
    written = count;
    return true;
}

bool TFakePortApi::TPort::GetOverlappedResult(TOverlapped& overlapped, std::uint32_t& transferred,
                                              int) {
    std::unique_lock lock(f_.mutex_);
    transferred = 0;
    // Blocks with no time limit, whatever wait the caller passes, until writes are released or the
    // purge count moves on.
    f_.changed_.wait(lock, [&] {
        return !f_.holdWrites_ || static_cast<std::uint64_t>(f_.txPurges_) != overlapped.generation;
    });
    // The purge is tested first, so a write that was both purged and released reports an abort
    // with 0 bytes transferred.
    if (static_cast<std::uint64_t>(f_.txPurges_) != overlapped.generation) {
        SetLastCommError(ERROR_OPERATION_ABORTED);
        return false;
    }
    transferred = overlapped.count;
    SetLastCommError(ERROR_SUCCESS);
    return true;
}
