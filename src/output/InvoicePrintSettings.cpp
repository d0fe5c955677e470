#include "output/InvoicePrintSettings.h"

#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "sheet/Invoice.h"
#include "sheet/NameResolver.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// A key of the section, or its default when the file lacks it.
QVariant sheetSetting(const TQVIniFiles &ini, const QString &key)
{
    QVariant fallback;
    for (const PropertyStoreKey &known : SheetFormKeys())
    {
        if (known.key == key)
        {
            fallback = known.defaultValue;
            break;
        }
    }
    QString text;
    if (!ini.ReadString(SheetFormSection(), key, QString(), text))
        return fallback;
    if (fallback.typeId() == QMetaType::Bool)
        return text.trimmed().compare(u"True"_s, Qt::CaseInsensitive) == 0;
    if (fallback.typeId() == QMetaType::Int)
    {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        return ok ? QVariant(value) : fallback;
    }
    return text;
}

bool flag(const TQVIniFiles &ini, const QString &key)
{
    return sheetSetting(ini, key).toBool();
}

int number(const TQVIniFiles &ini, const QString &key)
{
    return sheetSetting(ini, key).toInt();
}

// The invoice's margin of that side when it holds a number, else the sheet's.
double margin(const Invoice &invoice, const QString &name, int sheetValue)
{
    bool ok = false;
    const double value = invoice.HeaderValue(name).trimmed().toDouble(&ok);
    return ok ? value : sheetValue;
}

QString controlText(Invoice &invoice, const QString &name)
{
    QString text;
    if (NamedControls *controls = invoice.Names().MainControls(); controls && controls->HasControl(name))
        controls->GetSetControlText(name, true, text, QString());
    return text.trimmed();
}
} // namespace

const QStringList &FontSizeItems()
{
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

QString PrintFontName(const QString &stored)
{
    const QString name = stored.trimmed();
    if (name.isEmpty() || name.compare(u"Default"_s, Qt::CaseInsensitive) == 0 || name == u"actFontName"_s)
        return QString();
    return name;
}

InvoicePrintSettings PrintSettingsFromSheetSettings(const TQVIniFiles &ini)
{
    InvoicePrintSettings settings;
    Report::PrintSettings &report = settings.report;
    report.page.moveH = number(ini, u"spnMoveH.Value"_s);
    report.page.moveV = number(ini, u"spnMoveV.Value"_s);
    report.page.rotate = flag(ini, u"actRotateOutput.Checked"_s);
    report.showBackRow = flag(ini, u"actShowBackRow.Checked"_s);
    report.hideCountSum = flag(ini, u"actHideCountSum.Checked"_s);
    report.showCustInfo = flag(ini, u"actShowCustInfo.Checked"_s);
    report.showComInfo = flag(ini, u"actShowComInfo.Checked"_s);
    report.fontName = PrintFontName(sheetSetting(ini, u"actFontName.Caption"_s).toString());
    const int sizeIndex = number(ini, u"cmbFontSize.ItemIndex"_s);
    report.fontSizeStep = FontSizeItems().value(sizeIndex, FontSizeItems().at(DEFAULT_FONT_SIZE_INDEX));
    settings.copies = std::max(1, number(ini, u"edtPrintCopyCount.Value"_s));
    settings.canvas = flag(ini, u"actPrinterEx.Checked"_s);
    settings.newNumberOnPrint = flag(ini, u"actNewNumberPrint.Checked"_s);
    settings.newNumberOnExport = flag(ini, u"actNewNumberExport.Checked"_s);
    settings.persianDigitsInPdf = flag(ini, u"actForcePersianNumberInPDF.Checked"_s);
    return settings;
}

InvoicePrintSettings LoadPrintSettings(const TQVIniFiles &sheetSettings, Invoice &invoice)
{
    InvoicePrintSettings settings = PrintSettingsFromSheetSettings(sheetSettings);
    const TConfigDataSettings &sheet = invoice.Sheet().ConfigDataSettings;
    Report::PageSetup &page = settings.report.page;
    page.marginLeft = margin(invoice, u"MarginLeft"_s, sheet.margin_left);
    page.marginRight = margin(invoice, u"MarginRight"_s, sheet.margin_right);
    page.marginTop = margin(invoice, u"MarginTop"_s, sheet.margin_top);
    page.marginBottom = margin(invoice, u"MarginBottom"_s, sheet.margin_bottom);
    settings.report.logoPath = controlText(invoice, u"txtimgArm"_s);
    settings.report.signaturePath = controlText(invoice, u"txtComEmza"_s);
    return settings;
}
} // namespace Durvan
