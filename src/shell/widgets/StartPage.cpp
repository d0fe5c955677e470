#include "shell/widgets/StartPage.h"

#include <algorithm>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "foundation/QVTheme.h"
#include "shell/startup/widgets/TfrmOpenDurvanInterface.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int ITEM_HEIGHT = 42;
constexpr int NAME_TOP = 4;
constexpr int FOLDER_TOP = 21;

// One recent file in two lines: its name without extension in bold, its folder below.
class RecentItemDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The width follows the list; only the height is the item's own.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(1, ITEM_HEIGHT); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString path = index.data(Qt::UserRole).toString();
        const QFileInfo info(path);
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trSelectedItem)));
        QFont font = option.font;
        const int side = 4;
        const QWidget *view = option.widget;
        QRect lines = option.rect.adjusted(side, 0, -side, 0);
        if (view)
            lines.setWidth(std::min(lines.width(), view->width() - 2 * side));
        const Qt::Alignment align =
            Qt::AlignTop | Qt::AlignAbsolute | (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        font.setBold(true);
        font.setPointSize(10);
        painter->setFont(font);
        painter->setPen(Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trText)));
        painter->drawText(lines.adjusted(0, NAME_TOP, 0, 0), align, info.completeBaseName());
        font.setBold(false);
        font.setPointSize(8);
        painter->setFont(font);
        painter->setPen(Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trSecondaryText)));
        const QString folder = QFontMetrics(font).elidedText(info.path() + u'/', Qt::ElideMiddle, lines.width());
        // A folder reads left to right whatever the page's direction.
        QTextOption folderOption(align);
        folderOption.setTextDirection(Qt::LeftToRight);
        painter->drawText(QRectF(lines.adjusted(0, FOLDER_TOP, 0, 0)), folder, folderOption);
        if (option.state & QStyle::State_HasFocus)
        {
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
};
} // namespace

StartPage::StartPage(ISheetPackReader &reader, IShellPrompts &prompts, bool warehouseOnlyMode, QWidget *parent)
    : QWidget(parent), m_reader(reader), m_prompts(prompts), m_warehouseOnlyMode(warehouseOnlyMode)
{
    setObjectName(u"pnlStart"_s);
    // It lies over the editing page, which must not show through.
    setAutoFillBackground(true);
    pnlRecentStart = new QWidget(this);
    pnlRecentStart->setObjectName(u"pnlRecentStart"_s);
    lstRecentStart = new QListWidget(pnlRecentStart);
    lstRecentStart->setObjectName(u"lstRecentStart"_s);
    lstRecentStart->setItemDelegate(new RecentItemDelegate(lstRecentStart));
    lstRecentStart->setFrameShape(QFrame::NoFrame);
    lstRecentStart->setUniformItemSizes(true);
    lstRecentStart->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *side = new QVBoxLayout(pnlRecentStart);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(lstRecentStart);

    m_chooserArea = new QWidget(this);
    auto *area = new QVBoxLayout(m_chooserArea);
    area->setContentsMargins(10, 10, 5, 10);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A quarter of the page for the recent files, the rest for the chooser.
    pnlRecentStart->setMinimumWidth(1);
    m_chooserArea->setMinimumWidth(1);
    layout->addWidget(pnlRecentStart, 1);
    layout->addWidget(m_chooserArea, 3);

    connect(lstRecentStart, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { emit recentChosen(item->data(Qt::UserRole).toString()); });
}

StartPage::~StartPage() = default;

TfrmOpenDurvanInterface *StartPage::chooser() const
{
    return m_chooser;
}

void StartPage::ShowStart(const QStringList &recentsOldestFirst)
{
    lstRecentStart->clear();
    for (auto it = recentsOldestFirst.crbegin(); it != recentsOldestFirst.crend(); ++it)
    {
        auto *item = new QListWidgetItem(QFileInfo(*it).completeBaseName(), lstRecentStart);
        item->setData(Qt::UserRole, *it);
        item->setToolTip(Durvan::PathForReading(*it));
    }
    if (!m_chooser)
    {
        m_chooser = new TfrmOpenDurvanInterface(m_reader, m_prompts, m_warehouseOnlyMode, m_chooserArea);
        // The recent files keep their quarter; the chooser shares out what is left.
        m_chooser->setMinimumWidth(1);
        m_chooserArea->layout()->addWidget(m_chooser);
        Durvan::ApplyThemeToControls(m_chooser);
        m_chooser->ApplyTheme(Durvan::CurrentTheme());
        connect(m_chooser, &TfrmOpenDurvanInterface::OnSelect, this,
                [this] { emit sheetChosen(m_chooser->FileName()); });
    }
    m_chooser->show();
}

void StartPage::CloseStart()
{
    // Out of the page at once: a start page shown again before the event loop runs must not
    // lay a second chooser beside the one still waiting to go.
    if (m_chooser)
    {
        m_chooser->hide();
        m_chooserArea->layout()->removeWidget(m_chooser);
        m_chooser->deleteLater();
    }
    m_chooser = nullptr;
}

bool StartPage::ApplyTheme(TQVTheme theme)
{
    // The whole page, the chooser's boxes and labels included, takes the theme's colours; the
    // recent files stand on the panel colour.
    const auto colour = [theme](int role) { return Durvan::colorFromTColor(Durvan::ThemeColorOf(role, theme)); };
    QPalette page = palette();
    page.setColor(QPalette::Window, colour(Durvan::trForm));
    page.setColor(QPalette::WindowText, colour(Durvan::trText));
    page.setColor(QPalette::Base, colour(Durvan::trInput));
    page.setColor(QPalette::Text, colour(Durvan::trText));
    page.setColor(QPalette::Button, colour(Durvan::trPanel));
    page.setColor(QPalette::ButtonText, colour(Durvan::trText));
    setPalette(page);
    // A style sheet, since the window's own sheet would otherwise paint the list's ground.
    lstRecentStart->setStyleSheet(
        u"QListWidget#lstRecentStart { background: %1; border: none; }"_s.arg(colour(Durvan::trPanel).name()));
    if (m_chooser)
    {
        // Its captions in the theme's secondary colour, its boxes in the input colours.
        Durvan::ApplyThemeToControls(m_chooser);
        m_chooser->ApplyTheme(theme);
    }
    return true;
}
