#pragma once
#include <termios.h>

#include <cstdint>
#include <optional>

#include "platform/comm/PortApi.h"

// The device-control block's members applied to termios, one setting a function.
// A setter returns false for a value that the Windows call would reject or that
// Linux cannot honour, and then leaves the termios as it was.

// Turn off all the terminal's processing: the component wants a raw byte channel,
// reads that return at once (VMIN = VTIME = 0), and no hang-up on close.
void SetRawMode(termios& settings);

// The termios code of a rate in the standard table, if it is one.
std::optional<speed_t> StandardSpeedCode(std::uint32_t rate);
std::optional<std::uint32_t> StandardRate(speed_t code);

bool SetByteSize(termios& settings, std::uint8_t byteSize);
bool SetParity(termios& settings, std::uint8_t parity, bool checkParity);
bool SetStopBits(termios& settings, std::uint8_t stopBits, std::uint8_t byteSize);
bool SetHardwareFlow(termios& settings, std::uint32_t flags);
bool SetSoftwareFlow(termios& settings, std::uint32_t flags, char xonChar, char xoffChar);
// The bits of the flags word that Linux has no equivalent for, or invalid values.
bool FlagsSupported(std::uint32_t flags);

std::uint8_t ByteSizeOf(const termios& settings);
std::uint8_t ParityOf(const termios& settings);
std::uint8_t StopBitsOf(const termios& settings);
// The flags word as termios holds it; the DTR and RTS control are given by the caller.
std::uint32_t FlagsOf(const termios& settings, std::uint32_t dtrControl, std::uint32_t rtsControl);
