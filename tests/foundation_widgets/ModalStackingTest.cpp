#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "foundation/widgets/ModalStacking.h"

namespace
{
bool staysOnTop(const QWidget &window)
{
    return window.windowHandle() && window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}
} // namespace

// A window that stays on top gives that up while modal dialogs block it, one opened over another
// included, and takes it back when the last has closed; a window that never stayed on top is left
// as it was, and the widget's own flags never change.
TEST(ModalStacking, AWindowThatStaysOnTopGoesUnderEveryModalDialogUntilItCloses)
{
    Durvan::InstallModalStacking(*qApp);
    Durvan::InstallModalStacking(*qApp);
    const QList<Durvan::ModalStacking *> filters =
        qApp->findChildren<Durvan::ModalStacking *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(filters.size(), 1);
    const std::unique_ptr<Durvan::ModalStacking> installed(filters.first());

    QWidget main;
    main.show();
    QWidget guide(&main, Qt::Window | Qt::WindowStaysOnTopHint);
    guide.show();
    QWidget plain(nullptr, Qt::Window);
    plain.show();
    ASSERT_TRUE(staysOnTop(guide));

    QDialog first(&main);
    QDialog second(&first);
    QList<bool> onTop;
    QTimer::singleShot(0, &first, [&] {
        onTop.append(staysOnTop(guide));
        QTimer::singleShot(0, &second, [&] {
            onTop.append(staysOnTop(guide));
            second.accept();
        });
        second.exec();
        onTop.append(staysOnTop(guide));
        first.accept();
    });
    first.exec();
    onTop.append(staysOnTop(guide));
    EXPECT_EQ(onTop, (QList<bool>{false, false, false, true}));
    EXPECT_TRUE(guide.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(staysOnTop(plain));
}

// Two windows that stay on top, the one made last worked in: after a question, the window
// manager put them back in the order it chose, the other one over the window just worked in, and
// the next click landed in the wrong window. The window worked in last is put back in front.
TEST(ModalStacking, TheWindowWorkedInComesBackInFrontOfTheOthers)
{
    Durvan::InstallModalStacking(*qApp);
    const std::unique_ptr<Durvan::ModalStacking> installed(
        qApp->findChild<Durvan::ModalStacking *>(QString(), Qt::FindDirectChildrenOnly));
    ASSERT_NE(installed, nullptr);

    // Counts the times a window was put in front.
    struct Raises final : QObject
    {
        QHash<QObject *, int> count;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::ZOrderChange)
                ++count[watched];
            return false;
        }
    } raises;
    QWidget queue(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    queue.show();
    QWidget editor(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    queue.installEventFilter(&raises);
    editor.installEventFilter(&raises);

    QDialog question;
    question.setModal(true);
    QTimer::singleShot(0, &question, [&] { question.accept(); });
    question.exec();
    QTest::qWait(50);
    EXPECT_EQ(raises.count.value(&editor), 1);
    EXPECT_EQ(raises.count.value(&queue), 0);
}
