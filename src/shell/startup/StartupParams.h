#pragma once

#include <QString>
#include <QStringList>

// The command line as the program reads it at start-up. An argument is a switch only when it
// begins with one of the program's switch names; every other argument is a path, so absolute
// paths ("/home/…") open like any other file.
namespace Durvan
{
struct TStartupArgs
{
    bool DebugMode = false;
    bool WarehouseOnlyMode = false;
    // Every switch but the two that set the flags above, in command-line order.
    QStringList StartupSwitches;
    // The first argument when it is a path; only the first argument can name a file.
    QString FirstFile;
    bool HasFirstFile = false;

    bool operator==(const TStartupArgs &) const = default;
};

// The switch names are recognised without regard to case, so "/DEBUG" is a switch too (it only
// has no effect, since "/debug" acts in lower case alone).
bool IsStartupSwitch(const QString &argument);

// Walks the arguments (the program's own name not included) in order; programPath is the
// program file's full path, whose "mode.bank" also selects the warehouse-only mode.
TStartupArgs WalkStartupArguments(const QStringList &arguments, const QString &programPath);

// The sheet a new document starts on: the stored default, replaced by the text after the first
// ":" of every "/fgid:" switch (any case); the last one wins.
QString StartupSheetId(const QString &defaultId, const QStringList &switches);

// The "/iexcel:" switches (any case), in order: one spreadsheet import each.
QStringList ExcelImportSwitches(const QStringList &switches);

// Values the rest of the run reads after start-up. Only the start-up writes them.
struct TStartupState
{
    bool StartupDone = false;
    bool DebugMode = false;
    bool WarehouseOnlyMode = false;
    // Nobody watches this run (a bench, a scripted start): questions are logged, not asked,
    // and the first-run wizard is not shown.
    bool Unwatched = false;
    QStringList StartupSwitches;
    // A document or template to open once the window exists; empty when none.
    QString StartupFile;
};

TStartupState &AppStartupState();
} // namespace Durvan
