/*
 * Pixel tests for the painted frame and state bar of TQVEdit, TQVComboBox and TQVMemo. Other tests
 * cover right-to-left line placement in memos, TQVCheckBox captions, data-aware controls bound to
 * a QDataWidgetMapper, TQVScrollBox scroll signals and TPageControl pages. Each painted control
 * gets a known Base colour and border colour through prepare and is grabbed to an image. Single
 * pixels are then compared, with negative coordinates counted from the right or bottom edge.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QDataWidgetMapper>
#include <QImage>
#include <QPlainTextEdit>
#include <QStandardItemModel>

#include "foundation/widgets/QVCtrlsStyleHook.h"
#include "foundation/widgets/QVStdCtrls.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// Expected fill of the state bar for each status; pixels are compared exactly, so these must equal
// the painted colours.
const QColor ERROR_COLOR(0xED, 0xAA, 0xA1);
const QColor WARNING_COLOR(0xED, 0xD2, 0x99);
const QColor INFO_COLOR(0xD3, 0xE6, 0xED);
const QColor BORDER(0x12, 0x34, 0x56);
const QColor BACK(0xF5, 0xF5, 0xF5);

// Gives the control a known background, a known border and a 160 by 30 size, so the pixel
// positions used by the tests stay fixed.
template <typename Control>
void prepare(Control &control)
{
    QPalette palette = control.palette();
    palette.setColor(QPalette::Base, BACK);
    control.setPalette(palette);
    control.setBorderColor(BORDER);
    control.resize(160, 30);
}

// Reads one pixel of a fresh grab. A negative x or y counts from the far edge, so on a 30-high
// control (80, -3) reads row 27.
QColor at(QWidget &control, int x, int y)
{
    const QImage image = control.grab().toImage();
    return image.pixelColor(x < 0 ? image.width() + x : x, y < 0 ? image.height() + y : y);
}
} // namespace

TEST(TQVEdit, StateBarLiesInsideTheFrameInTheStateColour)
{
    struct Case
    {
        TQVStateStatus status;
        QColor color;
    };
    for (const Case &c : {Case{TQVStateStatus::ssError, ERROR_COLOR}, Case{TQVStateStatus::ssWarning, WARNING_COLOR},
                          Case{TQVStateStatus::ssInfo, INFO_COLOR}})
    {
        TQVEdit edit;
        prepare(edit);
        edit.setStateStatus(c.status);
        // Rows -4 to -2 are y 26 to 28 at height 30, the three rows of the bar.
        for (const int row : {-4, -3, -2})
            EXPECT_EQ(at(edit, 80, row), c.color) << row;
        // The bar runs from x 1 to width - 2, inside the one-pixel frame.
        EXPECT_EQ(at(edit, 1, -3), c.color);
        EXPECT_EQ(at(edit, -2, -3), c.color);
        // The frame stays round the bar.
        EXPECT_EQ(at(edit, 80, -1), BORDER);
        EXPECT_EQ(at(edit, 0, -3), BORDER);
        EXPECT_EQ(at(edit, 0, 15), BORDER);
        // Inside the frame the background shows, both beside the frame and just above the bar.
        EXPECT_EQ(at(edit, 1, 15), BACK);
        EXPECT_EQ(at(edit, 80, -5), BACK);
    }
}

TEST(TQVEdit, NoneRemovesTheBarOnTheNextPaint)
{
    TQVEdit edit;
    prepare(edit);
    edit.setStateStatus(TQVStateStatus::ssError);
    ASSERT_EQ(at(edit, 80, -3), ERROR_COLOR);
    edit.setStateStatus(TQVStateStatus::ssNone);
    // ssNone repaints the bar rows in the background colour.
    EXPECT_EQ(at(edit, 80, -3), BACK);
    EXPECT_EQ(at(edit, 80, -2), BACK);
}

TEST(TQVEdit, WithoutBorderTheFrameTakesTheControlColourAndTheBarCoversTheEdge)
{
    TQVEdit edit;
    prepare(edit);
    edit.setShowBorder(false);
    // With the border off, the frame pixels take the Base colour.
    EXPECT_EQ(at(edit, 0, 15), BACK);
    EXPECT_EQ(at(edit, 80, -1), BACK);
    edit.setStateStatus(TQVStateStatus::ssInfo);
    // The bar then reaches the outer edge, covering both the bottom row and the last column.
    EXPECT_EQ(at(edit, 0, -1), INFO_COLOR);
    EXPECT_EQ(at(edit, -1, -4), INFO_COLOR);
    EXPECT_EQ(at(edit, 80, -5), BACK);
}

TEST(TQVEdit, BottomBorderLeavesTheBottomOpenWithoutBar)
{
    TQVEdit edit;
    prepare(edit);
    edit.setShowBottomBorder(true);
    edit.setStateStatus(TQVStateStatus::ssError);
    // With only a bottom border, none of the four lowest rows shows the error colour or the border
    // colour. The side frame is still drawn.
    for (const int row : {-1, -2, -3, -4})
    {
        EXPECT_NE(at(edit, 80, row), ERROR_COLOR) << row;
        EXPECT_NE(at(edit, 80, row), BORDER) << row;
    }
    EXPECT_EQ(at(edit, 0, 15), BORDER);
}

TEST(TQVComboBox, BottomBorderDrawsAWhiteLineAndKeepsTheBar)
{
    TQVComboBox combo;
    prepare(combo);
    combo.addItems({u"a"_s, u"b"_s});
    combo.setShowBottomBorder(true);
    combo.setStateStatus(TQVStateStatus::ssWarning);
    // The combo box keeps its bar, two rows high above a white bottom line.
    EXPECT_EQ(at(combo, 60, -1), QColor(Qt::white));
    EXPECT_EQ(at(combo, 60, -2), WARNING_COLOR);
    EXPECT_EQ(at(combo, 60, -3), WARNING_COLOR);
    EXPECT_EQ(at(combo, 0, 15), BORDER);
}

TEST(TQVMemo, BorderSwitchesTheMemosOwnFrame)
{
    TQVMemo memo;
    prepare(memo);
    memo.resize(160, 60);
    EXPECT_EQ(at(memo, 0, 30), BORDER);
    memo.setStateStatus(TQVStateStatus::ssError);
    EXPECT_EQ(at(memo, 80, -3), ERROR_COLOR);
    memo.setShowBorder(false);
    // Turning the border off also sets the QFrame shape to NoFrame, and the bar then reaches the
    // last row.
    EXPECT_EQ(memo.frameShape(), QFrame::NoFrame);
    EXPECT_NE(at(memo, 0, 30), BORDER);
    EXPECT_EQ(at(memo, 0, -1), ERROR_COLOR);
}

// A text box in a right-to-left form writes every line from its right edge, whatever the
// line's language, also when the direction comes after the box was made; a left-to-right box
// from its left edge.
TEST(TQVMemo, LinesStandAtTheEdgeTheFormReadsFrom)
{
    const struct
    {
        const char *what;
        Qt::LayoutDirection made; // the direction when the box is made
        Qt::LayoutDirection shown;
        QString text;
        bool atRight;
    } cases[] = {
        {"Persian, right to left", Qt::RightToLeft, Qt::RightToLeft, u"توضیح"_s, true},
        {"Latin, right to left", Qt::RightToLeft, Qt::RightToLeft, u"Note."_s, true},
        {"direction given later", Qt::LeftToRight, Qt::RightToLeft, u"توضیح"_s, true},
        {"left to right", Qt::LeftToRight, Qt::LeftToRight, u"توضیح"_s, false},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        QWidget form;
        form.setLayoutDirection(c.made);
        // A plain QPlainTextEdit gets the same alignment through FollowReadingEdge, so it is
        // checked side by side with TQVMemo.
        QPlainTextEdit plain(&form);
        FollowReadingEdge(&plain);
        TQVMemo memo(&form);
        // Setting the direction after the boxes exist covers the "direction given later" case.
        form.setLayoutDirection(c.shown);
        form.show();
        for (QPlainTextEdit *box : {&plain, static_cast<QPlainTextEdit *>(&memo)})
        {
            box->resize(300, 80);
            box->setPlainText(c.text);
            QImage picture(box->size(), QImage::Format_RGB32);
            picture.fill(Qt::white);
            box->render(&picture);
            // The background is sampled at the middle of row 6, and any differing pixel inside a
            // 6-pixel margin counts as ink.
            const QRgb background = picture.pixel(picture.width() / 2, 6);
            int first = picture.width();
            int last = -1;
            for (int x = 6; x < picture.width() - 6; ++x)
                for (int y = 6; y < picture.height() - 6; ++y)
                    if (picture.pixel(x, y) != background)
                    {
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
            ASSERT_GE(last, 0) << box->metaObject()->className();
            // Text at the right edge must start past the middle; text at the left edge must end
            // before it.
            if (c.atRight)
                EXPECT_GT(first, picture.width() / 2) << box->metaObject()->className();
            else
                EXPECT_LT(last, picture.width() / 2) << box->metaObject()->className();
        }
    }
}

TEST(TQVCheckBox, PaintsItsCaptionWhileItsOwnTextStaysEmpty)
{
    TQVCheckBox box;
    box.setLayoutDirection(Qt::RightToLeft);
    box.setCaption(u"Caption"_s);
    box.resize(box.sizeHint());
    // Caption() reads empty while Text() returns the caption just set.
    EXPECT_TRUE(box.Caption().isEmpty());
    EXPECT_EQ(box.Text(), u"Caption"_s);
    const QImage painted = box.grab().toImage();

    // Writing Text only stores it.
    box.setText(u"Other"_s);
    EXPECT_EQ(box.Text(), u"Other"_s);

    // Some ink left of the box, where the caption goes in right-to-left mode.
    bool ink = false;
    const QColor back = painted.pixelColor(0, 0);
    // Scans every column except the last 25, where the box is, for a pixel unlike the corner's.
    for (int x = 0; x < painted.width() - 25 && !ink; ++x)
    {
        for (int y = 0; y < painted.height() && !ink; ++y)
            ink = painted.pixelColor(x, y) != back;
    }
    EXPECT_TRUE(ink);
}

TEST(DataAwareControls, EditTheColumnOfTheMappersCurrentRow)
{
    QStandardItemModel model(2, 3);
    model.setData(model.index(0, 0), u"first"_s);
    model.setData(model.index(1, 0), u"second"_s);
    model.setData(model.index(0, 1), u"note"_s);
    model.setData(model.index(0, 2), u"b"_s);
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    TQVDBEdit edit;
    TQVDBMemo memo;
    TQVDBComboBox combo;
    combo.addItems({u"a"_s, u"b"_s});
    // Each control is bound to its column before toFirst, so the first row fills all three.
    edit.setDataSource(&mapper, 0);
    memo.setDataSource(&mapper, 1);
    combo.setDataSource(&mapper, 2);
    mapper.toFirst();
    EXPECT_EQ(edit.text(), u"first"_s);
    EXPECT_EQ(memo.toPlainText(), u"note"_s);
    EXPECT_EQ(combo.currentText(), u"b"_s);

    edit.setText(u"changed"_s);
    combo.setCurrentIndex(0);
    // Under ManualSubmit only this submit writes the edit text and the combo choice into row 0.
    mapper.submit();
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), u"changed"_s);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), u"a"_s);
    mapper.toNext();
    EXPECT_EQ(edit.text(), u"second"_s);
}

TEST(TQVScrollBox, ReportsScrollingInEachDirection)
{
    TQVScrollBox box;
    auto *inner = new QWidget;
    inner->resize(1000, 1000);
    box.setWidget(inner);
    box.resize(100, 100);
    int vertical = 0;
    int horizontal = 0;
    QObject::connect(&box, &TQVScrollBox::OnScrollVert, [&vertical] { ++vertical; });
    QObject::connect(&box, &TQVScrollBox::OnScrollHorz, [&horizontal] { ++horizontal; });
    box.show();
    // Scrolling to x 900 moves only the horizontal bar, so only OnScrollHorz fires, once.
    box.ensureVisible(900, 10);
    EXPECT_EQ(vertical, 0);
    EXPECT_EQ(horizontal, 1);
    // Moving to y 900 then moves the vertical bar, and OnScrollVert fires.
    box.ensureVisible(900, 900);
    EXPECT_EQ(vertical, 1);
}

TEST(TPageControl, PagesReachTheEdgesAndFillThemselvesLight)
{
    TPageControl pages;
    auto *sheet = new TTabSheet;
    pages.addTab(sheet, u"a"_s);
    pages.resize(200, 120);
    pages.show();
    // The sheet must fill its own corners with the light colour and start at x 0 of the page
    // control.
    EXPECT_TRUE(pages.documentMode());
    const QImage image = sheet->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0xFA, 0xFA, 0xFA));
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(0xFA, 0xFA, 0xFA));
    EXPECT_EQ(sheet->mapTo(&pages, QPoint(0, 0)).x(), 0);
}
