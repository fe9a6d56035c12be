#include "settings/SettingsTable.h"

QString SettingName(TSettingName name) {
    return QLatin1String(SettingRow(name).name);
}

std::optional<TSettingName> SettingFromName(const QString& name) {
    for (const TSettingRow& row : kSettingRows)
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return row.id;
    return std::nullopt;
}

bool SettingAccepts(TSettingName name, int value) {
    return SettingRow(name).Accepts(value);
}
