/*
 * Sorts the command line into two flags, the other switches and a first file, then reads the sheet
 * id and the spreadsheet imports out of the kept switches. switchNames is the one list that
 * IsStartupSwitch matches by case-insensitive prefix. WalkStartupArguments relies on that test,
 * and StartupSheetId and ExcelImportSwitches read what it kept. AppStartupState holds the single
 * state the rest of the run reads.
 */
#include "shell/startup/StartupParams.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString DEBUG_SWITCH = u"/debug"_s;
const QString BANK_MODE_SWITCH = u"/mode.bank"_s;
const QString BANK_MODE_MARK = u"mode.bank"_s;
const QString FGID_SWITCH = u"/fgid:"_s;
const QString IEXCEL_SWITCH = u"/iexcel:"_s;

const QStringList &switchNames()
{
    // "/iexcel_from:" and its kin are listed although "/iexcel" alone would not catch them:
    // "/iexcel:" carries its colon.
    static const QStringList names{DEBUG_SWITCH,       BANK_MODE_SWITCH, FGID_SWITCH,        IEXCEL_SWITCH,
                                   u"/iexcel_from:"_s, u"/iexcel_to:"_s, u"/iexcel_order:"_s};
    return names;
}
} // namespace

namespace Durvan
{
bool IsStartupSwitch(const QString &argument)
{
    for (const QString &name : switchNames())
    {
        // A prefix test: "/debugger" is a switch too, and "/FGID:x" matches "/fgid:".
        if (argument.startsWith(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

TStartupArgs WalkStartupArguments(const QStringList &arguments, const QString &programPath)
{
    TStartupArgs result;
    for (const QString &argument : arguments)
    {
        // Exact, case-sensitive comparisons: "/DEBUG" sets no flag and lands in StartupSwitches
        // instead.
        if (argument == DEBUG_SWITCH)
            result.DebugMode = true;
        else if (argument == BANK_MODE_SWITCH)
            result.WarehouseOnlyMode = true;
        else if (IsStartupSwitch(argument))
            result.StartupSwitches.append(argument);
    }
    // Only the first argument is tested, so a path given second is neither a file nor a switch and
    // is dropped.
    if (!arguments.isEmpty() && !IsStartupSwitch(arguments.first()))
    {
        result.FirstFile = arguments.first();
        result.HasFirstFile = true;
    }
    // Checked after the arguments, so a program path containing "mode.bank" turns on
    // warehouse-only mode whatever the switches say.
    if (programPath.contains(BANK_MODE_MARK))
        result.WarehouseOnlyMode = true;
    return result;
}

QString StartupSheetId(const QString &defaultId, const QStringList &switches)
{
    QString id = defaultId;
    for (const QString &option : switches)
    {
        if (option.startsWith(FGID_SWITCH, Qt::CaseInsensitive))
            id = option.mid(option.indexOf(u':') + 1);
    }
    return id;
}

QStringList ExcelImportSwitches(const QStringList &switches)
{
    QStringList result;
    for (const QString &option : switches)
    {
        if (option.startsWith(IEXCEL_SWITCH, Qt::CaseInsensitive))
            result.append(option);
    }
    return result;
}

TStartupState &AppStartupState()
{
    // Function-local static: one state for the whole process, built on the first call.
    static TStartupState state;
    return state;
}
} // namespace Durvan
