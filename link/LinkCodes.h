#pragma once
#include <cstdint>

#include "settings/SettingsRules.h"

// The codes and frame sizes of both serial links, the servo's and the adapter's:
// the program and the simulated devices speak from this one table.
inline constexpr std::uint8_t kReadRequest = 0xC5;
inline constexpr std::uint8_t kProgramRequest = 0xD5;
inline constexpr std::uint8_t kAcknowledge = 0x06;

// A settings block and its checksum.
inline constexpr int kSettingsReplySize = kBlockSize + 1;
// One byte ahead of a block and its checksum: the request byte of a program
// request, the echo of a servo's read reply, the first byte of an adapter's frame.
inline constexpr int kProgramRequestSize = 1 + kSettingsReplySize;
