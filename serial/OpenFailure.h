#pragma once
#include <cstdint>

// Why Open could not open the port, as the port layer told it; every failure
// after the device was opened is ofOther.
enum TOpenFailure : std::uint8_t { ofOther, ofMissing, ofInUse, ofNoPermission };

// The cause that a failed CreateFile's last error stands for.
TOpenFailure OpenFailureOf(std::uint32_t lastError);
