#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

#include "books/IBooksServices.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TQVApiSession;
class TQVColorButton;
class TQVHelpButton;

// What the panel, the log-in dialog and the SMS windows share on screen.
namespace WebServiceUi
{
// True while the domain probe has not settled; with showMessage it says so first.
bool DomainSelectionPending(const TQVApiSession &session, bool showMessage);
// "خطای زیر اتفاق افتاد:" over the error text.
void ShowError(const QString &text);
void ShowMessage(const QString &text, const QString &caption = QString());
// Yes/No; true for Yes.
bool Ask(const QString &text, const QString &caption);

// The note of the SMS windows for a mode: the pattern service's rules, the advertising rules or
// the own gateway's.
QString SmsNote(TSendSMSMode mode);
QToolButton *SmallButton(const QString &name, const QString &text, QWidget *parent, const QString &hint = {});
QLineEdit *SearchBox(const QString &name, QWidget *parent);
// A message colour that stays readable on the dark theme's background.
QColor MessageColor(const QColor &onLight);
// A dialog's message line in its colour.
void ShowColoredText(QLabel *label, const QString &text, const QColor &onLight);

// The SMS windows' footer: the confirming button, "بازگشت" and the help button.
struct TDialogButtons
{
    TQVColorButton *confirm = nullptr;
    TQVColorButton *back = nullptr;
    TQVHelpButton *help = nullptr;
};
TDialogButtons AddDialogButtons(QBoxLayout *layout, QWidget *parent, const QString &confirmName, int confirmWidth,
                                const QString &backName, const QString &helpKeyword);
// A Persian message is edited right to left and right-aligned, whatever it begins with.
void MakeRightToLeft(QPlainTextEdit *editor);
} // namespace WebServiceUi

// The note at the top of the SMS windows. Collapsed it is 64 pixels high; expanded, as high as
// its wrapped text needs plus 30. A collapse by the user is remembered for the window and the
// mode until the program ends.
class TSmsNotePanel final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSmsNotePanel)

public:
    static constexpr int CollapsedHeight = 64;

    // windowName tells the windows apart for the remembered collapse.
    explicit TSmsNotePanel(QString windowName, QWidget *parent = nullptr);

    void setNote(const QString &text);
    QString note() const;
    // Expanded or collapsed as the user last left it for this mode during the run.
    void ShowFor(TSendSMSMode mode);
    void Expand();
    void Collapse();
    bool Expanded() const { return height() > 70; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void toggle();

    QString m_windowName;
    TSendSMSMode m_mode = TSendSMSMode::ssmSMS;
    QLabel *m_text = nullptr;
    QToolButton *m_toggle = nullptr;
    bool m_expanded = true;
};
