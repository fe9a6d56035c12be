#include "cli/CliSettingsFiles.h"

#include <QDateTime>
#include <QRegularExpression>

#include "cli/CliFiles.h"
#include "cli/CliReport.h"
#include "cli/CliText.h"

namespace {

// Why a settings file cannot be written where the check found it; nothing
// when it can (a file this user may not write, with --force).
QString UnwritableReason(const TWriteCheck& check, bool force) {
    const QString folder = ReadablePath(check.folder);
    const QString system = ReasonSuffix(check.why.Reported() ? check.why.text : QString());
    switch (check.target) {
        case TWriteTarget::Ok:
            return {};
        case TWriteTarget::FileLocked:
            if (force)
                return {};
            return CliText::tr("you may not write it%1; give another name or --force").arg(system);
        case TWriteTarget::NameTooLong:
            return CliText::tr("its name is too long for the file system");
        case TWriteTarget::NoFolder:
            return CliText::tr("the folder %1 does not exist").arg(folder);
        case TWriteTarget::NotAFolder:
            return CliText::tr("%1 is not a folder").arg(folder);
        case TWriteTarget::Folder:
            return CliText::tr("it is a folder; name a settings file");
        case TWriteTarget::DanglingLink:
            return CliText::tr("it is a link that leads nowhere; give another name");
        case TWriteTarget::NotRegular:
            return CliText::tr("it is not a regular file; give another name");
        case TWriteTarget::FolderLocked:
            return CliText::tr("you may not write in the folder %1%2").arg(folder, system);
        case TWriteTarget::Unusable:
            break;
    }
    return CliText::tr("the system refuses it%1").arg(system);
}

// Whether a file is the settings file being programmed, by its name or,
// through standard input, by the file that standard input reads.
bool IsInput(const TCliOptions& o, std::FILE* input, const std::string& path) {
    if (o.files.empty())
        return false;
    if (o.files[0] == kStandardStream)
        return StreamReadsFile(input, path);
    return SameFile(path, o.files[0]);
}

}  // namespace

QString ShownFile(const std::string& path, bool forJson) {
    if (path != kStandardStream)
        return forJson ? UniquePathText(path) : ReadablePath(path);
    return forJson ? QStringLiteral("standard input") : CliText::tr("standard input");
}

TLoad LoadSettings(const std::string& path, std::FILE* input) {
    try {
        if (path != kStandardStream)
            return {CheckSettingsFile(ReadSettingsFile(path)), TOutcome::Done, {}};
        if (IsTerminal(input)) {
            return {std::nullopt, TOutcome::Usage,
                    CliText::tr("- reads the settings from standard input, which "
                                "is a terminal here: give a file or pipe one in")};
        }
        std::string text;
        const std::size_t budget = ReadBudget(kSettingsLineCount) + 1;
        if (!ReadStream(input, budget, text)) {
            return {std::nullopt, TOutcome::File, CliText::tr("standard input could not be read")};
        }
        return {CheckSettingsFile(ParseSettingsText(text, kSettingsLineCount)), TOutcome::Done, {}};
    } catch (const std::exception& error) {
        return {std::nullopt, TOutcome::File,
                CliText::tr("%1 — %2 could not be read; check its name and that "
                            "you may read it")
                    .arg(MessageWithSystemText(error), ShownFile(path))};
    }
}

QJsonArray ReplacedArray(const TLoadedFile& file) {
    QJsonArray array;
    for (const TReplacedLine& line : file.replaced) {
        QJsonObject entry{{QStringLiteral("line"), line.line}, {QStringLiteral("text"), line.text}};
        entry.insert(QStringLiteral("value"), line.value ? QJsonValue(*line.value) : QJsonValue());
        entry.insert(QStringLiteral("becomes"),
                     line.becomes ? QJsonValue(*line.becomes) : QJsonValue());
        array.append(entry);
    }
    return array;
}

QString TargetRefusal(const TCliOptions& o, std::FILE* input) {
    if (!o.output.empty() && o.output != kStandardStream) {
        const QString reason = UnwritableReason(CheckWriteTarget(o.output), o.force);
        if (!reason.isEmpty())
            return CliText::tr("%1 cannot be written: %2; nothing was sent")
                .arg(ReadablePath(o.output), reason);
    }
    if (o.backup.empty())
        return {};
    const QString shown = ReadablePath(o.backup);
    if (IsFolderName(o.backup)) {
        std::string folder = o.backup;
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
            folder.pop_back();
        if (CheckWriteTarget(folder).target == TWriteTarget::NameTooLong)
            return CliText::tr("--backup %1: %2 (nothing was sent)")
                .arg(shown, UnwritableReason({TWriteTarget::NameTooLong, {}, {}}, o.force));
        const TPathKind kind = KindOfPath(folder);
        if (kind == TPathKind::Missing || kind == TPathKind::DanglingLink)
            return CliText::tr(
                       "--backup %1: the folder does not exist; make it "
                       "first (nothing was sent)")
                .arg(shown);
        if (kind != TPathKind::Folder)
            return CliText::tr("--backup %1: %2 is not a folder (nothing was sent)")
                .arg(shown, ReadablePath(folder));
        if (!MayWriteIn(folder))
            return CliText::tr(
                       "--backup %1: you may not write in this folder "
                       "(nothing was sent)")
                .arg(shown);
        return {};
    }
    if (IsInput(o, input, o.backup))
        return CliText::tr(
                   "--backup %1 is the settings file being programmed; "
                   "give the backup another name (nothing was sent)")
            .arg(shown);
    const TWriteCheck check = CheckWriteTarget(o.backup);
    if (!o.force && KindOfPath(o.backup) == TPathKind::File)
        return CliText::tr(
                   "--backup %1 exists; give another name or --force "
                   "(nothing was sent)")
            .arg(shown);
    if (const QString reason = UnwritableReason(check, o.force); !reason.isEmpty())
        return CliText::tr("--backup %1: %2 (nothing was sent)").arg(shown, reason);
    return {};
}

QString SaveSettingsFile(const std::string& path, const TSettingsValues& values) {
    try {
        WriteFileSafely(path, SettingsFileText(values));
        return {};
    } catch (const std::exception& error) {
        return CliText::tr(
                   "%1 — %2 could not be written; check the folder "
                   "and that you may write there")
            .arg(MessageWithSystemText(error), ReadablePath(path));
    }
}

std::string BackupPath(const TCliOptions& o, const QString& device) {
    if (!IsFolderName(o.backup))
        return o.backup;
    QString port = o.port.number > 0 ? o.port.text : device.section(QLatin1Char('/'), -1);
    port.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const std::string stem = (port + QLatin1Char('-') + stamp).toStdString();
    std::string path = InFolder(o.backup, stem + ".txt");
    for (int n = 2; KindOfPath(path) != TPathKind::Missing; ++n)
        path = InFolder(o.backup, stem + "-" + std::to_string(n) + ".txt");
    return path;
}
