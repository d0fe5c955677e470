#pragma once

#include <QString>
#include <QStringList>

#include "report/PrintPreparation.h"

class Invoice;
class SheetPrintSettings;
class TQVIniFiles;
struct SellerProfile;

// What the next preview, print or export of an invoice is set up with: the page (margins, shift,
// turn), the font and its size step, the switches, the seller's logo and signature, the copies
// and what follows an output. One plain value, so that the window, the tax windows and the
// command line print an invoice alike.
struct InvoicePrintSettings
{
    Durvan::Report::PrintSettings report;
    int copies = 1;
    bool canvas = false; // the auxiliary print through page pictures
    bool newNumberOnPrint = false;
    bool newNumberOnExport = false;
    bool persianDigitsInPdf = true;
};

namespace Durvan
{
// The items of the font-size box, in order: "+10" down to "+1", the default item, "-1" down
// to "-10". The default item is the box's eleventh (index 10).
const QStringList &FontSizeItems();
inline constexpr int DEFAULT_FONT_SIZE_INDEX = 10;

// The font the output is set in: empty (the layout's own fonts) for no name and for the box's
// "Default" entry.
QString PrintFontName(const QString &chosen);

// The sheet's print settings as an output takes them. The page's margins are not read there:
// they are the invoice's (below).
InvoicePrintSettings PrintSettingsOf(const SheetPrintSettings &sheet);
// The same, read from a sheet's settings section (what its file keeps), each key missing taking
// its default.
InvoicePrintSettings PrintSettingsFromSheetSettings(const TQVIniFiles &ini);

// The name an invoice's output goes by: its title and number ("فاکتور فروش 1024"), with no mark
// a file name cannot hold, since the print dialog offers it as the name of a PDF.
QString InvoiceOutputName(const QString &title, const QString &number);

// Everything for one invoice: the sheet's settings, then the margins the invoice carries (a
// document keeps its own; a sheet's stand until then), then the logo and signature of the
// seller profile it is made out for, and the invoice's name.
InvoicePrintSettings PrintSettingsFor(const SheetPrintSettings &sheet, Invoice &invoice, const SellerProfile &seller);
InvoicePrintSettings LoadPrintSettings(const TQVIniFiles &sheetSettings, Invoice &invoice, const SellerProfile &seller);
} // namespace Durvan
