#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

class AdsFeed;
class GuardedBrowser;
class TQVAlert;

// The strip at the foot of the main window that shows the maker's advertisement and news page.
// It is zero pixels high while it has no page to show, and takes its full height (the window
// allows at most 60 pixels) the moment a page has loaded. The feed decides when to ask and what
// the page means; the strip only shows it.
class TQVAds final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVAds)
    Q_PROPERTY(QString Domain READ Domain WRITE setDomain)
    Q_PROPERTY(bool Online READ Online)
    Q_PROPERTY(QString Remark READ Remark)
    Q_PROPERTY(bool UpdateNotify READ UpdateNotify WRITE setUpdateNotify)

public:
    static constexpr int StripHeight = 60;

    // The new-version notice slides in on the alert (the main window's) asked for then; there may
    // be none.
    explicit TQVAds(std::function<TQVAlert *()> alert, QWidget *parent = nullptr);
    ~TQVAds() override;

    QString Domain() const;
    void setDomain(const QString &domain);
    bool Online() const;
    QString Remark() const;
    bool UpdateNotify() const;
    void setUpdateNotify(bool shown);

    AdsFeed &feed() const { return *m_feed; }
    GuardedBrowser *browser() const { return FBrowser; }
    // A window of ours that may stand above the main window where the notice slides in (the
    // quick guide of a first start): while it is open the notice waits, and shows once it has
    // closed. Nothing is raised or activated for it.
    void setNoticeCover(std::function<QWidget *()> cover) { m_noticeCover = std::move(cover); }
    // Shows the given page of our own (no address: it links and loads nothing relative).
    void LoadText(const QString &html);
    void RenewAds();

    // The page shown until the maker's page arrives.
    static QString WelcomePage();

signals:
    void OnNewRemark();

private:
    void showNewVersionNotice();

    AdsFeed *m_feed = nullptr;
    GuardedBrowser *FBrowser = nullptr;
    std::function<TQVAlert *()> m_alert;
    std::function<QWidget *()> m_noticeCover;
};
