/*
 * Builds the intro window: a row with a help button, a GuardedBrowser that uses a fetcher owned by
 * the dialog, a "don't show" tick box and a close button. navigate prefers a local intro file;
 * otherwise it fetches the online page, and it shows a notice page naming the address when neither
 * can be shown. done writes the stamp chosen by the tick box into the main settings, saving them
 * only when the stamp changed. The theme's colours are applied once, in the constructor.
 */
#include "shell/ads/widgets/UnitfrmIntro.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/widgets/QVHelpButton.h"
#include "shell/ads/AdsFeed.h"
#include "shell/ads/IntroPage.h"
#include "shell/ads/QVInternetDownload.h"
#include "shell/ads/widgets/GuardedBrowser.h"
#include "shell/startup/StartupSequence.h"
#include "toolwindows/ToolWindowTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int CLIENT_WIDTH = 784;
constexpr int CLIENT_HEIGHT = 511;
constexpr int PAGE_TIMEOUT_MS = 30000;

// The address is HTML-escaped, so it shows as text, not markup.
QString unreachablePage(const QString &address)
{
    return u"<html dir=\"rtl\"><body><h3 align=\"center\">صفحه شروع به کار در دسترس نیست.</h3>"
           u"<p align=\"center\" dir=\"ltr\">"_s
           + address.toHtmlEscaped() + u"</p></body></html>"_s;
}
} // namespace

// The dialog is its own top-level window that stays on top, with maximize and close buttons.
TfrmIntro::TfrmIntro(MainSettings *settings, std::function<void()> saveMainSettings, const QUrl &onlinePage,
                     QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      m_settings(settings), m_saveMainSettings(std::move(saveMainSettings)), m_fetcher(new GuardedFetcher(this))
{
    using namespace Durvan::ToolWindowTexts;
    setObjectName(u"frmIntro"_s);
    setWindowTitle(IntroCaption());
    setLayoutDirection(Qt::RightToLeft);
    resize(CLIENT_WIDTH, CLIENT_HEIGHT);
    // The window is centred on the primary screen's available area using its 784×511 size. Without
    // a primary screen it keeps the default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(6, 4, 6, 0);
    auto *help = new TQVHelpButton(this);
    help->setObjectName(u"btnHelp"_s);
    help->setProperty("HelpKeyword", u"index.index"_s);
    // Right to left, the end of the row is its left side.
    top->addStretch();
    top->addWidget(help);
    layout->addLayout(top);

    m_browser = new GuardedBrowser(m_fetcher, this);
    m_browser->setObjectName(u"wbIntro"_s);
    m_browser->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_browser, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 6, 10, 8);
    m_chkDontShow = new QCheckBox(IntroDontShow(), this);
    m_chkDontShow->setObjectName(u"chkDontShow"_s);
    // The box starts ticked only when the stored stamp equals the current intro build; with no
    // settings it starts unticked.
    m_chkDontShow->setChecked(m_settings && m_settings->LastIntroViewedBuild == Durvan::IntroBuild());
    auto *close = new QPushButton(IntroClose(), this);
    close->setObjectName(u"btnClose"_s);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(m_chkDontShow);
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // ApplyTheme uses m_chkDontShow and m_browser, so it runs after both exist, and navigate runs
    // last for the same reason.
    ApplyTheme(Durvan::CurrentTheme());
    navigate(onlinePage);
}

TfrmIntro::~TfrmIntro() = default;

void TfrmIntro::navigate(const QUrl &onlinePage)
{
    const QString local = Durvan::IntroLocalFile();
    // The local file wins even when reading it fails; the notice page then names the file.
    if (QFileInfo::exists(local))
    {
        vAdr = local;
        // The file is read under the same byte limit as the online page.
        const Durvan::Result<QString> page = Durvan::ReadPageFile(local, AdsFeed::MaxPageBytes);
        // The file's own URL is the base, so relative links resolve against its folder. The empty
        // image origin keeps pictures from loading.
        m_browser->showPage(page.ok() ? page.value() : unreachablePage(local), QUrl::fromLocalFile(local), QUrl());
        return;
    }
    vAdr = onlinePage.toString();
    // An empty page address gives the notice page with an empty address.
    if (onlinePage.isEmpty())
    {
        m_browser->showPage(unreachablePage(vAdr), QUrl(), QUrl());
        return;
    }
    // The picture origin is taken from the address asked for, while relative names resolve against
    // result.url after redirects. Origin::Any lets a redirect leave that origin, but pictures stay
    // confined to the first one.
    const QUrl origin = onlinePage.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    m_fetcher->get(onlinePage, AdsFeed::MaxPageBytes, PAGE_TIMEOUT_MS, GuardedFetcher::Origin::Any,
                   [this, origin](const FetchResult &result) {
                       if (result.ok)
                           m_browser->showPage(Durvan::DecodePage(result.body), result.url, origin);
                       else
                           m_browser->showPage(unreachablePage(vAdr), QUrl(), QUrl());
                   });
}

bool TfrmIntro::ApplyTheme(TQVTheme theme)
{
    // Reached also through the main window's own pass over what it holds, so the form colours
    // itself here rather than through the form routine, which would call back.
    Durvan::SetWidgetColors(this, Durvan::ThemeColor(Durvan::trForm), Durvan::ThemeColor(Durvan::trText));
    // Auto fill makes the form's Window colour from the palette actually paint.
    setAutoFillBackground(true);
    Durvan::ApplyThemeToControls(this);
    // The tick box is drawn on the input colour, so it stands out from the form in either theme.
    QPalette box = m_chkDontShow->palette();
    box.setColor(QPalette::Base, Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trInput)));
    box.setColor(QPalette::Text, Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trText)));
    box.setColor(QPalette::WindowText, Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trText)));
    m_chkDontShow->setPalette(box);
    QPalette page = m_browser->palette();
    // Only the dark theme gets the lighter link blue; any other theme gets the darker one.
    page.setColor(QPalette::Link, theme == TQVTheme::mtDark ? QColor(0x7C, 0xC4, 0xF4) : QColor(0x01, 0x66, 0xB0));
    m_browser->setPalette(page);
    return false;
}

void TfrmIntro::done(int result)
{
    // With no settings, nothing is recorded or saved.
    if (m_settings)
    {
        const QString stamp = Durvan::IntroStamp(m_chkDontShow->isChecked());
        // Comparing first avoids a save when nothing changed, as when the dialog opened ticked and
        // is closed still ticked.
        if (m_settings->LastIntroViewedBuild != stamp)
        {
            m_settings->LastIntroViewedBuild = stamp;
            if (m_saveMainSettings)
                m_saveMainSettings();
        }
    }
    // The close button and the title bar's close both end here through reject, so the stamp is
    // recorded either way.
    QDialog::done(result);
}
