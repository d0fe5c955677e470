/*
 * Checks the shared edit commands TEditSelectAll, TEditDelete and TEditCopy, each bound to a
 * shortcut action on one window. They are tested against whichever widget has focus: a line edit,
 * a TQVXFolderView over three files, or a QTableWidget. The tests follow each action's enabled
 * state and whether it acts on the focused widget or lets the key through to it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "ExplorerFixtures.h"
#include "explorer/qvxFilePreview.h"
#include "explorer/widgets/qvxFolderView.h"
#include "explorer/widgets/qvxStdActns.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Records the keys that reach a widget.
class KeyLog final : public QObject
{
public:
    // Returns false, so the key is only logged and still delivered to the widget.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent *>(event)->key());
        return false;
    }
    QList<int> keys;
};

// A window with an edit field, a folder view and a grid, and the four commands on shortcuts.
class EditActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString &name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s})
            ExplorerFixtures::writeFile(dir.filePath(name), "x");
        auto *layout = new QVBoxLayout(&window);
        edit = new QLineEdit(u"some text"_s, &window);
        view = new TQVXFolderView(nullptr, &window);
        view->setAnimation(false);
        grid = new QTableWidget(3, 3, &window);
        layout->addWidget(edit);
        layout->addWidget(view, 1);
        layout->addWidget(grid);
        // Each action is added to the window, so its shortcut works while any child of the window
        // has focus.
        auto add = [this](QKeySequence keys) {
            auto *action = new QAction(&window);
            action->setShortcut(keys);
            window.addAction(action);
            return action;
        };
        selectAll = add(QKeySequence::SelectAll);
        remove = add(QKeySequence(Qt::Key_Delete));
        copy = add(QKeySequence::Copy);
        new TEditSelectAll(selectAll);
        new TEditDelete(remove);
        new TEditCopy(copy);
        window.resize(600, 500);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        view->setFolder(dir.path());
    }
    void focus(QWidget *widget)
    {
        widget->setFocus();
        // Delivers the focus change before the test checks which actions are enabled.
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    QWidget window;
    QLineEdit *edit = nullptr;
    TQVXFolderView *view = nullptr;
    QTableWidget *grid = nullptr;
    QAction *selectAll = nullptr;
    QAction *remove = nullptr;
    QAction *copy = nullptr;
};
} // namespace

TEST_F(EditActionsTest, SelectAllActsOnTheFocusedViewOrEdit)
{
    focus(view);
    EXPECT_TRUE(selectAll->isEnabled());
    EXPECT_FALSE(copy->isEnabled()) << "nothing is selected yet";
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->SelectedItems().size(), 3);

    focus(edit);
    edit->deselect();
    // Both Ctrl+A through the key and trigger() through the action must select the edit's whole
    // text; Delete then clears it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), u"some text"_s);
    selectAll->trigger();
    EXPECT_EQ(edit->selectedText(), u"some text"_s);
    remove->trigger();
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST_F(EditActionsTest, DeleteInTheGridStillReachesTheGrid)
{
    KeyLog log;
    grid->installEventFilter(&log);
    focus(grid);
    // With the grid focused, neither Delete nor Select All is enabled, so the Delete key is not
    // taken as a shortcut. It reaches the grid, and no file is removed.
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(selectAll->isEnabled());
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_TRUE(log.keys.contains(Qt::Key_Delete));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(EditActionsTest, CopyFollowsTheViewsSelection)
{
    focus(view);
    view->setSelectedTile(view->Items().first());
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    // Clearing the selection must disable Copy again.
    view->setSelectedTile(nullptr);
    EXPECT_FALSE(copy->isEnabled());
}
