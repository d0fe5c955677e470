#include "foundation/widgets/ComboCompleterOnFocus.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace Durvan
{
namespace
{
// Sits on each such line edit until the combo's first focus, so that QComboBox does not make a
// completer of its own. It has no model, so it never completes nor pops up; one serves the run.
QCompleter *standIn()
{
    static QPointer<QCompleter> shared;
    if (!shared)
        shared = new QCompleter(QCoreApplication::instance());
    return shared;
}

// The combo sends its focus to its line edit itself, past the line edit's event filters: the
// completer is put in place from the combo's own, before the line edit takes the focus and
// connects whatever completer it has.
class CompleterOnFocus final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        auto *combo = static_cast<QComboBox *>(watched);
        QLineEdit *line = combo->lineEdit();
        if (line && line->completer() == standIn())
        {
            // What QComboBox::setLineEdit makes when the line edit brings no completer.
            auto *completer = new QCompleter(combo->model(), line);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setCompletionMode(QCompleter::InlineCompletion);
            completer->setCompletionColumn(combo->modelColumn());
            combo->setCompleter(completer);
        }
        combo->removeEventFilter(this);
        deleteLater();
        return false;
    }
};
} // namespace

void SetEditableCompletingOnFocus(QComboBox &combo)
{
    if (combo.isEditable())
        return;
    // The steps of QComboBox::setEditable(true) that its public interface reaches; a test holds
    // the result against a combo made editable by Qt itself.
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    const bool popupLook = combo.style()->styleHint(QStyle::SH_ComboBox_Popup, &option, &combo);
    auto *line = new QLineEdit(&combo);
    line->setPalette(combo.palette());
    line->setCompleter(standIn());
    combo.setLineEdit(line);
    // An editable combo's list draws its items with another delegate than a menu-like one; the
    // combo chooses it again on a change of style.
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(&combo, &styleChange);
    QAbstractItemView *list = combo.view();
    if (popupLook)
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    combo.installEventFilter(new CompleterOnFocus(&combo));
    if (!combo.testAttribute(Qt::WA_Resized))
        combo.adjustSize();
}
} // namespace Durvan
