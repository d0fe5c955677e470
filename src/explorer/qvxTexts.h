#pragma once

#include <QString>
#include <QStringList>

// The explorer's own texts, as the program has always shown them.
namespace Durvan::ExplorerTexts
{
// The seven view modes, the six details columns and the seven file-type filters, in order.
QStringList ViewModeCaptions();
QStringList ColumnCaptions();
QStringList FilterCaptions();

// The four edit actions.
QString EditCopy();
QString EditPaste();
QString EditSelectAll();
QString EditDelete();

// Pasting files.
QString TargetFolderMissing();
QString SourceIsTarget();
QString OverwriteFileLabel();
QString OverwriteQuestion();
QString CopyFailed();

// Deleting files.
QString DeleteQuestion();
QString DeleteCaption();
QString DeleteProblemStart();
QString DeleteProblemEnd();
QString DeleteGoOn();
// Our own: the trash refused a file, and the user chooses whether it goes for good.
QString TrashRefusedQuestion(const QString &fileName);

// Our own: opening a file from the view.
QString OpenCommand();
QString OpenRefused();
QString OpenFailed();
} // namespace Durvan::ExplorerTexts
