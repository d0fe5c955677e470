#include <QApplication>
#include <QFontDatabase>
#include <QLocale>
#include <QStringList>

#include "app/MainWindowPlaceholder.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The program's own fonts live in its resources; a missing one is logged and the system font
// stands in, since a start-up without Vazir still works.
void registerEmbeddedFonts()
{
    for (const QString &name : {u"VAZIR"_s, u"VAZIRBOLD"_s})
    {
        if (QFontDatabase::addApplicationFont(u":/fonts/"_s + name) < 0)
            qCWarning(lcFoundation) << "could not register the embedded font" << name;
    }
}

// Numbers are always written with "." and ",", whatever the desktop's locale says.
void fixNumberSeparators()
{
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(locale);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(u"Quarvelton"_s);
    QApplication::setApplicationName(u"Durvan"_s);
    QApplication::setApplicationVersion(Durvan::GetAppVersion());
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setStyle(u"Fusion"_s);
    Durvan::setProgramFolder(QApplication::applicationDirPath());

    fixNumberSeparators();
    registerEmbeddedFonts();
    QApplication::setFont(QFont(u"Vazir"_s, 10));

    MainWindowPlaceholder window;
    window.show();

    // The smoke test starts the real program with this switch and expects a clean exit.
    if (QApplication::arguments().contains(u"--quit-after-start"_s))
        return 0;
    return QApplication::exec();
}
