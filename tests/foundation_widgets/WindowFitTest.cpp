#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/widgets/QVDForm.h"
#include "foundation/widgets/WindowFit.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Durvan::WindowPlacement;

const QRect SCREEN(0, 0, 1366, 768);
// A window manager's title bar and border.
const QMargins FRAME(1, 23, 1, 1);

struct PlacementCase
{
    const char *name;
    WindowPlacement placement;
    QRect expected;
};

TEST(WindowFit, TheWholeFrameStaysOnTheScreenAndTheWindowCentresOnItsAnchor)
{
    const PlacementCase cases[] = {
        // The SMS window asked for 902 pixels: it gets the screen's height less its frame.
        {"taller than the screen", {QSize(600, 902), {}, FRAME, SCREEN, SCREEN, true, {}}, QRect(383, 23, 600, 744)},
        {"wider and taller", {QSize(1500, 900), {}, FRAME, SCREEN, SCREEN, true, {}}, QRect(1, 23, 1364, 744)},
        {"centred on its parent",
         {QSize(400, 300), {}, {}, QRect(100, 100, 800, 600), SCREEN, true, {}},
         QRect(300, 250, 400, 300)},
        {"a parent near the edge pulls it only as far as the edge",
         {QSize(600, 500), {}, {}, QRect(1000, 500, 300, 200), SCREEN, true, {}},
         QRect(766, 268, 600, 500)},
        {"a panel at the top of the screen",
         {QSize(600, 902), {}, {}, QRect(0, 30, 1366, 738), QRect(0, 30, 1366, 738), true, {}},
         QRect(383, 30, 600, 738)},
        {"shown before: keeps its place",
         {QSize(400, 300), {}, FRAME, SCREEN, SCREEN, false, QPoint(50, 60)},
         QRect(50, 60, 400, 300)},
        {"shown before off the screen: comes back",
         {QSize(400, 300), {}, FRAME, SCREEN, SCREEN, false, QPoint(1200, 700)},
         QRect(965, 467, 400, 300)},
        // What cannot shrink starts at the screen's corner, so its title bar stays in reach.
        {"larger than the screen at its least",
         {QSize(900, 1000), QSize(800, 900), FRAME, SCREEN, SCREEN, true, {}},
         QRect(233, 23, 900, 900)},
    };
    for (const PlacementCase &c : cases)
        EXPECT_EQ(Durvan::FittedWindowGeometry(c.placement), c.expected) << c.name;
}

// A menu dropped from a button in the corner of a window leaves its submenus room to open the way
// their arrows point, and stays on the screen.
TEST(WindowFit, ADroppedMenuLeavesItsSubmenusRoomOnTheSideTheyOpen)
{
    struct DropCase
    {
        const char *name;
        QRect button;
        int menu;
        int submenu;
        Qt::LayoutDirection direction;
        int left;
    };
    const DropCase cases[] = {
        {"right to left, room enough: under the button, right edges aligned", QRect(900, 600, 80, 30), 250, 260,
         Qt::RightToLeft, 730},
        {"right to left, near the screen's left: moves right for its submenus", QRect(195, 660, 80, 30), 250, 260,
         Qt::RightToLeft, 260},
        {"right to left, no submenus: right edges aligned, on the screen", QRect(195, 660, 80, 30), 250, 0,
         Qt::RightToLeft, 25},
        {"left to right near the screen's right: moves left for its submenus", QRect(1200, 660, 80, 30), 250, 260,
         Qt::LeftToRight, 856},
        {"left to right, room enough", QRect(100, 600, 80, 30), 250, 260, Qt::LeftToRight, 100},
        {"wider than the screen allows: stays on it", QRect(1300, 600, 60, 30), 900, 600, Qt::RightToLeft, 466},
    };
    for (const DropCase &c : cases)
        EXPECT_EQ(Durvan::MenuDropLeft(c.button, c.menu, c.submenu, SCREEN, c.direction), c.left) << c.name;
}

// The fitter on a real dialog of the offscreen screen: a form whose layout asks for more than the
// screen still opens on it, over the middle of its parent.
TEST(WindowFit, AFittedDialogOpensOnTheScreenOverItsParent)
{
    Durvan::InstallWindowFitter(*qApp);
    Durvan::InstallWindowFitter(*qApp);
    const QList<Durvan::WindowFitter *> fitters = qApp->findChildren<Durvan::WindowFitter *>();
    EXPECT_EQ(fitters.size(), 1);
    // The other tests' windows keep the sizes they are given.
    const std::unique_ptr<Durvan::WindowFitter> installed(fitters.value(0));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();

    QWidget parent;
    parent.setGeometry(available.adjusted(40, 40, -40, -40));
    parent.show();
    struct Shape
    {
        const char *name;
        QSize size;
    };
    for (const Shape &shape : {Shape{"small", QSize(200, 150)}, Shape{"too large", available.size() + QSize(300, 400)}})
    {
        TQVDForm form(&parent);
        form.resize(shape.size);
        form.show();
        EXPECT_TRUE(available.contains(form.frameGeometry())) << shape.name;
        EXPECT_LE((form.frameGeometry().center() - parent.frameGeometry().center()).manhattanLength(), 2) << shape.name;
        // Moved by the user and shown again, it stays where it was put, as far as the screen
        // lets it.
        form.hide();
        form.move(available.topLeft() + QPoint(3, 4));
        form.show();
        EXPECT_TRUE(available.contains(form.frameGeometry())) << shape.name;
        if (form.width() + 3 <= available.width() && form.height() + 4 <= available.height())
        {
            EXPECT_EQ(form.pos(), available.topLeft() + QPoint(3, 4)) << shape.name;
        }
    }
}
} // namespace
