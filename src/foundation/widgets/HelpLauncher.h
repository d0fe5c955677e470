#pragma once

#include <functional>

#include <QString>

class QUrl;
class QWidget;

namespace Durvan
{
struct HelpTarget;

// The message for a help page that did not open at `address`.
QString HelpNotOpenedMessage(const QString &address);
// The message for the maker's page of the program that did not open at `address`.
QString ProductPageNotOpenedMessage(const QString &address);
// The message for any other web page that did not open at `address`.
QString WebPageNotOpenedMessage(const QString &address);
// One of the messages above: the words that name a page which did not open, with its address.
using PageNotOpenedMessage = QString (*)(const QString &address);

// Opens a help page. When nothing opens it (no browser on the system, say), a message tells the
// user where the help is, with the address to copy; false then.
bool ShowHelp(const HelpTarget &target);
// Opens a web page in the browser. When nothing opens it, `message` tells the user so, with the
// address to copy; false then. Every web page the program opens goes this way: a page that did
// nothing visible leaves the user guessing.
bool ShowWebPage(const QUrl &page, PageNotOpenedMessage message = WebPageNotOpenedMessage);
// Opens the maker's page of the program the same way, told as that page.
bool ShowProductPage();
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
