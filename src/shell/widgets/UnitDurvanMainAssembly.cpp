// The window's build, in its order: each step calls the maker of its helper from the parts the
// program's wiring handed in.
#include "shell/widgets/UnitDurvanMain.h"

#include <QTimer>

#include "foundation/DurvanDefines.h"
#include "foundation/StartupTrace.h"
#include "shell/ShellDocument.h"
#include "shell/books/widgets/MainWindowBooks.h"
#include "shell/sms/widgets/MainWindowSms.h"
#include "shell/widgets/TQVSplash.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The splash closes itself after this long if the window has not been shown by then.
constexpr int SPLASH_LONGEST_MS = 3000;
} // namespace

void TfrmDurvanMain::assemble(const MainWindowParts &parts)
{
    makeDocument(parts);
    Durvan::StartupMark("  document and grid editing made");

    m_sms = &parts.sms(*this);
    makeStores();
    Durvan::StartupMark("  quick goods made");
    m_books = parts.books(*this, m_quickGoods, [this](const QStringList &lines) { keepQuickGoodsList(lines); });
    Durvan::StartupMark("  books made");
    loadSettings();
    Durvan::StartupMark("  main settings loaded");
    m_sms->LoadSettings();
    m_sms->WireCommands();

    // The seller profiles read their names from the settings, loaded above.
    bindInvoice();
    bindPartyPages(parts.partyPages(*this, *m_customerStrip, m_selectCustomer));
    Durvan::StartupMark("  invoice and party pages bound");
    bindSheetLoading(parts.sheetLoading(*this, sheetPlaces()));
    Durvan::StartupMark("  sheet loading made");

    start(parts.showSplash ? showSplash() : nullptr);
    if (parts.cardPay)
        parts.cardPay(*this);
    Durvan::StartupMark("  card pay and connections");
    m_tools = &parts.tools(*this);
    Durvan::StartupMark("  tools and ads strip made");
}

void TfrmDurvanMain::makeDocument(const MainWindowParts &parts)
{
    MainWindowDocumentPart document = parts.document(*this, DocumentScreenHooks());
    m_document = std::move(document.document);
    m_documentCommands = document.commands;
}

QWidget *TfrmDurvanMain::showSplash()
{
    // The splash stands from here until the window is first shown. Showing a splash runs the
    // events waiting, the window's among them: the ribbon's tab row takes its height then (shown
    // before the window is built, the row would come out two pixels taller).
    auto *splash = new TQVSplash(u"Version : "_s + Durvan::GetAppVersion());
    splash->show();
    QTimer::singleShot(SPLASH_LONGEST_MS, splash, &QWidget::close);
    Durvan::StartupMark("  splash shown");
    return splash;
}
