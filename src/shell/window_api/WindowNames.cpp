#include "shell/window_api/WindowNames.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Tries each widget type in turn; a control of any other type gives the empty text. A check box
// gives the literal "true" or "false", a checkable action gives BoolToText of its state, and any
// other action gives its text.
QString readText(QObject *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *memo = qobject_cast<QTextEdit *>(control))
        return memo->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *spin = qobject_cast<QSpinBox *>(control))
        return QString::number(spin->value());
    if (auto *check = qobject_cast<QCheckBox *>(control))
        return check->isChecked() ? u"true"_s : u"false"_s;
    if (auto *act = qobject_cast<QAction *>(control))
        return act->isCheckable() ? Durvan::BoolToText(act->isChecked()) : act->text();
    return {};
}
} // namespace

// Names the callback finds no object for are skipped. Each header label is bound under its own
// objectName, then reached by both of its aliases, so "Number" and "edtNumber" lead to
// numberLabel.
std::unique_ptr<DeclaredControls> DeclaredControls::OfWindow(const std::function<QObject *(const QString &)> &action,
                                                             QLabel *numberLabel, QLabel *dateLabel)
{
    auto controls = std::make_unique<DeclaredControls>();
    for (const Durvan::SheetControlName &entry : Durvan::SheetControlNames())
    {
        if (QObject *act = action(entry.name))
            controls->bind(entry.name, act);
    }
    for (const QString &named : {u"Number"_s, u"edtNumber"_s})
        controls->bindLabel(named, numberLabel);
    for (const QString &named : {u"Date"_s, u"txtDate"_s})
        controls->bindLabel(named, dateLabel);
    return controls;
}

// Access comes from the list entry. Binding a name again replaces the earlier control, since
// QHash::insert overwrites.
bool DeclaredControls::bind(const QString &name, QObject *control)
{
    const Durvan::SheetControlName *listed = Durvan::FindSheetControlName(name);
    if (!listed || !control)
    {
        qCWarning(lcShell) << "a control sheets may not reach was offered to them:" << name;
        return false;
    }
    m_controls.insert(name.toLower(), Entry{control, listed->access});
    return true;
}

// An alias is kept only if the label itself is accepted, that is, its objectName is listed;
// otherwise bind warns and the alias is dropped.
bool DeclaredControls::bindLabel(const QString &named, QLabel *label)
{
    if (!label || !bind(label->objectName(), label))
        return false;
    m_labels.insert(named.toLower(), label);
    return true;
}

bool DeclaredControls::bindStandIn(const QString &name, StandIn standIn)
{
    if (!Durvan::FindSheetControlName(name))
    {
        qCWarning(lcShell) << "a value sheets may not reach was offered to them:" << name;
        return false;
    }
    m_standIns.insert(name.toLower(), std::move(standIn));
    return true;
}

void DeclaredControls::bindStandInLabel(const QString &named, const QString &labelName)
{
    m_standInLabels.insert(named.toLower(), labelName);
}

const DeclaredControls::StandIn *DeclaredControls::standIn(const QString &name) const
{
    const QString key = name.toLower();
    if (const auto found = m_controls.constFind(key); found != m_controls.constEnd() && found->control)
        return nullptr;
    const auto found = m_standIns.constFind(key);
    return found == m_standIns.constEnd() ? nullptr : &*found;
}

bool DeclaredControls::HasControl(const QString &name) const
{
    const auto found = m_controls.constFind(name.toLower());
    return (found != m_controls.constEnd() && found->control) || standIn(name);
}

bool DeclaredControls::CanWrite(const QString &name) const
{
    const auto found = m_controls.constFind(name.toLower());
    // FindSheetControlName cannot return null here, because bindStandIn accepts only listed names.
    if (const StandIn *held = standIn(name))
        return held->write && Durvan::FindSheetControlName(name)->access == Durvan::SheetAccess::Caption;
    return found != m_controls.constEnd() && qobject_cast<QLabel *>(found->control)
           && found->access == Durvan::SheetAccess::Caption;
}

// Keys are lower-cased, but the caption compare is case-sensitive after trimming. The scan follows
// QHash order, so when two labels show the same caption, either one may win.
QString DeclaredControls::ValueByCaption(const QString &prefix, const QString &caption) const
{
    const QString wanted = caption.trimmed();
    for (auto it = m_controls.constBegin(); it != m_controls.constEnd(); ++it)
    {
        const auto *label = qobject_cast<const QLabel *>(it->control.data());
        if (!label || !it.key().startsWith(prefix.toLower()) || label->text().trimmed() != wanted)
            continue;
        // The label names its field by its buddy, or by the name after "lbl".
        if (QWidget *buddy = label->buddy())
        {
            if (HasControl(buddy->objectName()))
                return readText(buddy);
        }
        // Drops the first three letters of the label's key. For example, "lblcomname" gives
        // "comname", which is then tried as "edtcomname", "mmocomname", "txtcomname" and
        // "cmbcomname", in that order.
        const QString field = it.key().mid(3);
        for (const QString &kind : {u"edt"_s, u"mmo"_s, u"txt"_s, u"cmb"_s})
        {
            const auto named = m_controls.constFind(kind + field);
            if (named != m_controls.constEnd() && named->control)
                return readText(named->control);
        }
    }
    return {};
}

void DeclaredControls::GetSetControlText(const QString &name, bool get, QString &result, const QString &value)
{
    if (const StandIn *held = standIn(name))
    {
        if (get)
            result = held->read ? held->read() : QString();
        else if (CanWrite(name))
            held->write(value);
        else
            qCInfo(lcShell) << "a sheet tried to write a control it may only read:" << name;
        return;
    }
    const auto found = m_controls.constFind(name.toLower());
    if (found == m_controls.constEnd() || !found->control)
        return;
    if (get)
    {
        result = readText(found->control);
        return;
    }
    // Only a label's caption may be written; the window's values are not the sheet's to change.
    if (auto *label = qobject_cast<QLabel *>(found->control); label && found->access == Durvan::SheetAccess::Caption)
        label->setText(value);
    else
        qCInfo(lcShell) << "a sheet tried to write a control it may only read:" << name;
}

QString DeclaredControls::GetSetLabelCaption(const QString &name, bool get, const QString &value)
{
    // The service gets a copy of value and may change it. If it handles the name, its text is
    // returned and no label is touched.
    if (QString text = value; m_captionService && m_captionService(name, get, text))
        return text;
    QLabel *label = m_labels.value(name.toLower());
    if (!label)
    {
        const StandIn *held = standIn(m_standInLabels.value(name.toLower()));
        if (!held)
            return {};
        if (!get && held->write)
            held->write(value);
        return held->read ? held->read() : QString();
    }
    if (!get)
        label->setText(value);
    return label->text();
}

void DeclaredControls::HideLabel(const QString &name)
{
    // The service is offered "<Hide>" as a value to write. If it handles the name, the label stays
    // visible.
    if (QString hide = u"<Hide>"_s; m_captionService && m_captionService(name, false, hide))
        return;
    if (QLabel *label = m_labels.value(name.toLower()))
        label->setVisible(false);
    else if (const StandIn *held = standIn(m_standInLabels.value(name.toLower())); held && held->hide)
        held->hide();
}
