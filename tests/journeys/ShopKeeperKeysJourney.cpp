// The keys and looks a shop-keeper meets in the windows around the invoice, on the shipped sheet
// and a fresh profile: Escape leaves what it should, Enter confirms, a new invoice looks like the
// first, and the options show what they hold.

#include <poppler-qt6.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "JourneyHarness.h"
#include "books/widgets/UnitfrmCust.h"
#include "foundation/QVDialogRules.h"
#include "report/widgets/SystemPrinters.h"
#include "sheet/Invoice.h"
#include "sheet/QVDurvan.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "sheet/widgets/UnitfrmSetCells.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/widgets/UnitfrmOptions.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

class ShopKeeperKeysJourney : public JourneyTest
{
protected:
    void TearDown() override
    {
        TfrmCust::setModalAnswerer({});
        JourneyTest::TearDown();
    }

    // Where the lower panel's parts stand and how wide the grid's columns are.
    struct Layout
    {
        int noteWidth = 0;
        int fieldsLeft = 0;
        QList<int> columns;
        bool operator==(const Layout &) const = default;
    };
    Layout layout() const
    {
        Layout shown;
        const auto *note = window().findChild<QWidget *>(u"pnlNote"_s);
        const auto *fields = window().findChild<QWidget *>(u"ECControls"_s);
        EXPECT_TRUE(note && fields);
        if (!note || !fields)
            return shown;
        shown.noteWidth = note->width();
        shown.fieldsLeft = fields->mapTo(&window(), QPoint(0, 0)).x();
        const QHeaderView *header = window().gridTabs()->ActiveGride()->Header();
        for (int c = 0; c < header->count(); ++c)
            shown.columns.append(header->sectionSize(c));
        return shown;
    }
};

TEST_F(ShopKeeperKeysJourney, ANewInvoiceLooksLikeTheFirst)
{
    ASSERT_FALSE(startProgram());
    settle(200);
    const Layout first = layout();
    // The note takes the sheet's share of the window, as every later invoice gives it.
    EXPECT_GE(first.noteWidth, window().width() * invoice().Sheet().ConfigDataSettings.NoteWidth / 100 - 2);
    press(Qt::Key_N, Qt::ControlModifier);
    settle(200);
    const Layout renewed = layout();
    EXPECT_EQ(renewed.noteWidth, first.noteWidth);
    EXPECT_EQ(renewed.fieldsLeft, first.fieldsLeft);
    EXPECT_EQ(renewed.columns, first.columns);
}

TEST_F(ShopKeeperKeysJourney, EscapeClosesTheCustomerWindowWithTheCaretInAField)
{
    ASSERT_FALSE(startProgram());
    bool closed = false;
    int result = -1;
    TfrmCust::setModalAnswerer([&](TfrmCust &book) {
        for (const QString &name : {u"dbedtCustName"_s, u"edtCustMobile"_s, u"dbmmoCustAdr"_s, u"edtSearch"_s})
        {
            if (!book.isVisible())
                book.show();
            auto *field = book.findChild<QWidget *>(name);
            ASSERT_TRUE(field) << name.toStdString();
            // The keys go to the field itself, as they do to the field with the caret.
            if (auto *edit = qobject_cast<QLineEdit *>(field))
                QTest::keyClicks(edit, u"ab"_s);
            QTest::keyClick(field, Qt::Key_Escape);
            EXPECT_FALSE(book.isVisible()) << name.toStdString();
            closed = !book.isVisible();
            result = book.result();
        }
    });
    trigger(actions().actCust);
    settle();
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, Durvan::mrCancel);
}

TEST_F(ShopKeeperKeysJourney, EscapeLeavesThePrintPreview)
{
    ASSERT_FALSE(startProgram());
    trigger(actions().acPreview);
    settle();
    ASSERT_TRUE(window().IsPreviewShowing());
    press(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(window().IsPreviewShowing());
    EXPECT_TRUE(actions().acPreview->isEnabled());
    // On the invoice, Escape is the grid's and the window's again: it opens no preview nor
    // leaves anything.
    press(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(window().IsPreviewShowing());
}

TEST_F(ShopKeeperKeysJourney, EnterInTheGroupFillSpinBoxFillsAndCloses)
{
    ASSERT_FALSE(startProgram());
    TQVGride *grid = window().gridTabs()->ActiveGride();
    QTableView *view = grid->View();
    // The description cells of the first three rows.
    view->setFocus();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view->visualRect(view->model()->index(2, 1)).center());
    ASSERT_EQ(view->selectionModel()->selectedIndexes().size(), 3);
    TfrmSetCells dialog(grid, &window());
    dialog.show();
    settle(0);
    QTest::mouseClick(dialog.findChild<QAbstractButton *>(u"rbNumber"_s), Qt::LeftButton);
    auto *first = dialog.findChild<QSpinBox *>(u"seNumber"_s);
    ASSERT_TRUE(first);
    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, u"7"_s);
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(view->model()->index(row, 1).data().toString(), QString::number(7 + row)) << row;
}

TEST_F(ShopKeeperKeysJourney, TheOptionsNameTheDefaultSheetAndShowEveryToggleOnEveryPage)
{
    ASSERT_FALSE(startProgram());
    TfrmOptions *options = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
    {
        if (auto *found = qobject_cast<TfrmOptions *>(top))
            options = found;
    }
    ASSERT_TRUE(options);
    options->show();
    const auto hide = qScopeGuard([options] { options->hide(); });
    settle();
    EXPECT_EQ(options->findChild<QLineEdit *>(u"edtDefaultFGID"_s)->text(), u"فاکتور فروش"_s);
    // The column widths are a toggle of the general page and of the look page.
    const QList<QAbstractButton *> boxes = options->findChildren<QAbstractButton *>(u"chk_actAutoSizeCols"_s);
    ASSERT_EQ(boxes.size(), 2);
    const bool stored = actions().actAutoSizeCols->isChecked();
    for (const QAbstractButton *box : boxes)
        EXPECT_EQ(box->isChecked(), stored);
}
// Printed as the PDF export draws it: the shipped sheet's logo has an alpha channel, and a page
// holding transparency reaches a PostScript printer through the print system as one picture.
TEST_F(ShopKeeperKeysJourney, PrintingSendsTextsAndLinesNotAPagePicture)
{
    ASSERT_FALSE(startProgram());
    const QString path = homeFile(u"printed.pdf"_s);
    Durvan::Report::setPrintDialogAnswer([path](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    const auto noAnswer = qScopeGuard([] { Durvan::Report::setPrintDialogAnswer({}); });
    trigger(actions().acPrint);
    settle();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << boxes().join(u'|').toStdString();
    const QByteArray pdf = file.readAll();
    // A soft mask is how a picture brings its alpha channel ("/SMask /None" is no mask).
    EXPECT_FALSE(QString::fromLatin1(pdf).contains(QRegularExpression(u"/SMask \\d+ 0 R"_s)));
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    ASSERT_TRUE(document);
    ASSERT_GE(document->numPages(), 1);
    EXPECT_FALSE(document->fonts().isEmpty());
    EXPECT_FALSE(document->page(0)->text(QRectF()).trimmed().isEmpty());
}
} // namespace
