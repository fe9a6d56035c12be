#pragma once
#include <array>
#include <cstdint>

#include "settings/ExServo.h"
#include "settings/SettingsTable.h"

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

// The ranges the window's editors are built with.
constexpr int kPunchMin = SettingRow(TSettingName::Punch).least;
constexpr int kPunchMax = SettingRow(TSettingName::Punch).greatest;
constexpr int kTimerMin = SettingRow(TSettingName::ProtectionTimer).least;
constexpr int kTimerMax = SettingRow(TSettingName::ProtectionTimer).greatest;
constexpr int kLimitMin = kLimitRow.least;
constexpr int kLimitMax = kLimitRow.greatest;
constexpr int kLimitHighMin = kLimitHigh.Least(), kLimitHighMax = kLimitHigh.Greatest();
constexpr int kLimitLowMin = kLimitLow.Least(), kLimitLowMax = kLimitLow.Greatest();
constexpr int kLimitStep = kLimitHigh.perIndex;
constexpr int kLimitFallbackIndex = kLimitRow.outside;

// The factory values' block: the six settings, 0, the two limits high byte first.
constexpr TSettingsBlock FactoryBlock() {
    TSettingsBlock block{};
    block[kOffHeader] = kBlockHeader;
    for (const TSettingRow& row : kSettingRows)
        if (row.field)
            block[std::size_t(row.line)] = std::uint8_t(row.factory);
    const int high = kLimitHigh.At(kLimitRow.factory), low = kLimitLow.At(kLimitRow.factory);
    block[kOffLimitHighHi] = std::uint8_t(high / 256);
    block[kOffLimitHighLo] = std::uint8_t(high % 256);
    block[kOffLimitLowHi] = std::uint8_t(low / 256);
    block[kOffLimitLowLo] = std::uint8_t(low % 256);
    return block;
}
constexpr TSettingsBlock kFactoryBlock = FactoryBlock();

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

// The window's editors by their controls' names.
inline bool IsStretchValue(int v) {
    return SettingAccepts(TSettingName::PulseStretch, v);
}
inline bool IsSpeedValue(int v) {
    return SettingAccepts(TSettingName::Speed, v);
}
inline bool IsDeadBandValue(int v) {
    return SettingAccepts(TSettingName::DeadBandWidth, v);
}
inline bool IsDampingValue(int v) {
    return SettingAccepts(TSettingName::Damping, v);
}
inline bool IsPunchValue(int v) {
    return SettingAccepts(TSettingName::Punch, v);
}
inline bool IsProtectionTimerValue(int v) {
    return SettingAccepts(TSettingName::ProtectionTimer, v);
}
inline bool IsLimitIndex(int v) {
    return SettingAccepts(kLimitSetting, v);
}

// Bytes 1 to 6 (each setting at its file line) through the setters in order,
// then the two 16-bit limits.
void TakeSettingsBlock(const std::uint8_t* block, ISettingsSetters& setters);
// The factory values through the setters, in the order of a successful reset.
void ApplyFactoryValues(ISettingsSetters& setters);

// The value rules applied to a record, with no window. Keeps what each setter
// was handed: what a servo's reply or a file held.
class TRecordSetters : public ISettingsSetters {
  public:
    explicit TRecordSetters(TExServo& servo) : servo_(servo) {}
#define KESTRUNE_SETTING(id, name, field, setter, ...) \
    void setter(int value) override {                  \
        Take(TSettingName::id, value);                 \
    }
#define KESTRUNE_LIMIT(id, name, setter, ...) \
    void setter(int index) override {         \
        Take(TSettingName::id, index);        \
    }
#include "settings/SettingsTable.def"
    void ApplyLimitPair(int high, int low) override;

    const TSettingsValues& Held() const {
        return held_;
    }

  private:
    void Take(TSettingName name, int value);
    void TakeLimit(int index);

    TExServo& servo_;
    TSettingsValues held_;
};
