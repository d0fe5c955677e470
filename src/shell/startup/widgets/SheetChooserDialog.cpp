/*
 * Wraps the sheet list in a modal themed window and asks it one question per call. TSheetChooser
 * builds a new TSheetChooserDialog each time and passes on the default-sheet setter. It runs the
 * dialog either through the modal loop or through the answerer that tests install. The dialog
 * closes as Accepted when its list emits OnSelect, and only then is the list's FileName handed
 * back.
 */
#include "shell/startup/widgets/SheetChooserDialog.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

#include "foundation/widgets/QVUI.h"
#include "shell/startup/SheetChooserRules.h"
#include "shell/startup/SheetChooserTexts.h"
#include "shell/startup/widgets/TfrmOpenDurvanInterface.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int MAX_CHOOSER_HEIGHT = 760;
constexpr int CHOOSER_HEIGHT_MARGIN = 100;

// Function-local static: one answerer for the process, empty until setSheetChooserAnswerer fills
// it.
Durvan::SheetChooserAnswerer &answerer()
{
    static Durvan::SheetChooserAnswerer instance;
    return instance;
}
} // namespace

TSheetChooserDialog::TSheetChooserDialog(ISheetPackReader &reader, IShellPrompts &prompts, bool warehouseOnlyMode,
                                         QWidget *parent)
    : TQVDForm(parent), m_chooser(new TfrmOpenDurvanInterface(reader, prompts, warehouseOnlyMode, this))
{
    setObjectName(u"frmOpenDurvanInterface"_s);
    m_chooser->setObjectName(u"pnlChooser"_s);
    setCaption(Durvan::SheetChooserTexts::WindowCaption());
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen a 1366 by 768 area is assumed, which makes the plain chooser
    // min(760, 768 - 100) = 668 pixels tall.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    if (warehouseOnlyMode)
    {
        // The warehouse-only chooser fills the screen and shows no title-bar buttons.
        setBorderIcons({});
        setWindowState(Qt::WindowMaximized);
        resize(area.size());
    }
    else
    {
        // At the widest the list's share of the width gives it 500 pixels.
        resize(Durvan::ChooserWidth(area.width()), std::min(MAX_CHOOSER_HEIGHT, area.height() - CHOOSER_HEIGHT_MARGIN));
    }
    // The list's OnSelect is the only way shown here to close with Accepted.
    connect(m_chooser, &TfrmOpenDurvanInterface::OnSelect, this, &QDialog::accept);
}

void TSheetChooserDialog::showEvent(QShowEvent *event)
{
    TQVDForm::showEvent(event);
    Durvan::ApplyThemeToForm(this);
}

void TSheetChooserDialog::resizeEvent(QResizeEvent *event)
{
    TQVDForm::resizeEvent(event);
    // The list fills the window inside a one-pixel border below the title band; the max(0, …)
    // keeps a window smaller than the title from giving a negative size.
    m_chooser->setGeometry(1, TitleHeight, std::max(0, width() - 2), std::max(0, height() - TitleHeight - 1));
}

TSheetChooser::TSheetChooser(ISheetPackReader &reader, IShellPrompts &prompts, bool warehouseOnlyMode)
    : m_reader(reader), m_prompts(prompts), m_warehouseOnly(warehouseOnlyMode)
{
}

void TSheetChooser::setDefaultSheetSetter(std::function<void(const QString &)> setter)
{
    m_setDefault = std::move(setter);
}

bool TSheetChooser::ChooseSheet(const QString &sheetId, QString &fileName)
{
    // The id is too short to name a sheet; the user picks one instead.
    Q_UNUSED(sheetId);
    // A new dialog per call, so no filter, selection or details carry over from an earlier
    // question.
    TSheetChooserDialog dialog(m_reader, m_prompts, m_warehouseOnly);
    dialog.chooser().setDefaultSheetSetter(m_setDefault);
    if (answerer())
        answerer()(dialog);
    else
        dialog.exec();
    // A cancelled or closed dialog leaves fileName as the caller passed it.
    if (dialog.result() != QDialog::Accepted)
        return false;
    fileName = dialog.chooser().FileName();
    return true;
}

namespace Durvan
{
void setSheetChooserAnswerer(SheetChooserAnswerer instance)
{
    answerer() = std::move(instance);
}
} // namespace Durvan
