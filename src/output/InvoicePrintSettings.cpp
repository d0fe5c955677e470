/*
 * Turns a sheet's stored print settings into the one value an invoice output is set up with.
 * PrintSettingsOf copies the page shift and turn, the switches, the font, the size step and the
 * copies; PrintSettingsFor adds the invoice's margins, the seller's logo and signature and the
 * output name on top of that. The margins' fallbacks are the sheet's ConfigDataSettings, not the
 * Margin fields of SheetPrintSettings. The two loading functions first read a fresh
 * SheetPrintSettings from a settings section, so a caller holding only the file gets the same
 * result.
 */
#include "output/InvoicePrintSettings.h"

#include "foundation/QVIniFile.h"
#include "foundation/SellerProfile.h"
#include "output/SheetPrintSettings.h"
#include "sheet/Invoice.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// The invoice's margin of that side when it holds a number, else the sheet's.
double margin(const Invoice &invoice, const QString &name, int sheetValue)
{
    // Empty or non-numeric text fails the conversion and the sheet's value is used: " 12.5 " gives
    // 12.5, "abc" gives sheetValue.
    bool ok = false;
    const double value = invoice.HeaderValue(name).trimmed().toDouble(&ok);
    return ok ? value : sheetValue;
}
} // namespace

const QStringList &FontSizeItems()
{
    // Built once, on the first call. Indices 0 to 9 hold "+10" to "+1", index 10 the default item
    // and 11 to 20 hold "-1" to "-10": 21 items.
    static const QStringList items = [] {
        QStringList list;
        for (int step = 10; step >= 1; --step)
            list.append(u"+"_s + QString::number(step));
        list.append(u"پیشفرض"_s);
        for (int step = -1; step >= -10; --step)
            list.append(QString::number(step));
        return list;
    }();
    return items;
}

QString PrintFontName(const QString &chosen)
{
    // Trimmed before the compare, so "  default " also reads as no font; the compare ignores case.
    const QString name = chosen.trimmed();
    if (name.isEmpty() || name.compare(u"Default"_s, Qt::CaseInsensitive) == 0)
        return QString();
    return name;
}

QString InvoiceOutputName(const QString &title, const QString &number)
{
    // simplified() collapses inner runs of white space, and the final trimmed() drops the joining
    // space when the number is empty: title "A  B" with no number gives "A B".
    QString name = QString(title.simplified() + u' ' + number.simplified()).trimmed();
    for (QChar &c : name)
    {
        // Each slash, backslash or control character becomes '-', so "12/3" gives "12-3". Other
        // characters stay as they are.
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'-';
    }
    return name;
}

InvoicePrintSettings PrintSettingsOf(const SheetPrintSettings &sheet)
{
    InvoicePrintSettings settings;
    Report::PrintSettings &report = settings.report;
    report.page.moveH = sheet.MoveH;
    report.page.moveV = sheet.MoveV;
    report.page.rotate = sheet.RotateOutput;
    report.showBackRow = sheet.ShowBackRow;
    report.hideCountSum = sheet.HideCountSum;
    report.showCustInfo = sheet.ShowCustInfo;
    report.showComInfo = sheet.ShowComInfo;
    report.fontName = PrintFontName(sheet.fontName());
    // value() with a fallback turns an index outside 0 to 20 (for example 25 in a file) into the
    // default item. The step is passed on as the item's text.
    report.fontSizeStep = FontSizeItems().value(sheet.FontSizeIndex, FontSizeItems().at(DEFAULT_FONT_SIZE_INDEX));
    // A stored count of 0 or less still prints one copy.
    settings.copies = std::max(1, sheet.PrintCopyCount);
    settings.canvas = sheet.PrinterEx;
    settings.newNumberOnPrint = sheet.NewNumberPrint;
    settings.newNumberOnExport = sheet.NewNumberExport;
    settings.persianDigitsInPdf = sheet.ForcePersianNumberInPDF;
    return settings;
}

InvoicePrintSettings PrintSettingsFromSheetSettings(const TQVIniFiles &ini)
{
    SheetPrintSettings sheet;
    sheet.LoadFrom(ini);
    return PrintSettingsOf(sheet);
}

InvoicePrintSettings PrintSettingsFor(const SheetPrintSettings &sheet, Invoice &invoice, const SellerProfile &seller)
{
    InvoicePrintSettings settings = PrintSettingsOf(sheet);
    // The sheet whose ConfigDataSettings margins back up the invoice's own is the invoice's sheet.
    const TConfigDataSettings &config = invoice.Sheet().ConfigDataSettings;
    Report::PageSetup &page = settings.report.page;
    page.marginLeft = margin(invoice, u"MarginLeft"_s, config.margin_left);
    page.marginRight = margin(invoice, u"MarginRight"_s, config.margin_right);
    page.marginTop = margin(invoice, u"MarginTop"_s, config.margin_top);
    page.marginBottom = margin(invoice, u"MarginBottom"_s, config.margin_bottom);
    settings.report.logoPath = seller.logo.trimmed();
    settings.report.signaturePath = seller.signature.trimmed();
    settings.report.name = InvoiceOutputName(invoice.HeaderValue(u"Tittle"_s), invoice.Number());
    return settings;
}

InvoicePrintSettings LoadPrintSettings(const TQVIniFiles &sheetSettings, Invoice &invoice, const SellerProfile &seller)
{
    SheetPrintSettings sheet;
    // Keys missing from the section take their defaults before the invoice's values are added.
    sheet.LoadFrom(sheetSettings);
    return PrintSettingsFor(sheet, invoice, seller);
}
} // namespace Durvan
