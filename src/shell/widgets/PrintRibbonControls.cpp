/*
 * Builds the print ribbon's boxes and places them on the ribbon's output and preview pages, then
 * reads them back as print settings. The constructor makes spin boxes for the margins, the shift
 * and the copy count, a font-size step list and an editable zoom box, and wraps them two by two in
 * captioned holders. settings() and copies() read the current values on each call, so nothing is
 * cached. Zoom travels both ways: a chosen or typed zoom goes out through zoomChosen as a number,
 * and showZoom writes a number back as the box's text.
 */
#include "shell/widgets/PrintRibbonControls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "report/PreviewNavigation.h"
#include "shell/widgets/TQVRibbon.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The text of the middle font-size item; settings() passes the current item's text on unchanged,
// so this is the value that means no step.
const QString DEFAULT_FONT_SIZE = u"پیشفرض"_s;

// Each box is parentless until a layout adopts it through pair().
QSpinBox *spinBox(const QString &name, int minimum, int maximum, int value)
{
    auto *box = new QSpinBox;
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setMinimumWidth(64);
    return box;
}

// Two boxes side by side with their captions, as one control of a ribbon group.
QWidget *pair(const QString &firstCaption, QWidget *first, const QString &secondCaption, QWidget *second)
{
    // The form layout reparents both boxes to the holder, and the ribbon group then takes the
    // holder.
    auto *holder = new QWidget;
    auto *form = new QFormLayout(holder);
    form->setContentsMargins(2, 0, 2, 0);
    form->setVerticalSpacing(2);
    form->addRow(firstCaption, first);
    form->addRow(secondCaption, second);
    return holder;
}
} // namespace

PrintRibbonControls::PrintRibbonControls(TQVRibbon &ribbon, QWidget *outputPage, QWidget *previewPage, QObject *parent)
    : QObject(parent)
{
    // Margins run from -50 to 100 and start at 5; the shift boxes below run from -100 to 100 and
    // start at 0.
    m_spnMarginLeft = spinBox(u"spnMarginLeft"_s, -50, 100, 5);
    m_spnMarginRight = spinBox(u"spnMarginRight"_s, -50, 100, 5);
    m_spnMarginTop = spinBox(u"spnMarginTop"_s, -50, 100, 5);
    m_spnMarginBottom = spinBox(u"spnMarginBottom"_s, -50, 100, 5);
    m_spnMoveH = spinBox(u"spnMoveH"_s, -100, 100, 0);
    m_spnMoveV = spinBox(u"spnMoveV"_s, -100, 100, 0);
    // At least one copy and at most 99.
    m_edtPrintCopyCount = spinBox(u"edtPrintCopyCount"_s, 1, 99, 1);

    m_cmbFontSize = new QComboBox;
    m_cmbFontSize->setObjectName(u"cmbFontSize"_s);
    // Items are +10 down to +1 at indices 0 to 9, the default at index 10, then -1 down to -10 at
    // 11 to 20.
    for (int step = 10; step >= 1; --step)
        m_cmbFontSize->addItem(u"+"_s + QString::number(step));
    m_cmbFontSize->addItem(DEFAULT_FONT_SIZE);
    for (int step = -1; step >= -10; --step)
        m_cmbFontSize->addItem(QString::number(step));
    // Index 10 is the default item, so a new ribbon starts with no step.
    m_cmbFontSize->setCurrentIndex(10);

    m_cmbZoomPreview = new QComboBox;
    m_cmbZoomPreview->setObjectName(u"cmbZoomPreview"_s);
    m_cmbZoomPreview->setEditable(true);
    // Texts such as "100 %" are what PreviewZoom::fromText turns into a number.
    for (const int percent : {25, 50, 75, 100, 125, 150, 200, 300, 400})
        m_cmbZoomPreview->addItem(QString::number(percent) + u" %"_s);
    m_cmbZoomPreview->setCurrentText(u"100 %"_s);
    m_cmbZoomPreview->setMinimumWidth(90);
    // textActivated covers an item picked from the list; it hands over the text so the number is
    // parsed from it.
    connect(m_cmbZoomPreview, &QComboBox::textActivated, this,
            [this](const QString &text) { emit zoomChosen(Durvan::Report::PreviewZoom::fromText(text)); });
    // A typed zoom only counts once Enter is pressed, and it is read from the box's current text.
    connect(m_cmbZoomPreview->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { emit zoomChosen(Durvan::Report::PreviewZoom::fromText(m_cmbZoomPreview->currentText())); });

    // Each pair() gives one control holding two captioned rows; the zoom box alone goes to the
    // preview page.
    TQVRibbonGroup *margins = ribbon.addGroup(outputPage, u"حاشیه"_s);
    margins->addControl(pair(u"راست"_s, m_spnMarginRight, u"چپ"_s, m_spnMarginLeft));
    margins->addControl(pair(u"بالا"_s, m_spnMarginTop, u"پایین"_s, m_spnMarginBottom));
    TQVRibbonGroup *move = ribbon.addGroup(outputPage, u"جابجایی"_s);
    move->addControl(pair(u"افقی"_s, m_spnMoveH, u"عمودی"_s, m_spnMoveV));
    TQVRibbonGroup *print = ribbon.addGroup(outputPage, u"نسخه و قلم"_s);
    print->addControl(pair(u"تعداد نسخه"_s, m_edtPrintCopyCount, u"اندازه قلم"_s, m_cmbFontSize));
    ribbon.addGroup(previewPage, u"بزرگنمایی"_s)->addControl(m_cmbZoomPreview);
}

// The copy count and the on/off switches are not part of this result; copies() reads the count
// separately.
Durvan::Report::PrintSettings PrintRibbonControls::settings() const
{
    Durvan::Report::PrintSettings settings;
    settings.page.marginLeft = m_spnMarginLeft->value();
    settings.page.marginRight = m_spnMarginRight->value();
    settings.page.marginTop = m_spnMarginTop->value();
    settings.page.marginBottom = m_spnMarginBottom->value();
    settings.page.moveH = m_spnMoveH->value();
    settings.page.moveV = m_spnMoveV->value();
    // The step stays as the item's text, for example "+3" or "-2", or the default item's text.
    settings.fontSizeStep = m_cmbFontSize->currentText();
    return settings;
}

int PrintRibbonControls::copies() const
{
    return m_edtPrintCopyCount->value();
}

void PrintRibbonControls::showZoom(double zoom)
{
    // Setting the text does not emit textActivated or returnPressed, so showing a zoom does not
    // send zoomChosen again.
    m_cmbZoomPreview->setCurrentText(Durvan::Report::PreviewZoom::text(zoom));
}
