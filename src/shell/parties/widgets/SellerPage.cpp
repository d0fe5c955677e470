/*
 * Builds the seller page from a header bar (the profile box, one hidden name edit per profile, the
 * save button and the heading controls), a grid of profile fields and a tax identity group. Each
 * field's control is paired in m_boxes with the SellerProfileField at the same position, so
 * ShowProfile and ReadProfile copy a SellerProfile to and from the controls through member
 * pointers. buildFields takes every SellerFields entry but the last four and buildTaxIdentity
 * takes those four, both indexing SellerProfileFields by the same position, so the two tables must
 * list fields in the same order. Leaving a field, pressing save, choosing pictures and renaming
 * captions only emit signals; the page keeps no profile values of its own.
 */
#include "shell/parties/widgets/SellerPage.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "foundation/SellerProfile.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/ShellControls.h"
#include "shell/parties/ISellerProfiles.h"
#include "shell/parties/PartyTexts.h"
#include "shell/parties/SellerLabels.h"
#include "shell/parties/widgets/PartyControls.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Three label and control pairs per grid row, so the grid uses six columns.
constexpr int FIELD_COLUMNS = 3;
constexpr int TAX_ID_LENGTH = 9;
constexpr int SELLER_NAME_ROWS = 2;

// Only these two field names get a picture edit with choose and clear requests instead of a plain
// edit.
bool isPicture(const QString &name)
{
    return name == u"txtimgArm"_s || name == u"txtComEmza"_s;
}
} // namespace

SellerPage::SellerPage(QAction *showBlock, const SettingSwitch &shown, const QStringList &sendAddresses,
                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"tsShoper"_s);
    setStyleSheet(PartyStyleSheet());
    // One menu serves every renamable label: the label's context-menu handler sets m_selectedLabel
    // before the popup, and the rename action reads it.
    m_pmChangeName = new QMenu(this);
    m_pmChangeName->setObjectName(u"pmChangeName"_s);
    QAction *rename = m_pmChangeName->addAction(Durvan::PartyTexts::RenameCaption());
    rename->setObjectName(u"mnuChangeName"_s);
    connect(rename, &QAction::triggered, this, [this] {
        // m_selectedLabel is a QPointer, so a label deleted since it was pressed reads as null and
        // no rename is asked for.
        if (m_selectedLabel)
            emit renameRequested(m_selectedLabel);
    });
    // Header, fields and tax group stack top to bottom; the closing stretch keeps them at the top
    // of a taller page.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader(showBlock, shown));
    layout->addWidget(buildFields());
    layout->addWidget(buildTaxIdentity(sendAddresses));
    layout->addStretch(1);
}

QWidget *SellerPage::buildHeader(QAction *showBlock, const SettingSwitch &shown)
{
    namespace T = Durvan::PartyTexts;
    auto *bar = new QWidget(this);
    bar->setObjectName(u"pnlComCommands"_s);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    m_cmbComSelect = new QComboBox(bar);
    m_cmbComSelect->setObjectName(u"cmbComSelect"_s);
    m_cmbComSelect->setMinimumWidth(180);
    row->addWidget(m_cmbComSelect);
    // Profile numbers run 1 .. ProfileCount, and m_edtCom holds profile n at index n - 1; the
    // lambda captures the 1-based number that profileNameEdited carries.
    for (int profile = 1; profile <= ISellerProfiles::ProfileCount; ++profile)
    {
        auto *name = new TShellEdit(u"edtCom%1"_s.arg(profile), bar);
        name->setMinimumWidth(180);
        name->setVisible(false);
        connect(name, &QLineEdit::editingFinished, this, [this, profile] { emit profileNameEdited(profile); });
        row->addWidget(name);
        m_edtCom.append(name);
    }
    auto *save = new QPushButton(T::SaveProfile(), bar);
    save->setObjectName(u"btnSaveCom"_s);
    connect(save, &QPushButton::clicked, this, &SellerPage::saveRequested);
    row->addWidget(save);
    row->addSpacing(24);
    // The heading controls follow a 24-pixel gap, and the edit they return is the one
    // captionEdit() hands out.
    m_edtComCaption = AddHeadingControls(row, u"Com"_s, showBlock, shown, bar);
    row->addStretch(1);
    return bar;
}

// Every label is kept in m_labels for namedControls, and a click makes it the selected label
// whether or not it can be renamed.
TShellLabel *SellerPage::makeLabel(const QString &name, const QString &caption, QWidget *parent, bool renamable)
{
    auto *label = new TShellLabel(name, caption, parent);
    m_labels.append(label);
    connect(label, &TShellLabel::clicked, this, [this, label] { m_selectedLabel = label; });
    if (renamable)
    {
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        // The popup opens at the click point, mapped from the label's coordinates to the screen.
        connect(label, &QWidget::customContextMenuRequested, this, [this, label](const QPoint &at) {
            m_selectedLabel = label;
            m_pmChangeName->popup(label->mapToGlobal(at));
        });
    }
    return label;
}

QWidget *SellerPage::buildFields()
{
    const QList<Durvan::PartyTexts::Field> &all = Durvan::PartyTexts::SellerFields();
    auto *fields = new QWidget(this);
    fields->setObjectName(u"pnlComFields"_s);
    auto *grid = new QGridLayout(fields);
    grid->setHorizontalSpacing(10);
    int row = 0;
    int col = 0;
    // The first twenty: saved as they are left; their captions are the user's to rename.
    for (qsizetype i = 0; i < all.size() - 4; ++i)
    {
        const Durvan::PartyTexts::Field &field = all.at(i);
        // The page lists the profile's fields in the profile table's order.
        ProfileBox box{&Durvan::SellerProfileFields().at(i)};
        // Only debug builds check that the two tables name the same control at this position.
        Q_ASSERT(box.field->control() == field.name);
        QWidget *control = nullptr;
        if (field.name.startsWith(u"mmo"_s))
        {
            auto *memo = new TPartyMemo(field.name, fields);
            // Tall enough for the name rows plus one, with 24 pixels of margin: a line spacing of
            // 16 gives 16 * 3 + 24 = 72 pixels.
            memo->setMaximumHeight(memo->fontMetrics().lineSpacing() * (SELLER_NAME_ROWS + 1) + 24);
            connect(memo, &TPartyMemo::left, this, &SellerPage::saveRequested);
            box.memo = memo;
            control = memo;
        }
        else if (isPicture(field.name))
        {
            auto *picture = new TPictureEdit(field.name, fields);
            const QString name = field.name;
            connect(picture, &TPictureEdit::chooseRequested, this, [this, name] { emit choosePictureRequested(name); });
            connect(picture, &TPictureEdit::clearRequested, this, [this, name] { emit clearPictureRequested(name); });
            connect(picture, &TPartyEdit::left, this, &SellerPage::saveRequested);
            box.edit = picture;
            control = picture;
        }
        else
        {
            auto *edit = new TPartyEdit(field.name, fields);
            connect(edit, &TPartyEdit::left, this, &SellerPage::saveRequested);
            box.edit = edit;
            control = edit;
        }
        m_boxes.append(box);
        // The name is no caption a report asks for: it is read by "نام" and "توضیح".
        TShellLabel *label =
            makeLabel(Durvan::SellerLabelName(field.name), field.caption, fields, field.name != u"mmoComName"_s);
        label->setBuddy(control);
        grid->addWidget(label, row, col * 2);
        grid->addWidget(control, row, col * 2 + 1);
        m_fields.append(control);
        // Fields fill a row left to right: fields 0, 1 and 2 go on row 0 with labels in columns 0,
        // 2, 4 and controls in 1, 3, 5, and field 3 starts row 1.
        if (++col == FIELD_COLUMNS)
        {
            col = 0;
            ++row;
        }
    }
    // Only the control columns 1, 3 and 5 stretch, so labels keep their natural width.
    for (int c = 1; c < FIELD_COLUMNS * 2; c += 2)
        grid->setColumnStretch(c, 1);
    return fields;
}

QWidget *SellerPage::buildTaxIdentity(const QStringList &sendAddresses)
{
    namespace T = Durvan::PartyTexts;
    const QList<T::Field> &all = T::SellerFields();
    // The last four fields are, in order, the tax id, the send mode, the send address and the key.
    const qsizetype first = all.size() - 4;
    auto *box = new QGroupBox(this);
    box->setObjectName(u"grpComTax"_s);
    auto *grid = new QGridLayout(box);
    auto *taxId = new TPartyEdit(all.at(first).name, box);
    taxId->setMaxLength(TAX_ID_LENGTH);
    auto *mode = new TPartyCombo(all.at(first + 1).name, T::TaxSendModes(), false, box);
    auto *address = new TPartyCombo(all.at(first + 2).name, sendAddresses, true, box);
    const QList<Durvan::SellerProfileField> &profile = Durvan::SellerProfileFields();
    Q_ASSERT(profile.at(first + 2).control() == address->objectName());
    // These boxes are appended after buildFields' ones, so m_boxes stays in SellerProfileFields
    // order; the mode and address boxes fill the combo slot and leave edit and memo null.
    m_boxes.append({&profile.at(first), taxId});
    m_boxes.append({&profile.at(first + 1), nullptr, nullptr, mode});
    m_boxes.append({&profile.at(first + 2), nullptr, nullptr, address});
    const QList<QWidget *> controls{taxId, mode, address};
    // Rows 0 .. 2 each hold a label and its control, the control spanning two columns.
    for (int i = 0; i < 3; ++i)
    {
        TShellLabel *label =
            makeLabel(Durvan::SellerLabelName(all.at(first + i).name), all.at(first + i).caption, box, false);
        label->setBuddy(controls.at(i));
        grid->addWidget(label, i, 0);
        grid->addWidget(controls.at(i), i, 1, 1, 2);
        m_fields.append(controls.at(i));
    }
    // The key field gets a label but no box and no entry in m_fields, so ShowProfile and
    // ReadProfile never touch it; only the placeholder and the load button stand for it.
    TShellLabel *keyLabel =
        makeLabel(Durvan::SellerLabelName(all.at(first + 3).name), all.at(first + 3).caption, box, false);
    grid->addWidget(keyLabel, 3, 0);
    auto *keyRow = new QHBoxLayout;
    m_pnlComTaxKeyPlaceHolder = new QLabel(T::KeyIsSet(), box);
    m_pnlComTaxKeyPlaceHolder->setObjectName(u"pnlComTaxKeyPlaceHolder"_s);
    m_btnLoadPKey = new QPushButton(T::LoadKey(), box);
    m_btnLoadPKey->setObjectName(u"btnLoadPKey"_s);
    connect(m_btnLoadPKey, &QPushButton::clicked, this, &SellerPage::loadKeyRequested);
    auto *guide = new QLabel(u"<a href=\"#\">"_s + T::GetKeys() + u"</a>"_s, box);
    guide->setObjectName(u"lblComGetCSR"_s);
    // The link's target is unused: activating it only emits keyGuideRequested.
    connect(guide, &QLabel::linkActivated, this, &SellerPage::keyGuideRequested);
    keyRow->addWidget(m_pnlComTaxKeyPlaceHolder);
    keyRow->addWidget(m_btnLoadPKey);
    keyRow->addWidget(guide);
    keyRow->addStretch(1);
    grid->addLayout(keyRow, 3, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    // The placeholder starts hidden until the owner reports that the profile has a key.
    setKeySet(false);
    return box;
}

QList<QWidget *> SellerPage::namedControls() const
{
    // Field controls come first, then every caption label; the profile box and name edits are not
    // included.
    QList<QWidget *> controls = m_fields;
    for (TShellLabel *label : m_labels)
        controls.append(label);
    return controls;
}

void SellerPage::showProfileName(int profile)
{
    // Profile is 1-based; a number outside 1 .. 7 hides every name edit.
    for (int i = 0; i < m_edtCom.size(); ++i)
        m_edtCom.at(i)->setVisible(i == profile - 1);
}

void SellerPage::refreshProfileList()
{
    const int index = m_cmbComSelect->currentIndex();
    // The blocker keeps clear() and the re-adding from emitting index changes, so listeners never
    // see a passing choice; the old index is restored afterwards, e.g. entries "1. name" to "7.
    // name" with index 2 kept.
    const QSignalBlocker quiet(m_cmbComSelect);
    m_cmbComSelect->clear();
    for (int i = 0; i < m_edtCom.size(); ++i)
        m_cmbComSelect->addItem(u"%1. "_s.arg(i + 1) + m_edtCom.at(i)->text());
    m_cmbComSelect->setCurrentIndex(index);
}

void SellerPage::setKeySet(bool set)
{
    // The key itself is never shown, only that there is one.
    m_pnlComTaxKeyPlaceHolder->setVisible(set);
}

void SellerPage::ShowProfile(const SellerProfile &value)
{
    // Boxes are told apart in this order: memo lines, edit text, combo index when the field has a
    // number member, otherwise combo text.
    for (const ProfileBox &box : std::as_const(m_boxes))
    {
        const Durvan::SellerProfileField &field = *box.field;
        if (box.memo)
            box.memo->setLines(value.*field.lines);
        else if (box.edit)
            box.edit->setText(value.*field.text);
        else if (field.number)
            box.combo->setCurrentIndex(value.*field.number);
        else
            box.combo->setText(value.*field.text);
    }
}

void SellerPage::ReadProfile(SellerProfile &value) const
{
    // Mirrors ShowProfile box by box, so a field shown by index is read back by index and a text
    // field by text.
    for (const ProfileBox &box : m_boxes)
    {
        const Durvan::SellerProfileField &field = *box.field;
        if (box.memo)
            value.*field.lines = box.memo->Lines();
        else if (box.edit)
            value.*field.text = box.edit->text();
        else if (field.number)
            value.*field.number = box.combo->currentIndex();
        else
            value.*field.text = box.combo->currentText();
    }
}

void SellerPage::setPicture(const QString &editName, const QString &path)
{
    // Picture edits are stored as box.edit, so they are matched here by object name.
    for (const ProfileBox &box : std::as_const(m_boxes))
    {
        if (box.edit && box.edit->objectName() == editName)
            box.edit->setText(path);
    }
}
