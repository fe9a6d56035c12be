#pragma once
#include <cstdint>
#include <optional>

// Speeds outside the termios table through the kernel's termios2 (BOTHER). These
// live apart from the rest because the kernel's termios headers clash with glibc's.

bool SetCustomBaud(int fd, std::uint32_t rate);
// The output speed as the driver holds it, whether from the table or custom.
std::optional<std::uint32_t> CurrentBaud(int fd);
