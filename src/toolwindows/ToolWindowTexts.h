#pragma once

#include <QList>
#include <QString>

// The texts of the calculator, the advertisement strip, the first-run wizard, the intro page and
// the about box, as the program has always shown them.
namespace Durvan::ToolWindowTexts
{
// The title strip's caption.
QString CalculatorCaption();
QString CalculatorMenuButton();
QString KeyClearEntryHint();
QString KeyClearAllHint();
QString KeyParenthesesHint();
QString KeyThousandHint();
QString MenuAutoHeight();
QString MenuQuickHelp();
QString MenuHelp();
QString MenuAbout();
QString MenuExit();
QString CalculatorQuickHelp();
QString CalculatorVersion();
// Shown in place of a result that is not a number.
QString CalculatorError();
QString WelcomeHeading();
QString WelcomeBodyStyle();
QString UpdateTitle();
QString UpdateText();
QString UpdateQuestion();
QString UpdateLink();
QString SpeakerGod();
QString SpeakerAli();
QString SpeakerProphet();
QString RequestsCaption();
QString IntroCaption();
QString IntroDontShow();
QString AboutCaption();
QString WizardNext();
QString WizardFinish();
QString WizardBack();
QString ThemeLight();
QString ThemeDark();
QString ThemeNote();
QString FolderLabel();
QString FolderDialogTitle();
QString IntroClose();
QString AboutInfo();
// The program's name as the welcome page writes it.
QString ProgramName();

// A link of the about box: its caption and the path on the maker's site.
struct AboutLink
{
    QString caption;
    QString path;
};
const QList<AboutLink> &AboutLinks();
} // namespace Durvan::ToolWindowTexts
