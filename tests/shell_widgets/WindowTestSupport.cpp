#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include "ShellFakes.h"
#include "app/MainWindowWiring.h"
#include "foundation/DurvanDefines.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/UnitDurvanMain.h"

using namespace Qt::Literals::StringLiterals;

namespace WindowTest
{
void InstallSampleSheet(const QString &samplePack)
{
    FreshSettingsFolder();
    QDir(Durvan::GetSheetsFolder()).removeRecursively();
    QDir().mkpath(Durvan::GetSheetsFolder());
    ASSERT_TRUE(QFile::copy(samplePack, Durvan::GetSheetsFolder() + u"0sales.qvd"_s));
}

std::unique_ptr<TfrmDurvanMain> StartWindow(TShellServices services, Invoice &invoice, Durvan::TStartupState &state,
                                            IShellPrompts &prompts)
{
    auto window = MakeMainWindow(std::move(services), invoice, state, prompts);
    window->resize(1366, 768);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(window->LoadInterfaceWithFGID(u"QVSALES0001"_s));
    return window;
}

void SampleSheetWindow::SetUp()
{
    InstallSampleSheet(QStringLiteral(DURVAN_SALES_SHEET));
}

TShellServices SampleSheetWindow::services()
{
    TShellServices services;
    services.SheetChooser = &chooser;
    services.DocumentUi = &dialogs;
    return services;
}

void SampleSheetWindow::startWindow(TShellServices withServices, Invoice *on)
{
    window = StartWindow(std::move(withServices), on ? *on : invoice, state, prompts);
}

void Type(const QString &text, QWidget *to)
{
    for (const QChar c : text)
    {
        QWidget *target = to ? to : QApplication::focusWidget();
        const Qt::Key key = c.unicode() < 128 ? static_cast<Qt::Key>(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, target, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, key, QString(c), Qt::NoModifier);
    }
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
} // namespace WindowTest
