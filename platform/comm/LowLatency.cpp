/*
 * Sets the low latency flag on a USB serial port and keeps the settings found, so that Restore can
 * put them back before the port is closed.
 */
#include "platform/comm/LowLatency.h"

#include <sys/ioctl.h>
#include <sys/stat.h>

TSerialRequests TSerialRequests::System() {
    return {[](int fd, serial_struct& info) { return ::ioctl(fd, TIOCGSERIAL, &info) == 0; },
            [](int fd, const serial_struct& info) { return ::ioctl(fd, TIOCSSERIAL, &info) == 0; }};
}

TLowLatency TLowLatency::Request(int fd, const TDeviceTree& tree, TSerialRequests requests) {
    TLowLatency latency;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode) || !IsUsbSerialDevice(info.st_rdev, tree))
        return latency;
    serial_struct found{};
    // A flag that is already on leaves saved_ empty, so Restore will not touch it.
    if (!requests.get(fd, found) || (found.flags & ASYNC_LOW_LATENCY))
        return latency;
    serial_struct wanted = found;
    wanted.flags |= ASYNC_LOW_LATENCY;
    if (!requests.set(fd, wanted))
        return latency;
    latency.requests_ = std::move(requests);
    latency.saved_ = found;
    return latency;
}

void TLowLatency::Restore(int fd) {
    if (saved_)
        requests_.set(fd, *saved_);
    // Forgetting the saved settings makes a second Restore do nothing.
    saved_.reset();
}
