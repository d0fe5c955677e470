/*
 * Builds a StartPage in a temporary home, with one sales sheet copied into the sheets folder, and
 * gives it three recent paths. The test checks that the newest path is listed first and that the
 * list takes a quarter of the page. It also checks that double-clicking a row emits recentChosen
 * with that row's path. It then grabs a picture in the light and the dark theme, saving them when
 * DURVAN_PICTURES is set. Finally it closes the start page and checks that the chooser is deleted.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "foundation/DurvanDefines.h"
#include "foundation/widgets/QVUI.h"
#include "shell/startup/FileTypeHandlers.h"
#include "shell/startup/widgets/TfrmOpenDurvanInterface.h"
#include "shell/widgets/StartPage.h"
#include "support/TempHome.h"

using namespace Qt::Literals::StringLiterals;

TEST(StartPage, RecentsNewestFirstBesideTheSheetChooser)
{
    DurvanTest::TempHome home;
    ProgramLook look;
    QDir().mkpath(Durvan::GetSheetsFolder());
    ASSERT_TRUE(QFile::copy(QStringLiteral(DURVAN_SALES_SHEET), Durvan::GetSheetsFolder() + u"0001.qvd"_s));
    TSheetPackFileReader reader;
    FakePrompts prompts;
    StartPage page(reader, prompts, false);
    // A page 1366 wide gives a list of 1366 / 4 = 341.5, which the check below expects as 342.
    page.resize(1366, 640);
    const QStringList recents{u"/home/ali/اسناد/فاکتور ۱۲.qkf"_s, u"/home/ali/Durvans/QVSALES0001/invoice 7.qkf"_s,
                              u"/srv/shared/customers/C-100/Durvan/پیش فاکتور.qkf"_s};
    page.ShowStart(recents);
    page.show();
    ASSERT_NE(page.chooser(), nullptr);
    QListWidget *list = page.recents();
    ASSERT_EQ(list->count(), 3);
    // The last path given is the newest, so the list shows the given order reversed.
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), recents.last());
    EXPECT_EQ(list->width(), 342) << "a quarter of the page";

    QSignalSpy chosen(&page, &StartPage::recentChosen);
    list->setCurrentRow(1);
    // Reversing three entries leaves the middle one in place, so row 1 still holds recents.at(1).
    emit list->itemDoubleClicked(list->item(1));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().toString(), recents.at(1));

    for (const bool dark : {false, true})
    {
        Durvan::SetApplicationTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        Durvan::ApplyThemeToForm(&page);
        page.ApplyTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        const QImage picture = page.grab().toImage();
        const QByteArray folder = qgetenv("DURVAN_PICTURES");
        if (!folder.isEmpty())
            picture.save(QString::fromLocal8Bit(folder) + (dark ? u"/start-dark.png"_s : u"/start-light.png"_s));
    }
    // Puts the light theme back so that later tests do not start dark.
    Durvan::SetApplicationTheme(TQVTheme::mtWhite);
    page.CloseStart();
    QTest::qWait(0);
    // Deferred deletes are sent explicitly so that the chooser closed by CloseStart is actually
    // destroyed before chooser() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page.chooser(), nullptr);
}
