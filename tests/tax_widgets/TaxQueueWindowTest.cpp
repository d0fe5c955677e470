/*
 * Tests the tax queue window, TfrmQTax, over a QueueFixture queue, recording each message box and
 * status list it opens instead of leaving them for a user. The suite loads the Vazir fonts and a
 * right-to-left layout once. Each test installs a dialog answerer that logs the label and clicks
 * Yes where there is one, and a status-list shower that logs the list's text. The window fills its
 * pages asynchronously, so after every action that reloads, the tests wait for pageShown. The
 * cases cover paging of file groups, which commands each send state allows, status details, bulk
 * import from a sheet, next-poll times in status cells, the order of mixed Persian and English
 * text, column widths and rendering in both themes.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>

#include "TaxApiTestSupport.h"
#include "TaxQueueTestSupport.h"
#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVDForm.h"
#include "foundation/widgets/QVUI.h"
#include "support/ReadingOrder.h"
#include "tax/TaxBulkAdd.h"
#include "tax/TaxQueueHost.h"
#include "tax/TaxQueueTexts.h"
#include "tax/widgets/TaxQueueControls.h"
#include "tax/widgets/UnitfrmQTax.h"
#include "tax/widgets/UnitfrmQTaxTexts.h"
#include "tax/widgets/UnitfrmStatusList.h"

using namespace Qt::Literals::StringLiterals;
using TaxApiTest::waitUntil;
using namespace TaxQueueTest;

namespace
{
// Counts requests for manual entry and keeps every pack passed for cancellation.
class FakeEditor final : public ITaxInvoiceEditor
{
public:
    void ShowForManualEntry() override { ++manual; }
    void ShowForCancellation(const TLCSendPack &pack) override { cancelled.append(pack); }

    int manual = 0;
    QList<TLCSendPack> cancelled;
};

// ReportValue answers only "@ComBCode", with the seller's economic code. The map starts as "0,1",
// which the bulk add test expects the import dialog to receive.
class FakeHost final : public ITaxQueueHost
{
public:
    SellerTaxIdentity CurrentSeller() const override { return seller; }
    QString ReportValue(const QString &name) const override
    {
        return name == u"@ComBCode"_s ? seller.economicCode : QString();
    }
    QString GroupImportMap() const override { return map; }
    void SetGroupImportMap(const QString &value) override { map = value; }

    SellerTaxIdentity seller;
    QString map = u"0,1"_s;
};

// The import dialog as the user fills it: the targets it was given and the sheet it hands back.
class FakeImport final : public ITaxSpreadsheetImport
{
public:
    // Records what the window passed in and returns the sheet the test set, which is empty by
    // default.
    std::optional<TaxImportSheet> Run(const QList<TaxImportTarget> &targets, int columnWidth,
                                      const QString &map) override
    {
        shownTargets = targets.size();
        shownWidth = columnWidth;
        shownMap = map;
        return sheet;
    }

    std::optional<TaxImportSheet> sheet;
    qsizetype shownTargets = 0;
    int shownWidth = 0;
    QString shownMap;
};

class TaxQueueWindow : public ::testing::Test
{
protected:
    // Runs once for the suite, so fonts and direction are shared by every test.
    static void SetUpTestSuite()
    {
        QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
        QFontDatabase::addApplicationFont(u":/fonts/VAZIRBOLD"_s);
        QApplication::setFont(QFont(u"Vazir"_s, 10));
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }

    void SetUp() override
    {
        Durvan::setDialogAnswerer([this](TQVDForm &box) {
            messages.append(box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName))->text());
            // Clicking Yes lets deletes and resends go ahead without a user.
            if (auto *yes = box.findChild<QPushButton *>(Durvan::DialogButtonName(Durvan::mrYes)))
                yes->click();
        });
        // Replaces showing the status list with recording its text.
        TfrmStatusList::setShower([this](TfrmStatusList &dialog) { shown.append(dialog.mmoStatus->toPlainText()); });
    }

    void TearDown() override
    {
        Durvan::setDialogAnswerer({});
        TfrmStatusList::setShower({});
    }

    // 25 rows of three files: ten of the first, eight of the second, seven of the third.
    static void fill(QueueFixture &queue)
    {
        for (int i = 1; i <= 25; ++i)
        {
            const QString file = i <= 10 ? u"/docs/a.qkf"_s : i <= 18 ? u"/docs/b.qkf"_s : u"/docs/c.qkf"_s;
            // Each add must return the next id, so row i has id i.
            ASSERT_EQ(queue.add(queue.pack(static_cast<quint64>(i), file)), i);
        }
    }

    std::unique_ptr<TfrmQTax> makeWindow() { return makeWindow(f); }
    // Links only the fake editor, and waits for the first page so every test starts from a loaded
    // list.
    std::unique_ptr<TfrmQTax> makeWindow(QueueFixture &queue)
    {
        TfrmQTax::Links links;
        links.editor = &editor;
        auto window = std::make_unique<TfrmQTax>(queue.queue(), links);
        waitForPage(*window);
        return window;
    }

    void waitForPage(TfrmQTax &window)
    {
        bool shownPage = false;
        // Connects before waiting, so a page shown during the wait is caught. Disconnecting
        // afterwards matters: the lambda holds a reference to the local flag, which is gone once
        // this returns.
        const QMetaObject::Connection c =
            QObject::connect(&window, &TfrmQTax::pageShown, &window, [&] { shownPage = true; });
        EXPECT_TRUE(waitUntil([&] { return shownPage; }, 10000));
        QObject::disconnect(c);
    }

    // The files of the page's groups and the ids of its rows, in list order.
    static std::pair<QStringList, QList<int>> page(const TfrmQTax &window)
    {
        QStringList files;
        QList<int> ids;
        for (int g = 0; g < window.lvMain->topLevelItemCount(); ++g)
        {
            QTreeWidgetItem *group = window.lvMain->topLevelItem(g);
            // FileRole holds a group's full path, and column 6 holds each row's id.
            files.append(group->data(0, TfrmQTax::FileRole).toString());
            for (int r = 0; r < group->childCount(); ++r)
                ids.append(group->child(r)->text(6).toInt());
        }
        return {files, ids};
    }

    QueueFixture f{false};
    FakeEditor editor;
    QStringList messages;
    QStringList shown;
};

// Counts down, to match the list's newest-first order: range(5, 1) gives 5, 4, 3, 2, 1.
QList<int> range(int from, int to)
{
    QList<int> ids;
    for (int i = from; i >= to; --i)
        ids.append(i);
    return ids;
}
} // namespace

// A group's header shows its file's folder left to right and a Persian name in reading order.
TEST_F(TaxQueueWindow, GroupHeadersShowPersianNamesInReadingOrder)
{
    const QString path = u"/home/علی/فاکتور کاغذ.qkf"_s;
    ASSERT_EQ(f.add(f.pack(1, path)), 1);
    const auto window = makeWindow();
    ASSERT_EQ(window->lvMain->topLevelItemCount(), 1);
    // LRI opens a left-to-right isolate for the folder, FSI nests the file name in a first-strong
    // isolate, and the two PDIs close both.
    const QString lri(QChar(0x2066)), fsi(QChar(0x2068)), pdi(QChar(0x2069));
    EXPECT_EQ(window->lvMain->topLevelItem(0)->text(0), lri + u"/home/علی/"_s + fsi + u"فاکتور کاغذ.qkf"_s + pdi + pdi);
    EXPECT_EQ(window->lvMain->topLevelItem(0)->data(0, TfrmQTax::FileRole).toString(), path);
}

TEST_F(TaxQueueWindow, PagesOfGroupedFilesNewestFirst)
{
    fill(f);
    const auto window = makeWindow();
    auto [files, ids] = page(*window);
    // Ten rows a page: page 1 holds c's seven rows, 25 to 19, and three of b's, 18 to 16.
    EXPECT_EQ(files, QStringList({u"/docs/c.qkf"_s, u"/docs/b.qkf"_s}));
    EXPECT_EQ(ids, range(25, 16));
    EXPECT_EQ(window->edtCurPage->text(), u"1"_s);

    window->btnNextPageClick();
    waitForPage(*window);
    std::tie(files, ids) = page(*window);
    // A file whose rows run over two pages shows its group on both.
    EXPECT_EQ(files, QStringList({u"/docs/b.qkf"_s, u"/docs/a.qkf"_s}));
    // Page 2 holds b's other five rows, 15 to 11, and a's 10 to 6.
    EXPECT_EQ(ids, range(15, 6));

    window->btnNextPageClick();
    waitForPage(*window);
    EXPECT_EQ(page(*window).second, range(5, 1));
    // Past the last page the list comes back to it.
    window->btnNextPageClick();
    waitForPage(*window);
    EXPECT_EQ(window->CurPage(), 3);
    EXPECT_EQ(page(*window).second, range(5, 1));

    // Deleting the last row of the last page goes back a page.
    for (int id = 5; id >= 1; --id)
    {
        window->setSelectedId(id);
        EXPECT_TRUE(window->btnDelete->isEnabled());
        // Each delete asks a question, which the answerer confirms.
        window->btnDeleteClick();
        waitForPage(*window);
    }
    // The step back to page 2 comes after the reload, so the test waits for it.
    waitUntil([&] { return window->CurPage() == 2; }, 5000);
    EXPECT_EQ(window->CurPage(), 2);
    EXPECT_EQ(page(*window).second, range(15, 6));
    // One question for each of the five deletes.
    EXPECT_EQ(messages.count(TaxQueueWindowTexts::DeleteRowQuestion()), 5);

    window->cmbRowPerPage->setCurrentIndex(1); // 20 a page
    waitForPage(*window);
    // A new page size returns to page 1.
    EXPECT_EQ(window->CurPage(), 1);
    EXPECT_EQ(page(*window).second.size(), 20);
}

TEST_F(TaxQueueWindow, ResendAndCancellationOnlyInTheirStates)
{
    const qint64 id = f.add(f.pack(1, u"/docs/a.qkf"_s));
    const auto window = makeWindow();
    struct Case
    {
        TLCSendStatus status;
        bool resend;
        bool cancel;
    };
    // Each state with whether a resend by new unique id and a cancellation are allowed: only
    // pending may be resent, and only success may be cancelled.
    const Case cases[] = {
        {TLCSendStatus::ssQueue, false, false},     {TLCSendStatus::ssSending, false, false},
        {TLCSendStatus::ssSended, false, false},    {TLCSendStatus::ssPending, true, false},
        {TLCSendStatus::ssSuccess, false, true},    {TLCSendStatus::ssFailed, false, false},
        {TLCSendStatus::ssSendError, false, false}, {TLCSendStatus::ssQueryError, false, false},
    };
    // The expected row count; each accepted resend adds one row.
    qint64 rows = 1;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(SendStatusName(c.status).toStdString());
        f.setRow(id, c.status, f.clock);
        // UpdateData reloads the list with the new state, so the test waits for the page before
        // selecting.
        window->UpdateData();
        waitForPage(*window);
        window->setSelectedId(static_cast<int>(id));
        messages.clear();
        window->mnuSendByNewUIDClick();
        if (c.resend)
        {
            ++rows;
            std::optional<QList<TaxQueueRow>> all;
            // Reads the whole queue again until the new row appears, for up to ten seconds.
            waitUntil(
                [&] {
                    // An answer that comes after this wait gave up lands in its own holder.
                    const auto answer = std::make_shared<std::optional<QList<TaxQueueRow>>>();
                    f.queue().ReadAll([answer](const QList<TaxQueueRow> &r) { *answer = r; });
                    if (!waitUntil([&] { return answer->has_value(); }, 2000))
                        return false;
                    all = *answer;
                    return all->size() == rows;
                },
                10000);
            ASSERT_TRUE(all.has_value());
            ASSERT_EQ(all->size(), rows);
            // Same invoice, same file, a new unique id; the old row stays as it was.
            const TLCSendPack fresh = *ReadSendPack(all->last().data);
            EXPECT_EQ(all->last().file, u"/docs/a.qkf"_s);
            EXPECT_NE(fresh.Uid, ReadSendPack(all->first().data)->Uid);
            EXPECT_EQ(all->first().sendStatus(), TLCSendStatus::ssPending);
        }
        else
        {
            // A refused resend leaves two messages; the last is the wrong-state text naming the
            // pending state.
            waitUntil([&] { return messages.size() == 2; }, 5000);
            ASSERT_EQ(messages.size(), 2);
            EXPECT_EQ(messages.last(), TaxQueueWindowTexts::WrongState(TaxQueueWindowTexts::PendingText()));
        }
        messages.clear();
        const qsizetype cancelled = editor.cancelled.size();
        window->setSelectedId(static_cast<int>(id));
        window->mnuEbtaalClick();
        if (c.cancel)
        {
            // A cancellation hands the row's pack to the editor, with the same tax id as the
            // queued invoice.
            ASSERT_TRUE(waitUntil([&] { return editor.cancelled.size() > cancelled; }, 5000));
            EXPECT_EQ(editor.cancelled.last().Invoice.header.taxid, f.pack(1).Invoice.header.taxid);
        }
        else
        {
            waitUntil([&] { return !messages.isEmpty(); }, 5000);
            // A refused cancellation shows only the wrong-state text naming the success state.
            EXPECT_EQ(messages, QStringList{TaxQueueWindowTexts::WrongState(TaxQueueWindowTexts::SuccessText())});
        }
    }
    // With no row selected the commands say so.
    window->lvMain->clearSelection();
    messages.clear();
    window->mnuShowStatusClick();
    EXPECT_EQ(messages, QStringList{TaxQueueWindowTexts::NothingSelected()});
}

TEST_F(TaxQueueWindow, DetailsOfARowInTheStatusList)
{
    const qint64 id = f.add(f.pack(3, u"/docs/a.qkf"_s));
    // The stored message splits its two parts with a CR LF pair.
    f.setRow(id, TLCSendStatus::ssFailed, f.clock, u"خطای 1. نادرست\r\nهشدار 2. دقت"_s);
    const auto window = makeWindow();
    window->setSelectedId(static_cast<int>(id));
    window->mnuShowStatusClick();
    ASSERT_EQ(shown.size(), 1);
    // Each part is tab-indented under the caption, and the CR LF yields two breaks, so an empty
    // tabbed line sits between the parts.
    EXPECT_TRUE(shown.first().startsWith(u"شرح وضعیت:\n\tخطای 1. نادرست\n\t\n\tهشدار 2. دقت"_s));
    EXPECT_TRUE(shown.first().contains(u"\t3\n"_s)); // the serial, in decimal
}

TEST_F(TaxQueueWindow, ASuccessOffTheShownPageStillReachesItsDocument)
{
    QueueFixture running;
    for (int i = 1; i <= 12; ++i)
        running.add(running.pack(static_cast<quint64>(i), u"/docs/file-%1.qkf"_s.arg(i)));
    const auto window = makeWindow(running);
    // With ten rows a page, the first page shows 12 to 3, so row 1 is not on it.
    ASSERT_FALSE(page(*window).second.contains(1));
    // Row 1 is marked sended, with a time far before the pending rows' time.
    running.setRow(1, TLCSendStatus::ssSended, running.clock - 1'000'000'000);
    for (int i = 2; i <= 12; ++i)
        running.setRow(i, TLCSendStatus::ssPending, running.clock);
    ScriptedTransport::Call &call = running.nextCall();
    // The first transport call is an inquiry, not a send.
    ASSERT_FALSE(call.send);
    TLCInquiryResult success;
    success.status = u"SUCCESS"_s;
    call.inquiryCallbacks.onResult(success);
    running.waitIdle();
    // The success is recorded once, for row 1's document, though the window never showed that row.
    ASSERT_EQ(running.recorder.recorded.size(), 1);
    EXPECT_EQ(running.recorder.recorded.first().first, u"/docs/file-1.qkf"_s);
    EXPECT_EQ(running.row(1)->sendStatus(), TLCSendStatus::ssSuccess);
}

TEST_F(TaxQueueWindow, BulkAddQueuesEveryRowOrShowsWhyNot)
{
    FakeHost host;
    // The key reference comes from the fixture's store, so the key can be found.
    host.seller = {u"14003778990"_s, u"A1B2C3"_s, 0, u"https://tax.example/req/api/"_s, f.keyReference};
    FakeImport import;
    TfrmQTax::Links links;
    links.host = &host;
    links.spreadsheetImport = &import;
    links.secrets = &f.store;
    TfrmQTax window(f.queue(), links);
    waitForPage(window);

    const QStringList fields{u"inno"_s, u"indatim"_s, u"sstid"_s, u"sstt"_s, u"am"_s,
                             u"fee"_s,  u"vra"_s,     u"prdis"_s, u"adis"_s, u"tsstam"_s};
    TaxImportSheet sheet;
    sheet.fileName = u"/docs/rows.xlsx"_s;
    // For each field in order, finds its target's index, so the sheet's k-th column feeds that
    // target.
    for (const QString &field : fields)
        for (int i = 0; i < BulkAddTargets().size(); ++i)
            if (BulkAddTargets().at(i).fieldName == field)
                sheet.map.append(i);
    sheet.firstRow = 2;
    sheet.lastRow = 3;
    // Row 3's date has month 13 and day 40.
    QHash<int, QStringList> cells{
        {2,
         {u"11"_s, u"1403/05/12"_s, u"2710000138624"_s, u"کالا"_s, u"1"_s, u"1000"_s, u"9"_s, u"1000"_s, u"1000"_s,
          u"1090"_s}},
        {3,
         {u"12"_s, u"1403/13/40"_s, u"2710000138624"_s, u"کالا"_s, u"1"_s, u"1000"_s, u"9"_s, u"1000"_s, u"1000"_s,
          u"1090"_s}},
    };
    sheet.cell = [&cells](int row, int column) { return cells.value(row).value(column); };
    import.sheet = sheet;

    // A date that is no solar date: the rows' errors are shown and nothing is queued.
    window.btnAddFromExcelClick();
    // The window hands the dialog 60 targets, a column width of 180 and the host's saved map.
    EXPECT_EQ(import.shownTargets, 60);
    EXPECT_EQ(import.shownWidth, 180);
    EXPECT_EQ(import.shownMap, u"0,1"_s);
    // One status list, which names row 3 and not row 2.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(u"در سطر 3 :"_s));
    EXPECT_FALSE(shown.first().contains(u"در سطر 2 :"_s));
    QStringList map;
    for (const int choice : sheet.map)
        map.append(QString::number(choice));
    // The chosen map goes back to the host even though nothing was queued.
    EXPECT_EQ(host.map, map.join(u','));
    std::optional<QList<TaxQueueRow>> rows;
    f.queue().ReadAll([&](const QList<TaxQueueRow> &all) { rows = all; });
    ASSERT_TRUE(waitUntil([&] { return rows.has_value(); }, 5000));
    EXPECT_TRUE(rows->isEmpty());

    // Both rows right: both queued, under the workbook's name.
    cells[3][1] = u"1403/05/13"_s;
    sheet.cell = [&cells](int row, int column) { return cells.value(row).value(column); };
    import.sheet = sheet;
    window.btnAddFromExcelClick();
    // Reads the queue again until both rows are there.
    ASSERT_TRUE(waitUntil(
        [&] {
            rows.reset();
            f.queue().ReadAll([&](const QList<TaxQueueRow> &all) { rows = all; });
            waitUntil([&] { return rows.has_value(); }, 2000);
            return rows->size() == 2;
        },
        10000));
    // Queued rows take the workbook's path as their file and the seller's key reference.
    EXPECT_EQ(rows->first().file, u"/docs/rows.xlsx"_s);
    EXPECT_EQ(ReadSendPack(rows->first().data)->PrivateKey, f.keyReference);

    // A seller without a key in the store gets the profile's message and no dialog.
    host.seller.keyReference = u"secret:tax-key-gone"_s;
    import.shownTargets = 0;
    messages.clear();
    window.btnAddFromExcelClick();
    EXPECT_EQ(import.shownTargets, 0);
    EXPECT_EQ(messages, QStringList{u"کلید خصوصی ارتباط  فروشنده وارد نشده است"_s});
}

TEST_F(TaxQueueWindow, AWaitingRowSaysWhenItIsAskedNextAndAWrappedLogLineLeavesTheButtons)
{
    const qint64 pending = f.add(f.pack(1));
    const qint64 queued = f.add(f.pack(2));
    f.setRow(pending, TLCSendStatus::ssPending, f.clock, u"در صف پردازش"_s);
    const auto window = makeWindow();
    window->show();
    waitForPage(*window);
    // Finds a row by the id in column 6 and returns its status message cell, or an empty string.
    const auto statusCell = [&window](qint64 id) {
        for (int g = 0; g < window->lvMain->topLevelItemCount(); ++g)
            for (int r = 0; r < window->lvMain->topLevelItem(g)->childCount(); ++r)
                if (window->lvMain->topLevelItem(g)->child(r)->text(6).toLongLong() == id)
                    return window->lvMain->topLevelItem(g)->child(r)->text(
                        static_cast<int>(TSendColumns::scStatus_msg));
        return QString();
    };
    // The next inquiry is due one pending poll delay after the row's time.
    const qint64 next = f.clock + f.queue().timing().pollDelaySeconds(TLCSendStatus::ssPending);
    // The next-inquiry text comes before the stored message.
    EXPECT_EQ(statusCell(pending),
              TaxQueueWindowTexts::NextInquiry(TLCUtils::UnixUTCToLocalFDateTime(next, true)) + u"در صف پردازش"_s);
    EXPECT_EQ(statusCell(queued), QString()) << "a row still to be sent is asked about by nobody";

    window->resize(968, 587);
    QApplication::processEvents();
    // The page buttons' height before the long line, taken after the resize has settled.
    const int buttonHeight = window->btnNextPage->height();
    QString longLine;
    // Twelve copies make a log line far wider than the window.
    for (int i = 0; i < 12; ++i)
        longLine += u"ارسال صورتحساب با شکست مواجه شد : خطای 0100. شناسه کالا معتبر نیست "_s;
    f.queue().Log(longLine);
    // The layout as the next paint finds it.
    for (int i = 0; i < 3; ++i)
    {
        QApplication::processEvents();
        window->layout()->activate();
    }
    // The status label grows past two lines, yet both page buttons keep their height.
    ASSERT_GT(window->lblStatus->height(), window->lblStatus->fontMetrics().height() * 2) << "the line wraps";
    EXPECT_EQ(window->btnNextPage->height(), buttonHeight);
    EXPECT_EQ(window->btnPrvPage->height(), buttonHeight);
}

// A row whose send failed says when it is sent again, as a waiting row says when it is asked
// about; the tax system's English words inside the Persian line read in order, the code with its
// point before them and their own final point at their end, never ".0100" or ".The...".
TEST_F(TaxQueueWindow, AFailedSendSaysWhenItGoesAgainAndEnglishWordsReadInOrder)
{
    const QString english = u"خطای 0100. The taxid is duplicated."_s;
    const qint64 failed = f.add(f.pack(1));
    const qint64 waiting = f.add(f.pack(2));
    f.setRow(failed, TLCSendStatus::ssSendError, f.clock, english);
    f.setRow(waiting, TLCSendStatus::ssPending, f.clock, english);
    const auto window = makeWindow();
    window->show();
    waitForPage(*window);
    const auto rowOf = [&window](qint64 id) -> QTreeWidgetItem * {
        for (int g = 0; g < window->lvMain->topLevelItemCount(); ++g)
            for (int r = 0; r < window->lvMain->topLevelItem(g)->childCount(); ++r)
                if (window->lvMain->topLevelItem(g)->child(r)->text(6).toLongLong() == id)
                    return window->lvMain->topLevelItem(g)->child(r);
        return nullptr;
    };
    const int message = static_cast<int>(TSendColumns::scStatus_msg);
    // Converts the row's time plus the poll delay for a state into local time, as the cells show
    // it.
    const auto when = [&f = f](TLCSendStatus status) {
        return TLCUtils::UnixUTCToLocalFDateTime(
            static_cast<quint64>(f.clock + f.queue().timing().pollDelaySeconds(status)), true);
    };
    ASSERT_TRUE(rowOf(failed) && rowOf(waiting));
    const QString failedCell = rowOf(failed)->text(message);
    // A failed send shows when it is sent again, and a waiting row shows when it is asked about.
    EXPECT_TRUE(failedCell.startsWith(TaxQueueWindowTexts::NextSend(when(TLCSendStatus::ssSendError))))
        << failedCell.toStdString();
    EXPECT_TRUE(
        rowOf(waiting)->text(message).startsWith(TaxQueueWindowTexts::NextInquiry(when(TLCSendStatus::ssPending))));

    // Laid out as the list lays out the cell, right to left: each character of the English
    // stretch stands right of the one before it.
    for (const QString &cell : {failedCell, rowOf(failed)->toolTip(message)})
    {
        SCOPED_TRACE(cell.toStdString());
        const qsizetype first = cell.indexOf(u"0100"_s);
        // "duplicated." has 11 characters, so adding 10 lands on its final point and the span runs
        // from "0100" through that point.
        const qsizetype last = cell.indexOf(u"duplicated."_s) + 10;
        ASSERT_TRUE(first > 0 && last > first);
        // Checks the cell text and the tooltip alike, with the list's own font.
        EXPECT_TRUE(DurvanTest::DrawnAsTyped(cell, cell.mid(first, last - first + 1), window->lvMain->font()));
    }
}

// The subject column holds its longest subject, a return from sale, whole.
TEST_F(TaxQueueWindow, TheSubjectColumnShowsAReturnFromSaleWhole)
{
    TLCSendPack pack = f.pack(1);
    // Subject 4 is the return from sale, whose caption the test measures.
    pack.Invoice.header.ins = 4;
    f.add(pack);
    const auto window = makeWindow();
    window->resize(968, 587);
    window->show();
    waitForPage(*window);
    const int subject = static_cast<int>(TSendColumns::scIns);
    ASSERT_EQ(window->lvMain->topLevelItemCount(), 1);
    const QTreeWidgetItem *row = window->lvMain->topLevelItem(0)->child(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(subject), u"4"_s);
    const QString text = u"برگشت از فروش"_s;
    // The cell keeps a pixel off its column and three on either side of its text.
    const int needed = QFontMetrics(window->lvMain->font()).horizontalAdvance(text) + 7;
    EXPECT_GE(window->lvMain->columnWidth(subject), needed);
    EXPECT_FALSE(window->lvMain->isColumnHidden(subject));
}

// Renders the window and the status list in both themes. With DURVAN_PICTURES set, the pictures
// are kept there to be looked at.
TEST_F(TaxQueueWindow, Pictures)
{
    // The switch on, as a running program shows it.
    QueueFixture running;
    // Rows 25 to 19 each get a different state, so every state appears in the picture.
    fill(running);
    running.setRow(25, TLCSendStatus::ssSuccess, running.clock);
    running.setRow(24, TLCSendStatus::ssPending, running.clock, u"خطای 0100. شناسه کالا معتبر نیست"_s);
    running.setRow(23, TLCSendStatus::ssFailed, running.clock, u"خطای 0200. مبلغ نادرست است"_s);
    running.setRow(22, TLCSendStatus::ssSendError, running.clock, u"خطای 408. زمان ارتباط به پایان رسید"_s);
    running.setRow(21, TLCSendStatus::ssSended, running.clock);
    running.setRow(20, TLCSendStatus::ssQueryError, running.clock);
    running.setRow(19, TLCSendStatus::ssSending, running.clock);
    // Logging a line gives the status label something to show.
    running.queue().Log(TaxQueueTexts::Sending());
    const QString folder = qEnvironmentVariable("DURVAN_PICTURES");
    for (const TQVTheme theme : {TQVTheme::mtWhite, TQVTheme::mtDark})
    {
        Durvan::SetApplicationTheme(theme);
        const auto window = makeWindow(running);
        window->show();
        waitForPage(*window);
        window->setSelectedId(18);
        // A window made while the queue works shows how far it has come.
        EXPECT_TRUE(window->prgQueued->isVisible());
        // The progress bar's maximum covers all 25 rows.
        EXPECT_EQ(window->prgQueued->maximum(), 25);
        EXPECT_FALSE(window->lblStatus->text().isEmpty());
        Durvan::ReapplyThemeToOpenForms();
        const QImage picture = window->grab().toImage();
        // The window's size is fixed at 968 by 587 for the grab.
        EXPECT_EQ(picture.size(), QSize(968, 587));
        // The window keeps its light look in both themes.
        EXPECT_GT(picture.pixelColor(picture.width() / 2, picture.height() - 4).lightness(), 200);
        const QString suffix = theme == TQVTheme::mtDark ? u"dark"_s : u"light"_s;

        // Replaces the shower for this theme, so the status list is rendered, checked for its
        // fixed size, and saved when a folder is set.
        TfrmStatusList::setShower([&](TfrmStatusList &dialog) {
            dialog.show();
            const QImage list = dialog.grab().toImage();
            EXPECT_EQ(list.size(), QSize(894, 354));
            if (!folder.isEmpty())
                list.save(folder + u"/status-list-"_s + suffix + u".png"_s);
        });
        // Row 24 has a pending state and a stored message for the list to show.
        window->setSelectedId(24);
        window->mnuShowStatusClick();
        if (!folder.isEmpty())
            picture.save(folder + u"/tax-queue-"_s + suffix + u".png"_s);
    }
    // Restores the white theme so later tests start from it.
    Durvan::SetApplicationTheme(TQVTheme::mtWhite);
}

namespace
{
// Checks a shown text of the server's message: every line reads right to left (its first letter
// at the right, its last mark at the left), and each English stretch, brackets and final point
// included, reads left to right in one piece.
void expectReadsRightToLeft(QTextDocument &document, const QStringList &englishPieces)
{
    // Asking for the size forces a layout, so every block has lines to inspect.
    document.documentLayout()->documentSize();
    QStringList found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    {
        const QString text = block.text();
        // Skips blank blocks and blocks with no laid-out line.
        if (text.trimmed().isEmpty() || !block.layout() || block.layout()->lineCount() == 0)
            continue;
        SCOPED_TRACE(text.toStdString());
        const QTextLine line = block.layout()->lineAt(0);
        // On a right-to-left line, the position before the first character lies right of the
        // position after the last.
        EXPECT_GT(line.cursorToX(0), line.cursorToX(static_cast<int>(line.textLength())));
        for (const QString &piece : englishPieces)
        {
            const qsizetype first = text.indexOf(piece);
            if (first < 0)
                continue;
            found << piece;
            // Where a character's glyph stands, whichever way its run reads.
            const auto left = [&line](qsizetype at) {
                // Starts far to the right, so any glyph's left edge replaces it.
                qreal x = 1e9;
                for (const QGlyphRun &run : line.glyphRuns(static_cast<int>(at), 1))
                    x = std::min(x, run.boundingRect().left());
                return x;
            };
            qsizetype previous = first;
            // Spaces are skipped; every other character of the piece must stand right of the last
            // one checked.
            for (qsizetype i = first + 1; i < first + piece.size(); ++i)
            {
                if (text.at(i).isSpace())
                    continue;
                EXPECT_LT(left(previous), left(i)) << "at " << i << " '" << QString(text.at(i)).toStdString() << "'";
                previous = i;
            }
        }
    }
    // Every piece must turn up in exactly one block, in the order listed.
    EXPECT_EQ(found, englishPieces);
}
} // namespace

// The server's message on hover and in the status list reads right to left: a line's final point
// stays at its left end rather than beside the Persian caption, and "(tadis)" is never drawn
// "((tadis".
TEST_F(TaxQueueWindow, ServerMessagesReadRightToLeftOnHoverAndInTheStatusList)
{
    const QString message = u"خطای 0100. مقدار فیلد مجموع مبلغ پس از کسر تخفیف (tadis) صحیح نیست.\r\n"
                            u"اخطار 0200. The buyer is unknown.\r\nخطای 0300. شناسه کالا معتبر نیست."_s;
    // The English stretches that must read left to right within the Persian lines.
    const QStringList english = {u"(tadis)"_s, u"0200. The buyer is unknown."_s};
    const qint64 failed = f.add(f.pack(1));
    f.setRow(failed, TLCSendStatus::ssFailed, f.clock, message);
    const auto window = makeWindow();
    window->show();
    waitForPage(*window);
    ASSERT_EQ(window->lvMain->topLevelItemCount(), 1);
    const QTreeWidgetItem *row = window->lvMain->topLevelItem(0)->child(0);
    ASSERT_NE(row, nullptr);
    const int column = static_cast<int>(TSendColumns::scStatus_msg);
    EXPECT_TRUE(row->text(column).startsWith(u"خطای 0100."_s)) << "the cell shows the message's start";

    const QString tip = row->toolTip(column);
    // The tooltip must be rich text, since a plain one is laid out left to right.
    ASSERT_TRUE(Qt::mightBeRichText(tip)) << "a plain tip is laid out left to right";
    QTextDocument hovered;
    hovered.setHtml(tip);
    {
        SCOPED_TRACE("the tip");
        expectReadsRightToLeft(hovered, english);
    }

    bool listed = false;
    TfrmStatusList::setShower([&](TfrmStatusList &dialog) {
        listed = true;
        dialog.show();
        QApplication::processEvents();
        SCOPED_TRACE("the status list");
        expectReadsRightToLeft(*dialog.mmoStatus->document(), english);
        // The message above starts at the right edge, its first letter whole.
        const QImage label = dialog.lblMessage->grab().toImage();
        int rightmost = -1;
        // Finds the rightmost dark pixel in the label's top half, which must lie past three
        // quarters of its width.
        for (int y = 0; y < label.height() / 2; ++y)
            for (int x = 0; x < label.width(); ++x)
                if (label.pixelColor(x, y).lightness() < 128)
                    rightmost = std::max(rightmost, x);
        EXPECT_GT(rightmost, label.width() * 3 / 4);
        // The CR of each CR LF is gone from the label's text.
        EXPECT_FALSE(dialog.lblMessage->text().contains(u'\r'));
    });
    window->setSelectedId(static_cast<int>(failed));
    window->mnuShowStatusClick();
    EXPECT_TRUE(listed);
}

// Escape closes the queue's window as it closes every other window.
TEST_F(TaxQueueWindow, EscapeClosesTheWindow)
{
    const auto window = makeWindow();
    window->show();
    waitForPage(*window);
    // The key goes to the list, and the window closes all the same.
    QTest::keyClick(window->lvMain, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}
