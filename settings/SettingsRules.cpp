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
    for (const TSettingRow& row : kSettingRows)
        if (row.field)
            block[std::size_t(row.line)] = low8(servo.*row.field);
    block[kOffReserved] = 0;
    block[kOffLimitHighHi] = low8(servo.LimitHigh / 256);
    block[kOffLimitHighLo] = low8(servo.LimitHigh % 256);
    block[kOffLimitLowHi] = low8(servo.LimitLow / 256);
    block[kOffLimitLowLo] = low8(servo.LimitLow % 256);
    return block;
}

int LimitIndex(const TExServo& servo) {
    return (servo.LimitHigh - kLimitHigh.atZero) / kLimitHigh.perIndex;
}

void SetLimitIndex(TExServo& servo, int index) {
    servo.LimitHigh = kLimitHigh.At(index);
    servo.LimitLow = kLimitLow.At(index);
}

int LimitIndexFromPair(int high, int low) {
    if (high >= kLimitHighMin && high <= kLimitHighMax)
        return (high - kLimitHigh.atZero) / kLimitHigh.perIndex;
    if (low >= kLimitLowMin && low <= kLimitLowMax)
        return (low - kLimitLow.atZero) / kLimitLow.perIndex;
    return kLimitFallbackIndex;
}

void TakeSettingsBlock(const std::uint8_t* block, ISettingsSetters& setters) {
    for (const TSettingRow& row : kSettingRows)
        if (row.field)
            (setters.*row.apply)(block[row.line]);
    setters.ApplyLimitPair(block[kOffLimitHighHi] * 256 + block[kOffLimitHighLo],
                           block[kOffLimitLowHi] * 256 + block[kOffLimitLowLo]);
}

void ApplyFactoryValues(ISettingsSetters& setters) {
    for (const TSettingRow& row : kSettingRows)
        if (row.field)
            (setters.*row.apply)(row.factory);
    setters.ApplyLimitPair(kLimitHigh.At(kLimitRow.factory), kLimitLow.At(kLimitRow.factory));
}

void TRecordSetters::Take(TSettingName name, int value) {
    const TSettingRow& row = SettingRow(name);
    if (!row.field) {
        held_.LimitHigh = kLimitHigh.At(value);
        held_.LimitLow = kLimitLow.At(value);
        return TakeLimit(value);
    }
    held_.*row.value = value;
    if (row.Accepts(value))
        servo_.*row.field = value;
    else if (!row.Keeps())
        servo_.*row.field = row.outside;
}

void TRecordSetters::TakeLimit(int index) {
    if (IsLimitIndex(index))
        SetLimitIndex(servo_, index);
}

void TRecordSetters::ApplyLimitPair(int high, int low) {
    held_.LimitHigh = high;
    held_.LimitLow = low;
    TakeLimit(LimitIndexFromPair(high, low));
}
