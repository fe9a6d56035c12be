#pragma once
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <optional>

#include "settings/ExServo.h"

// The seven settings as settings/SettingsTable.def describes them.

enum class TSettingName {
#define KESTRUNE_SETTING(id, ...) id,
#define KESTRUNE_LIMIT(id, ...) id,
#include "settings/SettingsTable.def"
};

inline constexpr int kSettingNameCount = 0
#define KESTRUNE_SETTING(...) +1
#define KESTRUNE_LIMIT(...) +1
#include "settings/SettingsTable.def"
    ;

// The setting held as two pulse widths.
#define KESTRUNE_LIMIT(id, ...) inline constexpr TSettingName kLimitSetting = TSettingName::id;
#include "settings/SettingsTable.def"

// What an empty, missing or non-numeric line gives.
constexpr int kUnusableSettingLine = -1;
constexpr int kUnusablePortLine = 1;

// The lines of either settings file, in file order. Read from a file, an
// unusable line holds its fallback.
struct TSettingsValues {
    int Stretch = kUnusableSettingLine;
    int Speed = kUnusableSettingLine;
    int Punch = kUnusableSettingLine;
    int DeadBand = kUnusableSettingLine;
    int Damping = kUnusableSettingLine;
    int ProtectionTimer = kUnusableSettingLine;
    int LimitHigh = kUnusableSettingLine;
    int LimitLow = kUnusableSettingLine;
    int PortNumber = kUnusablePortLine;  // the last-settings file only

    bool operator==(const TSettingsValues&) const = default;
};

// The setters through which every value from outside the editors enters, one
// a setting and the limit pair. The main window implements them with its
// controls; TRecordSetters on a bare record.
class ISettingsSetters {
  public:
    virtual ~ISettingsSetters() = default;
#define KESTRUNE_SETTING(id, name, field, setter, ...) virtual void setter(int value) = 0;
#define KESTRUNE_LIMIT(id, name, setter, ...) virtual void setter(int index) = 0;
#include "settings/SettingsTable.def"
    virtual void ApplyLimitPair(int high, int low) = 0;
};

// A setter's rule: a value outside the range is kept out and the old one stays.
inline constexpr int kKeepsValue = INT_MIN;

struct TSettingRow {
    TSettingName id;
    const char* name;
    int line;  // its line of a settings file, from 1 (the limit: the first of its two)
    int least;
    int greatest;
    int factory;
    // What the setter makes of a value outside the range: this value, or
    // kKeepsValue; for the limit, the index of a pair with neither width usable.
    int outside;
    std::int32_t TExServo::*field;  // none for the limit
    int TSettingsValues::*value;    // none for the limit
    void (ISettingsSetters::*apply)(int);
    const char* help;  // what it sets, a text of the command line with %1 least, %2 greatest

    constexpr bool Accepts(int v) const { return v >= least && v <= greatest; }
    constexpr bool Keeps() const { return outside == kKeepsValue; }
};

inline constexpr TSettingRow kSettingRows[] = {
#define KESTRUNE_SETTING(id, name, field, setter, line, least, greatest, factory, outside, help) \
    {TSettingName::id,                                                                           \
     name,                                                                                       \
     line,                                                                                       \
     least,                                                                                      \
     greatest,                                                                                   \
     factory,                                                                                    \
     outside,                                                                                    \
     &TExServo::field,                                                                           \
     &TSettingsValues::field,                                                                    \
     &ISettingsSetters::setter,                                                                  \
     help},
#define KESTRUNE_LIMIT(id, name, setter, line, least, greatest, factory, fallback, help)          \
    {TSettingName::id,          name, line, least, greatest, factory, fallback, nullptr, nullptr, \
     &ISettingsSetters::setter, help},
#include "settings/SettingsTable.def"
};

constexpr const TSettingRow& SettingRow(TSettingName name) {
    return kSettingRows[static_cast<int>(name)];
}
inline constexpr const TSettingRow& kLimitRow = SettingRow(kLimitSetting);

// One of the two pulse widths, in microseconds, that hold the limit.
struct TLimitLine {
    const char* name;  // what --set takes for it
    int line;
    std::int32_t TExServo::*field;
    int TSettingsValues::*value;
    int atZero;
    int perIndex;

    // Saturated: an index far outside the range (a bad value handed on) gives
    // the widest width an int holds rather than an overflow.
    constexpr int At(int index) const {
        const long long us = atZero + static_cast<long long>(perIndex) * index;
        return static_cast<int>(std::clamp<long long>(us, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    }
    constexpr int Least() const {
        return perIndex > 0 ? At(kLimitRow.least) : At(kLimitRow.greatest);
    }
    constexpr int Greatest() const {
        return perIndex > 0 ? At(kLimitRow.greatest) : At(kLimitRow.least);
    }
    // The index a width stands for: one on a step within the range, else none.
    constexpr std::optional<int> IndexOf(int us) const {
        if (us < Least() || us > Greatest())
            return std::nullopt;
        const int from = us - atZero;
        if (from % perIndex != 0)
            return std::nullopt;
        return from / perIndex;
    }
};

#define KESTRUNE_LIMIT_LINE(which, name, field, line, atZero, perIndex) \
    inline constexpr TLimitLine kLimit##which = {                       \
        name, line, &TExServo::field, &TSettingsValues::field, atZero, perIndex};
#include "settings/SettingsTable.def"

#define KESTRUNE_SETTINGS_NOTE(id, text) inline constexpr char kSettings##id[] = text;
#include "settings/SettingsTable.def"

constexpr bool RowsInOrder() {
    int line = 1;
    for (int i = 0; i < kSettingNameCount; ++i) {
        const TSettingRow& row = kSettingRows[i];
        if (static_cast<int>(row.id) != i || row.line != line || !row.Accepts(row.factory))
            return false;
        line = row.line + 1;
    }
    return kLimitHigh.line == kLimitRow.line && kLimitLow.line == kLimitRow.line + 1;
}
static_assert(RowsInOrder(), "the rows follow the file's lines, each factory value in range");
// The two widths move by the same step in opposite directions, so that their sum
// stays the same and either one gives the other.
static_assert(kLimitHigh.perIndex > 0 && kLimitLow.perIndex == -kLimitHigh.perIndex);

QString SettingName(TSettingName name);
// A setting by its name, in any case.
std::optional<TSettingName> SettingFromName(const QString& name);
bool SettingAccepts(TSettingName name, int value);
