/*
 * Builds the print ribbon's spin boxes and combo boxes, places them in ribbon groups, and wires
 * each edit straight into the values it shows. Every edit goes into the sheet's print settings
 * through a pointer to a member. Margin edits also go into the invoice's header, unless m_showing
 * says the boxes are only being refilled. An outside change to an invoice "Margin…" header refills
 * the margin boxes under the same flag, so the refill does not write back. The zoom box does not
 * keep a value: it turns what the user picks or types into zoomChosen, and showZoom writes the
 * result back.
 */
#include "shell/output/widgets/PrintRibbonControls.h"

#include <tuple>

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "output/InvoicePrintSettings.h"
#include "output/SheetPrintSettings.h"
#include "report/PreviewNavigation.h"
#include "sheet/Invoice.h"
#include "sheet/QVDurvan.h"
#include "shell/window_api/TQVRibbonGroup.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Makes a named spin box with its range and starting value; the value must lie within the range,
// or setRange's clamp changes it.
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
    auto *holder = new QWidget;
    auto *form = new QFormLayout(holder);
    form->setContentsMargins(2, 0, 2, 0);
    form->setVerticalSpacing(2);
    form->addRow(firstCaption, first);
    form->addRow(secondCaption, second);
    return holder;
}
} // namespace

// addGroup is called once for each ribbon group, and only while the constructor runs. The settings
// and the invoice are held by reference, so both must outlive this object.
PrintRibbonControls::PrintRibbonControls(const AddGroup &addGroup, SheetPrintSettings &settings, Invoice &invoice,
                                         QObject *parent)
    : QObject(parent), m_settings(settings), m_invoice(invoice)
{
    // Margins run from -50 to 100 and start at 5, until showValues loads the kept values.
    m_spnMarginLeft = spinBox(u"spnMarginLeft"_s, -50, 100, 5);
    m_spnMarginRight = spinBox(u"spnMarginRight"_s, -50, 100, 5);
    m_spnMarginTop = spinBox(u"spnMarginTop"_s, -50, 100, 5);
    m_spnMarginBottom = spinBox(u"spnMarginBottom"_s, -50, 100, 5);
    m_spnMoveH = spinBox(u"spnMoveH"_s, -100, 100, 0);
    m_spnMoveV = spinBox(u"spnMoveV"_s, -100, 100, 0);
    // Copies start at 1 and cannot go below it, so a printout never has zero copies.
    m_edtPrintCopyCount = spinBox(u"edtPrintCopyCount"_s, 1, 99, 1);

    m_cmbFontSize = new QComboBox;
    m_cmbFontSize->setObjectName(u"cmbFontSize"_s);
    m_cmbFontSize->addItems(Durvan::FontSizeItems());
    m_cmbFontSize->setCurrentIndex(Durvan::DEFAULT_FONT_SIZE_INDEX);

    m_cmbZoomPreview = new QComboBox;
    m_cmbZoomPreview->setObjectName(u"cmbZoomPreview"_s);
    // Editable so that a zoom not in the list can be typed. textActivated covers a picked item,
    // and returnPressed on the line edit covers typed text.
    m_cmbZoomPreview->setEditable(true);
    for (const int percent : {25, 50, 75, 100, 125, 150, 200, 300, 400})
        m_cmbZoomPreview->addItem(QString::number(percent) + u" %"_s);
    m_cmbZoomPreview->setCurrentText(u"100 %"_s);
    m_cmbZoomPreview->setMinimumWidth(90);
    connect(m_cmbZoomPreview, &QComboBox::textActivated, this,
            [this](const QString &text) { emit zoomChosen(Durvan::Report::PreviewZoom::fromText(text)); });
    connect(m_cmbZoomPreview->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { emit zoomChosen(Durvan::Report::PreviewZoom::fromText(m_cmbZoomPreview->currentText())); });

    // What the user sets goes where it is kept: the margins into the invoice (its document keeps
    // them), the rest into the sheet's settings.
    const std::tuple<QSpinBox *, QString, int SheetPrintSettings::*> margins[] = {
        {m_spnMarginLeft, u"MarginLeft"_s, &SheetPrintSettings::MarginLeft},
        {m_spnMarginRight, u"MarginRight"_s, &SheetPrintSettings::MarginRight},
        {m_spnMarginTop, u"MarginTop"_s, &SheetPrintSettings::MarginTop},
        {m_spnMarginBottom, u"MarginBottom"_s, &SheetPrintSettings::MarginBottom}};
    // name and kept are captured by value, so each lambda keeps its own side after the array goes
    // out of scope.
    for (const auto &[box, name, kept] : margins)
    {
        connect(box, &QSpinBox::valueChanged, this, [this, name, kept](int value) {
            // The settings take every change, including those made while refilling. Only a change
            // the user makes reaches the invoice.
            m_settings.*kept = value;
            if (!m_showing)
                m_invoice.SetHeaderValue(name, QString::number(value));
        });
    }
    const std::pair<QSpinBox *, int SheetPrintSettings::*> kept[] = {
        {m_spnMoveH, &SheetPrintSettings::MoveH},
        {m_spnMoveV, &SheetPrintSettings::MoveV},
        {m_edtPrintCopyCount, &SheetPrintSettings::PrintCopyCount}};
    for (const auto &[box, member] : kept)
        connect(box, &QSpinBox::valueChanged, this, [this, member](int value) { m_settings.*member = value; });
    connect(m_cmbFontSize, &QComboBox::currentIndexChanged, this, [this](int index) {
        // currentIndexChanged gives -1 when the combo has no current item; that is not stored.
        if (index >= 0)
            m_settings.FontSizeIndex = index;
    });
    // Setting m_showing before showMargins has two effects: the values it sets are not written
    // back into the invoice, and a headerChanged raised on the way does not start a second refill.
    connect(&m_invoice, &Invoice::headerChanged, this, [this](const QString &name) {
        if (name.startsWith(u"Margin"_s) && !m_showing)
        {
            m_showing = true;
            showMargins();
            m_showing = false;
        }
    });

    TQVRibbonGroup *marginGroup = addGroup(false, u"حاشیه"_s);
    marginGroup->addControl(pair(u"راست"_s, m_spnMarginRight, u"چپ"_s, m_spnMarginLeft));
    marginGroup->addControl(pair(u"بالا"_s, m_spnMarginTop, u"پایین"_s, m_spnMarginBottom));
    TQVRibbonGroup *move = addGroup(false, u"جابجایی"_s);
    move->addControl(pair(u"افقی"_s, m_spnMoveH, u"عمودی"_s, m_spnMoveV));
    TQVRibbonGroup *print = addGroup(false, u"نسخه و قلم"_s);
    print->addControl(pair(u"تعداد نسخه"_s, m_edtPrintCopyCount, u"اندازه قلم"_s, m_cmbFontSize));
    // Passing true puts the zoom box on the preview page; the other groups pass false and go to
    // the output page.
    addGroup(true, u"بزرگنمایی"_s)->addControl(m_cmbZoomPreview);
}

// Callers set m_showing first; otherwise every setValue here writes the value into the invoice's
// header.
void PrintRibbonControls::showMargins()
{
    // The invoice's margin of each side, or the sheet's while the invoice has none.
    const TConfigDataSettings &sheet = m_invoice.Sheet().ConfigDataSettings;
    const std::tuple<QSpinBox *, QString, int> margins[] = {
        {m_spnMarginLeft, u"MarginLeft"_s, sheet.margin_left},
        {m_spnMarginRight, u"MarginRight"_s, sheet.margin_right},
        {m_spnMarginTop, u"MarginTop"_s, sheet.margin_top},
        {m_spnMarginBottom, u"MarginBottom"_s, sheet.margin_bottom}};
    for (const auto &[box, name, sheetValue] : margins)
    {
        bool ok = false;
        // The header text is trimmed and read as a number, then rounded. For example, " 7.6 "
        // shows 8. Text that does not parse, an empty header included, falls back to the sheet's
        // margin for that side.
        const double value = m_invoice.HeaderValue(name).trimmed().toDouble(&ok);
        box->setValue(ok ? qRound(value) : sheetValue);
    }
}

void PrintRibbonControls::showValues()
{
    // setValue only emits valueChanged when the value changes. The settings then take back what
    // they already hold, and the flag keeps the margins from being written to the invoice.
    m_showing = true;
    showMargins();
    m_spnMoveH->setValue(m_settings.MoveH);
    m_spnMoveV->setValue(m_settings.MoveV);
    m_edtPrintCopyCount->setValue(m_settings.PrintCopyCount);
    const int size = m_settings.FontSizeIndex;
    // An index the combo does not have falls back to the default. For example, 12 with ten items,
    // or -1, shows DEFAULT_FONT_SIZE_INDEX.
    m_cmbFontSize->setCurrentIndex(size >= 0 && size < m_cmbFontSize->count() ? size : Durvan::DEFAULT_FONT_SIZE_INDEX);
    m_showing = false;
}

void PrintRibbonControls::showZoom(double zoom)
{
    // setCurrentText comes from code, not from the user, so textActivated does not fire and no
    // zoomChosen is emitted.
    m_cmbZoomPreview->setCurrentText(Durvan::Report::PreviewZoom::text(zoom));
}
