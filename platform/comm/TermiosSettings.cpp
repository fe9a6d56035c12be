/*
 * Translates between the members of a Windows device-control block and the bits of a termios, in
 * both directions. The setters edit only the structure they are given, so nothing reaches a device
 * until the caller applies it. They check a value before they change anything. The readers at the
 * end rebuild the Windows values from the same bits, and FlagsSupported screens the flags word for
 * requests that the setters have no bit for.
 */
#include "platform/comm/TermiosSettings.h"

#include <array>
#include <utility>

namespace {

constexpr std::uint8_t kMinByteSize = 5;
constexpr std::uint8_t kMaxByteSize = 8;

const std::array<std::pair<std::uint32_t, speed_t>, 30>& SpeedTable() {
    static const std::array<std::pair<std::uint32_t, speed_t>, 30> table = {{
        {50, B50},           {75, B75},           {110, B110},         {134, B134},
        {150, B150},         {200, B200},         {300, B300},         {600, B600},
        {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
        {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
        {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
        {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
        {3500000, B3500000}, {4000000, B4000000},
    }};
    return table;
}

}  // namespace

// Has to run before the other setters: cfmakeraw also selects 8 data bits, turns parity off and
// clears IXON, so a later call would undo them. CLOCAL ignores the carrier line and CREAD enables
// the receiver.
void SetRawMode(termios& settings) {
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cflag &= ~HUPCL;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
}

// Only an exact match counts: 9600 gives B9600, while 250000 is not in the table and gives
// nullopt.
std::optional<speed_t> StandardSpeedCode(std::uint32_t rate) {
    for (const auto& [r, code] : SpeedTable())
        if (r == rate)
            return code;
    return std::nullopt;
}

std::optional<std::uint32_t> StandardRate(speed_t code) {
    for (const auto& [r, c] : SpeedTable())
        if (c == code)
            return r;
    return std::nullopt;
}

bool SetByteSize(termios& settings, std::uint8_t byteSize) {
    tcflag_t size = 0;
    switch (byteSize) {
        case 5:
            size = CS5;
            break;
        case 6:
            size = CS6;
            break;
        case 7:
            size = CS7;
            break;
        case 8:
            size = CS8;
            break;
        default:
            return false;
    }
    // The size is a field of several bits, so it is cleared first; OR-ing CS7 onto CS8 would leave
    // CS8.
    settings.c_cflag = (settings.c_cflag & ~CSIZE) | size;
    return true;
}

bool SetParity(termios& settings, std::uint8_t parity, bool checkParity) {
    tcflag_t bits = 0;
    switch (parity) {
        case NOPARITY:
            break;
        case ODDPARITY:
            bits = PARENB | PARODD;
            break;
        case EVENPARITY:
            bits = PARENB;
            break;
        default:
            return false;
    }
    // CMSPAR is cleared too, because together with PARENB it selects mark or space parity and
    // would turn odd into mark.
    settings.c_cflag = (settings.c_cflag & ~(PARENB | PARODD | CMSPAR)) | bits;
    // A character with a parity or framing error is delivered as it came.
    settings.c_iflag &= ~(INPCK | IGNPAR | PARMRK);
    // Without a parity bit there is nothing to check, so NOPARITY leaves INPCK off even when
    // checking is asked for.
    if (checkParity && parity != NOPARITY)
        settings.c_iflag |= INPCK;
    return true;
}

// byteSize must be the size that the termios is to have, since StopBitsOf later tells 1.5 from 2
// by the size stored there.
bool SetStopBits(termios& settings, std::uint8_t stopBits, std::uint8_t byteSize) {
    // With 5 data bits the UART sends 1.5 stop bits for CSTOPB, with more it sends 2;
    // Windows rejects the two other pairings, and so do we.
    switch (stopBits) {
        case ONESTOPBIT:
            settings.c_cflag &= ~CSTOPB;
            return true;
        case ONE5STOPBITS:
            if (byteSize != kMinByteSize)
                return false;
            settings.c_cflag |= CSTOPB;
            return true;
        case TWOSTOPBITS:
            if (byteSize == kMinByteSize)
                return false;
            settings.c_cflag |= CSTOPB;
            return true;
        default:
            return false;
    }
}

// Asking for either half turns on both, and FlagsOf then reports both.
bool SetHardwareFlow(termios& settings, std::uint32_t flags) {
    // Linux has one switch for both halves of the RTS/CTS handshake.
    const bool handshake =
        (flags & DCB_OUTX_CTS_FLOW) || RtsControlOf(flags) == RTS_CONTROL_HANDSHAKE;
    if (handshake)
        settings.c_cflag |= CRTSCTS;
    else
        settings.c_cflag &= ~CRTSCTS;
    return true;
}

bool SetSoftwareFlow(termios& settings, std::uint32_t flags, char xonChar, char xoffChar) {
    // Equal characters could not tell stop from start. They are refused even when both directions
    // of flow control are off.
    if (xonChar == xoffChar)
        return false;
    // IXANY goes as well, otherwise any received character, not just Xon, would restart paused
    // output.
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (flags & DCB_OUTX)
        settings.c_iflag |= IXON;
    if (flags & DCB_INX)
        settings.c_iflag |= IXOFF;
    settings.c_cc[VSTART] = static_cast<cc_t>(xonChar);
    settings.c_cc[VSTOP] = static_cast<cc_t>(xoffChar);
    return true;
}

bool FlagsSupported(std::uint32_t flags) {
    // No DSR handshake, DSR sensitivity, RTS toggling, error-character replacement,
    // null stripping or abort-on-error in the Linux serial layer.
    constexpr std::uint32_t kUnsupported =
        DCB_OUTX_DSR_FLOW | DCB_DSR_SENSITIVITY | DCB_ERROR_CHAR | DCB_NULL | DCB_ABORT_ON_ERROR;
    if (flags & kUnsupported)
        return false;
    // DTR control is a field with several values, not a single flag, so it is extracted and
    // compared; the DTR handshake is refused here.
    const std::uint32_t dtr = DtrControlOf(flags);
    if (dtr != DTR_CONTROL_DISABLE && dtr != DTR_CONTROL_ENABLE)
        return false;
    return RtsControlOf(flags) != RTS_CONTROL_TOGGLE;
}

std::uint8_t ByteSizeOf(const termios& settings) {
    switch (settings.c_cflag & CSIZE) {
        case CS5:
            return 5;
        case CS6:
            return 6;
        case CS7:
            return 7;
        default:
            return kMaxByteSize;
    }
}

// PARODD counts only while PARENB is set; left over on its own it still reads as no parity.
std::uint8_t ParityOf(const termios& settings) {
    if (!(settings.c_cflag & PARENB))
        return NOPARITY;
    return (settings.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
}

std::uint8_t StopBitsOf(const termios& settings) {
    if (!(settings.c_cflag & CSTOPB))
        return ONESTOPBIT;
    return ByteSizeOf(settings) == kMinByteSize ? ONE5STOPBITS : TWOSTOPBITS;
}

// With CRTSCTS set, the caller's rtsControl is replaced by the handshake value, because the driver
// then runs that line. For example, DCB_OUTX_CTS_FLOW set with RTS_CONTROL_ENABLE reads back as
// RTS_CONTROL_HANDSHAKE.
std::uint32_t FlagsOf(const termios& settings, std::uint32_t dtrControl, std::uint32_t rtsControl) {
    std::uint32_t flags = DCB_BINARY;
    if (settings.c_iflag & INPCK)
        flags |= DCB_PARITY;
    if (settings.c_cflag & CRTSCTS) {
        flags |= DCB_OUTX_CTS_FLOW;
        rtsControl = RTS_CONTROL_HANDSHAKE;
    }
    if (settings.c_iflag & IXON)
        flags |= DCB_OUTX;
    if (settings.c_iflag & IXOFF)
        flags |= DCB_INX;
    flags |= DCB_TX_CONTINUE_ON_XOFF;  // Linux goes on sending after it has sent Xoff
    flags |= dtrControl << DCB_DTR_CONTROL_SHIFT;
    flags |= rtsControl << DCB_RTS_CONTROL_SHIFT;
    return flags;
}
