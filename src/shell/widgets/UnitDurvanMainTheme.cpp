// The window's colours in the light and the dark theme.
#include "explorer/IQVXFolderView.h"
#include "foundation/ColorUtils.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/ShellControls.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"

using namespace Qt::Literals::StringLiterals;

using Durvan::colorFromTColor;

namespace
{
// Writes a TColor as a QColor name, which is the #rrggbb text a style sheet takes.
QString css(TColor color)
{
    return colorFromTColor(color).name();
}

QString roleCss(int role)
{
    return css(Durvan::ThemeColor(role));
}
} // namespace

// Fills one sheet through %1 to %8: form, text, input, secondary text, input border, status strip,
// field panel and left bar. In the light theme the status strip takes the form colour, and only
// the dark theme gives it a fixed one.
QString TfrmDurvanMain::centralStyleSheet(TQVTheme theme)
{
    const bool dark = theme == TQVTheme::mtDark;
    const QString form = roleCss(Durvan::trForm);
    const QString text = roleCss(Durvan::trText);
    const QString input = roleCss(Durvan::trInput);
    const QString secondary = roleCss(Durvan::trSecondaryText);
    const QString border = roleCss(Durvan::trInputBorder);
    const QString status = dark ? css(0x141414) : form;
    // The left bar and folder tree keep black text in both themes, so the bar stays light in the
    // dark theme too.
    const QString leftBar = dark ? css(0xDDDDDD) : css(0xFFFFFF);
    return uR"(
QWidget#pnlCentral, QStackedWidget#pgcAll, QStackedWidget#pgcAll > QWidget { background: %1; color: %2; }
QWidget#pnlStrip { background: %1; }
QTabBar#dtsMain::tab { background: %3; color: %2; padding: 4px 6px; border: 1px solid %5; border-top: none; }
QTabBar#dtsMain::tab:selected { background: %1; }
QFrame#pnlStatus { background: %6; }
TShellLabel { color: %2; }
QLineEdit, QComboBox, QPlainTextEdit { background: %3; color: %2; border: 1px solid %5; padding: 2px; }
QToolButton#btnSearch { background: %3; color: %2; border: 1px solid %5; padding: 2px 8px; }
QWidget#pnlEditTab, QWidget#pnlSummary { background: %1; border: 1px solid %5; }
QWidget#pnlSummary { background: %7; }
QWidget#pnlExpLeftBar, QTreeView#FExpDirectoryTree { background: %8; color: black; border: none; }
QLabel[placeholder="true"] { color: %4; }
)"_s.arg(form, text, input, secondary, border, status, roleCss(Durvan::trFieldPanel), leftBar);
}

// The font follows the window's. Back and border get the same colour, so the border does not show
// at rest. Only the hot and selected states draw a border that stands out.
void TfrmDurvanMain::colourFolderView(bool dark)
{
    m_folderView->SetFont(font());
    const QColor back = dark ? colorFromTColor(Durvan::ThemeColor(Durvan::trForm)) : QColor(Qt::white);
    m_folderView->SetColorBack(back);
    m_folderView->SetColorBorder(back);
    m_folderView->SetColorHot(colorFromTColor(dark ? 0x333333 : 0xEFEEEE));
    m_folderView->SetColorBorderHot(colorFromTColor(dark ? 0x555555 : 0xAAAAAA));
    m_folderView->SetColorSelected(colorFromTColor(dark ? 0x557755 : 0xDDEEDD));
    m_folderView->SetColorBorderSelected(colorFromTColor(dark ? 0x779977 : 0xAAEEAA));
}

// The central sheet goes first. Then the folder view and the page, each only when it exists. The
// ribbon follows, and the signal comes last, with the dark flag. This always returns false.
bool TfrmDurvanMain::ApplyTheme(TQVTheme theme)
{
    const bool dark = theme == TQVTheme::mtDark;
    // The pages are made under the sheet of the theme current then, which is most often this one.
    Durvan::SetStyleSheetIfChanged(centralWidget(), centralStyleSheet(theme));

    if (m_folderView)
        colourFolderView(dark);
    if (m_page)
        m_page->ApplyTheme(theme);
    m_ribbon->setDark(dark);
    emit m_events->themeApplied(dark);
    return false;
}
