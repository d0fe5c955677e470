// A sheet opened from the desktop: the program starts with the pack as its first argument,
// installs it, says so, and starts again on it, without its own window in between.

#include <QAbstractButton>
#include <QDir>
#include <QLabel>

#include "JourneyHarness.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"
#include "foundation/widgets/QVUI.h"
#include "shell/ShellTexts.h"
#include "shell/startup/SheetLoading.h"
#include "toolwindows/RequestsWizard.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

class SheetInstallJourney : public JourneyTest
{
protected:
    ~SheetInstallJourney() override { Durvan::SetApplicationTheme(TQVTheme::mtWhite); }
};

// The message that the sheet was installed came in the light theme's white box although the
// user works in the dark one: the command line is read before the window sets the theme.
TEST_F(SheetInstallJourney, TheInstallMessageOfASheetFromTheCommandLineFollowsTheDarkTheme)
{
    ProgramSession::PrepareApplication(QStringLiteral(DURVAN_PROGRAM_FOLDER));
    const QStringList shipped = QDir(Durvan::BundledSheetsFolder()).entryList({u"*.qvd"_s}, QDir::Files);
    ASSERT_FALSE(shipped.isEmpty());
    const QString pack = Durvan::BundledSheetsFolder() + shipped.first();
    // A user who chose the dark theme on an earlier run.
    QDir().mkpath(Durvan::SettingsFolder());
    TQVIniFiles ini;
    ini.WriteString(Durvan::SettingsSection(), Durvan::DarkModeSettingKey(), u"True"_s);
    ASSERT_TRUE(ini.SaveToFile(Durvan::OptionsIniPath()));

    struct Seen
    {
        QString text;
        QColor back;
        QColor letters;
    };
    QList<Seen> seen;
    Durvan::setDialogAnswerer([&seen](TQVDForm &box) {
        const auto *label = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName));
        seen.append({label ? label->text() : QString(), box.palette().color(box.backgroundRole()),
                     label ? label->palette().color(label->foregroundRole()) : QColor()});
        if (auto *ok = box.findChild<QAbstractButton *>(u"btnOk"_s))
            ok->click();
    });
    QStringList startedAgain;
    const std::optional<int> ended = startProgram({pack}, [&startedAgain](ProgramRunOptions &options) {
        options.startAgain = [&startedAgain](const QStringList &arguments) {
            startedAgain = arguments;
            return true;
        };
    });
    ASSERT_TRUE(ended.has_value()) << "the window came up";

    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.first().text.startsWith(Durvan::ShellTexts::SheetInstalledHeader()))
        << seen.first().text.toStdString();
    EXPECT_LT(seen.first().back.lightness(), 100) << seen.first().back.name().toStdString();
    EXPECT_GT(seen.first().letters.lightness(), 150) << seen.first().letters.name().toStdString();
    EXPECT_EQ(startedAgain, QStringList{u"/fgid:QVSALES0001"_s});
    EXPECT_EQ(QDir(Durvan::GetSheetsFolder()).entryList({u"*.qvd"_s}, QDir::Files).size(), 1);
}
} // namespace
