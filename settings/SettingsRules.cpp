/*
 * Converts settings between the record and the 12-byte block and holds the range rules. Values
 * from a block or from the factory set go through ISettingsSetters, so the implementation decides
 * what becomes of a value out of range. Both limits hang on one index from 0 to 50, and
 * SetLimitIndex writes them together so that their sum stays 3000. BuildSettingsBlock packs the
 * record as it stands, without range checks.
 */
#include "settings/SettingsRules.h"

int SettingsChecksum(const std::uint8_t* block) {
    // The sum is at most 12 * 255 = 3060, so it cannot overflow. The bytes of kFactoryBlock add up
    // to 305, which gives 49.
    int sum = 0;
    for (int i = 0; i < kBlockSize; ++i) sum += block[i];
    return sum % 256;
}

TSettingsBlock BuildSettingsBlock(const TExServo& servo) {
    auto low8 = [](std::int32_t v) { return std::uint8_t(v & 0xFF); };
    TSettingsBlock block{};
    block[kOffHeader] = kBlockHeader;
    block[kOffStretch] = low8(servo.Stretch);
    block[kOffSpeed] = low8(servo.Speed);
    block[kOffPunch] = low8(servo.Punch);
    block[kOffDeadBand] = low8(servo.DeadBand);
    block[kOffDamping] = low8(servo.Damping);
    block[kOffProtectionTimer] = low8(servo.ProtectionTimer);
    block[kOffReserved] = 0;
    // 2200 splits into 8 and 152 (0x08, 0x98), and TakeSettingsBlock joins them again as 8 * 256 +
    // 152.
    block[kOffLimitHighHi] = low8(servo.LimitHigh / 256);
    block[kOffLimitHighLo] = low8(servo.LimitHigh % 256);
    block[kOffLimitLowHi] = low8(servo.LimitLow / 256);
    block[kOffLimitLowLo] = low8(servo.LimitLow % 256);
    return block;
}

int LimitIndex(const TExServo& servo) {
    // A new record with LimitHigh 0 gives -170, so the result can lie outside the index range.
    return (servo.LimitHigh - kLimitHighMin) / kLimitStep;
}

void SetLimitIndex(TExServo& servo, int index) {
    servo.LimitHigh = kLimitHighMin + kLimitStep * index;
    servo.LimitLow = kLimitLowMax - kLimitStep * index;
}

// The high value wins even if the low one disagrees. Values between steps are truncated: a high of
// 1705 gives index 0, which SetLimitIndex turns into 1700 and 1300.
int LimitIndexFromPair(int high, int low) {
    if (high >= kLimitHighMin && high <= kLimitHighMax)
        return (high - kLimitHighMin) / kLimitStep;
    if (low >= kLimitLowMin && low <= kLimitLowMax)
        return (kLimitLowMax - low) / kLimitStep;
    return kLimitFallbackIndex;
}

bool IsStretchValue(int v) {
    return v >= kRadioMin && v <= kStretchMax;
}
bool IsSpeedValue(int v) {
    return v >= kRadioMin && v <= kSpeedMax;
}
bool IsDeadBandValue(int v) {
    return v >= kRadioMin && v <= kDeadBandMax;
}
bool IsDampingValue(int v) {
    return v >= kRadioMin && v <= kDampingMax;
}
bool IsPunchValue(int v) {
    return v >= kPunchMin && v <= kPunchMax;
}
bool IsProtectionTimerValue(int v) {
    return v >= kTimerMin && v <= kTimerMax;
}
bool IsLimitIndex(int v) {
    return v >= kLimitMin && v <= kLimitMax;
}

// Needs 12 readable bytes; the header, the reserved byte and the checksum play no part here.
void TakeSettingsBlock(const std::uint8_t* block, ISettingsSetters& setters) {
    setters.ApplyStretch(block[kOffStretch]);
    setters.ApplySpeed(block[kOffSpeed]);
    setters.ApplyPunch(block[kOffPunch]);
    setters.ApplyDeadBand(block[kOffDeadBand]);
    setters.ApplyDamping(block[kOffDamping]);
    setters.ApplyProtectionTimer(block[kOffProtectionTimer]);
    setters.ApplyLimitPair(block[kOffLimitHighHi] * 256 + block[kOffLimitHighLo],
                           block[kOffLimitLowHi] * 256 + block[kOffLimitLowLo]);
}

void ApplyFactoryValues(ISettingsSetters& setters) {
    setters.ApplyStretch(TFactoryValues::Stretch);
    setters.ApplySpeed(TFactoryValues::Speed);
    setters.ApplyPunch(TFactoryValues::Punch);
    setters.ApplyDeadBand(TFactoryValues::DeadBand);
    setters.ApplyDamping(TFactoryValues::Damping);
    setters.ApplyProtectionTimer(TFactoryValues::ProtectionTimer);
    setters.ApplyLimitPair(TFactoryValues::LimitHigh, TFactoryValues::LimitLow);
}

// Out of range, the settings that start at kRadioMin fall back to 1.
void TRecordSetters::ApplyStretch(int value) {
    servo_.Stretch = IsStretchValue(value) ? value : 1;
}
void TRecordSetters::ApplySpeed(int value) {
    servo_.Speed = IsSpeedValue(value) ? value : 1;
}
void TRecordSetters::ApplyDeadBand(int value) {
    servo_.DeadBand = IsDeadBandValue(value) ? value : 1;
}
void TRecordSetters::ApplyDamping(int value) {
    servo_.Damping = IsDampingValue(value) ? value : 1;
}

// Out of range, Punch keeps its earlier value instead, and so does ProtectionTimer.
void TRecordSetters::ApplyPunch(int value) {
    if (IsPunchValue(value))
        servo_.Punch = value;
}

void TRecordSetters::ApplyProtectionTimer(int value) {
    if (IsProtectionTimerValue(value))
        servo_.ProtectionTimer = value;
}

void TRecordSetters::ApplyLimit(int index) {
    if (!IsLimitIndex(index))
        return;
    SetLimitIndex(servo_, index);
}

// LimitIndexFromPair yields only 0 to 50, so this call always rewrites both limits: the pair -1,
// -1 gives index 30, hence 2000 and 1000.
void TRecordSetters::ApplyLimitPair(int high, int low) {
    ApplyLimit(LimitIndexFromPair(high, low));
}
