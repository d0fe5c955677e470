#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

#include "sheet/DurvanDocument.h"

// Shared by the document's saving and opening and by its work on files that are not open.
namespace Durvan
{
// The file name endings of an invoice and of a template.
inline const QString DOCUMENT_FILE_EXTENSION = QStringLiteral(".qkf");
inline const QString TEMPLATE_FILE_EXTENSION = QStringLiteral(".qvdt");

// The key of a protected file seen in this run, by path; none forgets it (the file went plain).
void RememberKey(const QString &fileName, const std::optional<DocumentKey> &key);
std::optional<DocumentKey> KnownKey(const QString &fileName);
bool LooksLikeJsonRecord(const QString &text);
// A document file, refused unread above DOCUMENT_SIZE_LIMIT.
Result<QByteArray> ReadWholeFile(const QString &fileName);
// A document file read without asking anything: plain, or protected with a known key.
Result<TDurvanDocumentContent> ReadDocumentOnDisk(const QString &fileName);

// The points between the steps of converting an old-format document. Tests stop the conversion
// at each, as a kill would, and look at what is left on disk.
enum class OldConversionStep
{
    Converted,     // read and converted in memory; nothing written yet
    BackupWritten, // the old file's copy is kept under its backup name
    Replaced,      // the converted document stands under the document's own name
};
// Returns false to stop the conversion right there, without any tidying up.
using OldConversionStepHook = std::function<bool(OldConversionStep step)>;
void setOldConversionStepHook(OldConversionStepHook hook);
// "<name>_backup", or the first of "<name>_backup2", "<name>_backup3", ... not taken yet, so a
// backup left by an earlier conversion never stands in the way of a later one.
QString FreeOldFormatBackupName(const QString &fileName);
} // namespace Durvan
