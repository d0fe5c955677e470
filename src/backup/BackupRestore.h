#pragma once

#include <memory>

#include <QString>

#include "backup/UnitBackup.h"

// One restore in two steps, so the slow part runs on a worker and the part that touches the
// secret store and the files in use runs on the thread that owns the store:
// - prepare reads the pack (each entry under its size cap), opens its secrets with the
//   passphrase and writes every chosen file beside its target, checked; nothing in use changes;
// - finish puts the secrets into the store and renames every file into place, after writing a
//   journal that lets the next start finish or undo a restore stopped half way.
// A restore whose prepare failed changed nothing, so the program may go on as it was.
namespace Durvan
{
class RestorePlan;

class RestoreRun
{
public:
    RestoreRun(const RestoreChoice &choice, BackupContext context);
    ~RestoreRun();
    RestoreRun(const RestoreRun &) = delete;
    RestoreRun &operator=(const RestoreRun &) = delete;

    bool prepare(const QString &fileName);
    bool finish();

    // The passphrase given does not open the pack's secrets; nothing was written.
    bool wrongPassphrase() const;
    // The log so far: prepare's failure, or finish's whole account.
    const QString &log() const;

private:
    std::unique_ptr<RestorePlan> m_plan;
};
} // namespace Durvan
