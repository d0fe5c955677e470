#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "sheet/DurvanDocument.h"

// Shared by the document's saving and opening and by its work on files that are not open.
namespace Durvan
{
// The key of a protected file seen in this run, by path; none forgets it (the file went plain).
void RememberKey(const QString &fileName, const std::optional<DocumentKey> &key);
std::optional<DocumentKey> KnownKey(const QString &fileName);
bool LooksLikeJsonRecord(const QString &text);
Result<QByteArray> ReadWholeFile(const QString &fileName);
// A document file read without asking anything: plain, or protected with a known key.
Result<TDurvanDocumentContent> ReadDocumentOnDisk(const QString &fileName);
} // namespace Durvan
