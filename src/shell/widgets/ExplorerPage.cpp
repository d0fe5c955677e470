/*
 * Builds the file explorer page from a fixed-width folder tree, a tool row with an address bar and
 * delayed search, and a splitter holding the folder view and a preview panel. The tree holds the
 * current folder. Its folderChanged updates the address bar, the customer-folder button's colour
 * and the view. The view's own moves go back to the tree under FInFolderViewDoDirChange so they do
 * not loop. Ribbon filter and view-mode actions are grouped once and mapped by table index to
 * filters and modes. The view arrives later through setFolderView, so the methods check
 * FFolderView for null.
 */
#include "shell/widgets/ExplorerPage.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "documents/CustomerFolder.h"
#include "explorer/ExplorerTabTexts.h"
#include "explorer/IQVXFolderView.h"
#include "explorer/widgets/qvxStdActns.h"
#include "foundation/ColorUtils.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/LazyStyleIcons.h"
#include "shell/widgets/TDirectoryTree.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;
namespace Texts = Durvan::ExplorerTabTexts;

namespace
{
// This is the wait after the last key stroke before the search runs on its own.
constexpr int SEARCH_DELAY_MS = 1200;
constexpr int LEFT_BAR_WIDTH = 200;
constexpr int PREVIEW_WIDTH = 260;
constexpr int TOOL_ROW_MIN_HEIGHT = 28;
// These are the customer-folder button's backgrounds, one for when the tree's folder passes the
// customer folder's check and one for when it does not.
constexpr TColor SHOWS_CUSTOMER = 0x88DD88;
constexpr TColor ELSEWHERE = 0x8888FF;

// In the order of the filters' and view modes' tags.
using ActionMember = TAction *MainWindowActions::*;
// An action's index here is its tag and picks its entry of FileTypeFilters(); index 0 is the one
// checked when grouping, so reordering changes which filter each action applies.
constexpr ActionMember FILTER_ACTIONS[]{&MainWindowActions::actExpExtAll,   &MainWindowActions::actExpExtDurvan,
                                        &MainWindowActions::actExpExtDoc,   &MainWindowActions::actExpExtImage,
                                        &MainWindowActions::actExpExtMusic, &MainWindowActions::actExpExtVideo,
                                        &MainWindowActions::actExpExtCAD};
// Each index is cast straight to TQVXViewMode, so the order must follow that enum's values.
constexpr ActionMember VIEW_ACTIONS[]{&MainWindowActions::actExpViewDetails,    &MainWindowActions::actExpViewList,
                                      &MainWindowActions::actExpViewMedium,     &MainWindowActions::actExpViewLarge,
                                      &MainWindowActions::actExpViewExLarge,    &MainWindowActions::actExpViewGalery,
                                      &MainWindowActions::actExpViewGaleryLarge};

// Tool-row buttons stay flat until hovered and take no focus, so clicking one leaves the keyboard
// focus where it was.
QToolButton *toolButton(const QString &name, const QString &hint, QStyle::StandardPixmap icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(lazyStyleIcon(icon));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

TExplorerPage::TExplorerPage(const MainWindowActions &actions, SettingSwitch showPreview, QWidget *parent)
    : QWidget(parent), m_actions(actions), m_showPreview(std::move(showPreview))
{
    setObjectName(u"tsExplorer"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *leftBar = new QWidget(this);
    leftBar->setObjectName(u"pnlExpLeftBar"_s);
    leftBar->setFixedWidth(LEFT_BAR_WIDTH);
    auto *leftLayout = new QVBoxLayout(leftBar);
    leftLayout->setContentsMargins(0, 10, 0, 0);
    FExpDirectoryTree = new TDirectoryTree(leftBar);
    FExpDirectoryTree->setObjectName(u"FExpDirectoryTree"_s);
    leftLayout->addWidget(FExpDirectoryTree);
    layout->addWidget(leftBar);

    auto *middle = new QWidget(this);
    middle->setObjectName(u"pnlExpMiddle"_s);
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(0);
    // buildToolRow must run before CheckRootFlder at the end of the constructor, because that call
    // styles btnExpValidDir, which is made here.
    middleLayout->addWidget(buildToolRow());
    splExpRight = new QSplitter(Qt::Horizontal, middle);
    splExpRight->setObjectName(u"splExpRight"_s);
    splExpRight->setChildrenCollapsible(false);
    m_viewPlace = new QWidget(splExpRight);
    m_viewPlace->setObjectName(u"pnlFolderView"_s);
    auto *placeLayout = new QVBoxLayout(m_viewPlace);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    pnlExpRightBar = new QWidget(splExpRight);
    pnlExpRightBar->setObjectName(u"pnlExpRightBar"_s);
    auto *rightLayout = new QVBoxLayout(pnlExpRightBar);
    imgExpPreview = new QLabel(pnlExpRightBar);
    imgExpPreview->setObjectName(u"imgExpPreview"_s);
    imgExpPreview->setAlignment(Qt::AlignCenter);
    imgExpPreview->setMinimumSize(64, 64);
    rightLayout->addWidget(imgExpPreview, 1);
    splExpRight->addWidget(m_viewPlace);
    splExpRight->addWidget(pnlExpRightBar);
    // Extra width goes to the folder view; the preview keeps its size when the page is resized.
    splExpRight->setStretchFactor(0, 1);
    splExpRight->setStretchFactor(1, 0);
    // These are starting sizes only; actExpShowPreviewExecute gives the preview PREVIEW_WIDTH
    // again whenever it is shown.
    splExpRight->setSizes({600, PREVIEW_WIDTH});
    middleLayout->addWidget(splExpRight, 1);
    layout->addWidget(middle, 1);

    // The timer is made after buildToolRow, whose textEdited lambda starts it; that lambda only
    // runs on later edits, by which time the timer exists.
    tmrExpSearch = new QTimer(this);
    tmrExpSearch->setObjectName(u"tmrExpSearch"_s);
    tmrExpSearch->setInterval(SEARCH_DELAY_MS);
    // Single-shot, so the delayed search runs once per pause in typing rather than every interval.
    tmrExpSearch->setSingleShot(true);
    connect(tmrExpSearch, &QTimer::timeout, this, &TExplorerPage::Search);
    connect(FExpDirectoryTree, &TDirectoryTree::folderChanged, this, &TExplorerPage::treeFolderChanged);
    connect(splExpRight, &QSplitter::splitterMoved, this, &TExplorerPage::splExpRightMoved);
    bindActions();
    CheckRootFlder();
}

TExplorerPage::~TExplorerPage() = default;

QWidget *TExplorerPage::buildToolRow()
{
    auto *row = new QWidget(this);
    row->setObjectName(u"pnlExpTools"_s);
    row->setMinimumHeight(TOOL_ROW_MIN_HEIGHT);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 4, 4, 4);
    btnExpGoUpFolder = toolButton(u"btnExpGoUpFolder"_s, Texts::GoUpHint(), QStyle::SP_FileDialogToParent, row);
    btnExplorerRefresh = toolButton(u"btnExplorerRefresh"_s, Texts::RefreshHint(), QStyle::SP_BrowserReload, row);
    edtExpAddressBar = new QLineEdit(row);
    edtExpAddressBar->setObjectName(u"edtExpAddressBar"_s);
    // Paths read left to right even in a right-to-left window.
    edtExpAddressBar->setLayoutDirection(Qt::LeftToRight);
    cmbSearch = new QComboBox(row);
    cmbSearch->setObjectName(u"cmbSearch"_s);
    cmbSearch->setEditable(true);
    cmbSearch->setInsertPolicy(QComboBox::NoInsert);
    cmbSearch->lineEdit()->setPlaceholderText(Texts::SearchHint());
    cmbSearch->setMinimumWidth(180);
    btnExplorerSearch = toolButton(u"btnExplorerSearch"_s, Texts::SearchHint(), QStyle::SP_FileDialogContentsView, row);
    btnExpValidDir = toolButton(u"btnExpValidDir"_s, Texts::CustomerFolderHint(), QStyle::SP_DirHomeIcon, row);
    btnExpValidDir->setAutoRaise(false);
    layout->addWidget(btnExpGoUpFolder);
    layout->addWidget(btnExplorerRefresh);
    layout->addWidget(edtExpAddressBar, 1);
    layout->addWidget(cmbSearch);
    layout->addWidget(btnExplorerSearch);
    layout->addWidget(btnExpValidDir);

    connect(btnExpGoUpFolder, &QToolButton::clicked, this, &TExplorerPage::GoUpFolder);
    connect(btnExplorerRefresh, &QToolButton::clicked, this, &TExplorerPage::RefreshFolder);
    connect(btnExplorerSearch, &QToolButton::clicked, this, &TExplorerPage::Search);
    connect(btnExpValidDir, &QToolButton::clicked, this, &TExplorerPage::btnExpValidDirClick);
    // Enter passes the trimmed path to the tree only; the view is updated in treeFolderChanged.
    connect(edtExpAddressBar, &QLineEdit::returnPressed, this,
            [this] { FExpDirectoryTree->setFolder(edtExpAddressBar->text().trimmed()); });
    // Each key stroke starts the wait again; Enter searches at once.
    connect(cmbSearch->lineEdit(), &QLineEdit::textEdited, this, [this] { tmrExpSearch->start(); });
    connect(cmbSearch->lineEdit(), &QLineEdit::returnPressed, this, &TExplorerPage::Search);
    return row;
}

void TExplorerPage::bindActions()
{
    // Grouping comes first, so the actions are checkable and exclusive before their handlers are
    // connected.
    GroupFilesActions(m_actions, this);
    for (qsizetype tag = 0; tag < std::ssize(FILTER_ACTIONS); ++tag)
    {
        if (QAction *action = m_actions.*FILTER_ACTIONS[tag])
        {
            // QList::value gives an empty entry for a tag past the end of FileTypeFilters(), so
            // the view then gets empty extensions.
            connect(action, &QAction::triggered, this, [this, tag] {
                if (FFolderView)
                    FFolderView->setFilterExt(FileTypeFilters().value(tag).Extensions);
            });
        }
    }
    for (qsizetype tag = 0; tag < std::ssize(VIEW_ACTIONS); ++tag)
    {
        if (QAction *action = m_actions.*VIEW_ACTIONS[tag])
        {
            connect(action, &QAction::triggered, this, [this, tag] {
                if (FFolderView)
                    FFolderView->setViewMode(static_cast<TQVXViewMode>(tag));
            });
        }
    }
    // The passed value is ignored because actExpShowPreviewExecute reads the switch itself.
    m_showPreview.follow(this, [this](bool) { actExpShowPreviewExecute(); });
}

void TExplorerPage::showChosenView()
{
    // The view starts with every file in large icons; a page made after the user chose other
    // ones on the ribbon shows those.
    for (qsizetype tag = 1; tag < std::ssize(FILTER_ACTIONS); ++tag)
    {
        // Tag 0 is skipped because the view already starts on every file; only a narrower checked
        // filter is passed on. The only caller is setFolderView, with a non-null view.
        if (const QAction *action = m_actions.*FILTER_ACTIONS[tag]; action && action->isChecked())
            FFolderView->setFilterExt(FileTypeFilters().value(tag).Extensions);
    }
    for (qsizetype tag = 0; tag < std::ssize(VIEW_ACTIONS); ++tag)
    {
        const QAction *action = m_actions.*VIEW_ACTIONS[tag];
        // Large is skipped for the same reason, since the view starts in it.
        if (action && action->isChecked() && tag != static_cast<int>(TQVXViewMode::mvmLarge))
            FFolderView->setViewMode(static_cast<TQVXViewMode>(tag));
    }
}

// Makes the filter and view-mode actions two exclusive, checkable groups owned by owner. It stores
// each action's index in its "Tag" property and checks all files and large icons. Without
// actExpExtAll nothing is done at all, including the view actions and edit commands.
void GroupFilesActions(const MainWindowActions &actions, QObject *owner)
{
    // Once: grouped again, the actions would lose the choices made since.
    if (!actions.actExpExtAll || actions.actExpExtAll->actionGroup())
        return;
    auto *filters = new QActionGroup(owner);
    for (qsizetype tag = 0; tag < std::ssize(FILTER_ACTIONS); ++tag)
    {
        QAction *action = actions.*FILTER_ACTIONS[tag];
        if (!action)
            continue;
        action->setCheckable(true);
        action->setProperty("Tag", static_cast<int>(tag));
        filters->addAction(action);
        action->setChecked(tag == 0);
    }
    auto *modes = new QActionGroup(owner);
    for (qsizetype tag = 0; tag < std::ssize(VIEW_ACTIONS); ++tag)
    {
        QAction *action = actions.*VIEW_ACTIONS[tag];
        if (!action)
            continue;
        action->setCheckable(true);
        action->setProperty("Tag", static_cast<int>(tag));
        modes->addAction(action);
        action->setChecked(tag == static_cast<int>(TQVXViewMode::mvmLarge));
    }
    // The edit commands are wrapped under the same once-only guard, so each gets a single wrapper.
    if (QAction *copy = actions.actEditCopy)
        new TEditCopy(copy);
    if (QAction *paste = actions.actEditPaste)
        new TEditPaste(paste);
    if (QAction *selectAll = actions.actEditSelectAll)
        new TEditSelectAll(selectAll);
    if (QAction *remove = actions.actEditDelete)
        new TEditDelete(remove);
}

// A null view just clears FFolderView, and the view-dependent commands then do nothing.
void TExplorerPage::setFolderView(IQVXFolderView *view)
{
    FFolderView = view;
    if (!view)
        return;
    m_viewPlace->layout()->addWidget(view->widget());
    view->setOnDirectoryChanged([this] { viewDirectoryChanged(); });
    // A new selection reloads the preview through the same method as a splitter move.
    view->setOnSelectChanged([this] { splExpRightMoved(); });
    for (QAction *action : {m_actions.actExpNewFolder, m_actions.actExpRename})
    {
        if (action)
            view->widget()->addAction(action);
    }
    // Only a bound switch decides; otherwise the preview bar keeps its visibility.
    if (m_showPreview.bound())
        pnlExpRightBar->setVisible(m_showPreview.on());
    // Runs last, so the ribbon's current choices apply to the view just attached.
    showChosenView();
}

void TExplorerPage::setCustomerFolder(std::unique_ptr<ICustomerFolder> folder)
{
    // The button colour depends on this folder, so it is checked again at once.
    m_customerFolder = std::move(folder);
    CheckRootFlder();
}

void TExplorerPage::treeFolderChanged(const QString &folder)
{
    edtExpAddressBar->setText(folder);
    CheckRootFlder();
    // When the view moved the tree, the view has the folder already.
    if (!FInFolderViewDoDirChange && FFolderView)
        FFolderView->setFolder(folder);
}

// The flag is set only for the length of this call, so a folderChanged that the tree emits inside
// setFolder does not send the folder back to the view it came from.
void TExplorerPage::viewDirectoryChanged()
{
    FInFolderViewDoDirChange = true;
    FExpDirectoryTree->setFolder(FFolderView->Folder());
    FInFolderViewDoDirChange = false;
}

void TExplorerPage::GoUpFolder()
{
    const QString folder = FExpDirectoryTree->Folder();
    // An empty tree folder leaves nothing to go up from.
    if (!folder.isEmpty())
        FExpDirectoryTree->setFolder(Durvan::ParentFolder(folder));
}

void TExplorerPage::RefreshFolder()
{
    if (FFolderView)
        FFolderView->Refresh();
}

void TExplorerPage::Search()
{
    // Stopped first so that a pending delayed search does not run again after Enter or the button.
    tmrExpSearch->stop();
    if (FFolderView)
        FFolderView->setFilterSearch(cmbSearch->currentText());
}

void TExplorerPage::btnExpValidDirClick()
{
    QString folder;
    // The tree moves only when the customer folder yields its root; otherwise the colour is just
    // refreshed.
    if (m_customerFolder && m_customerFolder->GetCurRootFolder(folder))
        FExpDirectoryTree->setFolder(folder);
    CheckRootFlder();
}

void TExplorerPage::CheckRootFlder()
{
    // Without a customer folder, the button shows the ELSEWHERE colour.
    const bool there = m_customerFolder && m_customerFolder->CheckRootFlder(FExpDirectoryTree->Folder());
    const QColor color = Durvan::colorFromTColor(there ? SHOWS_CUSTOMER : ELSEWHERE);
    btnExpValidDir->setProperty("showsCustomer", there);
    // The border and hover colour is the same colour through darker(120), its value divided by
    // 1.2, so 240 becomes 200.
    btnExpValidDir->setStyleSheet(u"QToolButton { background: %1; border: 1px solid %2; border-radius: 3px; }"
                                  u"QToolButton:hover { background: %2; }"_s.arg(color.name(),
                                                                                 color.darker(120).name()));
}

void TExplorerPage::actExpShowPreviewExecute()
{
    // An unbound switch counts as on.
    const bool shown = !m_showPreview.bound() || m_showPreview.on();
    pnlExpRightBar->setVisible(shown);
    if (shown)
    {
        const int total = splExpRight->width();
        // The preview gets its fixed width back and the view the rest; std::max keeps the first
        // size at zero when the splitter is narrower, so a width of 200 gives {0, 260}.
        splExpRight->setSizes({std::max(0, total - PREVIEW_WIDTH), PREVIEW_WIDTH});
    }
    // Reloads or clears the preview to match the new visibility.
    splExpRightMoved();
}

void TExplorerPage::splExpRightMoved()
{
    // The label is cleared and the view's pending preview cancelled first, so each early return
    // below leaves the panel empty.
    imgExpPreview->clear();
    if (!FFolderView)
        return;
    FFolderView->CancelPreview();
    TQVXSelectedTile tile;
    // isVisibleTo(this) judges the bar against the page only, so a bar that is switched on still
    // counts while the page itself is hidden.
    if (!pnlExpRightBar->isVisibleTo(this) || !FFolderView->Selected(tile) || tile.IsDirectory)
        return;
    // Asks for a square thumbnail a little narrower than the label, never under 64 pixels: a
    // 300-pixel label asks for 292, a 50-pixel one for 64.
    const int side = std::max(64, imgExpPreview->width() - 8);
    FFolderView->LoadPreview(tile.FFilePath, QSize(side, side), [this](const QImage &thumbnail) {
        imgExpPreview->setPixmap(QPixmap::fromImage(thumbnail));
    });
}

void TExplorerPage::actExpNewFolderExecute()
{
    if (!FFolderView || !QFileInfo(FFolderView->Folder()).isDir())
        return;
    QString name;
    if (Durvan::ShowInputDialog(Texts::NewFolderPrompt(), name, Texts::NewFolderCaption()) != Durvan::mrOk)
        return;
    name = name.trimmed();
    switch (Durvan::CheckNewFolderName(name))
    {
    // Empty and unsafe names share one message; a reserved name gets its own.
    case Durvan::NewFolderName::Empty:
    case Durvan::NewFolderName::Unsafe:
        showMessage(Texts::WrongName(), Texts::NewFolderMessageCaption());
        return;
    case Durvan::NewFolderName::Reserved:
        showMessage(Texts::ReservedName(), Texts::NewFolderMessageCaption());
        return;
    case Durvan::NewFolderName::Accepted:
        break;
    }
    const QString target = QDir(FFolderView->Folder()).filePath(name);
    // mkpath also reports success for a folder that already exists, so an existing name just
    // refreshes the view.
    if (!QDir().mkpath(target))
    {
        showMessage(Texts::NewFolderFailed(target), Texts::NewFolderMessageCaption());
        return;
    }
    FFolderView->Refresh();
}

void TExplorerPage::actExpRenameExecute()
{
    TQVXSelectedTile tile;
    if (!FFolderView || !FFolderView->Selected(tile))
        return;
    QString name = tile.FFileName;
    // The dialog opens on the current name, laid out left to right like a path.
    if (Durvan::ShowInputDialog(Texts::RenamePrompt(), name, Texts::RenameCaption(), Qt::LeftToRight) != Durvan::mrOk)
        return;
    if (!Durvan::IsAcceptableRename(name))
    {
        showMessage(Texts::WrongName(), Texts::RenameCaption());
        return;
    }
    QString from = tile.FFilePath;
    // Trailing slashes are chopped so that /a/b/ gives /a/b, whose parent is /a; the size check
    // keeps a lone / intact.
    while (from.size() > 1 && from.endsWith(u'/'))
        from.chop(1);
    // The new name stays in the same parent folder, and an unchanged name skips the rename and
    // shows no message.
    const QString to = QFileInfo(from).dir().filePath(name);
    // A name that is taken is refused by the rename itself, so nothing is overwritten.
    if (to != from && !QDir().rename(from, to))
        showMessage(Texts::RenameFailed(), Texts::RenameCaption());
}

void TExplorerPage::showMessage(const QString &text, const QString &caption)
{
    Durvan::ShowMessageDialog(text, caption, 0);
}

void TExplorerPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A tree with no folder yet would show the file system's root and an empty view.
    if (m_rootFolder)
    {
        const QString root = m_rootFolder();
        // The root is applied only when the tree has no folder yet or has another root, so a
        // folder the user reached is kept across later shows.
        if (!root.isEmpty() && (FExpDirectoryTree->Folder().isEmpty() || root != FExpDirectoryTree->RootFolder()))
        {
            FExpDirectoryTree->setRootFolder(root);
            FExpDirectoryTree->setFolder(root);
        }
    }
    CheckRootFlder();
    // Emitted after the root and the button colour are settled.
    emit shown();
}
