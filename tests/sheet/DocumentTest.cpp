/*
 * Exercises TDurvanDocument and the record functions under it in a temporary folder, with a
 * FakeScreen and a ScriptedDocumentUi. The screen holds values, grids and defaults, while the UI's
 * saveAs, answer and typedPasswords script the dialogs and its messages and proposals record what
 * was shown. Record-level tests pin the fixed-size field layout and the cell key syntax. Fixture
 * tests save through doc.Save, read the bytes back with ReadDurvanDocument and open them into
 * fresh screens. They cover templates, passwords, options, old-format conversion, failed opens and
 * saves, full disks and long file names.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "DocumentTestSupport.h"
#include "foundation/CappedFileRead.h"
#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "sheet/DurvanDocumentDisk.h"
#include "sheet/SheetTexts.h"
#include "support/SmallDisk.h"

using namespace Durvan;
using namespace SheetPackTest;

namespace
{
// Returns an empty array when the file cannot be opened, so comparing it against saved bytes
// simply fails.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Matches the first field whose key is exactly equal, case included. The "<missing>" marker tells
// an absent key apart from one stored with an empty value.
QString FieldValue(const QList<TDurvanField> &fields, const QString &key)
{
    for (const TDurvanField &f : fields)
        if (f.Key == key)
            return f.Value;
    return u"<missing>"_s;
}

// Each test gets its own temporary folder, screen and UI. doc is declared last, so it is built
// after screen and ui, whose addresses it takes.
class Document : public ::testing::Test
{
protected:
    QString Path(const QString &name) const { return dir.path() + u'/' + name; }

    // Fills the screen with a value of every kind: header fields, end fields and cells.
    void FillInvoice()
    {
        screen.values.insert(u"@number"_s, u"1024"_s);
        screen.values.insert(u"@date"_s, u"1405/01/15"_s);
        screen.values.insert(u"@custname"_s, u"شرکت پخش آریا"_s);
        screen.values.insert(u"@note"_s, QString(60, QChar(u'ی'))); // 120 UTF-8 bytes: crosses a chunk border
        screen.values.insert(u"%takhfif"_s, u"10"_s);
        screen.values.insert(u"&takhfif"_s, u"تخفیف ویژه"_s);
        screen.values.insert(u"~takhfif"_s, u"true"_s);
        screen.values.insert(u"^takhfif"_s, u"-"_s);
        screen.values.insert(u"%pay"_s, u"1,250,000"_s);
        // Three rows are set in table 0 with the middle one left empty, so the file must still
        // record three rows. Table 1 gets one cell with no row count set.
        screen.SetRowCount(0, 3);
        screen.SetCell(0, 1, 0, u"خودکار آبی"_s);
        screen.SetCell(0, 2, 0, u"12"_s);
        screen.SetCell(0, 1, 2, u"دفتر"_s);
        screen.SetCell(1, 1, 0, u"X-1"_s);
    }

    QTemporaryDir dir;
    FakeScreen screen;
    DurvanTest::ScriptedDocumentUi ui;
    TDurvanDocument doc{&screen, &ui};
};
} // namespace

TEST(DocumentRecords, FieldsTakeWholeRecords)
{
    // A value and the number of whole records its field must take.
    struct Case
    {
        QString value;
        int records;
    };
    // The cases bracket a value capacity of 100 bytes per record. 100 ASCII bytes stay in one
    // record and 250 take three. 99 ASCII bytes plus two two-byte Persian letters (103 bytes)
    // spill into a second.
    const Case cases[] = {
        {QString(), 1}, {QString(100, u'a'), 1}, {QString(250, u'a'), 3}, {QString(99, u'a') + u"گب"_s, 2}};
    for (const Case &c : cases)
    {
        QByteArray out;
        ASSERT_TRUE(WriteDurvanField(out, u"k"_s, c.value));
        ASSERT_EQ(out.size(), c.records * DURVAN_RECORD_SIZE);
        for (int i = 0; i < c.records; ++i)
        {
            // The first byte of each record is its index within the field, 0 for the field's first
            // record.
            EXPECT_EQ(static_cast<int>(out.at(i * DURVAN_RECORD_SIZE)), i);
        }
        if (c.value.isEmpty())
        {
            // An empty value still takes one record, whose 100-byte value area from offset 101 is
            // padded with spaces.
            EXPECT_EQ(out.mid(101, 100), QByteArray(100, ' '));
        }
        const QList<TDurvanField> back = ReadDurvanFields(out);
        ASSERT_EQ(back.size(), 1);
        EXPECT_EQ(back.first().Value, c.value);
    }
    QByteArray out;
    // 25501 bytes is one past the limit that 25500 reaches exactly, i.e. 255 records of 100 bytes.
    // The error puts the field key between its two message parts.
    const Result<void> tooLarge = WriteDurvanField(out, u"@Note"_s, QString(25501, u'a'));
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.error().message, SheetTexts::FieldTooLargeStart + u"@Note"_s + SheetTexts::FieldTooLargeEnd);
    EXPECT_TRUE(WriteDurvanField(out, u"k"_s, QString(25500, u'a')));
}

TEST(DocumentRecords, CellKeys)
{
    // Columns are zero-based and lettered like a spreadsheet (26 gives AA, 27 gives AB) and rows
    // are one-based. Table 0 takes no prefix while other tables get "#<table>_".
    EXPECT_EQ(CellKey(0, 0, 1), u"#A1"_s);
    EXPECT_EQ(CellKey(0, 26, 3), u"#AA3"_s);
    EXPECT_EQ(CellKey(2, 27, 10), u"#2_AB10"_s);
    EXPECT_EQ(CellKey(12, 1, 1), u"#12_B1"_s);
    // 701 is ZZ, the last two-letter column, which tests the letter arithmetic at its upper end.
    for (const auto &[t, c, r] : {std::tuple{0, 0, 1}, {0, 26, 3}, {2, 27, 10}, {12, 701, 5}})
    {
        int table = -1, col = -1, row = -1;
        ASSERT_TRUE(ParseCellKey(CellKey(t, c, r), table, col, row));
        EXPECT_EQ(std::tuple(table, col, row), std::tuple(t, c, r));
    }
    int table, col, row;
    // A key with no column letter, with row 0, or without the leading # is refused.
    EXPECT_FALSE(ParseCellKey(u"#1"_s, table, col, row));
    EXPECT_FALSE(ParseCellKey(u"#A0"_s, table, col, row));
    EXPECT_FALSE(ParseCellKey(u"@A1"_s, table, col, row));
}

TEST_F(Document, RoundTripKeepsEveryFieldKind)
{
    FillInvoice();
    screen.sheet.PaymentInfo.Amount = 1250000.5L;
    screen.sheet.PaymentInfo.PayTime = u"14:02"_s;
    screen.sheet.PaymentInfo.RefrenceCode = u"RC1234"_s;
    doc.Options.AddQTax(u"A1"_s, u"IR1"_s, u"7"_s, u"u-1"_s, u"ارسال شد"_s, u"1700000000"_s, u"1405/01/15"_s, 1, true);
    // The first save asks for a name, and ui.saveAs is still empty, so it fails.
    ASSERT_TRUE(doc.Save(true, TDurvanSaveMode::smNormal, u".qkf"_s, false, false) == false); // no name chosen
    ui.saveAs = Path(u"invoice"_s);
    // The dialog now answers a name without an extension, and the save appends .qkf.
    ASSERT_TRUE(doc.Save(true, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    EXPECT_EQ(doc.FileName(), Path(u"invoice.qkf"_s));
    // The proposed name joins the date field, with slashes turned into dashes, and the customer
    // name.
    EXPECT_EQ(ui.proposals.last(), u"1405-01-15-شرکت پخش آریا.qkf"_s);

    const QByteArray bytes = ReadAll(Path(u"invoice.qkf"_s));
    // A saved file is a whole number of records and opens with the Version record, whose index
    // byte is 0.
    ASSERT_EQ(bytes.size() % DURVAN_RECORD_SIZE, 0);
    EXPECT_TRUE(bytes.startsWith(QByteArray("\0Version", 8)));
    const Result<TDurvanDocumentContent> parsed = ReadDurvanDocument(bytes, PasswordProvider());
    ASSERT_TRUE(parsed);
    const TDurvanFileHeader &h = parsed.value().Header;
    EXPECT_EQ(h.Version, u"2"_s);
    EXPECT_EQ(h.FGID, u"TESTSHEET1"_s);
    // ColsName separates tables with '|' and Rows gives one count per table. Atr2 joins the
    // payment amount, time and reference code, and Atr3 carries the options JSON.
    EXPECT_EQ(h.ColsName, u"radif,sharh,count|radif,code"_s);
    EXPECT_EQ(h.Rows, u"3,1"_s);
    EXPECT_EQ(h.ECsName, u"takhfif,pay"_s);
    EXPECT_EQ(h.Atr0, u"0"_s);
    EXPECT_EQ(h.Atr2, u"1250000.5,14:02,RC1234"_s);
    EXPECT_TRUE(h.Atr3.startsWith(u"{\"qtax\":[{\"taxid\":\"A1\""_s));
    const QList<TDurvanField> &f = parsed.value().Fields;
    // Header keys come out capitalised, as @Number, although the screen holds @number.
    EXPECT_EQ(f.first().Key, u"@Number"_s);
    EXPECT_EQ(FieldValue(f, u"^takhfif"_s), u"-"_s);
    EXPECT_EQ(FieldValue(f, u"^pay"_s), u"<missing>"_s); // no operator selector
    EXPECT_EQ(FieldValue(f, u"#B1"_s), u"خودکار آبی"_s);
    // The empty middle row still has its cell record, with an empty value rather than none.
    EXPECT_EQ(FieldValue(f, u"#B2"_s), QString());
    EXPECT_EQ(FieldValue(f, u"#1_B1"_s), u"X-1"_s);

    // open into a fresh screen
    FakeScreen other;
    DurvanTest::ScriptedDocumentUi otherUi;
    TDurvanDocument opened(&other, &otherUi);
    ASSERT_TRUE(opened.Open(true, Path(u"invoice.qkf"_s), false, false));
    EXPECT_EQ(opened.FileName(), Path(u"invoice.qkf"_s));
    EXPECT_FALSE(opened.Changed());
    EXPECT_EQ(other.values.value(u"@custname"_s), u"شرکت پخش آریا"_s);
    EXPECT_EQ(other.values.value(u"@note"_s), screen.values.value(u"@note"_s));
    EXPECT_EQ(other.values.value(u"&takhfif"_s), u"تخفیف ویژه"_s);
    EXPECT_EQ(other.values.value(u"%pay"_s), u"1,250,000"_s);
    // Whole grids compare equal, so row counts and every cell of both tables survive the round
    // trip.
    EXPECT_EQ(other.grids, screen.grids);
    EXPECT_EQ(other.sheet.PaymentInfo.RefrenceCode, u"RC1234"_s);
    EXPECT_DOUBLE_EQ(static_cast<double>(other.sheet.PaymentInfo.Amount), 1250000.5);
    ASSERT_EQ(opened.Options.qtax.size(), 1);
    EXPECT_EQ(opened.Options.qtax.first().msg, u"ارسال شد"_s);
    // The screen's afterOpen counter shows it ran exactly once for this open.
    EXPECT_EQ(other.afterOpen, 1);
}

TEST_F(Document, OpeningWritesOnlyWhatADocumentOwns)
{
    TDurvanFileHeader header{
        u"2"_s, u"TESTSHEET1"_s, u"radif,sharh,count"_s, u"1"_s, u"takhfif,pay"_s, u"0"_s, u"0"_s, u"0,,"_s, u"0"_s};
    // Only keys the sheet defines reach the screen. Setting keys, internal names, unknown fields,
    // the row-number column A and a table the sheet lacks are all dropped.
    const QList<TDurvanField> fields = {{u"@CustName"_s, u"ok"_s},
                                        {u"@SellerPrivateKey"_s, u"stolen"_s},
                                        {u"@edtTaxSendUrl"_s, u"http://evil"_s},
                                        {u"__SetVal"_s, u"x"_s},
                                        {u"<seller.code>"_s, u"x"_s},
                                        {u"%unknownField"_s, u"9"_s},
                                        {u"%Takhfif"_s, u"5"_s},
                                        {u"#A1"_s, u"row number is never written"_s},
                                        {u"#C1"_s, u"3"_s},
                                        {u"#9_A1"_s, u"no such table"_s}};
    WriteFile(Path(u"foreign.qkf"_s), WriteDurvanDocument(header, fields, std::nullopt).value());
    ASSERT_TRUE(doc.Open(true, Path(u"foreign.qkf"_s), false, false));
    // screen.written lists each value key the open set, in order.
    EXPECT_EQ(screen.written, (QStringList{u"@CustName"_s, u"%Takhfif"_s}));
    // Of the cells, only #C1 lands, at column 2 of row 0 in table 0.
    EXPECT_EQ(screen.grids.at(0).at(0), (QStringList{QString(), QString(), u"3"_s}));
}

TEST_F(Document, StoredColumnNamesFindTheirColumns)
{
    // the file's columns are sharh then count; the sheet has radif, sharh, count
    TDurvanFileHeader header{u"2"_s, u"TESTSHEET1"_s, u"sharh,count"_s, u"2"_s, QString(),
                             u"0"_s, u"0"_s,          QString(),        u"0"_s};
    // In the file's own column list #A1 is sharh and #B1 is count, so the open must map them by
    // name to the sheet's columns 1 and 2.
    WriteFile(Path(u"cols.qkf"_s),
              WriteDurvanDocument(header, {{u"#A1"_s, u"قلم"_s}, {u"#B1"_s, u"2"_s}, {u"#A2"_s, u"دفتر"_s}},
                                  std::nullopt)
                  .value());
    ASSERT_TRUE(doc.Open(true, Path(u"cols.qkf"_s), false, false));
    // The header's Rows of 2 gives two grid rows.
    ASSERT_EQ(screen.grids.at(0).size(), 2);
    EXPECT_EQ(screen.grids.at(0).at(0), (QStringList{QString(), u"قلم"_s, u"2"_s}));
    EXPECT_EQ(screen.grids.at(0).at(1).at(1), u"دفتر"_s);
}

TEST_F(Document, TemplateKeepsFilledRowsAndAppendsThem)
{
    screen.SetRowCount(0, 3);
    screen.SetCell(0, 1, 0, u"a"_s);
    screen.SetCell(0, 1, 2, u"c"_s);
    screen.values.insert(u"@number"_s, u"77"_s);
    screen.values.insert(u"%takhfif"_s, u"0"_s);
    screen.defaults.insert(u"%takhfif"_s, u"0"_s);
    ui.saveAs = Path(u"t.qvdt"_s);
    // With the .qvdt extension the save writes a template, and the document does not take the
    // template as its file name.
    ASSERT_TRUE(doc.Save(true, TDurvanSaveMode::smNormal, u".qvdt"_s, false, false));
    EXPECT_TRUE(doc.FileName().isEmpty()); // a template never becomes the document's file
    const QList<TDurvanField> fields =
        ReadDurvanDocument(ReadAll(Path(u"t.qvdt"_s)), PasswordProvider()).value().Fields;
    QStringList keys;
    for (const TDurvanField &f : fields)
        keys.append(f.Key);
    EXPECT_EQ(keys.first(), u"@Number"_s);
    EXPECT_TRUE(keys.contains(u"#B1"_s));
    EXPECT_TRUE(keys.contains(u"#B3"_s));
    EXPECT_FALSE(keys.contains(u"#B2"_s));
    EXPECT_FALSE(keys.contains(u"#A1"_s));      // empty cells are left out
    EXPECT_FALSE(keys.contains(u"%takhfif"_s)); // equals its default

    // into an invoice with two filled rows: its rows come after them, its number is not taken
    FakeScreen target;
    target.SetRowCount(0, 2);
    target.SetCell(0, 1, 0, u"x"_s);
    target.SetCell(0, 1, 1, u"y"_s);
    target.values.insert(u"@number"_s, u"5"_s);
    DurvanTest::ScriptedDocumentUi targetUi;
    TDurvanDocument invoice(&target, &targetUi);
    invoice.setFileName(Path(u"mine.qkf"_s));
    // Opened with its first argument false, the template is merged into the current invoice. The
    // two filled rows stay at 0 and 1 and the template's three rows follow at 2 to 4, five in all.
    // @number and the file name are kept.
    ASSERT_TRUE(invoice.Open(false, Path(u"t.qvdt"_s), false, false));
    ASSERT_EQ(target.grids.at(0).size(), 5);
    EXPECT_EQ(target.grids.at(0).at(2).at(1), u"a"_s);
    EXPECT_EQ(target.grids.at(0).at(4).at(1), u"c"_s);
    EXPECT_EQ(target.values.value(u"@number"_s), u"5"_s);
    EXPECT_EQ(invoice.FileName(), Path(u"mine.qkf"_s));

    // Blank rows below the last filled one (a new invoice's default rows) take the template's
    // rows instead of standing as a gap above them.
    for (const int filled : {0, 1})
    {
        FakeScreen blank;
        blank.SetRowCount(0, 5);
        if (filled)
            blank.SetCell(0, 1, 0, u"x"_s);
        DurvanTest::ScriptedDocumentUi blankUi;
        TDurvanDocument fresh(&blank, &blankUi);
        ASSERT_TRUE(fresh.Open(false, Path(u"t.qvdt"_s), false, false));
        ASSERT_EQ(blank.grids.at(0).size(), 5) << filled;
        EXPECT_EQ(blank.grids.at(0).at(filled).at(1), u"a"_s) << filled;
        EXPECT_EQ(blank.grids.at(0).at(filled + 2).at(1), u"c"_s) << filled;
    }
}

TEST_F(Document, TemplateSavedFromAProtectedInvoiceCarriesNoPassword)
{
    FillInvoice();
    doc.SetPassword(u"Secret.9"_s, u"me@example.com"_s);
    ui.saveAs = Path(u"t.qvdt"_s);
    // Saved as a template while the document has a password set.
    ASSERT_TRUE(doc.Save(true, TDurvanSaveMode::smNormal, u".qvdt"_s, false, true));
    const QByteArray bytes = ReadAll(Path(u"t.qvdt"_s));
    EXPECT_FALSE(bytes.contains("me@example.com"));
    // Read without any password, as a new invoice starting from it reads it.
    const Result<TDurvanDocumentContent> read = ReadDurvanDocument(bytes, PasswordProvider());
    ASSERT_TRUE(read) << read.error().message.toStdString();
    // The header's Atr1 is "0", as in the plain headers these tests build by hand.
    EXPECT_EQ(read.value().Header.Atr1, u"0"_s);
    EXPECT_EQ(FieldValue(read.value().Fields, u"@CustName"_s), u"شرکت پخش آریا"_s);
    // The invoice itself stays protected.
    EXPECT_EQ(doc.Password(), u"Secret.9"_s);
    FakeScreen fresh;
    DurvanTest::ScriptedDocumentUi freshUi;
    TDurvanDocument opened(&fresh, &freshUi);
    // No password is typed: a box that asked for one would be cancelled.
    EXPECT_TRUE(opened.Open(true, Path(u"t.qvdt"_s), false, false));
}

// A short name relative to the current folder opens that folder's file; only an empty name asks.
TEST_F(Document, ShortRelativeNamesOpenFromTheCurrentFolder)
{
    FillInvoice();
    ui.saveAs = Path(u"d.qkf"_s);
    ASSERT_TRUE(doc.Save(true, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    // A second file with a two-letter name is opened the same way.
    ASSERT_TRUE(QFile::copy(Path(u"d.qkf"_s), Path(u"ab.qkf"_s)));
    const QString previous = QDir::currentPath();
    // Switches the process's current folder. The previous one is put back at the end of the test.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const QString &name : {u"d.qkf"_s, u"ab.qkf"_s})
    {
        SCOPED_TRACE(name.toStdString());
        // Values are cleared before each open, so the check shows that this open filled them.
        screen.values.clear();
        EXPECT_TRUE(doc.Open(true, name, false, false)) << ui.messages.join(u'\n').toStdString();
        EXPECT_EQ(screen.values.value(u"@custname"_s), u"شرکت پخش آریا"_s);
        // The document keeps the absolute path, not the short name it was given.
        EXPECT_EQ(doc.FileName(), QDir::current().absoluteFilePath(name));
    }
    // An empty name still asks; nobody answers here.
    EXPECT_FALSE(doc.Open(true, QString(), false, false));
    QDir::setCurrent(previous);
}

TEST_F(Document, FailedOpenLeavesThePreviousDocument)
{
    FillInvoice();
    ui.saveAs = Path(u"mine.qkf"_s);
    ASSERT_TRUE(doc.Save(true, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    const QByteArray saved = ReadAll(Path(u"mine.qkf"_s));

    // missing file, damaged bytes, a newer version
    EXPECT_FALSE(doc.Open(true, Path(u"none.qkf"_s), false, false));
    EXPECT_EQ(ui.messages.last(), SheetTexts::OpenFileMissing);
    QByteArray newer;
    (void)WriteDurvanField(newer, u"Version"_s, u"3"_s);
    WriteFile(Path(u"newer.qkf"_s), newer);
    EXPECT_FALSE(doc.Open(true, Path(u"newer.qkf"_s), false, false));
    EXPECT_EQ(ui.messages.last(), SheetTexts::DocumentNewerVersion);
    // Neither refused open moved the document off its earlier file.
    EXPECT_EQ(doc.FileName(), Path(u"mine.qkf"_s));

    // a sheet that cannot be found: the screen's sheet is gone, so the document starts empty
    TDurvanFileHeader header{u"2"_s, u"OTHERSHEET"_s, QString(), u"0"_s, QString(), u"0"_s, u"0"_s, QString(), u"0"_s};
    WriteFile(Path(u"other.qkf"_s), WriteDurvanDocument(header, {}, std::nullopt).value());
    EXPECT_FALSE(doc.Open(true, Path(u"other.qkf"_s), false, false));
    EXPECT_TRUE(ui.messages.last().startsWith(SheetTexts::SheetNotFoundStart + u"OTHERSHEET"_s));
    // A sheet id with parent-folder steps is refused before it is passed to the screen, so
    // requestedGids never holds it.
    header.FGID = u"../../TESTSHEET1"_s;
    WriteFile(Path(u"climb.qkf"_s), WriteDurvanDocument(header, {}, std::nullopt).value());
    EXPECT_FALSE(doc.Open(true, Path(u"climb.qkf"_s), false, false));
    EXPECT_FALSE(screen.requestedGids.contains(header.FGID)); // never handed on
    EXPECT_TRUE(doc.FileName().isEmpty());
    ui.saveAs.clear();
    // With no file name and no name from the dialog the save fails, and mine.qkf keeps its saved
    // bytes.
    EXPECT_FALSE(doc.Save(false, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    EXPECT_EQ(ReadAll(Path(u"mine.qkf"_s)), saved);
}

TEST_F(Document, FailedSaveKeepsTheOldFile)
{
    FillInvoice();
    ui.saveAs = Path(u"big.qkf"_s);
    ASSERT_TRUE(doc.Save(true, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    const QByteArray before = ReadAll(Path(u"big.qkf"_s));
    // One byte over the field limit makes the save fail. The old file keeps its bytes and no
    // temporary is left in the folder.
    screen.values.insert(u"@note"_s, QString(25501, u'a'));
    EXPECT_FALSE(doc.Save(false, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    EXPECT_TRUE(ui.messages.last().contains(SheetTexts::FieldTooLargeEnd));
    EXPECT_EQ(ReadAll(Path(u"big.qkf"_s)), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"big.qkf"_s});
    // Under a new name, which the save takes first: nothing is left under it.
    ui.saveAs = Path(u"new.qkf"_s);
    EXPECT_FALSE(doc.Save(true, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"big.qkf"_s});
}

// A save onto a full disk said "Failure to write block: Unknown error" for the backup copy and only
// "خطا در ذخیره فایل" for the file itself. Both now say the disk is full, and the file stays whole.
TEST_F(Document, ASaveOntoAFullDiskSaysTheDiskIsFull)
{
    // Asks for a small disk of size 512. With none available the path is empty and the test
    // returns without checking.
    const QString disk = DurvanTest::SmallDiskOrRunThere(512);
    if (disk.isEmpty())
        return;
    // The backup copies go to the documents folder, on the same small disk.
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // The scope guard puts HOME and XDG_CONFIG_HOME back even when an assertion returns early.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", config);
    });
    // Pointing both variables into the small disk moves GetBackupFolder there, which the next line
    // checks.
    qputenv("HOME", QFile::encodeName(disk));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk + u"/.config"_s));
    ASSERT_TRUE(GetBackupFolder().startsWith(disk)) << qPrintable(GetBackupFolder());

    FillInvoice();
    const QString saved = disk + u"/saved.qkf"_s;
    ui.saveAs = saved;
    ASSERT_TRUE(doc.Save(true, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    const QByteArray before = ReadAll(saved);
    // FillDisk leaves a file named filler taking the remaining space, and the longer note makes
    // the next save too big to fit.
    DurvanTest::FillDisk(disk);
    screen.values.insert(u"@note"_s, QString(20000, u'a'));

    struct Case
    {
        const char *what;
        bool saveAs;
        QString target;
        QStringList said;
    };
    // Saving over the existing file first copies a backup, so two messages appear, backup then
    // move. A new file has no backup, so only the move fails.
    for (const Case &c :
         {Case{"the saved file again", false, saved, {SheetTexts::BackupCopyFailed, SheetTexts::SaveMoveFailed}},
          Case{"a new file", true, disk + u"/new.qkf"_s, {SheetTexts::SaveMoveFailed}}})
    {
        ui.messages.clear();
        ui.saveAs = c.target;
        EXPECT_FALSE(doc.Save(c.saveAs, TDurvanSaveMode::smNormal, u".qkf"_s, false, false)) << c.what;
        ASSERT_EQ(ui.messages.size(), c.said.size()) << c.what << qPrintable(ui.messages.join(u" | "_s));
        for (qsizetype i = 0; i < c.said.size(); ++i)
        {
            EXPECT_TRUE(ui.messages.at(i).startsWith(c.said.at(i))) << c.what << qPrintable(ui.messages.at(i));
            // Every message ends with a newline and DISK_FULL_TEXT, whichever step failed.
            EXPECT_TRUE(ui.messages.at(i).endsWith(u'\n' + DISK_FULL_TEXT)) << c.what << qPrintable(ui.messages.at(i));
        }
    }
    // The earlier file is intact, and only filler and the saved file remain: no backup or
    // temporary is left behind.
    EXPECT_EQ(ReadAll(saved), before);
    EXPECT_EQ(QDir(disk).entryList(QDir::Files), (QStringList{u"filler"_s, u"saved.qkf"_s}));
}

TEST_F(Document, BackupCounterWrapsAfterTen)
{
    FillInvoice();
    ui.saveAs = Path(u"counted.qkf"_s);
    // The first save asks for a name and the next eleven reuse it. Each save adds a backup copy.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(doc.Save(i == 0, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    const QStringList backups = QDir(GetBackupFolder()).entryList({u"*_counted_*"_s}, QDir::Files, QDir::Name);
    // Twelve saves leave ten backups, numbered 1 to 10 in their names.
    ASSERT_EQ(backups.size(), 10);
    const QByteArray folder = (dir.path() + u'/').toUtf8();
    // Backup names begin with a sum over the folder path with its trailing slash: each UTF-8 byte
    // times its one-based position. For "/a/" that is 47·1 + 97·2 + 47·3 = 382.
    qint64 sum = 0;
    for (qsizetype i = 0; i < folder.size(); ++i)
        sum += static_cast<quint8>(folder.at(i)) * (i + 1);
    EXPECT_TRUE(backups.contains(QString::number(sum) + u"_counted_1_.qkf"_s));
    EXPECT_TRUE(backups.contains(QString::number(sum) + u"_counted_10_.qkf"_s));
}

// A customer's name of about 125 Persian letters through the name pattern made a name past the 255
// bytes the disk takes: the save dialog greyed its button, or the save ended in a bare «خطا در ذخیره
// فایل». The name is offered cut before its ending to one the document can also be saved over under
// (a save writes a temporary named after the file first), and its copies and backups fit as well;
// a name typed too long is refused with the reason.
TEST_F(Document, ALongCustomersNameGivesANameTheDiskTakes)
{
    FillInvoice();
    // 14 + 1 + 120 = 135 characters, all but the space taking two UTF-8 bytes.
    const QString customer = QString(14, QChar(u'ش')) + u" "_s + QString(120, QChar(u'ک'));
    screen.values.insert(u"@custname"_s, customer);
    // The offered name is the 11-byte date prefix, 117 characters of the name and ".qkf". The 117
    // are 14 two-byte letters, a space and 102 two-byte letters, 233 bytes, so 11 + 233 + 4 = 248
    // bytes must equal SAVED_NAME_MAX_BYTES.
    const QString offered = u"1405-01-15-"_s + customer.left(117) + u".qkf"_s;
    ASSERT_EQ(QFile::encodeName(offered).size(), SAVED_NAME_MAX_BYTES);
    // autoFolder is the folder an smAuto save writes its offered name to, without the name dialog.
    screen.autoFolder = dir.path();
    ASSERT_TRUE(doc.Save(false, TDurvanSaveMode::smAuto, u".qkf"_s, false, false))
        << ui.messages.join(u'|').toStdString();
    EXPECT_EQ(doc.FileName(), Path(offered));
    EXPECT_TRUE(QFile::exists(Path(offered)));
    // Saved again over itself, with its backup beside.
    ASSERT_TRUE(doc.Save(false, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'|').toStdString();
    // Exactly one backup was made under this name, so the backup's name fitted as well.
    EXPECT_EQ(QDir(GetBackupFolder()).entryList({u"*_1405-01-15-*"_s}, QDir::Files).size(), 1);

    // A second invoice of the customer is offered the name with a counter, which fits too.
    TDurvanDocument other{&screen, &ui};
    ui.saveAs = QString();
    // A second document on the same screen is offered the same base name. As that file exists it
    // gets " (2)", and with saveAs empty the dialog is cancelled and the save fails.
    EXPECT_FALSE(other.Save(false, TDurvanSaveMode::smAuto, u".qkf"_s, false, false));
    ASSERT_FALSE(ui.proposals.isEmpty());
    EXPECT_TRUE(ui.proposals.last().endsWith(u" (2).qkf"_s)) << ui.proposals.last().toStdString();
    EXPECT_LE(QFile::encodeName(ui.proposals.last()).size(), SAVED_NAME_MAX_BYTES);

    // Typed too long in the dialog: said why, and nothing written.
    ui.messages.clear();
    // 130 two-byte letters are 260 bytes, over the limit before .qkf is even added.
    const QString typed = Path(QString(130, QChar(u'ک')));
    ui.saveAs = typed;
    EXPECT_FALSE(other.Save(true, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    EXPECT_EQ(ui.messages, QStringList{SheetTexts::FileNameTooLong});
    EXPECT_FALSE(QFile::exists(typed + u".qkf"_s));
}

// A file named on another machine or by a file manager may take 249 to 255 bytes: the disk holds
// it, but the temporary a save writes beside it first (its name and seven characters more) it
// refuses, and such an invoice, opened and changed, could only end in «خطا در ذخیره فایل». It is
// saved over now, keeping its mode, with its backup beside, and nothing left in its folder.
TEST_F(Document, AFileNamedTooLongForATemporaryIsSavedOver)
{
    for (const int letters : {122, 124, 125})
    {
        // Persian letters take two bytes: 248 + 4 up to 250 + 4 bytes with ".qkf".
        const QString name = QString(letters, QChar(u'ک')) + u".qkf"_s;
        SCOPED_TRACE(QFile::encodeName(name).size());
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        FillInvoice();
        // The invoice is saved under a short name and then renamed, since a save would refuse the
        // long name typed into its dialog.
        ui.saveAs = folder.filePath(u"short"_s);
        TDurvanDocument written{&screen, &ui};
        ASSERT_TRUE(written.Save(true, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
        ASSERT_TRUE(QFile::rename(folder.filePath(u"short.qkf"_s), path));
        // Owner read/write plus group read is an unusual mode, so the later check shows the save
        // kept it.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

        FakeScreen opened;
        DurvanTest::ScriptedDocumentUi openedUi;
        TDurvanDocument reopened{&opened, &openedUi};
        ASSERT_TRUE(reopened.Open(true, path, false, false));
        opened.values.insert(u"@note"_s, u"پس از ویرایش"_s);
        EXPECT_TRUE(reopened.Save(false, TDurvanSaveMode::smNormal, u".qkf"_s, false, false))
            << openedUi.messages.join(u'|').toStdString();
        EXPECT_TRUE(openedUi.messages.isEmpty()) << openedUi.messages.join(u'|').toStdString();
        EXPECT_EQ(reopened.FileName(), path);
        const Result<TDurvanDocumentContent> back = ReadDurvanDocument(ReadAll(path), PasswordProvider());
        ASSERT_TRUE(back);
        EXPECT_EQ(FieldValue(back.value().Fields, u"@Note"_s), u"پس از ویرایش"_s);
        // Qt adds ReadUser and WriteUser for the current user's access on top of the owner bits,
        // so they are masked out before comparing.
        EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        // Hidden entries are listed too, so a leftover temporary of any name would fail this.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{name});
    }
    // The copy an old-format file keeps before it is converted fits beside such a name too.
    const QString old = Path(QString(125, QChar(u'ک')) + u".qkf"_s);
    // The name has 125 two-byte letters plus ".qkf", 254 bytes. The conversion backup name for it
    // must be cut to the same limit while keeping its .qkf_backup ending.
    const QString backup = FreeOldFormatBackupName(old);
    EXPECT_LE(QFile::encodeName(QFileInfo(backup).fileName()).size(), SAVED_NAME_MAX_BYTES);
    EXPECT_TRUE(backup.endsWith(u".qkf_backup"_s)) << backup.toStdString();
    EXPECT_EQ(QFileInfo(backup).path(), dir.path());
}

TEST_F(Document, ProtectedDocumentOpensOnlyWithItsPassword)
{
    FillInvoice();
    doc.SetPassword(u"Secret.9"_s, u"me@example.com"_s);
    ui.saveAs = Path(u"locked.qkf"_s);
    ASSERT_TRUE(doc.Save(true, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    const QByteArray first = ReadAll(Path(u"locked.qkf"_s));
    // The file shows neither the password, the reset text nor the plain customer name, so the body
    // is not stored as plain text.
    EXPECT_FALSE(first.contains("Secret.9"));
    EXPECT_FALSE(first.contains("me@example.com"));
    EXPECT_FALSE(first.contains(u"شرکت پخش آریا"_s.toUtf8()));
    // The first record still reads as version 2 through DocumentVersionOf, but its value is longer
    // than the plain "2" and carries more than the number.
    const QList<TDurvanField> head = ReadDurvanFields(first.left(DURVAN_RECORD_SIZE));
    EXPECT_EQ(DocumentVersionOf(head.first().Value), 2);
    EXPECT_GT(head.first().Value.size(), 10);

    ASSERT_TRUE(doc.Save(false, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    // Two saves of the same content with the same password give different bodies.
    EXPECT_NE(ReadAll(Path(u"locked.qkf"_s)).mid(DURVAN_RECORD_SIZE, 400), first.mid(DURVAN_RECORD_SIZE, 400));

    FakeScreen other;
    DurvanTest::ScriptedDocumentUi otherUi;
    TDurvanDocument opened(&other, &otherUi);
    // Two wrong passwords, one differing only in case, leave the open failed and the screen empty.
    otherUi.typedPasswords = {u"secret.9"_s, u"Secret.8"_s};
    EXPECT_FALSE(opened.Open(true, Path(u"locked.qkf"_s), false, false));
    EXPECT_TRUE(other.values.isEmpty());
    otherUi.typedPasswords.append(u"Secret.9"_s);
    ASSERT_TRUE(opened.Open(true, Path(u"locked.qkf"_s), false, false));
    EXPECT_EQ(other.values.value(u"@custname"_s), u"شرکت پخش آریا"_s);
    EXPECT_EQ(opened.Password(), u"Secret.9"_s);
    EXPECT_EQ(opened.ResetPassInfo(), u"me@example.com"_s);

    // a tampered body is refused even with the right password
    QByteArray tampered = ReadAll(Path(u"locked.qkf"_s));
    // Flipping one bit 150 bytes into the body makes the open fail, so the sealed body carries an
    // integrity check.
    tampered[DURVAN_RECORD_SIZE + 150] = static_cast<char>(tampered.at(DURVAN_RECORD_SIZE + 150) ^ 1);
    WriteFile(Path(u"tampered.qkf"_s), tampered);
    EXPECT_FALSE(opened.Open(true, Path(u"tampered.qkf"_s), false, false));
    EXPECT_EQ(opened.FileName(), Path(u"locked.qkf"_s));

    // removing the password writes a plain file again
    opened.SetPassword(QString(), QString());
    ASSERT_TRUE(opened.Save(false, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    const QByteArray plain = ReadAll(Path(u"locked.qkf"_s));
    // With the password removed, the first record's value is the plain "2" again.
    EXPECT_EQ(ReadDurvanFields(plain.left(DURVAN_RECORD_SIZE)).first().Value, u"2"_s);
    EXPECT_TRUE(plain.contains(u"شرکت پخش آریا"_s.toUtf8()));
}

TEST_F(Document, OptionsRecordInFilesOnDisk)
{
    FillInvoice();
    ui.saveAs = Path(u"opts.qkf"_s);
    ASSERT_TRUE(doc.Save(true, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    TDurvanFileOptions options;
    EXPECT_FALSE(TDurvanDocument::ReadOptions(Path(u"opts.qkf"_s), options)); // Atr3 is "0"
    options.AddQTax(u"T"_s, u"I"_s, u"1"_s, u"U"_s, u"ok"_s, u"D"_s, u"S"_s, 2, true);
    TDurvanDocument worker(&screen, &ui);
    // SaveOptions and ReadOptions work on the file on disk without opening it into a screen, and
    // the stored fields stay as they were.
    ASSERT_TRUE(worker.SaveOptions(Path(u"opts.qkf"_s), options));
    TDurvanFileOptions back;
    ASSERT_TRUE(TDurvanDocument::ReadOptions(Path(u"opts.qkf"_s), back));
    ASSERT_EQ(back.qtax.size(), 1);
    EXPECT_EQ(back.qtax.first().ins, 2);
    const QList<TDurvanField> fields =
        ReadDurvanDocument(ReadAll(Path(u"opts.qkf"_s)), PasswordProvider()).value().Fields;
    EXPECT_EQ(FieldValue(fields, u"@CustName"_s), u"شرکت پخش آریا"_s);
    EXPECT_FALSE(TDurvanDocument::ReadOptions(Path(u"none.qkf"_s), back));
    // OptionsAddQTax appends one entry to the file's stored options, taking the count from 1 to 2.
    ASSERT_TRUE(TDurvanDocument::OptionsAddQTax(Path(u"opts.qkf"_s), u"T2"_s, u"I"_s, u"1"_s, u"U"_s, u"D"_s, u"m"_s,
                                                u"S"_s, 1, false, ui));
    ASSERT_TRUE(TDurvanDocument::ReadOptions(Path(u"opts.qkf"_s), back));
    EXPECT_EQ(back.qtax.size(), 2);
    // On a missing file it fails and reports through the UI it is given.
    EXPECT_FALSE(TDurvanDocument::OptionsAddQTax(Path(u"none.qkf"_s), u"T"_s, {}, {}, {}, {}, {}, {}, 1, true, ui));
    EXPECT_TRUE(ui.messages.last().startsWith(SheetTexts::OptionsSaveFailed));

    // a protected file opened in this run is sealed again with its own key
    doc.SetPassword(u"pass1234"_s, u"r"_s);
    ASSERT_TRUE(doc.Save(false, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    // The options are written after the password save, and the reopen with that password shows
    // both the options and the fields survived the reseal.
    ASSERT_TRUE(worker.SaveOptions(Path(u"opts.qkf"_s), options));
    FakeScreen other;
    DurvanTest::ScriptedDocumentUi otherUi;
    otherUi.typedPasswords = {u"pass1234"_s};
    TDurvanDocument opened(&other, &otherUi);
    ASSERT_TRUE(opened.Open(true, Path(u"opts.qkf"_s), false, false));
    EXPECT_EQ(opened.Options.qtax.size(), 1);
    EXPECT_EQ(other.values.value(u"@custname"_s), u"شرکت پخش آریا"_s);
}

TEST(DocumentOptions, AddingAndCapping)
{
    TDurvanFileOptions options;
    // Two failures with the same identifiers merge into one entry that keeps the first message. A
    // success is added as an entry of its own.
    options.AddQTax(u"t"_s, u"i"_s, u"n"_s, u"u"_s, u"first"_s, u"d"_s, u"s"_s, 1, false);
    options.AddQTax(u"t"_s, u"i"_s, u"n"_s, u"u"_s, u"other message"_s, u"d"_s, u"s"_s, 1, false);
    EXPECT_EQ(options.qtax.size(), 1);
    options.AddQTax(u"t"_s, u"i"_s, u"n"_s, u"u"_s, u"ok"_s, u"d"_s, u"s"_s, 1, true);
    EXPECT_EQ(options.qtax.size(), 2);
    EXPECT_EQ(
        options.AsJson(),
        uR"({"qtax":[{"taxid":"t","irtaxid":"i","inno":"n","uid":"u","msg":"first","indatim":"d","dateSent":"s","ins":1,"success":false},{"taxid":"t","irtaxid":"i","inno":"n","uid":"u","msg":"ok","indatim":"d","dateSent":"s","ins":1,"success":true}]})"_s);

    // many long failures after one success: the success stays, the record stays savable
    const QString longMessage(5000, QChar(u'خ'));
    // Forty failures of 10000 UTF-8 bytes each cannot all be kept. The list is trimmed to
    // MAX_ITEMS and MAX_JSON_BYTES, keeping the earlier success first and the newest failure last.
    for (int i = 0; i < 40; ++i)
        options.AddQTax(u"t"_s, u"i"_s, u"n"_s, u"u"_s, longMessage, QString::number(i), u"s"_s, 2, false);
    EXPECT_LE(options.qtax.size(), TDurvanFileOptions::MAX_ITEMS);
    EXPECT_TRUE(options.qtax.first().success);
    EXPECT_EQ(options.qtax.last().indatim, u"39"_s);
    EXPECT_LE(options.AsJson().toUtf8().size(), TDurvanFileOptions::MAX_JSON_BYTES);
    QByteArray out;
    // The capped JSON is written as the Atr3 field without reaching the field size limit.
    EXPECT_TRUE(WriteDurvanField(out, u"Atr3"_s, options.AsJson()));
}

namespace
{
// The sheet every converted old document names, with the five columns the conversion stores.
const QString OLD_FORMAT_SHEET = uR"([Info]
GID=QVDX07DDB16130D39033E
Groups=2
[Table]
Cols=6
name0=radif
name1=count
name2=sharh
name3=fe
name4=pe
name5=note
[EndCalcs]
Count=3
name0=takhfif
name1=maliyat
name2=avarez
)"_s;

// Builds one old-format record of five fields with capacities 70, 70, 40, 40 and 40. Each field is
// a length byte, the bytes cut to capacity and zero padding, 265 bytes in all.
QByteArray OldRecord(const QList<QByteArray> &fields)
{
    const int sizes[] = {70, 70, 40, 40, 40};
    QByteArray record;
    for (int i = 0; i < 5; ++i)
    {
        const QByteArray f = fields.value(i).left(sizes[i]);
        record.append(static_cast<char>(f.size()));
        record.append(f);
        record.append(QByteArray(sizes[i] - f.size(), '\0'));
    }
    return record;
}
} // namespace

TEST_F(Document, OldFormatIsConvertedInPlace)
{
    // record fields are C1, C5, C2, C3, C4 in file order; "\xD3\xE1\xC7\xE3" is a cp1256 word
    QByteArray old = OldRecord({"Ali,C-7", "Tehran", "12", "1399/01/02", "P1"});
    // From the second record, "9" becomes %maliyat, and "note " trimmed followed by "abc" becomes
    // @note.
    old += OldRecord({"150", "", "9", "abc", "note "});
    old += OldRecord({"\xD3\xE1\xC7\xE3", "row-note", "2", "1000", "2000"});
    WriteFile(Path(u"old.qkf"_s), old);

    const QList<TDurvanField> fields =
        ReadDurvanDocument(ConvertOldDocumentBytes(old).value(), PasswordProvider()).value().Fields;
    EXPECT_EQ(FieldValue(fields, u"@custname"_s), u"Ali"_s);
    EXPECT_EQ(FieldValue(fields, u"@custbcode"_s), u"C-7"_s);
    EXPECT_EQ(FieldValue(fields, u"@custpcode"_s), u"<missing>"_s);
    EXPECT_EQ(FieldValue(fields, u"@number"_s), u"12"_s);
    EXPECT_EQ(FieldValue(fields, u"%takhfif"_s), u"0"_s);
    EXPECT_EQ(FieldValue(fields, u"%maliyat"_s), u"9"_s);
    EXPECT_EQ(FieldValue(fields, u"%avarez"_s), u"0"_s);
    EXPECT_EQ(FieldValue(fields, u"@note"_s), u"noteabc"_s);
    EXPECT_EQ(FieldValue(fields, u"#A1"_s), u"سلام"_s);
    EXPECT_EQ(FieldValue(fields, u"#E1"_s), u"row-note"_s);

    // Opening converts the file in place: the original bytes go to old.qkf_backup and old.qkf is
    // rewritten in the new format.
    FakeScreen target(OLD_FORMAT_SHEET);
    TDurvanDocument converted(&target, &ui);
    ASSERT_TRUE(converted.Open(true, Path(u"old.qkf"_s), false, false));
    EXPECT_EQ(target.grids.at(0).at(0),
              (QStringList{QString(), u"2"_s, u"سلام"_s, u"1000"_s, u"2000"_s, u"row-note"_s}));
    EXPECT_EQ(ReadAll(Path(u"old.qkf_backup"_s)), old);
    EXPECT_FALSE(IsOldDurvanFormat(ReadAll(Path(u"old.qkf"_s))));

    // two records only: no rows; a stream in the old format is refused
    const QByteArray twoRecords = old.left(2 * 265);
    EXPECT_EQ(ReadDurvanDocument(ConvertOldDocumentBytes(twoRecords).value(), PasswordProvider()).value().Header.Rows,
              u"0"_s);
    // Old-format bytes handed over as a stream, with no file name, are refused with
    // OldTemplateRefused.
    EXPECT_FALSE(converted.Open(false, QString(), false, false, &twoRecords));
    EXPECT_EQ(ui.messages.last(), SheetTexts::OldTemplateRefused);
}

namespace
{
// A minimal three-record old document whose third record gives one row.
QByteArray OldDocument()
{
    return OldRecord({"Ali", "Tehran", "12", "1399/01/02", ""}) + OldRecord({"0", "", "9", "", ""})
           + OldRecord({"pen", "", "2", "1000", "2000"});
}

// Stops the conversion at one step as a kill would, for as long as it lives.
class StopConversionAt
{
public:
    // The hook returns false only at the chosen step, which ends the conversion there. Every other
    // step proceeds.
    explicit StopConversionAt(OldConversionStep step)
    {
        setOldConversionStepHook([step](OldConversionStep reached) { return reached != step; });
    }
    // Clearing the hook on destruction lets later conversions in the test run to the end.
    ~StopConversionAt() { setOldConversionStepHook({}); }
    // Copying is deleted so only one object ever clears the hook.
    StopConversionAt(const StopConversionAt &) = delete;
    StopConversionAt &operator=(const StopConversionAt &) = delete;
};
} // namespace

// Killed between any two steps, the conversion leaves the old or the converted document under
// the document's own name and nothing half-written beside it; the next open converts it.
TEST_F(Document, OldFormatConversionKilledAtAnyStepKeepsTheDocumentUnderItsName)
{
    const QByteArray old = OldDocument();
    FakeScreen target(OLD_FORMAT_SHEET);
    TDurvanDocument converting(&target, &ui);
    for (const OldConversionStep step :
         {OldConversionStep::Converted, OldConversionStep::BackupWritten, OldConversionStep::Replaced})
    {
        // Each step uses its own subfolder, named after the step's number, so leftovers from one
        // step cannot mask another.
        const QString folder = Path(QString::number(int(step)));
        const QString path = folder + u"/old.qkf"_s;
        WriteFile(path, old);
        {
            // The inner scope removes the hook before the reopen below.
            const StopConversionAt kill(step);
            EXPECT_FALSE(converting.ConvertOldFormat(path));
        }
        const QByteArray left = ReadAll(path);
        // Whatever step the conversion stopped at, the document's name holds either the old bytes
        // or a readable new-format file.
        EXPECT_TRUE(left == old || ReadDurvanDocument(left, PasswordProvider()).ok()) << int(step);
        // Only the document itself and backups holding exactly the old bytes may remain.
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            EXPECT_TRUE(name == u"old.qkf"_s
                        || (name.startsWith(u"old.qkf_backup"_s) && ReadAll(folder + u'/' + name) == old))
                << name.toStdString();

        // The next open completes the conversion: the file is in the new format and old.qkf_backup
        // holds the original bytes.
        ASSERT_TRUE(converting.Open(true, path, false, false)) << int(step);
        EXPECT_FALSE(IsOldDurvanFormat(ReadAll(path)));
        EXPECT_EQ(ReadAll(folder + u"/old.qkf_backup"_s), old);
    }
}

// A backup left by an earlier conversion used to stop every later one with "file in use".
TEST_F(Document, StaleBackupDoesNotBlockTheConversion)
{
    WriteFile(Path(u"old.qkf"_s), OldDocument());
    WriteFile(Path(u"old.qkf_backup"_s), "from an earlier conversion");
    FakeScreen target(OLD_FORMAT_SHEET);
    TDurvanDocument converting(&target, &ui);
    ASSERT_TRUE(converting.Open(true, Path(u"old.qkf"_s), false, false));
    EXPECT_FALSE(IsOldDurvanFormat(ReadAll(Path(u"old.qkf"_s))));
    // The earlier backup is left untouched, and the new one takes the next free suffix, 2, so the
    // next free name is the one with suffix 3.
    EXPECT_EQ(ReadAll(Path(u"old.qkf_backup"_s)), QByteArray("from an earlier conversion"));
    EXPECT_EQ(ReadAll(Path(u"old.qkf_backup2"_s)), OldDocument());
    EXPECT_EQ(FreeOldFormatBackupName(Path(u"old.qkf"_s)), Path(u"old.qkf_backup3"_s));
}

// A document file is outside input: its size and its row count are bounded before they cost
// memory.
TEST_F(Document, OversizedFileAndHostileRowCountAreBounded)
{
    QFile big(Path(u"big.qkf"_s));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(DOCUMENT_SIZE_LIMIT + 1)); // sparse: costs no disk
    big.close();
    EXPECT_FALSE(doc.Open(true, Path(u"big.qkf"_s), false, false));
    // The message is OpenLoadFailed, a newline, then the size-limit message naming the file and
    // the limit.
    EXPECT_EQ(ui.messages.last(),
              SheetTexts::OpenLoadFailed + u'\n' + FileTooLargeMessage(Path(u"big.qkf"_s), DOCUMENT_SIZE_LIMIT));

    // Row counts "2000000000,-5": the huge count is capped at 100000 and the negative one becomes
    // 1.
    TDurvanFileHeader header{
        u"2"_s,    u"TESTSHEET1"_s, u"radif,sharh,count"_s, u"2000000000,-5"_s, QString(), u"0"_s, u"0"_s,
        QString(), u"0"_s};
    WriteFile(Path(u"rows.qkf"_s), WriteDurvanDocument(header, {{u"#B1"_s, u"pen"_s}}, std::nullopt).value());
    ASSERT_TRUE(doc.Open(true, Path(u"rows.qkf"_s), false, false));
    EXPECT_EQ(screen.RowCount(0), 100000);
    EXPECT_EQ(screen.RowCount(1), 1);
    EXPECT_EQ(screen.Cell(0, 1, 0), u"pen"_s);
}

TEST_F(Document, ClosingAChangedDocument)
{
    FillInvoice();
    doc.DoChanged();
    ASSERT_TRUE(doc.Changed());
    // Cancel at the close question refuses the close.
    ui.answer = IDurvanDocumentUi::Answer::Cancel;
    EXPECT_FALSE(doc.CloseQuery());
    ui.answer = IDurvanDocumentUi::Answer::Yes;
    ui.saveAs.clear(); // the name dialog is cancelled: the document stays
    // With Yes, New saves first, and the cancelled name dialog stops New with the document still
    // changed.
    EXPECT_FALSE(doc.New());
    EXPECT_TRUE(doc.Changed());
    ui.saveAs = Path(u"closing.qkf"_s);
    // Given a name, New saves to it and then starts an empty, unchanged document without a file
    // name.
    EXPECT_TRUE(doc.New());
    EXPECT_TRUE(QFile::exists(Path(u"closing.qkf"_s)));
    EXPECT_FALSE(doc.Changed());
    EXPECT_TRUE(doc.FileName().isEmpty());
    // No discards the changes and allows the close.
    ui.answer = IDurvanDocumentUi::Answer::No;
    doc.DoChanged();
    EXPECT_TRUE(doc.CloseQuery());
}
