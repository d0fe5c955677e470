#include <gtest/gtest.h>

#include <memory>

#include <QTemporaryDir>

#include "DocumentTestSupport.h"
#include "sheet/Invoice.h"
#include "sheet/InvoiceDocumentScreen.h"
#include "sheet/PendingEdit.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Goods counted and priced, a second table of codes, a discount field with an operator and a
// result field; the sheet's id names it for the document.
const QString SHEET = uR"([Info]
GID=DOCSHEET01
[Settings]
AppBuild=1007
[Table]
Cols=3
AutoAddTaxability=false
Attrib=n,n,f$
name0=radif
name1=sharh
width1=60
name2=count
width2=20
[Table1]
Caption=second
Cols=2
name0=radif
name1=code
width1=50
[EndCalcs]
Count=2
Attrib=e-,f
name0=takhfif
cap0=Discount
value0=0
name1=pay
cap1=Pay
)"_s;

// An invoice with its document, both over one sheet file.
struct Side
{
    explicit Side(const QString &sheetFile) : screen(invoice, hooks(sheetFile))
    {
        EXPECT_EQ(invoice.LoadSheet(sheetFile), TSheetReadOutcome::Read);
    }

    TQVGrideModel &grid(int t) { return *invoice.Table(t); }
    InvoiceDocumentScreen::Hooks hooks(const QString &sheetFile)
    {
        InvoiceDocumentScreen::Hooks made;
        made.loadSheet = [this, sheetFile](const QString &gid, bool &) {
            loadedIds.append(gid);
            return invoice.LoadSheet(sheetFile) == TSheetReadOutcome::Read;
        };
        return made;
    }

    Invoice invoice;
    QStringList loadedIds;
    InvoiceDocumentScreen screen;
    DurvanTest::ScriptedDocumentUi ui;
    TDurvanDocument doc{&screen, &ui};
};

class InvoiceDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sheetFile = dir.filePath(u"doc.qvd"_s);
        SheetPackTest::WriteFile(sheetFile, SheetPackTest::PackBytes(SHEET));
    }

    std::unique_ptr<Side> saveAndOpen(Side &saved, const QString &name, bool onlyShown = false)
    {
        saved.ui.saveAs = dir.filePath(name);
        EXPECT_TRUE(saved.doc.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qkf"_s, onlyShown, false));
        auto other = std::make_unique<Side>(sheetFile);
        EXPECT_TRUE(other->doc.Open(true, saved.doc.FileName(), false, false));
        return other;
    }

    QTemporaryDir dir;
    QString sheetFile;
};
} // namespace

TEST_F(InvoiceDocumentTest, SavedFromOneInvoiceOpenedIntoAnotherGivesTheSameInvoice)
{
    Side one(sheetFile);
    one.grid(0).SetDataRows({{u"خودکار آبی"_s, u"1250000.5"_s}, {u"دفتر"_s, u"3"_s}, {u"مداد"_s, u"2*4"_s}});
    one.grid(1).SetDataRows({{u"X-1"_s}});
    for (const auto &[name, value] : {std::pair{u"Number"_s, u"1403-17"_s},
                                      {u"Date"_s, u"1403/02/03"_s},
                                      {u"CustName"_s, u"فروشگاه"_s},
                                      {u"Note"_s, u"two\nlines"_s},
                                      {u"SelectedCom"_s, u"3"_s}})
        one.invoice.SetHeaderValue(name, value);
    EndCalcField &discount = one.invoice.Fields().Item(0);
    discount.setText(u"12"_s);
    discount.setCaption(u"Our discount"_s);
    discount.setPercent(true);
    TPaymentInfo payment;
    payment.Amount = 5000;
    payment.PayTime = u"10:30"_s;
    payment.RefrenceCode = u"A1B2"_s;
    one.invoice.SetPaymentInfo(payment);

    const auto two = saveAndOpen(one, u"invoice"_s);
    EXPECT_EQ(two->loadedIds, QStringList{u"DOCSHEET01"_s});
    for (int t = 0; t < 2; ++t)
        EXPECT_EQ(two->grid(t).DataRows(), one.grid(t).DataRows()) << t;
    EXPECT_EQ(two->grid(0).FooterText(2), u"1,250,011.5"_s);
    EXPECT_EQ(two->grid(0).Cell(0, 3), u"3"_s);
    EXPECT_EQ(two->grid(0).FooterText(0), u"3"_s);
    EXPECT_EQ(two->grid(0).index(0, 2).data().toString(), u"1,250,000.5"_s);
    for (const QString &name : Invoice::HeaderNames())
        EXPECT_EQ(two->invoice.HeaderValue(name), one.invoice.HeaderValue(name)) << name.toStdString();
    for (const QString &name : {u"%takhfif"_s, u"&takhfif"_s, u"~takhfif"_s, u"^takhfif"_s, u"%pay"_s})
        EXPECT_EQ(two->screen.GetValue(name), one.screen.GetValue(name)) << name.toStdString();
    EXPECT_EQ(two->invoice.Fields().Item(0).Caption(), u"Our discount"_s);
    EXPECT_EQ(two->invoice.PaymentInfo().RefrenceCode, u"A1B2"_s);
    EXPECT_TRUE(two->invoice.TotalWordsArePayment()) << "the opened invoice was calculated";
}

TEST_F(InvoiceDocumentTest, OpeningIsOneChangeAndOneCalculation)
{
    Side one(sheetFile);
    one.grid(0).SetDataRows({{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}});
    one.ui.saveAs = dir.filePath(u"runs"_s);
    ASSERT_TRUE(one.doc.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    Side two(sheetFile);
    int runs = 0;
    int changes = 0;
    QObject::connect(&two.invoice, &Invoice::recalculated, [&runs] { ++runs; });
    QObject::connect(&two.invoice, &Invoice::changed, [&changes] { ++changes; });
    ASSERT_TRUE(two.doc.Open(true, one.doc.FileName(), false, false));
    EXPECT_EQ(runs, 1);
    EXPECT_LE(changes, 1);
    EXPECT_FALSE(two.doc.Changed());
}

TEST_F(InvoiceDocumentTest, ADocumentWritesOnlyWhatTheInvoiceKeeps)
{
    Side side(sheetFile);
    side.screen.SetValue(u"@edtComTaxId"_s, u"stolen"_s);
    side.screen.SetValue(u"@mmoComTaxSendPKey"_s, u"key"_s);
    side.screen.SetValue(u"#sharh"_s, u"x"_s);
    side.screen.SetValue(u"%nosuchfield"_s, u"x"_s);
    EXPECT_EQ(side.screen.GetValue(u"@edtComTaxId"_s), QString());
    EXPECT_EQ(side.screen.GetValue(u"@mmoComTaxSendPKey"_s), QString());
    EXPECT_EQ(side.grid(0).Cell(1, 1), QString());
    side.screen.SetValue(u"@custname"_s, u"Ali"_s);
    side.screen.SetValue(u"^takhfif"_s, u"-"_s);
    EXPECT_EQ(side.invoice.HeaderValue(u"CustName"_s), u"Ali"_s);
    EXPECT_EQ(side.screen.GetValue(u"^takhfif"_s), u"-"_s);
}

TEST_F(InvoiceDocumentTest, CellsWithLineBreaksKeepTheirLines)
{
    Side one(sheetFile);
    one.grid(0).SetDataRows({{u"خودکار\nآبی"_s, u"12"_s}, {u"first\r\nsecond\n\nfourth\n"_s, u"3"_s}});
    const auto two = saveAndOpen(one, u"lines"_s);
    EXPECT_EQ(two->grid(0).Cell(1, 1), u"خودکار\nآبی"_s);
    // The lines inside a value stay as they were; the file keeps no value's trailing blanks.
    EXPECT_EQ(two->grid(0).Cell(1, 2), u"first\r\nsecond\n\nfourth"_s);
    EXPECT_EQ(two->grid(0).RowsWithLineBreaks(), (QList<int>{0, 1}));
}

TEST_F(InvoiceDocumentTest, AFilteredTableSavesAllRowsOrOnlyTheShownOnes)
{
    Side one(sheetFile);
    one.grid(0).SetDataRows({{u"a"_s, u"1"_s}, {u"b"_s, u"20"_s}, {u"a"_s, u"300"_s}, {u"c"_s, u"4000"_s}});
    one.grid(0).SetColumnFilter(1, {u"a"_s, u"c"_s});
    one.grid(0).SetColumnFilter(2, {u"300"_s, u"4,000"_s});
    ASSERT_EQ(one.grid(0).DataRowCount(), 2);
    EXPECT_EQ(one.grid(0).FooterText(2), u"4,300"_s);

    const auto all = saveAndOpen(one, u"all"_s);
    EXPECT_EQ(all->grid(0).DataRows(), one.grid(0).DataRows());
    EXPECT_EQ(all->grid(0).FooterText(2), u"4,321"_s);
    const auto shown = saveAndOpen(one, u"shown"_s, true);
    EXPECT_EQ(shown->grid(0).DataRows(), (QList<QStringList>{{u"a"_s, u"300"_s}, {u"c"_s, u"4000"_s}}));
    EXPECT_EQ(shown->grid(0).FooterText(0), u"2"_s);
    // Saving leaves the filter as it was.
    EXPECT_EQ(one.grid(0).DataRowCount(), 2);
}

namespace
{
// A view whose cell is still in edit: what was typed there, not yet in the table.
class TypedCell final : public IPendingEdit
{
public:
    explicit TypedCell(Invoice &invoice) : m_invoice(invoice) { invoice.SetPendingEdit(this); }
    ~TypedCell() override { m_invoice.SetPendingEdit(nullptr); }

    void type(int col, int row, const QString &text)
    {
        m_col = col;
        m_row = row;
        m_text = text;
    }

    bool TakePendingEdit() override
    {
        if (m_col < 0 || m_invoice.Cell(0, m_col, m_row) == m_text)
            return false;
        m_invoice.SetCell(0, m_col, m_row, m_text);
        return true;
    }

private:
    Invoice &m_invoice;
    int m_col = -1;
    int m_row = 0;
    QString m_text;
};
} // namespace

// A save writes what is still being typed, calculated, and leaves the document unchanged; the
// close question comes for typing that differs from the cell, and only then.
TEST_F(InvoiceDocumentTest, WhatIsStillBeingTypedIsSavedAndAskedAbout)
{
    Side one(sheetFile);
    one.grid(0).SetDataRows({{u"pen"_s, u"1,234.56"_s}});
    one.ui.saveAs = dir.filePath(u"typed"_s);
    ASSERT_TRUE(one.doc.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    const QString file = one.doc.FileName();
    const auto saved = [&](int col) {
        Side read(sheetFile);
        EXPECT_TRUE(read.doc.Open(true, file, false, false));
        return read.grid(0).Cell(col, 1);
    };
    TypedCell cell(one.invoice);

    cell.type(2, 1, u"3,000"_s);
    ASSERT_FALSE(one.doc.Changed());
    ASSERT_TRUE(one.doc.Save(false, Durvan::TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    EXPECT_EQ(saved(2), u"3,000"_s);
    EXPECT_EQ(one.grid(0).FooterText(2), u"3,000"_s) << "calculated with it";
    EXPECT_FALSE(one.doc.Changed());
    EXPECT_TRUE(one.doc.CloseQuery());
    EXPECT_TRUE(one.ui.messages.isEmpty()) << "saved: nothing to ask";

    cell.type(1, 1, u"pencil"_s);
    one.ui.answers = {IDurvanDocumentUi::Answer::Yes};
    EXPECT_TRUE(one.doc.CloseQuery());
    EXPECT_EQ(one.ui.messages, QStringList{Durvan::SheetTexts::AskSaveChanges});
    EXPECT_EQ(saved(1), u"pencil"_s);
    EXPECT_FALSE(one.doc.Changed());

    // Saved as a template, the typing is in the template and not yet in the invoice's file: the
    // close still asks.
    cell.type(1, 1, u"pencil box"_s);
    one.ui.saveAs = dir.filePath(u"start.qvdt"_s);
    ASSERT_TRUE(one.doc.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qvdt"_s, false, true));
    EXPECT_EQ(one.doc.FileName(), file);
    EXPECT_TRUE(one.doc.Changed());
    EXPECT_EQ(saved(1), u"pencil"_s);
}

// The invoice's dates are written in the calendar "MiladiDate" names. A document brings its
// dates in its own calendar and they are taken as they are, whichever came first in the file; a
// change of calendar alone (the switch, a template, which brings no date) writes them anew in it.
TEST_F(InvoiceDocumentTest, TheDatesAreWrittenInTheCalendarTheInvoiceNames)
{
    QString dated = SHEET;
    dated.replace(u"Count=2\nAttrib=e-,f\n"_s, u"Count=3\nAttrib=e-,f,t\n"_s);
    dated += u"name2=delivery\ncap2=Delivery\n"_s;
    const QString datedSheet = dir.filePath(u"dated.qvd"_s);
    SheetPackTest::WriteFile(datedSheet, SheetPackTest::PackBytes(dated));
    const auto dates = [](Side &side) {
        return QStringList{side.invoice.HeaderValue(u"MiladiDate"_s), side.invoice.Date(),
                           side.screen.GetValue(u"%delivery"_s)};
    };
    const auto dateAll = [](Side &side, const QString &calendar, const QString &date, const QString &delivery) {
        side.invoice.SetHeaderValue(u"MiladiDate"_s, calendar);
        side.invoice.SetHeaderValue(u"Date"_s, date);
        side.screen.SetValue(u"%delivery"_s, delivery);
    };

    Side solar(datedSheet);
    ASSERT_EQ(solar.invoice.Fields().Item(2).ECType(), TECType::etDate);
    dateAll(solar, u"false"_s, u"1405/09/25"_s, u"1405/10/01"_s);
    solar.ui.saveAs = dir.filePath(u"solar"_s);
    ASSERT_TRUE(solar.doc.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    Side gregorian(datedSheet);
    dateAll(gregorian, u"true"_s, u"2026/12/16"_s, u"2026/12/22"_s);
    gregorian.ui.saveAs = dir.filePath(u"gregorian"_s);
    ASSERT_TRUE(gregorian.doc.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qkf"_s, false, false));

    // Opened into an invoice in the other calendar: the document's dates, as it wrote them.
    Side side(datedSheet);
    dateAll(side, u"true"_s, u"2025/03/21"_s, u"2025/03/21"_s);
    ASSERT_TRUE(side.doc.Open(true, solar.doc.FileName(), false, false));
    EXPECT_EQ(dates(side), (QStringList{u"false"_s, u"1405/09/25"_s, u"1405/10/01"_s}));
    ASSERT_TRUE(side.doc.Open(true, gregorian.doc.FileName(), false, false));
    EXPECT_EQ(dates(side), (QStringList{u"true"_s, u"2026/12/16"_s, u"2026/12/22"_s}));

    // The calendar changed alone, in one change with one calculation.
    int changes = 0;
    int runs = 0;
    QObject::connect(&side.invoice, &Invoice::changed, [&changes] { ++changes; });
    QObject::connect(&side.invoice, &Invoice::recalculated, [&runs] { ++runs; });
    side.invoice.SetHeaderValue(u"MiladiDate"_s, u"false"_s);
    EXPECT_EQ(dates(side), (QStringList{u"false"_s, u"1405/09/25"_s, u"1405/10/01"_s}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(runs, 1);
    side.invoice.SetHeaderValue(u"MiladiDate"_s, u"true"_s);
    EXPECT_EQ(dates(side), (QStringList{u"true"_s, u"2026/12/16"_s, u"2026/12/22"_s}));
    // A value naming no calendar, and the same calendar again, change nothing.
    side.invoice.SetHeaderValue(u"MiladiDate"_s, QString());
    side.invoice.SetHeaderValue(u"MiladiDate"_s, u"true"_s);
    EXPECT_EQ(dates(side), (QStringList{u"true"_s, u"2026/12/16"_s, u"2026/12/22"_s}));

    // A template brings its calendar and its field's date, not the invoice's date: that one is
    // written anew in the template's calendar.
    solar.ui.saveAs = dir.filePath(u"solar.qvdt"_s);
    ASSERT_TRUE(solar.doc.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qvdt"_s, false, true));
    ASSERT_TRUE(side.doc.Open(false, dir.filePath(u"solar.qvdt"_s), false, false));
    EXPECT_EQ(dates(side), (QStringList{u"false"_s, u"1405/09/25"_s, u"1405/10/01"_s}));
    dateAll(side, u"false"_s, u"1404/01/01"_s, QString());
    gregorian.ui.saveAs = dir.filePath(u"gregorian.qvdt"_s);
    ASSERT_TRUE(gregorian.doc.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qvdt"_s, false, true));
    ASSERT_TRUE(side.doc.Open(false, dir.filePath(u"gregorian.qvdt"_s), false, false));
    EXPECT_EQ(dates(side), (QStringList{u"true"_s, u"2025/03/21"_s, u"2026/12/22"_s}));
}
