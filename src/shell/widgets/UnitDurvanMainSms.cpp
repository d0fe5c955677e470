// The main window's SMS commands and the place of the web-service panel.
#include "shell/widgets/UnitDurvanMain.h"

#include <QEvent>

#include "books/IBooksServices.h"
#include "shell/ServiceSmsActions.h"
#include "shell/InvoiceSmsValues.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/WindowNames.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Pixel sizes of the service panel. Its height follows the window, and the gaps are taken off
// above and below.
constexpr int PANEL_WIDTH = 500;
constexpr int PANEL_BOTTOM_GAP = 61;
constexpr int PANEL_HEIGHT_LESS = 64;

// Keeps the service panel docked at the window's bottom left, under the ribbon.
class PanelDock final : public QObject
{
public:
    // The dock is a child of the panel, so it is deleted with the panel. It watches the window's
    // events, and it places the panel once at once so the panel is right before the first resize.
    PanelDock(QWidget *window, QWidget *ribbon, QWidget *panel) : QObject(panel), m_window(window), m_ribbon(ribbon), m_panel(panel)
    {
        window->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The panel is placed again only when the window itself is resized or shown. The event
        // always goes on, and is never eaten here.
        if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        const int client = m_window->height();
        // For example, with the window 800 high and the ribbon 150: height = max(100, 800 - 150 -
        // 64) = 586, and top = max(0, 800 - 586 - 61) = 153. The panel ends 61 pixels above the
        // bottom, and it is never shorter than 100.
        const int height = std::max(100, client - (m_ribbon ? m_ribbon->height() : 0) - PANEL_HEIGHT_LESS);
        m_panel->setGeometry(0, std::max(0, client - height - PANEL_BOTTOM_GAP), PANEL_WIDTH, height);
        // Raised so the panel stays above the window's other children after each placing.
        m_panel->raise();
    }

    QWidget *m_window;
    QWidget *m_ribbon;
    QWidget *m_panel;
};
} // namespace

void TfrmDurvanMain::createSmsServices()
{
    // Made before the panel check, so the SMS values exist even with no web panel. The lambda
    // reads the sheet controls current at each call.
    m_smsValues = std::make_unique<InvoiceSmsValues>(m_invoice, [this] { return m_sheetControls.get(); });
    if (!m_webPanel)
        return;
    m_webPanel->setInvoiceValues(m_smsValues.get());
    // Not kept anywhere: the panel owns the dock.
    new PanelDock(this, m_ribbon, m_webPanel->widget());
    connect(m_actions.actServiceStatus, &QAction::triggered, this,
            [this] { m_webPanel->widget()->setVisible(!m_webPanel->widget()->isVisible()); });
    // Gives no form when no send-SMS service is set up.
    auto createForm = [this]() -> std::unique_ptr<ISendSmsForm> {
        return m_services.CreateSendSmsForm ? m_services.CreateSendSmsForm(this, *m_smsValues) : nullptr;
    };
    m_smsActions = std::make_unique<TServiceSmsActions>(*m_webPanel, *m_options, *m_smsValues, createForm);
    connect(m_actions.actServiceSendSMS, &QAction::triggered, this, [this] { m_smsActions->actServiceSendSMSExecute(); });
    connect(m_actions.actServiceSendSMSAd, &QAction::triggered, this,
            [this] { m_smsActions->actServiceSendSMSAdExecute(); });
}
