#include "cli/CliReport.h"

#include <QJsonDocument>

#include "cli/CliOptions.h"
#include "cli/SettingsCheck.h"
#include "link/LinkTexts.h"
#include "platform/core/ConsoleText.h"

namespace {

constexpr int kNameWidth = 17;

}  // namespace

void TCliReport::Write(std::FILE* stream, const QString& text) {
    WriteText(stream, text);
}

void TCliReport::Out(const QString& text) const {
    if (!json_)
        Write(streams_.out, text);
}

void TCliReport::Object(const QJsonObject& object) const {
    Write(streams_.out, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) +
                            QLatin1Char('\n'));
}

void TCliReport::Error(const QString& line) const {
    Write(streams_.err, QStringLiteral("kestrune-cli: ") + line + QLatin1Char('\n'));
}

void TCliReport::Note(const QString& line) const {
    Write(streams_.err, line + QLatin1Char('\n'));
}

TInputWait TCliReport::ReadLine() const {
    return WaitForInputLine(streams_.in);
}

QString SettingsText(const TExServo& record) {
    QString text;
    for (int i = 0; i < kSettingNameCount; ++i) {
        const auto name = static_cast<TSettingName>(i);
        text += SettingName(name).leftJustified(kNameWidth) +
                QString::number(SettingValue(record, name));
        if (name == TSettingName::Limit)
            text +=
                QStringLiteral("  (upper %1, lower %2)").arg(record.LimitHigh).arg(record.LimitLow);
        text += QLatin1Char('\n');
    }
    return text;
}

QJsonObject SettingsObject(const TExServo& record) {
    QJsonObject object;
    for (int i = 0; i < kSettingNameCount; ++i) {
        const auto name = static_cast<TSettingName>(i);
        object.insert(SettingName(name), SettingValue(record, name));
    }
    return object;
}

QJsonObject LimitsObject(const TExServo& record) {
    return {{QStringLiteral("high"), record.LimitHigh}, {QStringLiteral("low"), record.LimitLow}};
}

QString EnglishOfResult(const QString& resultText) {
    const QByteArray text = resultText.toUtf8();
    if (text == kTextReadComplete)
        return QStringLiteral("read complete");
    if (text == kTextWriteComplete)
        return QStringLiteral("write complete");
    if (text == kTextResetComplete)
        return QStringLiteral("reset to the factory settings complete");
    if (text == kTextCheckServo)
        return QStringLiteral("no answer: check the cable connection or the servo's power");
    if (text == kTextCheckAdapter)
        return QStringLiteral("no answer: check the cable connection or the Ombrivax's power");
    if (text == kTextFailed)
        return QStringLiteral(
            "communication failed: the reply was wrong (bad checksum, refusal or short reply)");
    return resultText;
}
