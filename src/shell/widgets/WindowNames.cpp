/*
 * Lets sheets read and write a window's controls by their object names, ignoring letter case. find
 * looks through every QObject under the form, and readText and writeText convert between a
 * control's state and text according to its Qt type. A label is reached through the control it is
 * buddy to. TMainWindowNames installs its resolver as the program's resolver when it is built and
 * removes it on destruction only while it is still the current one. The main window's controls
 * also select seller profiles through its cmbComSelect box.
 */
#include "shell/widgets/WindowNames.h"

#include <exception>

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
#include "foundation/QVStringTools.h"
#include "sheet/QVDurvan.h"
#include "sheet/Invoice.h"
#include "shell/widgets/UnitDurvanMain.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The default passed to Durvan::StrToIntDef when text is written to a spin box.
constexpr int DEFAULT_SPIN_VALUE = 5;

// Unlisted kinds of control read as an empty string.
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
    // A check box reads as lowercase "true" or "false"; writeText lowercases before comparing, so
    // "TRUE" also checks it and any other text unchecks it.
    if (auto *check = qobject_cast<QCheckBox *>(control))
        return check->isChecked() ? u"true"_s : u"false"_s;
    if (auto *act = qobject_cast<QAction *>(control))
        return act->isCheckable() ? Durvan::BoolToText(act->isChecked()) : act->text();
    return {};
}

void writeText(QObject *control, const QString &value)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(value);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(value);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(value);
    else if (auto *memo = qobject_cast<QTextEdit *>(control))
        memo->setPlainText(value);
    else if (auto *combo = qobject_cast<QComboBox *>(control))
    {
        // An editable box takes any text, while a fixed box selects the item matching it; with no
        // match findText gives -1 and no item stays selected.
        if (combo->isEditable())
            combo->setEditText(value);
        else
            combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly));
    }
    else if (auto *spin = qobject_cast<QSpinBox *>(control))
        spin->setValue(Durvan::StrToIntDef(value, DEFAULT_SPIN_VALUE));
    else if (auto *check = qobject_cast<QCheckBox *>(control))
        check->setChecked(value.toLower() == u"true"_s);
    else if (auto *act = qobject_cast<QAction *>(control))
    {
        if (act->isCheckable())
            act->setChecked(Durvan::TextToBool(value));
        else
            act->setText(value);
    }
}
} // namespace

// findChildren searches the whole tree, so actions and nested widgets are found too. The first
// match in that order wins when two names differ only by case.
QObject *TFormNamedControls::find(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    const QList<QObject *> all = m_form.findChildren<QObject *>();
    for (QObject *object : all)
        if (object->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return object;
    return nullptr;
}

bool TFormNamedControls::HasControl(const QString &name) const
{
    return find(name) != nullptr;
}

// An unknown name leaves result untouched, both for reads and for writes.
void TFormNamedControls::GetSetControlText(const QString &name, bool get, QString &result, const QString &value)
{
    QObject *control = find(name);
    if (!control)
        return;
    // A control that fails leaves the answer as it was; a sheet must not stop the window.
    try
    {
        if (get)
            result = readText(control);
        else
            writeText(control, value);
    }
    catch (const std::exception &e)
    {
        qCWarning(lcShell) << "a control named by a sheet failed:" << name << e.what();
    }
}

// A name that finds no widget, such as an action, or a control without a buddy label, gives an
// empty string.
QString TFormNamedControls::GetSetLabelCaption(const QString &name, bool get, const QString &value)
{
    auto *control = qobject_cast<QWidget *>(find(name));
    if (!control)
        return {};
    const QList<QLabel *> labels = m_form.findChildren<QLabel *>();
    for (QLabel *label : labels)
    {
        if (label->buddy() != control)
            continue;
        if (!get)
            label->setText(value);
        // After a write this returns the text the label now holds.
        return label->text();
    }
    return {};
}

// Only the first label found whose buddy is the control is hidden.
void TFormNamedControls::HideLabel(const QString &name)
{
    auto *control = qobject_cast<QWidget *>(find(name));
    if (!control)
        return;
    const QList<QLabel *> labels = m_form.findChildren<QLabel *>();
    for (QLabel *label : labels)
    {
        if (label->buddy() == control)
        {
            label->setVisible(false);
            return;
        }
    }
}

// The main window also answers for the seller profile chosen.
class TMainWindowNames::MainControlsImpl final : public TFormNamedControls
{
public:
    explicit MainControlsImpl(TfrmDurvanMain &window) : TFormNamedControls(window), m_window(window) {}

    bool HasSellerProfiles() const override { return true; }
    int SelectedCom() const override { return m_window.SelectedCom(); }
    void SelectCom(int profile) override
    {
        // Profiles are counted from 1 and box rows from 0. With 3 rows, profile 3 selects row 2,
        // while 0 or 4 are ignored, as is a missing box.
        auto *profiles = m_window.findChild<QComboBox *>(u"cmbComSelect"_s);
        if (profiles && profile >= 1 && profile <= profiles->count())
            profiles->setCurrentIndex(profile - 1);
    }

private:
    TfrmDurvanMain &m_window;
};

// m_resolver is declared after m_controls, so the controls exist before the resolver is built on
// this host and installed.
TMainWindowNames::TMainWindowNames(TfrmDurvanMain &window)
    : m_window(window), m_controls(std::make_unique<MainControlsImpl>(window)), m_resolver(*this)
{
    Durvan::setValueResolver(&m_resolver);
}

TMainWindowNames::~TMainWindowNames()
{
    // A resolver installed later by something else stays in place.
    if (&Durvan::CurrentValueResolver() == &m_resolver)
        Durvan::setValueResolver(nullptr);
}

TQVGrideModel *TMainWindowNames::GridOfTable(int table)
{
    return m_window.invoice().Table(table);
}

EndCalcFieldList *TMainWindowNames::FieldList()
{
    return &m_window.invoice().Fields();
}

// A table outside the sheet gives no names. With 2 tables, table 2 or -1 returns an empty list.
QStringList TMainWindowNames::ColumnNames(int table) const
{
    const TQVDurvan &sheet = m_window.currentSheet();
    if (table < 0 || table >= sheet.TableCount())
        return {};
    return sheet.ConfigDataTable.at(static_cast<std::size_t>(table)).ColsName.GetArray();
}

NamedControls *TMainWindowNames::MainControls()
{
    return m_controls.get();
}

void TMainWindowNames::ColumnCaptionChanged(int, int, const QString &)
{
    // The search-column box that follows the captions is not part of the window yet.
}
