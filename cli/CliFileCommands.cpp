/*
 * Loads settings files and reports on them without opening a port: one command prints a file's
 * settings and the lines a load would change, the other lists the settings in which two files
 * differ. Both go through the same loader, which turns a failed read into the command's finished
 * result, so that the command can return it at once. Each command builds its result record, prints
 * its text, and last sets the outcome to File when lines were replaced. Nothing is kept between
 * calls.
 */
#include "cli/CliFileCommands.h"

#include "cli/CliSettingsFiles.h"
#include "cli/CliText.h"

std::optional<TLoadedFile> LoadForCommand(const TCliOptions& options, const TCliReport& report,
                                          const std::string& path, TResult& failure) {
    TLoad load = LoadSettings(path, report.InputStream());
    // failure is written only in this case, so the callers look at it only when the returned
    // optional is empty.
    if (!load.file)
        failure = Refused(report, options.command, load.outcome, load.error);
    // The explicit move is needed: load.file names a member, not a local variable, so a plain
    // return would copy the file.
    return std::move(load.file);
}

TResult ShowCommand(const TCliOptions& o, const TCliReport& report) {
    TResult failure;
    const std::optional<TLoadedFile> file = LoadForCommand(o, report, o.files[0], failure);
    if (!file)
        return failure;
    const QString shown = ShownFile(o.files[0]);
    TResult result{TOutcome::Done,
                   {{QStringLiteral("command"), QStringLiteral("show")},
                    {QStringLiteral("file"), ShownFile(o.files[0], true)},
                    {QStringLiteral("settings"),
                     HeldSettingsObject(SettingsValuesOf(file->record), file->kept)},
                    {QStringLiteral("limits"), LimitsObject(file->record)},
                    {QStringLiteral("replaced"), ReplacedArray(*file)},
                    {QStringLiteral("clean"), file->replaced.empty()}},
                   {}};
    // What Load makes of the file, kept settings shown as such.
    report.Out(HeldSettingsText(SettingsValuesOf(file->record), {}, file->kept));
    for (const TReplacedLine& line : file->replaced) report.Out(line.text + QLatin1Char('\n'));
    // The settings are already printed by now. The outcome adds, for a script, that the file was
    // not taken line for line.
    if (!file->replaced.empty()) {
        result.outcome = TOutcome::File;
        result.message = CliText::tr("%1: Load would replace or keep %n line(s)", nullptr,
                                     int(file->replaced.size()))
                             .arg(shown);
        report.Error(result.message);
    }
    return result;
}

TResult DiffCommand(const TCliOptions& o, const TCliReport& report) {
    TResult failure;
    const std::optional<TLoadedFile> a = LoadForCommand(o, report, o.files[0], failure);
    if (!a)
        return failure;
    const std::optional<TLoadedFile> b = LoadForCommand(o, report, o.files[1], failure);
    if (!b)
        return failure;
    const QString nameA = ShownFile(o.files[0]);
    const QString nameB = ShownFile(o.files[1]);
    QJsonArray differences;
    QString text;
    for (int i = 0; i < kSettingNameCount; ++i) {
        const auto name = static_cast<TSettingName>(i);
        // Two kept settings count as equal whatever numbers the records hold. Kept in A and 5 in B
        // is listed, as kept and 5.
        const bool keptA = Includes(a->kept, name);
        const bool keptB = Includes(b->kept, name);
        const int va = SettingValue(a->record, name);
        const int vb = SettingValue(b->record, name);
        // A kept setting is whatever the window held: never the same as a number.
        if (keptA == keptB && (keptA || va == vb))
            continue;
        // A kept setting becomes JSON null, which a script can tell from every number.
        const auto json = [](bool kept, int v) { return kept ? QJsonValue() : QJsonValue(v); };
        const auto shown = [](bool kept, int v) {
            return kept ? CliText::tr("kept") : QString::number(v);
        };
        differences.append(QJsonObject{{QStringLiteral("setting"), SettingName(name)},
                                       {QStringLiteral("a"), json(keptA, va)},
                                       {QStringLiteral("b"), json(keptB, vb)}});
        text += QStringLiteral("%1A %2  B %3\n")
                    .arg(SettingName(name).leftJustified(kSettingNameWidth), shown(keptA, va),
                         shown(keptB, vb));
    }
    TResult result{differences.isEmpty() ? TOutcome::Done : TOutcome::Different,
                   {{QStringLiteral("command"), QStringLiteral("diff")},
                    {QStringLiteral("fileA"), ShownFile(o.files[0], true)},
                    {QStringLiteral("fileB"), ShownFile(o.files[1], true)},
                    {QStringLiteral("same"), differences.isEmpty()},
                    {QStringLiteral("differences"), differences},
                    {QStringLiteral("replacedA"), ReplacedArray(*a)},
                    {QStringLiteral("replacedB"), ReplacedArray(*b)}},
                   {}};
    // The pairs hold pointers because an initializer list would copy the loaded files. Name and
    // line go into one arg call, so a %2 inside a file name is not taken for a marker.
    for (const auto& [file, loaded] : {std::pair{nameA, &*a}, std::pair{nameB, &*b}})
        for (const TReplacedLine& line : loaded->replaced)
            report.Out(CliText::tr("%1: %2").arg(file, line.text) + QLatin1Char('\n'));
    if (differences.isEmpty())
        report.Out(CliText::tr("the settings are the same\n"));
    else
        report.Out(CliText::tr("A: %1\nB: %2\n").arg(nameA, nameB) + text);
    // This overrides Done and Different alike: replaced lines make the comparison itself doubtful.
    // The "same" and "differences" fields still tell what was found.
    if (!a->replaced.empty() || !b->replaced.empty()) {
        result.outcome = TOutcome::File;
        result.message = !a->replaced.empty() && !b->replaced.empty()
                             ? CliText::tr("Load would replace or keep lines of both files")
                             : CliText::tr("Load would replace or keep lines of %1")
                                   .arg(a->replaced.empty() ? nameB : nameA);
        report.Error(result.message);
    }
    return result;
}
