/*
 * Turns each handle-based call into a call on the open TTermiosPort behind the handle. CreateFile
 * enters a port in the map and CloseHandle takes it out; the calls in between look it up with Find
 * and pass their arguments on. The mutex guards only the map and the handle counter and is
 * released before a port is used, so a long wait on one port does not hold up calls on another.
 */
#include "platform/comm/TermiosPortApi.h"

#include "platform/comm/PortNames.h"

// The pointer is copied while the lock is held, so the caller can go on using the port after
// another thread's CloseHandle has erased its entry.
std::shared_ptr<TTermiosPort> TTermiosPortApi::Find(TPortHandle port) {
    std::lock_guard lock(mutex_);
    const auto found = ports_.find(port);
    if (found == ports_.end()) {
        SetLastCommError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second;
}

TPortHandle TTermiosPortApi::CreateFile(const std::string& path) {
    std::optional<std::string> device = DeviceOfComPort(path);
    // A device path of the system's own, as CreateFile takes one on Windows.
    if (!device && !path.empty() && path.front() == '/')
        device = path;
    if (!device) {
        SetLastCommError(ERROR_FILE_NOT_FOUND);
        return INVALID_PORT_HANDLE;
    }
    // Opened before the lock is taken, so a slow device does not block calls on other ports.
    std::shared_ptr<TTermiosPort> port = TTermiosPort::Open(*device);
    if (!port)
        return INVALID_PORT_HANDLE;
    // One lock covers both the search for a free number and the insertion, so two threads opening
    // at once cannot get the same handle.
    std::lock_guard lock(mutex_);
    while (next_ == INVALID_PORT_HANDLE || next_ == 0 || ports_.count(next_)) ++next_;
    const TPortHandle handle = next_++;
    ports_.emplace(handle, std::move(port));
    return handle;
}

bool TTermiosPortApi::CloseHandle(TPortHandle port) {
    std::shared_ptr<TTermiosPort> closing;
    {
        std::lock_guard lock(mutex_);
        const auto found = ports_.find(port);
        if (found == ports_.end()) {
            SetLastCommError(ERROR_INVALID_HANDLE);
            return false;
        }
        // Moved out so that the port's destructor, which restores the settings and closes the
        // device, runs after the lock is released.
        closing = std::move(found->second);
        ports_.erase(found);
    }
    closing.reset();  // closes the device unless a call on it is still under way
    SetLastCommError(ERROR_SUCCESS);
    return true;
}

bool TTermiosPortApi::SetupComm(TPortHandle port, std::uint32_t inQueue, std::uint32_t outQueue) {
    const auto p = Find(port);
    return p && p->SetupQueues(inQueue, outQueue);
}

bool TTermiosPortApi::PurgeComm(TPortHandle port, std::uint32_t flags) {
    const auto p = Find(port);
    return p && p->Purge(flags);
}

bool TTermiosPortApi::GetCommState(TPortHandle port, TDcb& state) {
    const auto p = Find(port);
    return p && p->GetState(state);
}

bool TTermiosPortApi::SetCommState(TPortHandle port, const TDcb& state) {
    const auto p = Find(port);
    return p && p->SetState(state);
}

bool TTermiosPortApi::GetCommTimeouts(TPortHandle port, TCommTimeouts& timeouts) {
    const auto p = Find(port);
    return p && p->GetTimeouts(timeouts);
}

bool TTermiosPortApi::SetCommTimeouts(TPortHandle port, const TCommTimeouts& timeouts) {
    const auto p = Find(port);
    return p && p->SetTimeouts(timeouts);
}

bool TTermiosPortApi::SetCommMask(TPortHandle port, std::uint32_t mask) {
    const auto p = Find(port);
    return p && p->SetMask(mask);
}

bool TTermiosPortApi::WaitCommEvent(TPortHandle port, std::uint32_t& mask, TCommEvent& wake) {
    // Cleared before the lookup, so that a call on a stale handle does not leave an old mask with
    // the caller.
    mask = 0;
    const auto p = Find(port);
    return p && p->WaitEvent(mask, wake);
}

bool TTermiosPortApi::ClearCommError(TPortHandle port, std::uint32_t& errors, TComStat* stat) {
    errors = 0;
    const auto p = Find(port);
    return p && p->ClearError(errors, stat);
}

bool TTermiosPortApi::EscapeCommFunction(TPortHandle port, std::uint32_t function) {
    const auto p = Find(port);
    return p && p->Escape(function);
}

bool TTermiosPortApi::ReadFile(TPortHandle port, void* buffer, std::uint32_t count,
                               std::uint32_t& read, TOverlapped& overlapped) {
    read = 0;
    const auto p = Find(port);
    return p && p->BeginRead(buffer, count, read, overlapped);
}

bool TTermiosPortApi::WriteFile(TPortHandle port, const void* data, std::uint32_t count,
                                std::uint32_t& written, TOverlapped& overlapped) {
    written = 0;
    const auto p = Find(port);
    return p && p->BeginWrite(data, count, written, overlapped);
}

bool TTermiosPortApi::GetOverlappedResult(TPortHandle port, TOverlapped& overlapped,
                                          std::uint32_t& transferred, int waitMs) {
    // Filled in before the lookup: if Done is 12 and the handle is already closed, the caller gets
    // false with 12 transferred.
    transferred = overlapped.Done;
    const auto p = Find(port);
    return p && p->Finish(overlapped, transferred, waitMs);
}
