#include "FakePortApi.h"

#include <poll.h>

#include <algorithm>
#include <cstring>

TFakePortApi::TFakePortApi()
    : eventRaised_(TCommEvent::Create(false)), maskChanged_(TCommEvent::Create(false)) {}

bool TFakePortApi::Enter(const std::string& name) {
    calls_.push_back(name);
    const int n = ++counts_[name];
    const auto fail = failAt_.find(name);
    if (fail != failAt_.end() && fail->second == n) {
        SetLastCommError(ERROR_GEN_FAILURE);
        return false;
    }
    SetLastCommError(ERROR_SUCCESS);
    return true;
}

void TFakePortApi::FailCall(const std::string& name, int nth) {
    std::lock_guard lock(mutex_);
    failAt_[name] = counts_[name] + nth;
}

void TFakePortApi::ClearFailures() {
    std::lock_guard lock(mutex_);
    failAt_.clear();
}

std::vector<std::string> TFakePortApi::Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
}

int TFakePortApi::CallCount(const std::string& name) {
    std::lock_guard lock(mutex_);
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
    eventRaised_->Set();
}

void TFakePortApi::SetLineErrors(std::uint32_t errors) {
    std::lock_guard lock(mutex_);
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

TPortHandle TFakePortApi::CreateFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (!Enter("CreateFile"))
        return INVALID_PORT_HANDLE;
    calls_.back().append(" ").append(path);
    return kHandle;
}

bool TFakePortApi::CloseHandle(TPortHandle) {
    std::lock_guard lock(mutex_);
    return Enter("CloseHandle");
}

bool TFakePortApi::SetupComm(TPortHandle, std::uint32_t inQueue, std::uint32_t outQueue) {
    std::lock_guard lock(mutex_);
    setupSizes_.push_back(inQueue);
    setupSizes_.push_back(outQueue);
    return Enter("SetupComm");
}

bool TFakePortApi::PurgeComm(TPortHandle, std::uint32_t flags) {
    std::lock_guard lock(mutex_);
    if (flags & PURGE_TXABORT) {
        ++txPurges_;
        changed_.notify_all();
    }
    const bool ok = Enter("PurgeComm");
    calls_.back().append(" ").append(std::to_string(flags));
    return ok;
}

bool TFakePortApi::GetCommState(TPortHandle, TDcb& state) {
    std::lock_guard lock(mutex_);
    if (!Enter("GetCommState"))
        return false;
    state = reported_;
    return true;
}

bool TFakePortApi::SetCommState(TPortHandle, const TDcb& state) {
    std::lock_guard lock(mutex_);
    states_.push_back(state);
    return Enter("SetCommState");
}

bool TFakePortApi::GetCommTimeouts(TPortHandle, TCommTimeouts& timeouts) {
    std::lock_guard lock(mutex_);
    timeouts = timeouts_;
    return Enter("GetCommTimeouts");
}

bool TFakePortApi::SetCommTimeouts(TPortHandle, const TCommTimeouts& timeouts) {
    std::lock_guard lock(mutex_);
    if (!Enter("SetCommTimeouts"))
        return false;
    timeouts_ = timeouts;
    return true;
}

bool TFakePortApi::SetCommMask(TPortHandle, std::uint32_t mask) {
    {
        std::lock_guard lock(mutex_);
        mask_ = mask;
        const bool ok = Enter("SetCommMask");
        calls_.back().append(" ").append(std::to_string(mask));
        if (!ok)
            return false;
    }
    maskChanged_->Set();
    return true;
}

bool TFakePortApi::WaitCommEvent(TPortHandle, std::uint32_t& mask, TCommEvent& wake) {
    mask = 0;
    maskChanged_->Reset();  // a change made before this wait is not for it
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (!events_.empty()) {
                const TLineEvent event = events_.front();
                events_.pop_front();
                errors_ |= event.errors;
                inQueue_ = event.inQueue;
                mask = event.mask & mask_;
                SetLastCommError(ERROR_SUCCESS);
                return true;
            }
        }
        pollfd fds[] = {{eventRaised_->Descriptor(), POLLIN, 0},
                        {maskChanged_->Descriptor(), POLLIN, 0},
                        {wake.Descriptor(), POLLIN, 0}};
        ::poll(fds, 3, -1);
        if (fds[2].revents & POLLIN) {
            SetLastCommError(ERROR_IO_PENDING);
            return false;
        }
        if (fds[1].revents & POLLIN) {
            maskChanged_->Reset();
            SetLastCommError(ERROR_SUCCESS);
            return true;
        }
        eventRaised_->Reset();
    }
}

bool TFakePortApi::ClearCommError(TPortHandle, std::uint32_t& errors, TComStat* stat) {
    std::unique_lock lock(mutex_);
    if (gateClearError_) {
        const int purgesBefore = txPurges_;
        changed_.wait(lock, [&] { return !gateClearError_ || txPurges_ > purgesBefore; });
    }
    errors = 0;
    if (!Enter("ClearCommError"))
        return false;
    errors = errors_;
    errors_ = 0;
    if (stat) {
        stat->cbInQue = inQueue_;
        stat->cbOutQue = 0;
    }
    return true;
}

bool TFakePortApi::EscapeCommFunction(TPortHandle, std::uint32_t function) {
    std::lock_guard lock(mutex_);
    if (function == SETRTS)
        lineLog_.push_back("RTS+");
    else if (function == CLRRTS)
        lineLog_.push_back("RTS-");
    const bool ok = Enter("EscapeCommFunction");
    calls_.back().append(" ").append(std::to_string(function));
    return ok;
}

bool TFakePortApi::ReadFile(TPortHandle, void* buffer, std::uint32_t count, std::uint32_t& read,
                            TOverlapped&) {
    std::lock_guard lock(mutex_);
    read = 0;
    if (!Enter("ReadFile"))
        return false;
    // The fake line carries zero bytes: as many as the input count says are there.
    read = std::min(count, inQueue_);
    std::memset(buffer, 0, read);
    inQueue_ -= read;
    return true;
}

bool TFakePortApi::WriteFile(TPortHandle, const void* data, std::uint32_t count,
                             std::uint32_t& written, TOverlapped& overlapped) {
    std::lock_guard lock(mutex_);
    written = 0;
    if (!Enter("WriteFile"))
        return false;
    if (failWrites_) {
        SetLastCommError(ERROR_GEN_FAILURE);
        return false;
    }
    lineLog_.push_back(std::string("W").append(std::to_string(count)));
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    written_.insert(written_.end(), bytes, bytes + count);
    if (holdWrites_) {
        overlapped = TOverlapped{};
        overlapped.Kind = TOverlapped::TKind::Write;
        overlapped.Count = count;
        overlapped.Generation = static_cast<std::uint64_t>(txPurges_);
        SetLastCommError(ERROR_IO_PENDING);
        return false;
    }
    written = count;
    return true;
}

bool TFakePortApi::GetOverlappedResult(TPortHandle, TOverlapped& overlapped,
                                       std::uint32_t& transferred, int) {
    std::unique_lock lock(mutex_);
    transferred = 0;
    changed_.wait(lock, [&] {
        return !holdWrites_ || static_cast<std::uint64_t>(txPurges_) != overlapped.Generation;
    });
    if (static_cast<std::uint64_t>(txPurges_) != overlapped.Generation) {
        SetLastCommError(ERROR_OPERATION_ABORTED);
        return false;
    }
    transferred = overlapped.Count;
    SetLastCommError(ERROR_SUCCESS);
    return true;
}

std::unique_ptr<TCommEvent> TFakePortApi::CreateEvent(bool manualReset) {
    std::lock_guard lock(mutex_);
    if (!Enter("CreateEvent"))
        return nullptr;
    return TCommEvent::Create(manualReset);
}
