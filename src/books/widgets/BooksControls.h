#pragma once

#include <functional>

#include <QDialog>
#include <QLabel>
#include <QSize>
#include <QString>

#include "foundation/QVDialogRules.h"

class FieldCaptions;
class QToolButton;
class TQVColorButton;

// The caption label of a customer or warehouse field: sheets and the settings address its
// "Caption"; its default caption stays as its hint, and a right click offers to rename it.
class TCaptionLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCaptionLabel)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    TCaptionLabel(const QString &name, const QString &defaultCaption, QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    const QString &DefaultCaption() const { return m_defaultCaption; }

signals:
    // "تغییر عنوان" was chosen on the label's menu.
    void renameRequested();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString m_defaultCaption;
};

namespace Durvan
{
// The coloured buttons, flat tool buttons and plain labels of the books' windows, made under
// the names that tests and settings address them by. A coloured button keeps the height of
// `size` and is at least as wide.
TQVColorButton *MakeColorButton(const QString &name, const QString &caption, QSize size, QWidget *parent);
QToolButton *MakeToolButton(const QString &name, const QString &text, QWidget *parent);
QLabel *MakeLabel(const QString &name, const QString &text, QWidget *parent);

// A label's caption and the control it names, on a window that may hold them by those names;
// a label without a "Caption" property takes its text.
QString LabelCaption(const QLabel *label);
void SetLabelCaption(QLabel *label, const QString &caption);
// The labels of the given names in captions show its caption and shown state from its next
// change on, and so do the controls they are buddies of. Labels are found in the list handed in,
// never by searching a window.
void FollowFieldCaptions(const FieldCaptions &captions, const QList<QLabel *> &labels);
// Shows one label as captions holds it now.
void ShowFieldCaption(const FieldCaptions &captions, QLabel *label);
// The small tool buttons beside the edits take the theme's text colour, which the form's own
// theming leaves to the style.
void ThemeToolButtons(QWidget *root);

// The window run modally, or, where tests answer for the user, shown and handed to the answerer;
// a window the answerer leaves open counts as cancelled.
template <typename Window>
int ExecOrAnswer(Window &window, const std::function<void(Window &)> &answerer)
{
    QDialog &dialog = window;
    if (!answerer)
        return dialog.exec();
    dialog.setResult(mrCancel);
    dialog.show();
    answerer(window);
    if (dialog.isVisible())
        dialog.done(mrCancel);
    return dialog.result();
}
} // namespace Durvan
