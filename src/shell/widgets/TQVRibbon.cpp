#include "shell/widgets/TQVRibbon.h"

#include <utility>

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/widgets/ElidedLabel.h"
#include "foundation/widgets/QVUI.h"
#include "shell/widgets/RibbonKeyTips.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int SMALL_ICON = 16;
constexpr int CAPTION_GAP = 12;

// A page of groups that fits them to its width: whenever the page or a group changes size, the
// groups take the sizes that fit, so no button gets less room than its caption needs.
class RibbonPage final : public QWidget
{
public:
    explicit RibbonPage(QWidget *parent) : QWidget(parent)
    {
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(2, 2, 2, 2);
        m_row->setSpacing(0);
        m_row->addStretch();
    }

    void addGroup(TQVRibbonGroup *group) { m_row->insertWidget(m_row->count() - 1, group); }

    // The row at its narrowest, all collapsed: the page asks for no more, so the window can be
    // made narrower than the groups at their largest and the groups step down to fit.
    QSize minimumSizeHint() const override { return {m_narrowest, QWidget::minimumSizeHint().height()}; }

protected:
    bool event(QEvent *event) override
    {
        // The layout has already placed the groups for this event; a fit that changes a group
        // asks for another layout, which comes back here and finds nothing more to change. A
        // page behind another tab fits when it is shown: the stack gives it its width then.
        switch (event->type())
        {
        case QEvent::LayoutRequest:
        case QEvent::Resize:
            if (isVisible())
                fit();
            break;
        case QEvent::Show:
            fit();
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }

private:
    QList<TQVRibbonGroup *> groups() const
    {
        QList<TQVRibbonGroup *> shown;
        for (int i = 0; i < m_row->count(); ++i)
        {
            if (auto *group = qobject_cast<TQVRibbonGroup *>(m_row->itemAt(i)->widget()); group && !group->isHidden())
                shown.append(group);
        }
        return shown;
    }

    void fit()
    {
        if (m_fitting)
            return;
        m_fitting = true;
        const QList<TQVRibbonGroup *> row = groups();
        QList<TQVRibbonGroup::Widths> widths;
        int narrowest = 0;
        for (TQVRibbonGroup *group : row)
        {
            widths.append(group->widths());
            narrowest += widths.last().back();
        }
        const QMargins margins = m_row->contentsMargins();
        const QList<TQVRibbonGroup::Size> sizes =
            TQVRibbonGroup::sizesToFit(widths, width() - margins.left() - margins.right());
        bool changed = false;
        for (qsizetype i = 0; i < row.size(); ++i)
        {
            changed = changed || row.at(i)->fitSize() != sizes.at(i);
            row.at(i)->setFitSize(sizes.at(i));
        }
        // Placed at once, so no picture shows the groups at their old sizes squeezed.
        if (changed)
            m_row->activate();
        narrowest += margins.left() + margins.right();
        if (narrowest != m_narrowest)
        {
            m_narrowest = narrowest;
            updateGeometry();
        }
        m_fitting = false;
    }

    QHBoxLayout *m_row = nullptr;
    int m_narrowest = 0;
    bool m_fitting = false;
};
} // namespace

TQVRibbon::TQVRibbon(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"rbnMain"_s);
    setAttribute(Qt::WA_StyledBackground);
    // Styled before its parts are made, so each takes its look from the ribbon's rules as it
    // is made; the quick-access bar reads its margins then, before it has its name, so its rule
    // goes by its place.
    applyStyle();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 4, 0);
    m_appButton = new QToolButton(this);
    m_appButton->setObjectName(u"rbnAppButton"_s);
    m_appButton->setText(u"Durvan"_s);
    m_appButton->setPopupMode(QToolButton::InstantPopup);
    // The ribbon stays out of the window's Tab order; F10 and Alt bring the keys to it.
    m_appButton->setFocusPolicy(Qt::NoFocus);
    m_appMenu = new QMenu(m_appButton);
    m_appButton->setMenu(m_appMenu);
    m_appMenu->installEventFilter(this);
    top->addWidget(m_appButton);
    m_quickAccess = new QToolBar(this);
    m_quickAccess->setObjectName(u"rbnQuickAccess"_s);
    m_quickAccess->setIconSize(QSize(SMALL_ICON, SMALL_ICON));
    m_quickAccess->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The titles beside it give way on a narrow window, never its buttons.
    m_quickAccess->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    top->addWidget(m_quickAccess);
    top->addStretch();
    // On a narrow window the caption and the document's name shorten instead of being cut.
    m_caption = new ElidedLabel(this);
    m_caption->setObjectName(u"rbnCaption"_s);
    top->addWidget(m_caption);
    // The caption ends in Latin letters and a file name begins with them: without a gap the two
    // read as one word.
    top->addSpacing(CAPTION_GAP);
    m_documentName = new ElidedLabel(this);
    m_documentName->setObjectName(u"rbnDocumentName"_s);
    top->addWidget(m_documentName);
    top->addStretch();
    layout->addLayout(top);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"rbnTabs"_s);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(u"rbnPages"_s);
    m_pages->setFixedHeight(116);
    layout->addWidget(m_pages);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < m_shown.size())
            showPage(m_shown.at(index));
        emit currentTabChanged(index);
    });
    m_keyTips = new RibbonKeyTips(*this);
}

QWidget *TQVRibbon::addPage(const QString &name, const QString &caption)
{
    auto *page = new RibbonPage(m_pages);
    page->setObjectName(name);
    m_pages->addWidget(page);
    m_allPages.append({page, caption});
    showPageTab(page);
    return page;
}

TQVRibbonGroup *TQVRibbon::addGroup(QWidget *page, const QString &caption)
{
    auto *group = new TQVRibbonGroup(caption, page);
    static_cast<RibbonPage *>(page)->addGroup(group);
    return group;
}

void TQVRibbon::showPageTab(QWidget *page)
{
    if (!page || m_shown.contains(page))
        return;
    m_shown.append(page);
    // The new tab goes last, so the others keep their places and the current one stays; the
    // strip is not built again for each page the window adds.
    {
        const QSignalBlocker blocker(m_tabs);
        addTabFor(page);
    }
    if (m_shown.size() == 1)
        setCurrentTab(0);
}

void TQVRibbon::removePageTab(QWidget *page)
{
    if (!m_shown.contains(page))
        return;
    QWidget *current = m_shown.value(currentTab());
    m_shown.removeAll(page);
    rebuildTabs(current == page ? m_shown.value(0) : current);
}

bool TQVRibbon::hasPageTab(QWidget *page) const
{
    return m_shown.contains(page);
}

void TQVRibbon::rebuildTabs(QWidget *current)
{
    {
        const QSignalBlocker blocker(m_tabs);
        while (m_tabs->count() > 0)
            m_tabs->removeTab(0);
        for (QWidget *page : std::as_const(m_shown))
            addTabFor(page);
    }
    const int index = static_cast<int>(m_shown.indexOf(current));
    setCurrentTab(index < 0 ? 0 : index);
}

void TQVRibbon::addTabFor(QWidget *page)
{
    for (const Page &entry : std::as_const(m_allPages))
    {
        if (entry.widget == page)
            m_tabs->addTab(entry.caption);
    }
}

QStringList TQVRibbon::tabCaptions() const
{
    QStringList captions;
    for (int i = 0; i < m_tabs->count(); ++i)
        captions.append(m_tabs->tabText(i));
    return captions;
}

int TQVRibbon::tabCount() const
{
    return m_tabs->count();
}

int TQVRibbon::currentTab() const
{
    return m_tabs->currentIndex();
}

void TQVRibbon::setCurrentTab(int index)
{
    if (index < 0 || index >= m_tabs->count())
        return;
    if (m_tabs->currentIndex() == index)
    {
        showPage(m_shown.at(index));
        return;
    }
    m_tabs->setCurrentIndex(index);
}

QWidget *TQVRibbon::pageAt(int tab) const
{
    return m_shown.value(tab);
}

void TQVRibbon::showPage(QWidget *page)
{
    // Any page but the first is shown built.
    if (page != m_allPages.value(0).widget)
        makePages();
    m_pages->setCurrentWidget(page);
}

void TQVRibbon::fillPagesLater(std::function<void()> fill)
{
    if (m_pagesMade)
        fill();
    else
        m_fills.append(std::move(fill));
}

void TQVRibbon::makePages()
{
    if (m_pagesMade)
        return;
    m_pagesMade = true;
    // A fill that adds another runs that one at once.
    const QList<std::function<void()>> fills = std::exchange(m_fills, {});
    for (const std::function<void()> &fill : fills)
        fill();
}

QStringList TQVRibbon::quickAccessNames() const
{
    QStringList names;
    for (const QAction *action : m_quickAccess->actions())
    {
        if (!action->isSeparator())
            names.append(action->objectName());
    }
    return names;
}

void TQVRibbon::setCaption(const QString &caption)
{
    m_caption->setText(caption);
}

QString TQVRibbon::caption() const
{
    return m_caption->text();
}

void TQVRibbon::setDocumentName(const QString &name)
{
    m_documentName->setText(name);
}

QString TQVRibbon::documentName() const
{
    return m_documentName->text();
}

void TQVRibbon::setDark(bool dark)
{
    m_dark = dark;
    applyStyle();
}

void TQVRibbon::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit captionDoubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

void TQVRibbon::applyStyle()
{
    // The ribbon keeps its own two looks; the rest of the window follows the colour roles.
    const QString back = m_dark ? u"#2b2b2b"_s : u"#f3f3f3"_s;
    const QString page = m_dark ? u"#383838"_s : u"#ffffff"_s;
    const QString text = m_dark ? u"#e0e0e0"_s : u"#202020"_s;
    const QString muted = m_dark ? u"#9a9a9a"_s : u"#6a6a6a"_s;
    const QString line = m_dark ? u"#505050"_s : u"#d6d6d6"_s;
    const QString hot = m_dark ? u"#4a4a4a"_s : u"#e3eef9"_s;
    // Where the keys are after F10; the mouse never puts the focus on the ribbon.
    const QString focus = m_dark ? u"#7aa7e6"_s : u"#2b579a"_s;
    const QString sheet = uR"(
TQVRibbon { background: %1; }
TQVRibbon QLabel { color: %3; }
QTabBar#rbnTabs::tab { background: transparent; color: %3; padding: 4px 14px; border: 1px solid transparent; }
QTabBar#rbnTabs::tab:selected { background: %2; border: 1px solid %5; border-bottom-color: %2; }
QStackedWidget#rbnPages { background: %2; border-top: 1px solid %5; border-bottom: 1px solid %5; }
QStackedWidget#rbnPages > QWidget { background: %2; }
TQVRibbonGroup { border: none; border-left: 1px solid %5; }
QWidget#ribbonGroupPanel { background: %2; }
QLabel#ribbonGroupCaption { color: %4; }
QToolButton { color: %3; border: 1px solid transparent; border-radius: 2px; padding: 1px 3px; }
QToolButton:hover { background: %6; border-color: %5; }
QToolButton:checked { background: %6; border-color: %5; }
QToolButton:disabled { color: %4; }
QToolButton:focus { background: %6; border-color: %7; }
QTabBar#rbnTabs::tab:focus { border: 1px solid %7; }
QToolButton#rbnAppButton { background: #2b579a; color: white; padding: 2px 10px; }
TQVRibbon QToolBar { border: none; background: transparent; }
)"_s.arg(back, page, text, muted, line, hot, focus);
    // The window's first theme is most often the one the ribbon was made with.
    Durvan::SetStyleSheetIfChanged(this, sheet);
}

bool TQVRibbon::eventFilter(QObject *watched, QEvent *event)
{
    // In a right-to-left window the tabs start right under the application button, so the menu
    // dropped from it would hide the whole tab row; it drops below the row instead, where the
    // screen has room for it.
    if (watched == m_appMenu && event->type() == QEvent::Show && m_tabs->isVisible())
    {
        const int buttonTop = m_appButton->mapToGlobal(QPoint(0, 0)).y();
        const QRect tabs(m_tabs->mapToGlobal(QPoint(0, 0)), m_tabs->size());
        const QRect menu = m_appMenu->geometry();
        const QScreen *screen = m_appButton->screen();
        const int lowest = screen ? screen->availableGeometry().bottom() : tabs.bottom() + menu.height() + 1;
        if (menu.top() > buttonTop && menu.intersects(tabs) && tabs.bottom() + menu.height() < lowest)
            m_appMenu->move(menu.left(), tabs.bottom() + 1);
    }
    return QWidget::eventFilter(watched, event);
}
