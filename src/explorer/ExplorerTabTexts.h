#pragma once

#include <QString>

// The files tab's own texts, as the program has always shown them.
namespace Durvan::ExplorerTabTexts
{
QString SearchHint();
QString GoUpHint();
QString RefreshHint();
QString CustomerFolderHint();
// Captions of the tab's own actions.
QString FilterAll();
QString ViewLarge();
QString NewFolder();
QString Rename();
// Making a new folder.
QString NewFolderPrompt();
QString NewFolderCaption();
QString WrongName();
QString NewFolderMessageCaption();
QString ReservedName();
// Ours: a folder that cannot be made.
QString NewFolderFailed(const QString &reason);
// Renaming.
QString RenamePrompt();
QString RenameCaption();
QString RenameFailed();
// The customer's folder cannot be made.
QString CustomerFolderFailed();
} // namespace Durvan::ExplorerTabTexts
