#pragma once

#include <QString>
#include <QStringList>

// The sheet chooser's own texts, as the program has always shown them.
namespace Durvan::SheetChooserTexts
{
QString WindowCaption();
QString NameLabel();
QString VersionLabel();
QString MakerLabel();
QString WebsiteLabel();
QString GroupLabel();
QString PageSizeLabel();
QString EmailLabel();
QString DescriptionLabel();
QString IdLabel();
QString MoreSheetsButton();
QString OpenButton();
QString OpenMenuItem();
QString SetDefaultMenuItem();
QString UninstallMenuItem();
QString NothingSelected();
QString UninstallCaptionPrefix();
QString UninstallQuestion();
QString UninstallDone();
// A failed uninstall: no sheet of that id, or its file could not be removed (the path follows).
QString UninstallNotFound();
QString UninstallFailed();
// The names of the sheet groups 1 to 9, in order.
QStringList GroupNames();
} // namespace Durvan::SheetChooserTexts
