/*
 * Reads the port's termios2 settings and, to change the speed, writes them back with every other
 * setting as found.
 */
#include "platform/comm/CustomBaud.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool SetCustomBaud(int fd, std::uint32_t rate) {
    struct termios2 settings {};
    if (ioctl(fd, TCGETS2, &settings) < 0)
        return false;
    // Both speed fields are cleared first, or old table bits would mix with BOTHER.
    settings.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    settings.c_ospeed = rate;
    settings.c_ispeed = rate;
    return ioctl(fd, TCSETS2, &settings) == 0;
}

std::optional<std::uint32_t> CurrentBaud(int fd) {
    struct termios2 settings {};
    if (ioctl(fd, TCGETS2, &settings) < 0)
        return std::nullopt;
    return settings.c_ospeed;
}
