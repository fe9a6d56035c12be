#pragma once
#include <array>
#include <cstdint>

#include "settings/ExServo.h"

// The 12 bytes that carry the settings on both serial links.
constexpr int kBlockSize = 12;
using TSettingsBlock = std::array<std::uint8_t, kBlockSize>;

constexpr std::uint8_t kBlockHeader = 0x5A;

// Offsets inside a settings block.
enum TBlockOffset : int {
    kOffHeader = 0,
    kOffStretch = 1,
    kOffSpeed = 2,
    kOffPunch = 3,
    kOffDeadBand = 4,
    kOffDamping = 5,
    kOffProtectionTimer = 6,
    kOffReserved = 7,
    kOffLimitHighHi = 8,
    kOffLimitHighLo = 9,
    kOffLimitLowHi = 10,
    kOffLimitLowLo = 11,
};

// Value ranges.
constexpr int kRadioMin = 1;
constexpr int kStretchMax = 3, kSpeedMax = 3, kDeadBandMax = 5, kDampingMax = 2;
constexpr int kPunchMin = 1, kPunchMax = 10;
constexpr int kTimerMin = 1, kTimerMax = 10;
constexpr int kLimitMin = 0, kLimitMax = 50;
constexpr int kLimitHighMin = 1700, kLimitHighMax = 2200;
constexpr int kLimitLowMin = 800, kLimitLowMax = 1300;
constexpr int kLimitStep = 10;
constexpr int kLimitFallbackIndex = 30;

// Factory values: 3, 3, 1, 2, 1, 10, 2200, 800 (Limit index 50).
struct TFactoryValues {
    static constexpr int Stretch = 3, Speed = 3, Punch = 1, DeadBand = 2, Damping = 1,
                         ProtectionTimer = 10, LimitHigh = 2200, LimitLow = 800;
};
constexpr TSettingsBlock kFactoryBlock = {0x5A, 0x03, 0x03, 0x01, 0x02, 0x01,
                                          0x0A, 0x00, 0x08, 0x98, 0x03, 0x20};

// The sum of the 12 bytes modulo 256: no complement, no seed.
int SettingsChecksum(const std::uint8_t* block);
inline int SettingsChecksum(const TSettingsBlock& block) {
    return SettingsChecksum(block.data());
}

// The block sent for a record: header 0x5A, the six settings, 0, the limits high byte first.
TSettingsBlock BuildSettingsBlock(const TExServo& servo);

// Limit index of the record: (LimitHigh - 1700) / 10, truncated toward zero.
int LimitIndex(const TExServo& servo);
// Sets both limits from a Limit index: LimitHigh = 1700 + 10 L, LimitLow = 1300 - 10 L.
void SetLimitIndex(TExServo& servo, int index);
// The index a pair of limits stands for: the high value if usable, else the low, else 30.
int LimitIndexFromPair(int high, int low);

bool IsStretchValue(int v);
bool IsSpeedValue(int v);
bool IsDeadBandValue(int v);
bool IsDampingValue(int v);
bool IsPunchValue(int v);
bool IsProtectionTimerValue(int v);
bool IsLimitIndex(int v);

// The eight setters through which every value from outside the editors enters.
// The main window implements them with its controls; TRecordSetters on a bare record.
class ISettingsSetters {
  public:
    virtual ~ISettingsSetters() = default;
    virtual void ApplyStretch(int value) = 0;
    virtual void ApplySpeed(int value) = 0;
    virtual void ApplyPunch(int value) = 0;
    virtual void ApplyDeadBand(int value) = 0;
    virtual void ApplyDamping(int value) = 0;
    virtual void ApplyProtectionTimer(int value) = 0;
    virtual void ApplyLimit(int index) = 0;
    virtual void ApplyLimitPair(int high, int low) = 0;
};

// Bytes 1 to 6 through the six setters in order, then the two 16-bit limits.
void TakeSettingsBlock(const std::uint8_t* block, ISettingsSetters& setters);
// The factory values through the setters, in the order of a successful reset.
void ApplyFactoryValues(ISettingsSetters& setters);

// The value rules applied to a record, with no window.
class TRecordSetters : public ISettingsSetters {
  public:
    explicit TRecordSetters(TExServo& servo) : servo_(servo) {}
    void ApplyStretch(int value) override;
    void ApplySpeed(int value) override;
    void ApplyPunch(int value) override;
    void ApplyDeadBand(int value) override;
    void ApplyDamping(int value) override;
    void ApplyProtectionTimer(int value) override;
    void ApplyLimit(int index) override;
    void ApplyLimitPair(int high, int low) override;

  private:
    TExServo& servo_;
};
