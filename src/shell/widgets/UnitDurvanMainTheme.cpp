// The window's colours in the light and the dark theme.
#include "shell/widgets/UnitDurvanMain.h"

#include <QStackedWidget>
#include <QTabBar>

#include "explorer/IQVXFolderView.h"
#include "foundation/ColorUtils.h"
#include "shell/widgets/ShellControls.h"

using namespace Qt::Literals::StringLiterals;

using Durvan::colorFromTColor;

namespace
{
// The colour roles the window uses, light and dark, as $BBGGRR.
TColor roleColor(int role, bool dark)
{
    switch (role)
    {
    case 0: return dark ? 0x000000 : 0xFFFFFF;
    case 4: return dark ? 0xE0E0E0 : 0x000000;
    case 5: return dark ? 0x888888 : 0x777777;
    case 6: return dark ? 0x444444 : 0xF5F5F5;
    case 9: return dark ? 0x666666 : 0xDDDDDD;
    case 10: return dark ? 0x222222 : 0xFCFCFC;
    default: return dark ? 0x222222 : 0xF1F1F1;
    }
}

QString css(TColor color)
{
    return colorFromTColor(color).name();
}
} // namespace

void TfrmDurvanMain::applyColours(bool dark)
{
    const QString form = css(roleColor(0, dark));
    const QString text = css(roleColor(4, dark));
    const QString input = css(roleColor(6, dark));
    const QString secondary = css(roleColor(5, dark));
    const QString border = css(roleColor(9, dark));
    const QString status = dark ? css(0x141414) : form;
    const QString leftBar = dark ? css(0xDDDDDD) : css(0xFFFFFF);
    centralWidget()->setStyleSheet(uR"(
QWidget#pnlCentral, QStackedWidget#pgcAll, QStackedWidget#pgcAll > QWidget { background: %1; color: %2; }
QWidget#pnlStrip { background: %1; }
QTabBar#dtsMain::tab { background: %3; color: %2; padding: 4px 6px; border: 1px solid %5; border-top: none; }
QTabBar#dtsMain::tab:selected { background: %1; }
QFrame#pnlStatus { background: %6; }
QFrame#pnlStatus QLabel { color: %2; }
QLabel { color: %2; }
QLineEdit, QComboBox, QPlainTextEdit { background: %3; color: %2; border: 1px solid %5; padding: 2px; }
QWidget#pnlEditTab, QWidget#pnlSummary { background: %1; border: 1px solid %5; }
QWidget#pnlSummary { background: %7; }
QWidget#pnlExpLeftBar { background: %8; }
QLabel:disabled { color: %4; }
)"_s.arg(form, text, input, secondary, border, status, css(roleColor(10, dark)), leftBar));

    if (m_folderView)
    {
        m_folderView->SetFont(font());
        m_folderView->SetColorBack(dark ? colorFromTColor(roleColor(0, dark)) : QColor(Qt::white));
        m_folderView->SetColorBorder(dark ? colorFromTColor(roleColor(0, dark)) : QColor(Qt::white));
        m_folderView->SetColorHot(colorFromTColor(dark ? 0x333333 : 0xEFEEEE));
        m_folderView->SetColorBorderHot(colorFromTColor(dark ? 0x555555 : 0xAAAAAA));
        m_folderView->SetColorSelected(colorFromTColor(dark ? 0x557755 : 0xDDEEDD));
        m_folderView->SetColorBorderSelected(colorFromTColor(dark ? 0x779977 : 0xAAEEAA));
    }
}
