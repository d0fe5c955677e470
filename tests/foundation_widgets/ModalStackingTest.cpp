#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QDialog>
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
