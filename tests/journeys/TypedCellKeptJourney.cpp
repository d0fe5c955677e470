// The guard: what the user types into a cell and never enters is what every command that takes
// the invoice works on. The grid's cells are always in edit, so the text being typed lives in the
// cell's editor until the cell is left; a save, a print, an export, the tax send, a card payment,
// an SMS, a new or opened invoice and the close each take it into the invoice first. One table of
// those commands: each row starts the program on a fresh profile with the shipped sheet, saves an
// invoice of one line (fee 1,234.56), types into a cell without Enter, runs the command as the
// user reaches it, and looks where the invoice went: the file read back, the printed page's text,
// the export, the tax editor's field, the amount the card reader was asked for.

#include <poppler-qt6.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "FakeCardReader.h"
#include "JourneyHarness.h"
#include "books/widgets/UnitfrmSendSMS.h"
#include "cardpay/CardPayRules.h"
#include "cardpay/widgets/CardPayButton.h"
#include "cardpay/widgets/UnitfrmCardPaySettings.h"
#include "exchange/Workbook.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/FileFunctions.h"
#include "foundation/SecretStore.h"
#include "report/PreparedReport.h"
#include "report/widgets/ReportPreview.h"
#include "sheet/Invoice.h"
#include "sheet/SheetTexts.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/ShellDocument.h"
#include "shell/cardpay/widgets/MainWindowCardPay.h"
#include "shell/exchange/widgets/UnitfrmCustExportSCV.h"
#include "shell/output/widgets/OutputWiring.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/TaxRoad.h"
#include "support/TopLevels.h"
#include "support/WindowParts.h"
#include "tax/TaxAutoCalc.h"
#include "tax/widgets/TaxEditorGrids.h"
#include "tax/widgets/UnitfrmQTaxSend.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;
using enum Journey::ShippedGoodsColumn;

// The cell the user types into, what it held and what is typed; the cell shows `shown`.
struct TypedCell
{
    int col;
    QString held;
    QString typed;
    QString shown;
};
const TypedCell FEE_CELL{FEE, u"1,234.56"_s, u"3000"_s, u"3,000"_s};
const TypedCell GOODS_CELL{SHARH, u"خودکار آبی"_s, u"دفتر صد برگ"_s, u"دفتر صد برگ"_s};

// Digits as ASCII, whichever digits a page or file wrote them in.
QString plainDigits(QString text)
{
    for (QChar &c : text)
    {
        if (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9)
            c = QChar(u'0' + (c.unicode() - 0x06F0));
        else if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
            c = QChar(u'0' + (c.unicode() - 0x0660));
    }
    return text;
}

QString reportText(const Durvan::Report::PreparedReport &report)
{
    QStringList texts;
    for (const Durvan::Report::PreparedPage &page : report.pages)
        for (const Durvan::Report::ReportObject &object : page.objects)
            texts.append(object.text);
    return texts.join(u'\n');
}

QString pdfText(const QString &path)
{
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    if (!pdf || pdf->numPages() < 1)
        return u"<no PDF at "_s + path + u'>';
    return pdf->page(0)->text(QRectF());
}

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : u"<no file at "_s + path + u'>';
}

// An RTF file's text with its "\uN?" characters read back.
QString rtfText(const QString &path)
{
    QString text = fileText(path);
    static const QRegularExpression escaped(uR"(\\u(-?\d+)\?)"_s);
    QString plain;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = escaped.globalMatch(text); it.hasNext();)
    {
        const QRegularExpressionMatch match = it.next();
        plain += text.mid(from, match.capturedStart() - from);
        plain += QChar(static_cast<char16_t>(static_cast<qint16>(match.captured(1).toInt())));
        from = match.capturedEnd();
    }
    return plain + text.mid(from);
}

// The spreadsheet's cells, one per line.
QString workbookCells(const QString &path)
{
    const Durvan::Result<Durvan::Worksheet> sheet = Durvan::ReadWorksheet(path, 0);
    if (!sheet)
        return u"<unreadable "_s + path + u'>';
    QStringList cells;
    for (const QStringList &row : sheet.value().rows)
        cells += row;
    return cells.join(u'\n');
}

class TypedCellJourney;

// One command that takes the invoice: run as the user reaches it, with a cell still in edit, then
// looked at where the invoice went.
struct Road
{
    const char *name;
    TypedCell cell;
    std::function<void(TypedCellJourney &)> run;
    std::function<void(TypedCellJourney &)> check;
    // Set up before the program starts (a seller's profile in the settings).
    std::function<void(TypedCellJourney &)> before = {};
    // Set up once the invoice is saved, before the typing (a card reader chosen).
    std::function<void(TypedCellJourney &)> ready = {};
};

void PrintTo(const Road &road, std::ostream *out)
{
    *out << road.name;
}

class TypedCellJourney : public JourneyTest, public ::testing::WithParamInterface<Road>
{
public:
    static QList<Road> roads();

protected:
    ~TypedCellJourney() override
    {
        OutputDialogs::ChooseFile = m_chooseFile;
        TExportDialogs::ChooseFile = m_chooseExport;
        Durvan::setCardPaySettingsAnswerer({});
    }

    static QString documentsFile(const QString &name) { return QDir(Durvan::GetDocumentsPath()).filePath(name); }
    QString file() const { return documentsFile(u"typed.qkf"_s); }

    // The program on a fresh profile, an invoice of one line saved under file(): unchanged, with
    // its file, as after opening it.
    void startWithSavedInvoice()
    {
        ASSERT_FALSE(startProgram());
        ASSERT_TRUE(window().IsSheetLoaded());
        Invoice &bill = invoice();
        bill.SetCell(0, SHARH, 1, GOODS_CELL.held);
        bill.SetCell(0, COUNT, 1, u"1"_s);
        bill.SetCell(0, FEE, 1, FEE_CELL.held);
        bill.Recalculate();
        dialogs.saveNames = {file()};
        trigger(actions().acSave);
        ASSERT_TRUE(QFileInfo::exists(file())) << dialogs.messages.join(u'|').toStdString();
        ASSERT_FALSE(window().document().Changed());
        dialogs.messages.clear();
    }

    QTableView *grid() const { return window().gridTabs()->ActiveGride()->View(); }

    // A click on the cell and the keys typed, no Enter: the cell shows them, the invoice does not
    // have them yet.
    void typeInto(const TypedCell &cell)
    {
        QTableView *view = grid();
        const QModelIndex index = view->model()->index(0, cell.col);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        settle();
        QWidget *editor = view->indexWidget(index);
        ASSERT_TRUE(editor) << "the click opens no editor";
        ASSERT_TRUE(editor->hasFocus());
        // A click selects the whole text: typing replaces it.
        type(cell.typed);
        settle();
        auto *line = qobject_cast<QLineEdit *>(editor);
        auto *lines = qobject_cast<QPlainTextEdit *>(editor);
        ASSERT_EQ(line ? line->text() : lines ? lines->toPlainText() : QString(), cell.shown);
        ASSERT_EQ(invoice().Cell(0, cell.col, 1), cell.held) << "the cell took the text before the command";
        ASSERT_TRUE(view->indexWidget(index)) << "the cell is still in edit";
    }

    // A text where the typed cell went: it shows what was typed, and not what the cell held.
    void expectTyped(const QString &text) const
    {
        const TypedCell &cell = GetParam().cell;
        const QString plain = plainDigits(text);
        EXPECT_TRUE(plain.contains(cell.shown)) << "missing " << cell.shown.toStdString() << " in\n"
                                                << plain.toStdString();
        EXPECT_FALSE(plain.contains(cell.held)) << "still " << cell.held.toStdString() << " in\n"
                                                << plain.toStdString();
    }

    static QString savedCell(const QString &path, int col)
    {
        const Journey::DocumentReadBack back = readDocument(path);
        EXPECT_TRUE(back.ok) << path.toStdString() << ": " << back.error.toStdString();
        return back.value(Durvan::CellKey(0, col, 1));
    }

    // The file holds what was typed.
    void expectSavedTyped(const QString &path) const
    {
        EXPECT_EQ(savedCell(path, GetParam().cell.col), GetParam().cell.shown);
    }

    bool askedToSave() const { return dialogs.messages.contains(Durvan::SheetTexts::AskSaveChanges); }

    // Where the exports' save dialogs put their file.
    void exportsGoTo(const QString &path)
    {
        OutputDialogs::ChooseFile = [path](QWidget *, const QString &, const QString &) { return path; };
        TExportDialogs::ChooseFile = [path](QWidget *, const QString &, int &kind) {
            kind = 1;
            return path;
        };
    }

    void exportAndCheck(TAction *action, const QString &name, const std::function<QString(const QString &)> &read)
    {
        const QString path = homeFile(name);
        exportsGoTo(path);
        trigger(action);
        expectTyped(read(path));
    }

    // The user leaves the cell: what is typed goes in as it always did.
    void leaveCell()
    {
        press(Qt::Key_Tab);
        settle();
    }

    QByteArray fileBytes(const QString &path) const
    {
        QFile bytes(path);
        EXPECT_TRUE(bytes.open(QIODevice::ReadOnly)) << path.toStdString();
        return bytes.readAll();
    }

    std::unique_ptr<FakeCardReader> reader;
    // What the card reader would be asked for before the typing.
    double heldTotal = 0;

private:
    decltype(OutputDialogs::ChooseFile) m_chooseFile = OutputDialogs::ChooseFile;
    decltype(TExportDialogs::ChooseFile) m_chooseExport = TExportDialogs::ChooseFile;
};

QList<Road> TypedCellJourney::roads()
{
    using J = TypedCellJourney;
    const auto savedInFile = [](J &j) {
        j.expectSavedTyped(j.file());
        EXPECT_FALSE(j.window().document().Changed());
    };
    const auto askedAndSaved = [](J &j) {
        EXPECT_TRUE(j.askedToSave());
        j.expectSavedTyped(j.file());
    };
    return {
        {"CtrlSOnTheFee", FEE_CELL, [](J &j) { j.press(Qt::Key_S, Qt::ControlModifier); }, savedInFile},
        {"CtrlSOnTheGoods", GOODS_CELL, [](J &j) { j.press(Qt::Key_S, Qt::ControlModifier); }, savedInFile},
        {"RibbonSave", FEE_CELL, [](J &j) { j.trigger(j.actions().acSave); }, savedInFile},
        {"QuickAccessSave", GOODS_CELL,
         [](J &j) {
             QToolBar *bar = RibbonOf(j.window())->quickAccessBar();
             QWidget *button = bar->widgetForAction(j.actions().acSave);
             ASSERT_TRUE(button && button->isVisible());
             QTest::mouseClick(button, Qt::LeftButton);
             j.settle();
         },
         savedInFile},
        {"SaveAs", FEE_CELL,
         [](J &j) {
             j.dialogs.saveNames = {documentsFile(u"copy.qkf"_s)};
             j.trigger(j.actions().acSaveAs);
         },
         [](J &j) { j.expectSavedTyped(documentsFile(u"copy.qkf"_s)); }},
        {"SaveAsTemplate", GOODS_CELL,
         [](J &j) {
             j.dialogs.saveNames = {documentsFile(u"typed.qvdt"_s)};
             j.trigger(j.actions().actSaveAsTemplate);
         },
         [](J &j) {
             j.expectSavedTyped(documentsFile(u"typed.qvdt"_s));
             EXPECT_TRUE(j.window().document().Changed()) << "the invoice's own file does not have it yet";
         }},
        {"NewAsksAndSaves", FEE_CELL,
         [](J &j) {
             j.dialogs.answers = {IDurvanDocumentUi::Answer::Yes};
             j.press(Qt::Key_N, Qt::ControlModifier);
         },
         [=](J &j) {
             askedAndSaved(j);
             EXPECT_TRUE(j.window().document().FileName().isEmpty()) << "a new invoice";
         }},
        {"OpenAsksSavesAndOpensUntouched", FEE_CELL,
         [](J &j) {
             // Another invoice, as this one was before the typing.
             ASSERT_TRUE(QFile::copy(j.file(), documentsFile(u"other.qkf"_s)));
             j.dialogs.answers = {IDurvanDocumentUi::Answer::Yes};
             j.dialogs.openNames = {documentsFile(u"other.qkf"_s)};
             j.press(Qt::Key_O, Qt::ControlModifier);
         },
         [=](J &j) {
             askedAndSaved(j);
             ASSERT_EQ(j.window().document().FileName(), documentsFile(u"other.qkf"_s));
             // The cell in edit before the opening does not write its text into the opened one.
             j.leaveCell();
             EXPECT_EQ(j.invoice().Cell(0, FEE, 1), FEE_CELL.held);
             EXPECT_FALSE(j.window().document().Changed());
         }},
        {"RecentFileAsksAndSaves", GOODS_CELL,
         [](J &j) {
             j.dialogs.answers = {IDurvanDocumentUi::Answer::Yes};
             auto *recents = j.window().findChild<QMenu *>(u"mnuRecents"_s);
             ASSERT_TRUE(recents && !recents->actions().isEmpty());
             recents->actions().constFirst()->trigger();
             j.settle();
         },
         [=](J &j) {
             askedAndSaved(j);
             EXPECT_EQ(j.invoice().Cell(0, SHARH, 1), GOODS_CELL.shown) << "opened again as saved";
         }},
        {"CloseAsksAndSaves", FEE_CELL,
         [](J &j) {
             j.dialogs.answers = {IDurvanDocumentUi::Answer::Yes};
             j.stopProgram();
         },
         askedAndSaved},
        {"Preview", FEE_CELL, [](J &j) { j.trigger(j.actions().acPreview); },
         [](J &j) {
             const auto *preview = PagesOf(j.window())->findChild<Durvan::Report::ReportPreview *>(u"Preview1"_s);
             ASSERT_TRUE(preview && preview->report());
             j.expectTyped(reportText(*preview->report()));
         }},
        // Qt's PDF printer writes Persian letters as their joined forms: the fee is looked for.
        {"Print", FEE_CELL,
         [](J &j) {
             j.printDialogPrintsTo(j.homeFile(u"printed.pdf"_s));
             j.press(Qt::Key_P, Qt::ControlModifier);
             j.settle();
         },
         [](J &j) { j.expectTyped(pdfText(j.homeFile(u"printed.pdf"_s))); }},
        {"FastPrint", FEE_CELL, [](J &j) { j.trigger(j.actions().actFastAndMultiPrint); },
         [](J &j) {
             ASSERT_EQ(j.printedPages().size(), 1) << j.boxes().join(u'|').toStdString();
             j.expectTyped(j.printedPages().constFirst());
         }},
        {"PdfExport", GOODS_CELL, [](J &j) { j.exportAndCheck(j.actions().actPDF, u"typed.pdf"_s, pdfText); }, {}},
        {"HtmlExport", FEE_CELL, [](J &j) { j.exportAndCheck(j.actions().actHTML, u"typed.html"_s, fileText); }, {}},
        {"WordExport", GOODS_CELL, [](J &j) { j.exportAndCheck(j.actions().actDOC, u"typed.rtf"_s, rtfText); }, {}},
        {"SpreadsheetExport",
         GOODS_CELL,
         [](J &j) { j.exportAndCheck(j.actions().actXLS, u"typed.xlsx"_s, workbookCells); },
         {}},
        {"PictureExports",
         FEE_CELL,
         [](J &j) {
             // The pictures of the invoice as typed: the same as those made once the cell was left.
             const std::pair<TAction *, QString> pictures[] = {
                 {j.actions().actJPG, u"jpg"_s}, {j.actions().actBMP, u"bmp"_s}, {j.actions().actGIF, u"gif"_s}};
             QList<QByteArray> typed;
             for (const auto &[action, extension] : pictures)
             {
                 const QString path = j.homeFile(u"typed."_s + extension);
                 j.exportsGoTo(path);
                 j.trigger(action);
                 typed.append(j.fileBytes(path));
             }
             j.leaveCell();
             for (qsizetype i = 0; i < typed.size(); ++i)
             {
                 const QString path = j.homeFile(u"left."_s + pictures[i].second);
                 j.exportsGoTo(path);
                 j.trigger(pictures[i].first);
                 EXPECT_FALSE(typed.at(i).isEmpty());
                 EXPECT_TRUE(typed.at(i) == j.fileBytes(path)) << pictures[i].second.toStdString();
             }
         },
         {}},
        {"TaxSend", FEE_CELL, [](J &j) { j.trigger(j.actions().actTaxSend); },
         [](J &j) {
             auto *editor = DurvanTest::topLevel<TfrmQTaxSend>(u"frmQTaxSend"_s);
             ASSERT_TRUE(editor && editor->isVisible()) << j.boxes().join(u'|').toStdString();
             const QString fee = editor->Grids().BodyModel().Cell(1 + TaxBodyField::fee, 1);
             EXPECT_EQ(Durvan::StrToFloatLoose(fee, -1), 3000) << fee.toStdString();
             editor->close();
         },
         [](J &) {
             SecretStore secrets(SecretStore::DefaultFileFolder());
             TaxRoad::GiveTheSellerAProfile(secrets, u"A1B2C3"_s, u"https://127.0.0.1:9/"_s);
         }},
        {"SmsToTheCustomer",
         FEE_CELL,
         [](J &j) {
             // The message's fields read the invoice while the send window is up.
             QString seen;
             ASSERT_TRUE(Journey::whileModal<TfrmSendSMS>([&j] { j.trigger(j.actions().actServiceSendSMS); },
                                                          [&](TfrmSendSMS &) { seen = j.invoice().Cell(0, FEE, 1); }));
             EXPECT_EQ(seen, FEE_CELL.shown);
         },
         {}},
        {"CardPay",
         FEE_CELL,
         [](J &j) {
             j.press(Qt::Key_F12);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !j.invoice().PaymentInfo().RefrenceCode.isEmpty(); }, 20000))
                 << j.reader->complaint().toStdString() << ' ' << j.boxes().join(u'|').toStdString();
         },
         [](J &j) {
             const double charged = j.invoice().PaymentInfo().Amount;
             EXPECT_NE(charged, j.heldTotal) << "charged the total from before the typing";
             j.leaveCell();
             EXPECT_EQ(charged, Durvan::CardPay::payAmountFromTotal(j.invoice().TotalText(), false).value())
                 << "charged as the invoice with the typed fee totals";
         },
         {},
         [](J &j) {
             // A reader chosen in the card-pay menu, its address typed into the device dialog.
             j.reader = std::make_unique<FakeCardReader>(u"parsian"_s, u"success"_s);
             ASSERT_TRUE(j.reader->started());
             Durvan::setCardPaySettingsAnswerer([port = j.reader->port()](TfrmCardPaySettings &dialog) {
                 dialog.setIP(u"127.0.0.1"_s);
                 dialog.setPort(port);
                 dialog.btnOKClick();
             });
             for (QAction *item : j.windowHelpers().cardPay->button()->deviceItems())
                 if (item->objectName() == u"mnu_pcpos_parsian"_s)
                     item->trigger();
             j.settle();
             j.activateMainWindow();
             j.heldTotal = Durvan::CardPay::payAmountFromTotal(j.invoice().TotalText(), false).value();
         }},
    };
}

TEST_P(TypedCellJourney, TheTypedTextIsWhatTheCommandTakes)
{
    const Road &road = GetParam();
    if (road.before)
        road.before(*this);
    ASSERT_FALSE(HasFailure());
    startWithSavedInvoice();
    ASSERT_FALSE(HasFailure());
    if (road.ready)
        road.ready(*this);
    ASSERT_FALSE(HasFailure());
    typeInto(road.cell);
    ASSERT_FALSE(HasFailure());
    road.run(*this);
    ASSERT_FALSE(HasFailure());
    if (road.check)
        road.check(*this);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, TypedCellJourney, ::testing::ValuesIn(TypedCellJourney::roads()),
                         [](const ::testing::TestParamInfo<Road> &info) { return std::string(info.param.name); });

// Ctrl+S with a fee still in edit on an invoice that has its file: the close then asks nothing,
// and only because the fee typed is the one saved; typing again makes it ask.
class TypedCellCloseJourney : public TypedCellJourney
{
};

TEST_F(TypedCellCloseJourney, AfterCtrlSTheCloseAsksNothingOnlyWhenTheTypedFeeWasSaved)
{
    startWithSavedInvoice();
    ASSERT_FALSE(HasFailure());
    typeInto(FEE_CELL);
    ASSERT_FALSE(HasFailure());
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window().document().Changed());
    EXPECT_TRUE(window().document().CloseQuery());
    EXPECT_FALSE(askedToSave());
    EXPECT_EQ(savedCell(file(), FEE), FEE_CELL.shown);

    // More typed into the same cell, still no Enter: now the close asks.
    type(u"5"_s);
    dialogs.answers = {IDurvanDocumentUi::Answer::Cancel};
    EXPECT_FALSE(window().document().CloseQuery());
    EXPECT_TRUE(askedToSave());
}
} // namespace
