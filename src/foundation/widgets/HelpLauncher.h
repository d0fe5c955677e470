#pragma once

#include <functional>

#include <QString>

class QUrl;
class QWidget;

namespace Durvan
{
struct HelpTarget;

// Opens a help page. When nothing opens it (no browser on the system, say), a message tells the
// user where the help is, with the address to copy; false then.
bool ShowHelp(const HelpTarget &target);
// Opens a help page of the maker's site (a card reader's setup, say) in the browser the same way:
// when nothing opens it, the same message with its address; false then.
bool ShowWebPage(const QUrl &page);
// The message for a help page that did not open at `address`.
QString HelpNotOpenedMessage(const QString &address);
// Opens the maker's page of the program in the browser; when nothing opens it, a message says
// so as the help does, with the address to copy; false then.
bool ShowProductPage();
// The message for the maker's page that did not open at `address`.
QString ProductPageNotOpenedMessage(const QString &address);
// Opens the help page of a control, chosen by its "HelpKeyword" property ("page.anchor").
void ShowContextHelp(QWidget *control);
// The folder picker; true when the user chose a folder, which is then in `folder`.
bool SelectFolderDialog(const QString &title, const QString &defaultFolder, QString &folder, QWidget *parent = nullptr);
// In place of the picker: gets the title and the folder it would start in, and gives the folder
// chosen (empty: cancelled). Tests install one so that no picker waits for a click; an empty
// function restores the picker.
using FolderPickerAnswerer = std::function<QString(const QString &title, const QString &startFolder)>;
void setFolderPickerAnswerer(FolderPickerAnswerer answerer);
} // namespace Durvan
