#include "shell/widgets/TQVRibbon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/widgets/ElidedLabel.h"
#include "foundation/widgets/QVUI.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int SMALL_BUTTONS_PER_COLUMN = 3;
constexpr int LARGE_ICON = 32;
constexpr int SMALL_ICON = 16;
constexpr int CAPTION_GAP = 12;
} // namespace

TQVRibbonGroup::TQVRibbonGroup(const QString &caption, QWidget *parent) : QFrame(parent)
{
    setObjectName(u"ribbonGroup"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 0);
    outer->setSpacing(0);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(2);
    outer->addLayout(m_buttons, 1);
    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(u"ribbonGroupCaption"_s);
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    outer->addWidget(m_caption);
}

QToolButton *TQVRibbonGroup::makeButton(bool large)
{
    auto *button = new QToolButton(this);
    button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    const int icon = large ? LARGE_ICON : SMALL_ICON;
    button->setIconSize(QSize(icon, icon));
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Preferred, large ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    return button;
}

void TQVRibbonGroup::addStandalone(QWidget *control, Qt::Alignment alignment)
{
    m_buttons->addWidget(control, 0, alignment);
    m_smallColumn = nullptr;
}

QToolButton *TQVRibbonGroup::addLargeButton(QAction *action)
{
    QToolButton *button = makeButton(true);
    button->setDefaultAction(action);
    addStandalone(button, {});
    return button;
}

QToolButton *TQVRibbonGroup::addSmallButton(QAction *action)
{
    if (!m_smallColumn || m_smallInColumn == SMALL_BUTTONS_PER_COLUMN)
    {
        m_smallColumn = new QVBoxLayout;
        m_smallColumn->setSpacing(0);
        m_smallColumn->addStretch();
        m_buttons->addLayout(m_smallColumn);
        m_smallInColumn = 0;
    }
    QToolButton *button = makeButton(false);
    button->setDefaultAction(action);
    // Before the closing stretch, so the column stays packed at its top, each button at the
    // column's reading start.
    m_smallColumn->insertWidget(m_smallColumn->count() - 1, button, 0, Qt::AlignLeading);
    ++m_smallInColumn;
    return button;
}

void TQVRibbonGroup::addControl(QWidget *control)
{
    control->setParent(this);
    addStandalone(control, Qt::AlignVCenter);
}

QMenu *TQVRibbonGroup::addMenuButton(const QString &caption, const QIcon &icon)
{
    QToolButton *button = makeButton(true);
    button->setText(caption);
    button->setIcon(icon);
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    button->setMenu(menu);
    addStandalone(button, {});
    return menu;
}

QString TQVRibbonGroup::caption() const
{
    return m_caption->text();
}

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
    m_appMenu = new QMenu(m_appButton);
    m_appButton->setMenu(m_appMenu);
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
    layout->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(u"rbnPages"_s);
    m_pages->setFixedHeight(116);
    layout->addWidget(m_pages);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < m_shown.size())
            m_pages->setCurrentWidget(m_shown.at(index));
        emit currentTabChanged(index);
    });
}

QWidget *TQVRibbon::addPage(const QString &name, const QString &caption)
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(name);
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    row->addStretch();
    m_pages->addWidget(page);
    m_allPages.append({page, caption});
    showPageTab(page);
    return page;
}

TQVRibbonGroup *TQVRibbon::addGroup(QWidget *page, const QString &caption)
{
    auto *group = new TQVRibbonGroup(caption, page);
    auto *row = static_cast<QHBoxLayout *>(page->layout());
    row->insertWidget(row->count() - 1, group);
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
        m_pages->setCurrentWidget(m_shown.at(index));
        return;
    }
    m_tabs->setCurrentIndex(index);
}

QWidget *TQVRibbon::pageAt(int tab) const
{
    return m_shown.value(tab);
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
    const QString sheet = uR"(
TQVRibbon { background: %1; }
TQVRibbon QLabel { color: %3; }
QTabBar#rbnTabs::tab { background: transparent; color: %3; padding: 4px 14px; border: 1px solid transparent; }
QTabBar#rbnTabs::tab:selected { background: %2; border: 1px solid %5; border-bottom-color: %2; }
QStackedWidget#rbnPages { background: %2; border-top: 1px solid %5; border-bottom: 1px solid %5; }
QStackedWidget#rbnPages > QWidget { background: %2; }
TQVRibbonGroup { border: none; border-left: 1px solid %5; }
QLabel#ribbonGroupCaption { color: %4; }
QToolButton { color: %3; border: 1px solid transparent; border-radius: 2px; padding: 1px 3px; }
QToolButton:hover { background: %6; border-color: %5; }
QToolButton:checked { background: %6; border-color: %5; }
QToolButton:disabled { color: %4; }
QToolButton#rbnAppButton { background: #2b579a; color: white; padding: 2px 10px; }
TQVRibbon QToolBar { border: none; background: transparent; }
)"_s.arg(back, page, text, muted, line, hot);
    // The window's first theme is most often the one the ribbon was made with.
    Durvan::SetStyleSheetIfChanged(this, sheet);
}
