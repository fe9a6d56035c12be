/*
 * Checks the rules that turn raw numbers into valid servo settings and the 12-byte block that
 * carries them. Values go through TRecordSetters into a TExServo record, and the tests read the
 * record back or build a block from it. Limits are kept as a pair mirrored around 1500 and
 * described by one index: high = 1700 + 10 * index, low = 1300 - 10 * index, with index 0 to 50.
 */
#include <gtest/gtest.h>

#include "settings/SettingsRules.h"

namespace {

// high and low are the raw input; the other three are the index and the pair that must be in the
// record afterwards.
struct PairCase {
    const char* name;
    int high, low;
    int index, storedHigh, storedLow;
};

class LimitPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(LimitPairTest, DerivesIndexAndNormalisesPair) {
    const PairCase& c = GetParam();
    TExServo servo;
    TRecordSetters setters(servo);
    setters.ApplyLimitPair(c.high, c.low);
    EXPECT_EQ(LimitIndex(servo), c.index);
    EXPECT_EQ(servo.LimitHigh, c.storedHigh);
    EXPECT_EQ(servo.LimitLow, c.storedLow);
    EXPECT_EQ(servo.LimitHigh + servo.LimitLow, 3000);
}

// A usable high decides alone: 2005 gives (2005 - 1700) / 10 = 30, so 2000 and 1000, whatever low
// says. If only low is usable it decides: 1250 gives (1300 - 1250) / 10 = 5, so 1750 and 1250.
// With neither usable the index is 30.
INSTANTIATE_TEST_SUITE_P(Pairs, LimitPairTest,
                         ::testing::Values(PairCase{"widest", 2200, 800, 50, 2200, 800},
                                           PairCase{"narrowest", 1700, 1300, 0, 1700, 1300},
                                           PairCase{"offStep", 2005, 900, 30, 2000, 1000},
                                           PairCase{"truncated", 1709, 1300, 0, 1700, 1300},
                                           PairCase{"highUnusableLowUsable", 1600, 1250, 5, 1750,
                                                    1250},
                                           PairCase{"asymmetric", 1900, 1000, 20, 1900, 1100},
                                           PairCase{"highWinsOverLow", 1750, 1000, 5, 1750, 1250},
                                           PairCase{"bothZero", 0, 0, 30, 2000, 1000},
                                           PairCase{"bothMax16", 65535, 65535, 30, 2000, 1000},
                                           PairCase{"bothMinusOne", -1, -1, 30, 2000, 1000},
                                           PairCase{"lowerBoundLow", 100, 800, 50, 2200, 800},
                                           PairCase{"justOutside", 2201, 799, 30, 2000, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsChecksum, AddsBytesModulo256) {
    EXPECT_EQ(SettingsChecksum(kFactoryBlock), 0x31);
    // The bytes add up to 399, and 399 - 256 = 143 = 0x8F.
    const TSettingsBlock mixed = {0x5A, 0x01, 0x01, 0x05, 0x01, 0x01,
                                  0x05, 0x00, 0x07, 0xD0, 0x04, 0x4C};
    EXPECT_EQ(SettingsChecksum(mixed), 0x8F);
    const TSettingsBlock wraps = {0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(SettingsChecksum(wraps), 0);
    TSettingsBlock all{};
    all.fill(0xFF);  // 12 * 255 = 3060 = 11 * 256 + 244
    EXPECT_EQ(SettingsChecksum(all), 244);
}

TEST(SettingsBlock, BuiltFromFactoryRecord) {
    TExServo servo;
    TRecordSetters setters(servo);
    ApplyFactoryValues(setters);
    EXPECT_EQ(BuildSettingsBlock(servo), kFactoryBlock);
}

TEST(SettingsBlock, TakesOnlyLow8BitsOfEachField) {
    TExServo servo;
    // Cut to its low byte, 0x103 becomes 0x03 and -1 becomes 0xFF: building a block does no range
    // check. Limits take two bytes, high byte first, so 2000 is 0x07 0xD0.
    servo.Stretch = 0x103;
    servo.Punch = -1;
    servo.LimitHigh = 2000;
    servo.LimitLow = 1000;
    const TSettingsBlock block = BuildSettingsBlock(servo);
    EXPECT_EQ(block[kOffStretch], 0x03);
    EXPECT_EQ(block[kOffPunch], 0xFF);
    EXPECT_EQ(block[kOffReserved], 0);
    EXPECT_EQ(block[kOffLimitHighHi], 0x07);
    EXPECT_EQ(block[kOffLimitHighLo], 0xD0);
    EXPECT_EQ(block[kOffLimitLowHi], 0x03);
    EXPECT_EQ(block[kOffLimitLowLo], 0xE8);
}

TEST(SettingsBlock, ReceivedOutOfRangeValuesFallBack) {
    TExServo servo;
    TRecordSetters setters(servo);
    ApplyFactoryValues(setters);
    // These two must survive the zeros below, because an invalid punch or timer keeps the current
    // value while the other fields fall back to 1.
    servo.Punch = 7;
    servo.ProtectionTimer = 4;
    // The limits are 2000 and 0x044C = 1100, which do not mirror each other; high wins, so low is
    // stored as 1000.
    const std::uint8_t zeros[kBlockSize] = {0x5A, 0, 0, 0, 0, 0, 0, 0, 0x07, 0xD0, 0x04, 0x4C};
    TakeSettingsBlock(zeros, setters);
    EXPECT_EQ(servo.Stretch, 1);
    EXPECT_EQ(servo.Speed, 1);
    EXPECT_EQ(servo.DeadBand, 1);
    EXPECT_EQ(servo.Damping, 1);
    EXPECT_EQ(servo.Punch, 7);
    EXPECT_EQ(servo.ProtectionTimer, 4);
    EXPECT_EQ(servo.LimitHigh, 2000);
    EXPECT_EQ(servo.LimitLow, 1000);
}

// Pairs a setter with the record field it writes, through member pointers, so one test body serves
// all the rules. before is the field's value ahead of the call.
struct SetterCase {
    const char* name;
    void (ISettingsSetters::*setter)(int);
    std::int32_t TExServo::*field;
    int before, value, after;
};

class SetterRuleTest : public ::testing::TestWithParam<SetterCase> {};

TEST_P(SetterRuleTest, AcceptsRangeAndReplacesInvalid) {
    const SetterCase& c = GetParam();
    TExServo servo;
    servo.*c.field = c.before;
    TRecordSetters setters(servo);
    (setters.*c.setter)(c.value);
    EXPECT_EQ(servo.*c.field, c.after);
}

using S = ISettingsSetters;
// Stretch, speed, dead band and damping replace an invalid value with 1; punch and timer keep what
// was there, even a 0 that they would not accept as input. The cases sit on both sides of a bound,
// such as 5 and 6 for dead band. The smallest int is written as a subtraction because 2147483648
// does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Rules, SetterRuleTest,
    ::testing::Values(
        SetterCase{"stretch3", &S::ApplyStretch, &TExServo::Stretch, 1, 3, 3},
        SetterCase{"stretch0", &S::ApplyStretch, &TExServo::Stretch, 2, 0, 1},
        SetterCase{"stretch4", &S::ApplyStretch, &TExServo::Stretch, 2, 4, 1},
        SetterCase{"speedMinus1", &S::ApplySpeed, &TExServo::Speed, 3, -1, 1},
        SetterCase{"deadBand5", &S::ApplyDeadBand, &TExServo::DeadBand, 1, 5, 5},
        SetterCase{"deadBand6", &S::ApplyDeadBand, &TExServo::DeadBand, 4, 6, 1},
        SetterCase{"damping2", &S::ApplyDamping, &TExServo::Damping, 1, 2, 2},
        SetterCase{"damping3", &S::ApplyDamping, &TExServo::Damping, 2, 3, 1},
        SetterCase{"punch10", &S::ApplyPunch, &TExServo::Punch, 5, 10, 10},
        SetterCase{"punch11", &S::ApplyPunch, &TExServo::Punch, 5, 11, 5},
        SetterCase{"punch0", &S::ApplyPunch, &TExServo::Punch, 5, 0, 5},
        SetterCase{"punchMinus1KeepsZero", &S::ApplyPunch, &TExServo::Punch, 0, -1, 0},
        SetterCase{"timer1", &S::ApplyProtectionTimer, &TExServo::ProtectionTimer, 5, 1, 1},
        SetterCase{"timerHuge", &S::ApplyProtectionTimer, &TExServo::ProtectionTimer, 5, 2147483647,
                   5},
        SetterCase{"timerMin", &S::ApplyProtectionTimer, &TExServo::ProtectionTimer, 5,
                   -2147483647 - 1, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyLimit, OutsideRangeKeepsBothLimits) {
    TExServo servo;
    TRecordSetters setters(servo);
    // Index 20 gives 1900 and 1100, a pair that differs from the fallback of 2000 and 1000, so a
    // reset would not pass for keeping.
    setters.ApplyLimit(20);
    for (int bad : {51, -1, 1000, -2147483647 - 1}) {
        setters.ApplyLimit(bad);
        EXPECT_EQ(servo.LimitHigh, 1900) << bad;
        EXPECT_EQ(servo.LimitLow, 1100) << bad;
    }
    setters.ApplyLimit(0);
    EXPECT_EQ(servo.LimitHigh, 1700);
    setters.ApplyLimit(50);
    EXPECT_EQ(servo.LimitLow, 800);
}

TEST(LimitIndex, NewRecordTruncatesTowardZero) {
    TExServo servo;
    // Fits a high limit of 0 in a new record: (0 - 1700) / 10 = -170. LimitIndex does not clamp,
    // so a negative result is possible.
    EXPECT_EQ(LimitIndex(servo), -170);
    servo.LimitHigh = 1695;
    EXPECT_EQ(LimitIndex(servo), 0);  // -0.5 truncates to 0, not -1
}

}  // namespace
