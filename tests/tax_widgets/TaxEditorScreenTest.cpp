// The tax invoice editor as the user works it: the log list leads to what each finding names,
// the buyer inquiry's answer finds its editor however late it comes, and the grids and inputs
// take the theme's colours.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include "TaxApiTestSupport.h"
#include "TaxQueueTestSupport.h"
#include "foundation/ColorUtils.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/QVUI.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"
#include "support/TempHome.h"
#include "tax/LevycoreTypes.h"
#include "tax/widgets/TaxEditorGrids.h"
#include "tax/widgets/TaxEditorKeeper.h"
#include "tax/widgets/UnitfrmQTaxSend.h"

using namespace Qt::Literals::StringLiterals;
using namespace TaxQueueTest;
using Durvan::colorFromTColor;

namespace
{
// Body columns of the grid: field position + 1.
constexpr int SSTID = 1, SSTT = 2, AM = 3, MU = 4, FEE = 6, VRA = 15;
// Payment columns: pmt and pv.
constexpr int PMT = 4, PV = 9;
constexpr int ITEMS_PAGE = 3, PAYMENTS_PAGE = 4;

// A type 1 sale of three pieces at 1,000 with 9 % tax, by a seller with a tax memory id.
void fillValidSale(TfrmQTaxSend &editor)
{
    editor.SendPack().ClientId = u"A1B2C3"_s;
    editor.SetFieldText(u"tins"_s, u"14000000000"_s);
    editor.SetFieldText(u"tinb"_s, u"10101010101"_s);
    editor.findChild<QComboBox *>(u"cmbTob"_s)->setCurrentIndex(1);
    TQVGrideModel &body = editor.Grids().BodyModel();
    body.SetCell(SSTID, 1, u"1234567890123"_s);
    body.SetCell(SSTT, 1, u"کالا"_s);
    body.SetCell(AM, 1, u"3"_s);
    body.SetCell(MU, 1, u"عدد"_s);
    body.SetCell(FEE, 1, u"1000"_s);
    body.SetCell(VRA, 1, u"9"_s);
}

// One validation cycle as the timer runs it, and one more for the totals it wrote.
void cycle(TfrmQTaxSend &editor)
{
    editor.UpdateToInvoice();
    editor.UpdateToInvoice();
}

// The user double-clicks the first finding on `field` in the list of all findings, which lists
// them in the order the validation logged them.
bool doubleClickFinding(TfrmQTaxSend &editor, const QString &field)
{
    auto *list = editor.findChild<QListWidget *>(u"lstLogs"_s);
    const QList<TLCLog> &logs = editor.Logs()->Items();
    for (int i = 0; i < logs.size(); ++i)
    {
        if (logs.at(i).FieldName != field)
            continue;
        list->setCurrentRow(i);
        emit list->itemDoubleClicked(list->item(i));
        return true;
    }
    return false;
}

std::string findings(const TfrmQTaxSend &editor)
{
    QStringList fields;
    for (const TLCLog &log : editor.Logs()->Items())
        fields.append(log.FieldName);
    return fields.join(u' ').toStdString();
}

QString currentCellText(const TQVGride *grid)
{
    return grid->View()->currentIndex().data().toString();
}

class TaxEditorScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TfrmQTaxSend::Links links;
        links.queue = &f.queue();
        editor = std::make_unique<TfrmQTaxSend>(links);
    }

    QueueFixture f{false};
    std::unique_ptr<TfrmQTaxSend> editor;
};
} // namespace

// Each finding leads to its place: a header field to its page and control, a line or payment
// field to its grid cell, the missing lines to the items page.
TEST_F(TaxEditorScreen, DoubleClickingAFindingShowsWhatItNames)
{
    editor->show();
    // The user deletes the only line: the invoice has none.
    TaxEditorGrids &grids = editor->Grids();
    grids.grdBody()->View()->setCurrentIndex(grids.BodyModel().index(0, 1));
    Durvan::setDialogAnswerer([](TQVDForm &box) {
        if (auto *yes = box.findChild<QPushButton *>(Durvan::DialogButtonName(Durvan::mrYes)))
            yes->click();
    });
    grids.DeleteBodyRow();
    Durvan::setDialogAnswerer({});
    ASSERT_EQ(grids.BodyModel().DataRowCount(), 0);
    cycle(*editor);
    editor->setActivePage(0);
    ASSERT_TRUE(doubleClickFinding(*editor, u"[body]"_s)) << findings(*editor);
    EXPECT_EQ(editor->ActivePage(), ITEMS_PAGE);

    grids.AddBodyRow();
    fillValidSale(*editor);
    struct Case
    {
        const char *what;
        std::function<void()> change;
        QString field;
        int page;
        QString focused;
    };
    const std::vector<Case> headerCases = {
        {"empty number", [&] { editor->SetFieldText(u"NO"_s, QString()); }, u"NO"_s, 0, u"edtNO"_s},
        // A natural person's code of 11 digits is noted on the buyer's page.
        {"natural buyer", [&] { editor->findChild<QComboBox *>(u"cmbTob"_s)->setCurrentIndex(0); }, u"tinb"_s, 1,
         u"edtTinb"_s},
    };
    for (const Case &c : headerCases)
    {
        SCOPED_TRACE(c.what);
        c.change();
        cycle(*editor);
        editor->setActivePage(PAYMENTS_PAGE);
        ASSERT_TRUE(doubleClickFinding(*editor, c.field)) << findings(*editor);
        EXPECT_EQ(editor->ActivePage(), c.page);
        ASSERT_NE(editor->focusWidget(), nullptr);
        EXPECT_EQ(editor->focusWidget()->objectName(), c.focused);
    }

    // A unit the tax system does not know, on the second line: its cell is selected.
    grids.AddBodyRow();
    TQVGrideModel &body = grids.BodyModel();
    for (const int col : {SSTID, SSTT, AM, FEE, VRA})
        body.SetCell(col, 2, body.Cell(col, 1));
    body.SetCell(MU, 2, u"فرسنگ"_s);
    // A payment method the tax system does not know.
    grids.AddPaymentRow();
    grids.PaymentModel().SetCell(PMT, 1, u"سکه"_s);
    grids.PaymentModel().SetCell(PV, 1, u"100"_s);
    cycle(*editor);

    editor->setActivePage(0);
    ASSERT_TRUE(doubleClickFinding(*editor, u"mu"_s)) << findings(*editor);
    EXPECT_EQ(editor->ActivePage(), ITEMS_PAGE);
    EXPECT_EQ(grids.grdBody()->View()->currentIndex().column(), MU);
    EXPECT_EQ(currentCellText(grids.grdBody()), u"فرسنگ"_s);

    editor->setActivePage(0);
    ASSERT_TRUE(doubleClickFinding(*editor, u"pmt"_s)) << findings(*editor);
    EXPECT_EQ(editor->ActivePage(), PAYMENTS_PAGE);
    EXPECT_EQ(grids.grdPayments()->View()->currentIndex().column(), PMT);
    EXPECT_EQ(currentCellText(grids.grdPayments()), u"سکه"_s);

    // Nothing selected: the double-click changes nothing.
    editor->setActivePage(1);
    editor->findChild<QListWidget *>(u"lstLogs"_s)->setCurrentRow(-1);
    editor->lstLogsDblClick();
    EXPECT_EQ(editor->ActivePage(), 1);
}

namespace
{
// An editor that asks the fake tax system about a buyer.
class LateInquiry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(fake.port(), 0);
        links.queue = &f.queue();
    }

    // The seller's address, as the send fills it before the editor is first shown.
    void address(TfrmQTaxSend &editor)
    {
        editor.SendPack().ClientId = u"A1B2C3"_s;
        editor.SendPack().Url = fake.baseUrl();
    }

    static void ask(TfrmQTaxSend &editor, const QString &code)
    {
        editor.SetFieldText(u"tinb"_s, code);
        editor.btnInquiryCustInfoClick();
    }

    static QWidget *button(const TfrmQTaxSend &editor) { return editor.findChild<QWidget *>(u"btnInquiryCustInfo"_s); }
    static QString result(const TfrmQTaxSend &editor)
    {
        return editor.findChild<QLabel *>(u"lblInquiryResult"_s)->text();
    }

    DurvanTest::TempHome home;
    TaxApiTest::FakeTaxServer fake{QJsonObject{}};
    QueueFixture f{false};
    TfrmQTaxSend::Links links;
};
} // namespace

// The user closes the editor and changes the buyer while the answer is on its way: the answer
// still fills the closed editor's result, and the button works again.
TEST_F(LateInquiry, AnAnswerAfterTheEditorClosedLandsInIt)
{
    TfrmQTaxSend editor(links);
    address(editor);
    editor.show();
    ask(editor, u"10101010101"_s);
    EXPECT_FALSE(button(editor)->isEnabled());
    editor.SetFieldText(u"tinb"_s, u"20202020202"_s);
    editor.setActivePage(ITEMS_PAGE);
    editor.close();
    ASSERT_TRUE(TaxApiTest::waitUntil([&] { return button(editor)->isEnabled(); }, 20000));
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(result(editor).contains(u"Fake trade"_s)) << result(editor).toStdString();
    EXPECT_EQ(editor.GetControlValueByFieldName(u"tinb"_s), u"20202020202"_s);
    EXPECT_EQ(editor.ActivePage(), ITEMS_PAGE);
}

// A new send replaces the editor while its inquiry is out: the old answer is dropped, the new
// editor's own inquiry is answered in it.
TEST_F(LateInquiry, AnAnswerForAReplacedEditorIsDropped)
{
    TaxEditorKeeper keeper(links);
    keeper.NewEditor({});
    QPointer<TfrmQTaxSend> first = keeper.Editor();
    address(*first);
    ask(*first, u"10101010101"_s);
    keeper.NewEditor({});
    EXPECT_TRUE(first.isNull());
    TfrmQTaxSend &second = *keeper.Editor();
    address(second);
    const QString hint = result(second);
    // The request reached the tax system; whatever comes back goes nowhere.
    ASSERT_TRUE(TaxApiTest::waitUntil([&] { return !fake.requestsOf(u"GET_ECONOMIC_CODE_INFORMATION"_s).isEmpty(); },
                                      20000));
    TaxApiTest::waitUntil([] { return false; }, 300);
    EXPECT_EQ(result(second), hint);
    EXPECT_TRUE(button(second)->isEnabled());

    ask(second, u"30303030303"_s);
    ASSERT_TRUE(TaxApiTest::waitUntil([&] { return button(second)->isEnabled(); }, 20000));
    EXPECT_TRUE(result(second).contains(u"Fake trade"_s)) << result(second).toStdString();
}

// The grids' header, active cell, active row and totals row, and the inputs and log list, in
// each theme's colours.
TEST_F(TaxEditorScreen, GridsAndInputsTakeTheThemesColours)
{
    struct Case
    {
        TQVTheme theme;
        TColor header, activeCell, activeRow, totals, band1, band2, lines;
    };
    const Case cases[] = {
        {TQVTheme::mtWhite, 0x6D9F6A, 0x445B43, 0xEEF5EE, 0x6D9F6A, 0xFCFCFC, 0xF1F1F1, 0xC0C0C0},
        {TQVTheme::mtDark, 0x352B20, 0x684D1A, 0x453B30, 0x251B10, 0x222222, 0x333333, 0x555555},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.theme == TQVTheme::mtDark ? "dark" : "light");
        editor->ApplyTheme(c.theme);
        const QColor text = colorFromTColor(Durvan::ThemeColorOf(Durvan::trText, c.theme));
        const bool light = c.theme == TQVTheme::mtWhite;
        for (const TQVGride *grid : {editor->Grids().grdBody(), editor->Grids().grdPayments()})
        {
            const TQVGride::Colors &colors = grid->ThemeColors();
            EXPECT_EQ(colors.headerFrom, colorFromTColor(c.header));
            EXPECT_EQ(colors.activeCell, colorFromTColor(c.activeCell));
            EXPECT_EQ(colors.activeRow, colorFromTColor(c.activeRow));
            EXPECT_EQ(colors.footer, colorFromTColor(c.totals));
            EXPECT_EQ(colors.band1, colorFromTColor(c.band1));
            EXPECT_EQ(colors.band2, colorFromTColor(c.band2));
            EXPECT_EQ(colors.lines, colorFromTColor(c.lines));
            EXPECT_EQ(colors.fixedText, light ? QColor(Qt::white) : text);
            EXPECT_EQ(colors.activeCellText, light ? QColor(Qt::white) : text);
            EXPECT_EQ(colors.text, text);
        }
        const QColor input = colorFromTColor(Durvan::ThemeColorOf(Durvan::trInput, c.theme));
        for (const QString &name : {u"edtNO"_s, u"edtTinb"_s, u"cmbInty"_s, u"edtTprdis"_s, u"lstLogs"_s})
        {
            const QWidget *widget = editor->findChild<QWidget *>(name);
            ASSERT_NE(widget, nullptr) << name.toStdString();
            EXPECT_EQ(widget->palette().color(QPalette::Base), input) << name.toStdString();
            EXPECT_EQ(widget->palette().color(QPalette::Text), text) << name.toStdString();
        }
    }
    // The program's own theme change reaches the editor as a form and keeps the grids green.
    Durvan::SetApplicationTheme(TQVTheme::mtWhite);
    editor->show();
    Durvan::ReapplyThemeToOpenForms();
    EXPECT_EQ(editor->Grids().grdBody()->ThemeColors().headerFrom, colorFromTColor(0x6D9F6A));
    EXPECT_EQ(editor->findChild<QWidget *>(u"edtNO"_s)->palette().color(QPalette::Base),
              colorFromTColor(Durvan::ThemeColorOf(Durvan::trInput, TQVTheme::mtWhite)));
}

// The list of findings is Persian: each line starts at the right edge, its number first, as the
// rest of the right-to-left window reads. The delegate asked for the right edge and then drew in
// right-to-left, which turned it into the left edge and read the line backwards.
TEST_F(TaxEditorScreen, FindingsReadFromTheRightEdge)
{
    editor->setLayoutDirection(Qt::RightToLeft);
    editor->resize(900, 700);
    editor->show();
    cycle(*editor);
    auto *list = editor->findChild<QListWidget *>(u"lstLogs"_s);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 0);
    list->setCurrentRow(-1);
    list->clearSelection();
    QApplication::processEvents();
    const QRect row = list->visualItemRect(list->item(0));
    const QImage picture = list->viewport()->grab(row).toImage().convertToFormat(QImage::Format_RGB32);
    const QColor back = picture.pixelColor(picture.width() / 2, 1);
    int left = picture.width();
    int right = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
        {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.lightness() - back.lightness()) > 80)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    ASSERT_GE(right, 0) << "no text drawn";
    // Ink ends at the right padding and leaves the left part of a wide row empty.
    EXPECT_GT(right, picture.width() - 20);
    EXPECT_GT(left, picture.width() / 3);
}
