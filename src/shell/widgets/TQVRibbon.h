#pragma once

#include <functional>

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "shell/window_api/TQVRibbonGroup.h"

class QAction;
class QHBoxLayout;
class QIcon;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class RibbonKeyTips;

// The window's ribbon: an application menu, a quick-access tool bar and a caption over a row of
// tabs; each tab shows one page of groups. A page may leave the tab row and come back (the
// preview's tab exists only while a preview is shown).
class TQVRibbon final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVRibbon)

public:
    explicit TQVRibbon(QWidget *parent = nullptr);

    // A new page with its tab at the end of the row.
    QWidget *addPage(const QString &name, const QString &caption);
    TQVRibbonGroup *addGroup(QWidget *page, const QString &caption);
    // Puts a page's tab back at the end of the row; nothing happens when it is there.
    void showPageTab(QWidget *page);
    void removePageTab(QWidget *page);
    bool hasPageTab(QWidget *page) const;
    // The captions of the tabs in the row, in order.
    QStringList tabCaptions() const;
    int tabCount() const;
    int currentTab() const;
    void setCurrentTab(int index);
    QWidget *pageAt(int tab) const;
    // Work that fills the pages behind the first tab. It runs, in the order given, when another
    // page is first chosen or makePages() is called, so a start builds only the page it shows.
    // Once the pages are made, a fill runs at once.
    void fillPagesLater(std::function<void()> fill);
    void makePages();
    bool pagesMade() const { return m_pagesMade; }

    QMenu *applicationMenu() const { return m_appMenu; }
    QToolButton *applicationButton() const { return m_appButton; }
    QTabBar *tabBar() const { return m_tabs; }
    RibbonKeyTips *keyTips() const { return m_keyTips; }
    QToolBar *quickAccessBar() const { return m_quickAccess; }
    // The action names on the quick-access tool bar, in order.
    QStringList quickAccessNames() const;

    void setCaption(const QString &caption);
    QString caption() const;
    void setDocumentName(const QString &name);
    QString documentName() const;
    void setDark(bool dark);
    bool isDark() const { return m_dark; }

signals:
    void currentTabChanged(int index);
    void captionDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Page
    {
        QPointer<QWidget> widget;
        QString caption;
    };
    void rebuildTabs(QWidget *current);
    // The tab of a page, at the end of the strip.
    void addTabFor(QWidget *page);
    // The page in the stack, built first if it is behind the first tab.
    void showPage(QWidget *page);
    void applyStyle();

    QToolButton *m_appButton = nullptr;
    QMenu *m_appMenu = nullptr;
    QToolBar *m_quickAccess = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_documentName = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    RibbonKeyTips *m_keyTips = nullptr;
    QList<Page> m_allPages;
    QList<QWidget *> m_shown;
    QList<std::function<void()>> m_fills;
    bool m_pagesMade = false;
    bool m_dark = false;
};
