/*
 * Edits the parts of one seller profile's invoice numbering and shows the number they make. The
 * numbering object holds the parts. The page loads a profile into it, copies its parts into the
 * boxes, and reads the boxes back with editedParts for the preview, a save, or drawing the next
 * number. The m_showing and m_live flags hold back preview updates while the boxes are filled in
 * bulk and before the page goes live. Failures of a save or a draw reach the window only through
 * saveFailed.
 */
#include "shell/widgets/OptionsNumberingPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "documents/DocumentTexts.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "shell/OptionsTexts.h"
#include "shell/parties/ISellerProfiles.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::TNumbering;

namespace
{
// Only the increment and text kinds carry a text of their own; the part's text box shows just for
// these.
bool hasText(int kind)
{
    return kind == int(TNumbering::ntIncrement) || kind == int(TNumbering::ntText);
}
} // namespace

OptionsNumberingPage::OptionsNumberingPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"tsNumberingParts"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *profileRow = new QHBoxLayout;
    cmbNGProfile = new TQVComboBox(this);
    cmbNGProfile->setObjectName(u"cmbNGProfile"_s);
    cmbNGProfile->setMinimumWidth(220);
    btnSaveNumber = new QPushButton(u"ذخیره"_s, this);
    btnSaveNumber->setObjectName(u"btnSaveNumber"_s);
    profileRow->addWidget(new QLabel(u"پروفایل فروشنده:"_s, this));
    profileRow->addWidget(cmbNGProfile, 1);
    profileRow->addWidget(btnSaveNumber);
    layout->addLayout(profileRow);
    lblNGUnset = new QLabel(Durvan::DocumentTexts::NumberingUnsetOptions, this);
    lblNGUnset->setObjectName(u"lblNGUnset"_s);
    lblNGUnset->setWordWrap(true);
    lblNGUnset->setVisible(false);
    layout->addWidget(lblNGUnset);

    m_partsBox = new QWidget(this);
    auto *grid = new QGridLayout(m_partsBox);
    grid->setContentsMargins(0, 6, 0, 6);
    // One digits-only validator serves every part box; it is kept on each box as a property and
    // attached by kindChanged only while that part is an increment.
    const auto digits = new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), this);
    for (int part = 0; part < Durvan::NUMBERING_PART_COUNT; ++part)
    {
        auto *kind = new TQVComboBox(m_partsBox);
        kind->setObjectName(u"cmbNG%1"_s.arg(part));
        kind->addItems(Durvan::DocumentTexts::NumberingKindNames);
        // Each part starts as no part, with its text box hidden, until a numbering's parts are
        // shown.
        kind->setCurrentIndex(int(TNumbering::ntNone));
        auto *text = new QLineEdit(m_partsBox);
        text->setObjectName(u"edtNG%1"_s.arg(part));
        text->setProperty("digitsValidator", QVariant::fromValue<QObject *>(digits));
        text->setVisible(false);
        cmbNG[size_t(part)] = kind;
        edtNG[size_t(part)] = text;
        grid->addWidget(new QLabel(u"بخش %1"_s.arg(part + 1), m_partsBox), part, 0);
        grid->addWidget(kind, part, 1);
        grid->addWidget(text, part, 2);
        connect(kind, &QComboBox::currentIndexChanged, this, [this, part] { kindChanged(part); });
        connect(text, &QLineEdit::textChanged, this, &OptionsNumberingPage::refreshPreview);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(2, 120);
    layout->addWidget(m_partsBox);

    auto *previewRow = new QHBoxLayout;
    edtNGPreview = new QLineEdit(this);
    edtNGPreview->setObjectName(u"edtNGPreview"_s);
    edtNGPreview->setReadOnly(true);
    edtNGPreview->setLayoutDirection(Qt::LeftToRight);
    btnNextNumber = new QPushButton(Durvan::OptionsTexts::NextNumber, this);
    btnNextNumber->setObjectName(u"btnNextNumber"_s);
    previewRow->addWidget(new QLabel(u"پیش نمایش شماره:"_s, this));
    previewRow->addWidget(edtNGPreview, 1);
    previewRow->addWidget(btnNextNumber);
    layout->addLayout(previewRow);

    connect(btnNextNumber, &QPushButton::clicked, this, &OptionsNumberingPage::nextNumber);
    connect(btnSaveNumber, &QPushButton::clicked, this, [this] {
        if (const Durvan::Result<void> saved = saveParts(); !saved)
            emit saveFailed(saved.error().message);
    });
    // activated fires only on the user's choice, so filling the list in setProfiles does not load
    // a profile by itself.
    connect(cmbNGProfile, &QComboBox::activated, this, &OptionsNumberingPage::profileChosen);
}

void OptionsNumberingPage::setNumbering(Durvan::Numbering *numbering, Durvan::Numbering::Clock clock)
{
    m_numbering = numbering;
    m_clock = std::move(clock);
    showParts();
}

void OptionsNumberingPage::setProfiles(ISellerProfiles *profiles)
{
    m_profiles = profiles;
    // The list is refilled with its signals blocked, and the first profile is then loaded
    // explicitly. Without a profile source the profiles are just numbered from 1 to
    // NUMBERING_PROFILE_COUNT.
    const QSignalBlocker quiet(cmbNGProfile);
    cmbNGProfile->clear();
    if (m_profiles)
        cmbNGProfile->addItems(m_profiles->ProfileNames());
    else
        for (int profile = 1; profile <= Durvan::NUMBERING_PROFILE_COUNT; ++profile)
            cmbNGProfile->addItem(QString::number(profile));
    cmbNGProfile->setCurrentIndex(0);
    profileChosen(0);
}

void OptionsNumberingPage::profileChosen(int index)
{
    // An index of -1, as an emptied combo box reports, loads nothing.
    if (!m_numbering || index < 0)
        return;
    m_numbering->LoadProfile(index);
    showParts();
}

void OptionsNumberingPage::showParts()
{
    if (!m_numbering)
        return;
    // Setting each box would otherwise recompose the preview once per change; the flag keeps this
    // to one preview at the end.
    m_showing = true;
    const Durvan::NumberingParts &parts = m_numbering->parts();
    for (size_t part = 0; part < parts.size(); ++part)
    {
        const int kind = parts[part].kind;
        // A stored kind outside the known kinds shows as index 0.
        cmbNG[part]->setCurrentIndex(kind >= 0 && kind < Durvan::NUMBERING_KIND_COUNT ? kind : 0);
        edtNG[part]->setText(parts[part].text);
        // Called directly because setCurrentIndex emits no change when the index is already the
        // one set, and the text box's visibility and validator must still follow the kind.
        kindChanged(int(part));
    }
    m_showing = false;
    refreshPreview();
    showUnsetNote();
}

void OptionsNumberingPage::showUnsetNote()
{
    lblNGUnset->setVisible(m_numbering && !Durvan::NumberingIsSet(m_numbering->parts()));
}

Durvan::NumberingParts OptionsNumberingPage::editedParts() const
{
    Durvan::NumberingParts parts{};
    for (size_t part = 0; part < parts.size(); ++part)
        parts[part] = {cmbNG[part]->currentIndex(), edtNG[part]->text()};
    return parts;
}

Durvan::Result<void> OptionsNumberingPage::saveParts()
{
    // With no numbering there is nothing to save, and the page reports success.
    if (!m_numbering)
        return {};
    m_numbering->setParts(editedParts());
    const Durvan::Result<void> saved = m_numbering->SaveProfile();
    // The note follows the parts the numbering now holds, even when writing the profile failed.
    showUnsetNote();
    return saved;
}

void OptionsNumberingPage::refreshPreview()
{
    if (m_showing || !m_live)
        return;
    Durvan::NumberingParts parts = editedParts();
    // The false asks for the number without advancing its counter, so the preview can be refreshed
    // freely.
    edtNGPreview->setText(Durvan::ComposeNumber(parts, false, m_clock()));
}

void OptionsNumberingPage::nextNumber()
{
    if (!m_numbering)
        return;
    // The boxes as edited are the ones the next number is drawn from.
    if (const Durvan::Result<void> saved = saveParts(); !saved)
    {
        emit saveFailed(saved.error().message);
        return;
    }
    // Drawing the number advances the profile's counter; reloading the profile then puts the
    // advanced parts back in the boxes.
    const Durvan::Result<QString> number = m_numbering->GetNumbering(true, m_numbering->profile());
    if (!number)
    {
        emit saveFailed(number.error().message);
        return;
    }
    m_numbering->LoadProfile(m_numbering->profile());
    showParts();
    // Set after showParts, whose own preview would otherwise replace the drawn number.
    edtNGPreview->setText(number.value());
}

void OptionsNumberingPage::kindChanged(int part)
{
    const int kind = cmbNG[size_t(part)]->currentIndex();
    QLineEdit *text = edtNG[size_t(part)];
    text->setVisible(hasText(kind));
    // Any kind but increment loses the digits validator, so text parts accept any characters.
    text->setValidator(kind == int(TNumbering::ntIncrement)
                           ? qobject_cast<QValidator *>(text->property("digitsValidator").value<QObject *>())
                           : nullptr);
    refreshPreview();
}
