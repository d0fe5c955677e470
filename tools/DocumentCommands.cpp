/*
 * Runs two commands. Numbering next draws the next document number from an options file, and
 * templates list prints a template list's lines. parseNext fills NextOptions. Then either
 * printDryRun composes the number in memory, or Numbering migrates the old counter and draws the
 * number for real, with its clock fixed at the --at time. Bad arguments exit with 2, and read or
 * migration failures with 1.
 */
#include "ToolCommand.h"

#include <QFile>
#include <QFileInfo>

#include "documents/Numbering.h"
#include "documents/TemplateList.h"
#include "foundation/QVIniFile.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const char *const NUMBERING_USAGE =
    "usage: durvan-tool numbering next OPTIONS.ini [--profile N] [--at YYYY-MM-DDTHH:MM:SS.zzz] [--dry-run]\n";
const char *const TEMPLATES_USAGE = "usage: durvan-tool templates list TEMPLATES.ini GID\n";

struct NextOptions
{
    QString iniPath;
    int profile = 0;
    // Used unless --at gives a time.
    QDateTime at = QDateTime::currentDateTime();
    bool dryRun = false;
};

bool parseNext(const QStringList &args, NextOptions &options)
{
    if (args.size() < 2 || args.at(0) != u"next"_s)
        return false;
    options.iniPath = args.at(1);
    // Options may follow the path in any order. An unknown word, or --profile or --at given as the
    // last word, fails the parse.
    for (qsizetype i = 2; i < args.size(); ++i)
    {
        const QString &word = args.at(i);
        if (word == u"--dry-run"_s)
            options.dryRun = true;
        else if (word == u"--profile"_s && i + 1 < args.size())
        {
            bool ok = false;
            options.profile = args.at(++i).toInt(&ok);
            // The profile must lie from 0 to NUMBERING_PROFILE_COUNT minus one.
            if (!ok || options.profile < 0 || options.profile >= Durvan::NUMBERING_PROFILE_COUNT)
                return false;
        }
        else if (word == u"--at"_s && i + 1 < args.size())
        {
            options.at = QDateTime::fromString(args.at(++i), Qt::ISODateWithMs);
            if (!options.at.isValid())
                return false;
        }
        else
            return false;
    }
    return true;
}

// The next number as the program would draw it, nothing written: the old counter of section
// "Actives" is taken over in memory only.
int printDryRun(const NextOptions &options, ToolIo &io)
{
    TQVIniFiles ini;
    // A missing file is taken as an empty one rather than as an error.
    if (QFile::exists(options.iniPath))
    {
        if (Durvan::Result<void> loaded = ini.LoadFromFile(options.iniPath); !loaded)
        {
            io.err << loaded.error().message << '\n';
            return 1;
        }
    }
    (void)Durvan::MigrateActivesNumber(ini);
    Durvan::NumberingParts parts = Durvan::ReadNumberingParts(ini, options.profile);
    io.out << Durvan::ComposeNumber(parts, true, options.at) << '\n';
    return 0;
}
} // namespace

int runNumberingCommand(const QStringList &args, ToolIo &io)
{
    NextOptions options;
    if (!parseNext(args, options))
    {
        io.err << NUMBERING_USAGE;
        return 2;
    }
    if (options.dryRun)
        return printDryRun(options, io);
    // The lambda is the clock that Numbering reads. It is fixed at options.at, so the real draw
    // uses the same time a dry run would.
    Durvan::Numbering numbering(options.iniPath, nullptr, [at = options.at] { return at; });
    if (Durvan::Result<bool> migrated = numbering.MigrateActives(); !migrated)
    {
        io.err << migrated.error().message << '\n';
        return 1;
    }
    const Durvan::Result<QString> number = numbering.GetNumbering(true, options.profile);
    if (!number)
    {
        io.err << number.error().message << '\n';
        return 1;
    }
    io.out << number.value() << '\n';
    return 0;
}

int runTemplatesCommand(const QStringList &args, ToolIo &io)
{
    if (args.size() != 3 || args.at(0) != u"list"_s)
    {
        io.err << TEMPLATES_USAGE;
        return 2;
    }
    // The lines need nothing of the templates folder but the list.
    const QFileInfo file(args.at(1));
    // The folder passed is the list file's own folder.
    TemplateList list(file.absolutePath(), args.at(2));
    list.setListPath(file.absoluteFilePath());
    list.ReadList();
    for (const QString &line : list.lines())
        io.out << line << '\n';
    return 0;
}
