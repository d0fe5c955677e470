/*
 * Exercises TQVDBNavigator bound to a QDataWidgetMapper over a one-column QStandardItemModel of
 * three rows, read back through a single mapped QLineEdit. Each test builds a fresh
 * NavigatorFixture and presses buttons through GetButtons(...)->click(). It then compares the edit
 * text, the model rows and the mapper's current index. Delete prompts go to a callback installed
 * with setDialogAnswerer, and the fixture's destructor clears it.
 */
#include <gtest/gtest.h>

#include <QDataWidgetMapper>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>

#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDBCtrls.h"
#include "foundation/widgets/QVDForm.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// Members are built in declaration order, so the model, mapper and edit exist before the navigator
// is pointed at the mapper. They are destroyed in reverse, navigator first.
struct NavigatorFixture
{
    QStandardItemModel model{0, 1};
    QDataWidgetMapper mapper;
    QLineEdit edit;
    TQVDBNavigator navigator;

    NavigatorFixture()
    {
        for (const QString &name : {u"a"_s, u"b"_s, u"c"_s})
            model.appendRow(new QStandardItem(name));
        mapper.setModel(&model);
        // ManualSubmit keeps typed text in the edit until something submits it, so the tests can
        // tell whether a button saved or dropped it.
        mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
        mapper.addMapping(&edit, 0);
        // The mapper starts on row 0, so the edit shows "a" before any click.
        mapper.toFirst();
        navigator.setDataSource(&mapper);
    }
    // Clearing the answerer keeps a callback that captured a test's locals from being called after
    // that test has ended.
    ~NavigatorFixture() { setDialogAnswerer({}); }

    void click(TNavigateBtn kind) { navigator.GetButtons(kind)->click(); }
};
} // namespace

TEST(TQVDBNavigator, NineButtonsShowAndMoveThroughTheRecords)
{
    NavigatorFixture f;
    int shown = 0;
    for (int i = 0; i < TQVDBNavigator::ButtonCount; ++i)
        shown += f.navigator.GetButtons(static_cast<TNavigateBtn>(i))->isVisibleTo(&f.navigator) ? 1 : 0;
    EXPECT_EQ(shown, 9);
    EXPECT_FALSE(f.navigator.GetButtons(TNavigateBtn::nbRefresh)->isVisibleTo(&f.navigator));
    EXPECT_FALSE(f.navigator.GetButtons(TNavigateBtn::nbFirst)->text().isEmpty());
    EXPECT_EQ(f.navigator.BtnSpace(), 10);

    f.click(TNavigateBtn::nbLast);
    EXPECT_EQ(f.edit.text(), u"c"_s);
    f.click(TNavigateBtn::nbPrior);
    EXPECT_EQ(f.edit.text(), u"b"_s);
    f.click(TNavigateBtn::nbFirst);
    // First then Next from any row lands on row 1, the "b" row.
    f.click(TNavigateBtn::nbNext);
    EXPECT_EQ(f.edit.text(), u"b"_s);
}

TEST(TQVDBNavigator, PostSavesAndCancelDropsTheEdit)
{
    NavigatorFixture f;
    f.edit.setText(u"changed"_s);
    // Cancel reloads the model value into the edit without writing, so "a" comes back.
    f.click(TNavigateBtn::nbCancel);
    EXPECT_EQ(f.edit.text(), u"a"_s);
    f.edit.setText(u"saved"_s);
    f.click(TNavigateBtn::nbPost);
    EXPECT_EQ(f.model.item(0)->text(), u"saved"_s);
    // Insert appends a fourth row and moves the mapper onto it, index 3.
    f.click(TNavigateBtn::nbInsert);
    EXPECT_EQ(f.model.rowCount(), 4);
    EXPECT_EQ(f.mapper.currentIndex(), 3);
}

TEST(TQVDBNavigator, DeleteAnsweredWithCancelKeepsTheRecord)
{
    NavigatorFixture f;
    QString asked;
    setDialogAnswerer([&asked](TQVDForm &box) {
        asked = box.Caption();
        // Clicking the button named for mrCancel answers the confirmation box as a user would.
        box.findChild<QPushButton *>(DialogButtonName(mrCancel))->click();
    });
    f.click(TNavigateBtn::nbDelete);
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_EQ(f.model.rowCount(), 3);

    setDialogAnswerer([](TQVDForm &box) { box.findChild<QPushButton *>(DialogButtonName(mrOk))->click(); });
    f.click(TNavigateBtn::nbDelete);
    EXPECT_EQ(f.model.rowCount(), 2);
    // Row 0 ("a") is gone, leaving "b" and "c", and the edit now shows "b".
    EXPECT_EQ(f.edit.text(), u"b"_s);

    // Without confirmation no box is shown at all.
    f.navigator.setConfirmDelete(false);
    // Any box shown from here on fails the test, which proves the confirmation is skipped.
    setDialogAnswerer([](TQVDForm &) { ADD_FAILURE() << "no box expected"; });
    f.click(TNavigateBtn::nbDelete);
    EXPECT_EQ(f.model.rowCount(), 1);
}

// A click on a navigator button takes no focus from the field being typed in, so the field has
// not handed its text over: moving on or adding a record must not lose it.
TEST(TQVDBNavigator, WhatIsTypedGoesWithTheRecordTheNavigatorLeaves)
{
    // Each case pairs a button with the mapper index it must land on when starting from row 1:
    // Next 2, Prior 0, First 0, Last 2, Insert 3.
    const std::pair<TNavigateBtn, int> cases[] = {
        {TNavigateBtn::nbNext, 2}, {TNavigateBtn::nbPrior, 0},  {TNavigateBtn::nbFirst, 0},
        {TNavigateBtn::nbLast, 2}, {TNavigateBtn::nbInsert, 3},
    };
    for (const auto &[kind, landsOn] : cases)
    {
        NavigatorFixture f;
        f.mapper.setCurrentIndex(1);
        // The text is set without the edit losing focus, so only the navigator can carry it into
        // row 1 before it moves.
        f.edit.setText(u"typed"_s);
        f.click(kind);
        EXPECT_EQ(f.model.item(1)->text(), u"typed"_s) << static_cast<int>(kind);
        EXPECT_EQ(f.mapper.currentIndex(), landsOn) << static_cast<int>(kind);
    }
}
