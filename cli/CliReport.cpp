#include "cli/CliReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/CliText.h"
#include "cli/SettingsCheck.h"
#include "platform/core/ConsoleText.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Exception.h"
#include "platform/core/LocaleText.h"
#include "platform/core/SystemError.h"

namespace {

constexpr int kJsonSchema = 1;
const char kArrow[] = " → ";

// Compact JSON with every character outside ASCII as \uXXXX (a pair of them
// outside the basic plane). Such characters stand only inside strings.
QByteArray AsciiJson(const QByteArray& utf8) {
    QByteArray out;
    for (const QChar c : QString::fromUtf8(utf8)) {
        if (c.unicode() < 0x80)
            out += char(c.unicode());
        else
            out += QByteArray("\\u") + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    }
    return out;
}

}  // namespace

// After the first failure a stream gets nothing more, so the output has no gap followed by later
// text, and outError_ keeps the first cause. The flags are mutable because the reporting methods
// are const.
void TCliReport::Write(std::FILE* stream, const QByteArray& bytes) const {
    const bool toOut = stream == streams_.out;
    bool& failed = toOut ? outFailed_ : errFailed_;
    if (failed)
        return;
    // Cleared so that an old error is not taken for this one's cause. If the write fails without
    // setting errno, 0 is stored and Finish reports EIO instead.
    errno = 0;
    // A console gets the characters, files and pipes the bytes.
    if (!WriteText(stream, bytes)) {
        failed = true;
        if (toOut)
            outError_ = errno;
    }
}

void TCliReport::Out(const QString& text) const {
    if (json_)
        return;
    if (textToError_) {
        if (!quiet_)
            Write(streams_.err, text.toUtf8());
        return;
    }
    if (!quiet_)
        Write(streams_.out, text.toUtf8());
}

// Neither quiet nor JSON mode holds this back, because the bytes are the result itself.
void TCliReport::Raw(const QByteArray& bytes) const {
    Write(streams_.out, bytes);
}

void TCliReport::Object(QJsonObject object, TOutcome outcome, const QString& message) const {
    QString said = message;
    if (const QString failure = StreamFailure(); !failure.isEmpty()) {
        if (!IsSuccess(outcome) && !message.isEmpty())
            said = Joined(failure, message);
        else
            said = failure;
        outcome = TOutcome::OutputFailed;
    }
    object.insert(QStringLiteral("schema"), kJsonSchema);
    object.insert(QStringLiteral("ok"), IsSuccess(outcome));
    object.insert(QStringLiteral("exitCode"), ExitCodeOf(outcome));
    if (!IsSuccess(outcome))
        object.insert(QStringLiteral("error"),
                      QJsonObject{{QStringLiteral("code"), ErrorCodeOf(outcome)},
                                  {QStringLiteral("message"), said}});
    QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // A terminal of another character set gets JSON it can show: every other
    // character escaped, which any JSON reader takes as the same text.
    if (!LocaleIsUtf8())
        json = AsciiJson(json);
    Write(streams_.out, json + '\n');
}

void TCliReport::Error(const QString& line) const {
    Write(streams_.err, (QStringLiteral("kestrune-cli: ") + line + QLatin1Char('\n')).toUtf8());
}

void TCliReport::Trace(const QByteArray& line) const {
    Write(streams_.err, line);
}

void TCliReport::Note(const QString& line) const {
    if (!quiet_)
        Write(streams_.err, (line + QLatin1Char('\n')).toUtf8());
}

// Depends on verbose alone: with both quiet and verbose set, steps are still written.
void TCliReport::Step(const QString& line) const {
    if (verbose_)
        Write(streams_.err, (line + QLatin1Char('\n')).toUtf8());
}

void TCliReport::ErrorText(const QString& text) const {
    Write(streams_.err, text.toUtf8());
}

TInputWait TCliReport::ReadLine() const {
    return WaitForInputLine(streams_.in);
}

QString TCliReport::Finish() const {
    if (!outFailed_ && std::fflush(streams_.out) != 0) {
        outFailed_ = true;
        outError_ = errno;
    }
    if (!errFailed_ && std::fflush(streams_.err) != 0)
        errFailed_ = true;
    return StreamFailure();
}

QString TCliReport::StreamFailure() const {
    if (outFailed_)
        return CliText::tr(
                   "standard output could not be written (%1); the output is "
                   "incomplete")
            .arg(SystemErrorOf(outError_ ? outError_ : EIO).text);
    if (errFailed_)
        return CliText::tr("standard error could not be written");
    return {};
}

QString MessageWithSystemText(const std::exception& error) {
    const QString message = MessageOf(error);
    const auto* own = dynamic_cast<const Exception*>(&error);
    if (!own || !own->SystemError().Reported())
        return message;
    return WithDetail(message, own->SystemError().text);
}

QString SettingsText(const TExServo& record) {
    return HeldSettingsText(SettingsValuesOf(record), {});
}

QString HeldSettingsText(const TSettingsValues& held, const std::vector<TSettingName>& outside,
                         const std::vector<TSettingName>& kept) {
    QString text;
    for (int i = 0; i < kSettingNameCount; ++i) {
        const auto name = static_cast<TSettingName>(i);
        const std::optional<int> value = HeldValue(held, name);
        QString line = SettingName(name).leftJustified(kSettingNameWidth);
        if (Includes(kept, name))
            line += CliText::tr("kept (Load keeps the current value)");
        else
            line += value ? QString::number(*value) : QStringLiteral("-");
        if (name == kLimitSetting)
            line += CliText::tr("  (upper %1, lower %2)").arg(held.LimitHigh).arg(held.LimitLow);
        if (Includes(outside, name))
            line += CliText::tr("  outside its range (%1)").arg(SettingRange(name));
        text += line + QLatin1Char('\n');
    }
    return text;
}

bool Includes(const std::vector<TSettingName>& names, TSettingName name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

QString ChangeLines(const TSettingsValues& old, const std::vector<TSettingName>& outside,
                    const TExServo& record) {
    QString text;
    for (int i = 0; i < kSettingNameCount; ++i) {
        const auto name = static_cast<TSettingName>(i);
        const std::optional<int> before = HeldValue(old, name);
        QString line = SettingName(name).leftJustified(kSettingNameWidth) +
                       (before ? QString::number(*before) : QStringLiteral("-")) +
                       QString::fromUtf8(kArrow) + QString::number(SettingValue(record, name));
        if (name == kLimitSetting)
            line += CliText::tr("  (upper %1%2%3, lower %4%2%5)")
                        .arg(old.LimitHigh)
                        .arg(QString::fromUtf8(kArrow))
                        .arg(record.LimitHigh)
                        .arg(old.LimitLow)
                        .arg(record.LimitLow);
        if (Includes(outside, name))
            line += CliText::tr("  (was outside its range, %1)").arg(SettingRange(name));
        text += line + QLatin1Char('\n');
    }
    return text;
}

TMismatches Mismatches(const TSettingsValues& held, const TExServo& written) {
    const TSettingsValues want = SettingsValuesOf(written);
    TMismatches mismatches;
    for (int i = 0; i < kSettingNameCount; ++i) {
        const auto name = static_cast<TSettingName>(i);
        const std::optional<int> got = HeldValue(held, name);
        const int expected = SettingValue(written, name);
        const bool same = name == kLimitSetting
                              ? held.LimitHigh == want.LimitHigh && held.LimitLow == want.LimitLow
                              : got == expected;
        if (same)
            continue;
        const QString gotText = name == kLimitSetting
                                    ? QStringLiteral("%1/%2").arg(held.LimitHigh).arg(held.LimitLow)
                                    : QString::number(got.value_or(0));
        const QString wantText =
            name == kLimitSetting ? QStringLiteral("%1/%2").arg(want.LimitHigh).arg(want.LimitLow)
                                  : QString::number(expected);
        mismatches.lines
            << CliText::tr("%1 %2 (written %3)").arg(SettingName(name), gotText, wantText);
        mismatches.json.append(
            QJsonObject{{QStringLiteral("setting"), SettingName(name)},
                        {QStringLiteral("written"), expected},
                        {QStringLiteral("read"), got ? QJsonValue(*got) : QJsonValue()}});
    }
    return mismatches;
}

QJsonObject SettingsObject(const TExServo& record) {
    return HeldSettingsObject(SettingsValuesOf(record));
}

QJsonObject HeldSettingsObject(const TSettingsValues& held, const std::vector<TSettingName>& kept) {
    QJsonObject object;
    for (int i = 0; i < kSettingNameCount; ++i) {
        const auto name = static_cast<TSettingName>(i);
        const std::optional<int> value = HeldValue(held, name);
        object.insert(SettingName(name),
                      value && !Includes(kept, name) ? QJsonValue(*value) : QJsonValue());
    }
    return object;
}

QJsonObject LimitsObject(const TExServo& record) {
    return LimitsObject(SettingsValuesOf(record));
}

QJsonObject LimitsObject(const TSettingsValues& held) {
    return {{QStringLiteral("high"), held.LimitHigh}, {QStringLiteral("low"), held.LimitLow}};
}

QJsonArray SettingNames(const std::vector<TSettingName>& names) {
    QJsonArray array;
    for (TSettingName name : names) array.append(SettingName(name));
    return array;
}

QString SettingsWithRanges(const std::vector<TSettingName>& names) {
    QStringList parts;
    for (TSettingName name : names) parts << WithDetail(SettingName(name), SettingRange(name));
    return ListText(parts);
}
