#pragma once
#include <QString>
#include <cstdint>

// The one in-memory copy of the servo's seven settings and the result text of
// the last exchange. A new record holds 0 in every setting.
class TExServo {
  public:
    std::int32_t Stretch = 0;
    std::int32_t Speed = 0;
    std::int32_t Punch = 0;
    std::int32_t DeadBand = 0;
    std::int32_t Damping = 0;
    std::int32_t ProtectionTimer = 0;
    std::int32_t LimitHigh = 0;  // LimitHigh + LimitLow == 3000 once a setter ran
    std::int32_t LimitLow = 0;
    QString StatusText;
};
