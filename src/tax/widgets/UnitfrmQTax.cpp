/*
 * Builds and runs the send queue's window: a two-level list of queued rows grouped by source file,
 * paged by a row count and a page number, with a top bar for adding, deleting and switching
 * sending on and off, and a bottom bar for paging. UpdateData asks the queue for a page
 * asynchronously, and applyPage rebuilds the whole tree from the rows it gets back, keeping the
 * selection by row id. Queue signals feed the status label, the progress bar, the switch, and a
 * single-shot timer that gathers refresh requests into one read. The window tells the queue when
 * it is shown or hidden, and closing it only hides it.
 */
#include "tax/widgets/UnitfrmQTax.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/FileFunctions.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVHelpButton.h"
#include "foundation/widgets/QVUI.h"
#include "tax/TaxEditorTexts.h"
#include "tax/TaxQueueTexts.h"
#include "tax/TaxReadingOrder.h"
#include "tax/TaxSendQueue.h"
#include "tax/widgets/TaxQueueControls.h"
#include "tax/widgets/UnitfrmQTaxTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Initial window size; the column widths below are derived from its width.
constexpr QSize CLIENT_SIZE(968, 587);
// SUBJECT_WIDTH is the floor for the subject column's width; SUBJECT_SLACK adds room past the
// widest subject text.
constexpr int SUBJECT_WIDTH = 80;
constexpr int SUBJECT_SLACK = 8;
// The hidden last column holds each row's queue id as text; SelectedId and setSelectedId find rows
// by it.
constexpr int ID_COLUMN = 6;
const QColor BUTTON_BACK = Durvan::colorFromTColor(0x6D9F6A);
const QColor BUTTON_HOVER = Durvan::colorFromTColor(0x527050);
const QColor BUTTON_PRESS = Durvan::colorFromTColor(0x445B43);
const QString BOX_BORDER = u"#CCCCCC"_s;

// Makes a bar button in the window's green scheme, at least 30 pixels high and 28 pixels wider
// than its caption.
TQVColorButton *colorButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new TQVColorButton(parent);
    button->setObjectName(name);
    button->setCaption(caption);
    button->setBackColor(BUTTON_BACK);
    button->setHoverColor(BUTTON_HOVER);
    button->setPressColor(BUTTON_PRESS);
    button->setForeColor(Qt::white);
    button->setMinimumHeight(30);
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption) + 28);
    return button;
}
} // namespace

TfrmQTax::TfrmQTax(TaxSendQueue &queue, Links links, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_queue(queue), m_links(links)
{
    FormCreate();
}

TfrmQTax::~TfrmQTax()
{
    // Matches hideEvent, so the queue is told the view is no longer visible even when the window
    // is destroyed while it is shown.
    m_queue.setViewVisible(false);
}

// The order matters: the bars and menus must exist before the connections below, which use
// lblStatus and tglStartStop, and the rows-per-page combo must exist before FRowInPage is read
// from it at the end.
void TfrmQTax::FormCreate()
{
    setObjectName(u"frmQTax"_s);
    setWindowTitle(TaxQueueWindowTexts::Caption());
    setLayoutDirection(Qt::RightToLeft);
    setFont(QFont(u"Vazir"_s, font().pointSize()));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(buildTopBar());

    lvMain = new QTreeWidget(this);
    lvMain->setObjectName(u"lvMain"_s);
    lvMain->setLayoutDirection(Qt::RightToLeft);
    // One column for each send column up to and including the id column, whose caption is fetched
    // but whose column is hidden.
    lvMain->setColumnCount(ID_COLUMN + 1);
    QStringList captions;
    for (int c = 0; c <= ID_COLUMN; ++c)
        captions.append(GetSendColumnCaption(static_cast<TSendColumns>(c)));
    lvMain->setHeaderLabels(captions);
    lvMain->setColumnHidden(ID_COLUMN, true);
    lvMain->setSelectionMode(QAbstractItemView::SingleSelection);
    lvMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMain->setAllColumnsShowFocus(true);
    lvMain->setUniformRowHeights(true);
    lvMain->setContextMenuPolicy(Qt::CustomContextMenu);
    lvMain->header()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lvMain->header()->setStretchLastSection(false);
    // Status and subject cells hold ordinals, and these delegates map them to text and, for
    // status, to a colour.
    lvMain->setItemDelegateForColumn(static_cast<int>(TSendColumns::scStatus),
                                     new TaxQueueCellDelegate(TaxQueueCellDelegate::Kind::Status, lvMain));
    lvMain->setItemDelegateForColumn(static_cast<int>(TSendColumns::scIns),
                                     new TaxQueueCellDelegate(TaxQueueCellDelegate::Kind::Subject, lvMain));
    layout->addWidget(lvMain, 1);
    layout->addWidget(buildBottomBar());
    buildMenus();

    tmrUpdateData = new QTimer(this);
    tmrUpdateData->setObjectName(u"tmrUpdateData"_s);
    // Single-shot, so a burst of refresh requests keeps restarting the wait and leads to one read
    // once the requests stop.
    tmrUpdateData->setSingleShot(true);
    tmrUpdateData->setInterval(m_queue.timing().refreshMs());
    connect(tmrUpdateData, &QTimer::timeout, this, &TfrmQTax::UpdateData);

    connect(lvMain, &QTreeWidget::itemSelectionChanged, this, &TfrmQTax::lvMainClick);
    connect(lvMain, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Only a row under a group opens its status; double-clicking a group header does nothing.
        if (item && item->parent())
            mnuShowStatusClick();
    });
    connect(lvMain, &QWidget::customContextMenuRequested, this, &TfrmQTax::lvMainMouseDown);

    // The label is the connection's context, so the connection ends when the label is destroyed.
    connect(&m_queue, &TaxSendQueue::logged, lblStatus,
            [this](const QString &line) { lblStatus->setText(IsolateLeftToRightRuns(line)); });
    connect(&m_queue, &TaxSendQueue::refreshRequested, this, &TfrmQTax::DoUpdateData);
    connect(&m_queue, &TaxSendQueue::switchChanged, this, [this](bool on) {
        tglStartStop->setChecked(on);
        tglStartStop->setText(on ? TaxQueueTexts::SwitchOn() : TaxQueueTexts::SwitchOff());
    });
    connect(&m_queue, &TaxSendQueue::progressChanged, this, &TfrmQTax::showProgress);
    // Picks up any progress reported before the window existed.
    showProgress(m_queue.progress().first, m_queue.progress().second);
    connect(tglStartStop, &QAbstractButton::clicked, this, [this](bool on) {
        m_queue.setSwitchOn(on);
        // Refused while another program works the file: the switch shows what holds.
        tglStartStop->setChecked(m_queue.SwitchOn());
        tglStartStop->setText(m_queue.SwitchOn() ? TaxQueueTexts::SwitchOn() : TaxQueueTexts::SwitchOff());
    });

    resize(CLIENT_SIZE);
    // A ninth of the width each, but never narrower than a date and time or the caption.
    const int ninth = CLIENT_SIZE.width() / 9;
    const QFontMetrics metrics(lvMain->font());
    // This loop also sets widths for the subject and message columns; the subject width is
    // replaced below and the message column is made to stretch.
    for (int c = 0; c < static_cast<int>(TSendColumns::scId); ++c)
    {
        const int caption = metrics.horizontalAdvance(captions.at(c)) + 24;
        const bool dated =
            c == static_cast<int>(TSendColumns::scDate) || c == static_cast<int>(TSendColumns::scLast_Request);
        // The first column also draws the tree's indentation, which is counted twice in the date
        // width.
        const int indent = c == 0 ? 2 * lvMain->indentation() : 0;
        // A date column fits a sample date-and-time pattern plus 24 pixels of padding.
        const int date = dated ? metrics.horizontalAdvance(u"00:00  0000/00/00"_s) + 24 + indent : 0;
        // Dates and times are Iran's whatever the machine's zone: the header says so on hover.
        if (dated)
            lvMain->headerItem()->setToolTip(c, TaxEditorTexts::IranClockHint());
        lvMain->setColumnWidth(c, std::max({ninth, caption, date}));
    }
    // The subject column holds its longest text whole ("برگشت از فروش"), with the room the cell's
    // drawing keeps on either side.
    int subject =
        std::max(SUBJECT_WIDTH, metrics.horizontalAdvance(captions.at(static_cast<int>(TSendColumns::scIns))) + 24);
    // Subject codes 1 to 4 are measured; each one can widen the column to its text plus the
    // delegate's margins and the slack.
    for (quint8 code = 1; code <= 4; ++code)
    {
        QString text;
        GetInvoiceSubjectText(code, text);
        subject =
            std::max(subject, metrics.horizontalAdvance(text) + TaxQueueCellDelegate::TextMargins + SUBJECT_SLACK);
    }
    lvMain->setColumnWidth(static_cast<int>(TSendColumns::scIns), subject);
    lvMain->header()->setSectionResizeMode(static_cast<int>(TSendColumns::scStatus_msg), QHeaderView::Stretch);

    // The page size starts from the combo's first item, parsed from its text into an integer.
    FRowInPage = cmbRowPerPage->currentText().toInt();
    applyLightLook();
    // First read; the list fills when the queue answers.
    UpdateData();
}

QWidget *TfrmQTax::buildTopBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"pnlTop"_s);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 4);
    btnHelp = new TQVHelpButton(bar);
    btnHelp->setObjectName(u"btnHelp"_s);
    btnHelp->setToolTip(TaxQueueWindowTexts::HelpHint());
    btnHelp->setProperty("HelpKeyword", TaxQueueWindowTexts::HelpKeyword());
    btnAddManualy = colorButton(u"btnAddManualy"_s, TaxQueueWindowTexts::AddManualy(), bar);
    btnAddFromExcel = colorButton(u"btnAddFromExcel"_s, TaxQueueWindowTexts::AddFromExcel(), bar);
    tglStartStop = new TaxToggleSwitch(bar);
    tglStartStop->setObjectName(u"tglStartStop"_s);
    tglStartStop->setChecked(m_queue.SwitchOn());
    tglStartStop->setText(m_queue.SwitchOn() ? TaxQueueTexts::SwitchOn() : TaxQueueTexts::SwitchOff());
    btnDelete = colorButton(u"btnDelete"_s, TaxQueueWindowTexts::Delete(), bar);
    // Delete waits until a row is selected, as lvMainClick decides; each add button is enabled
    // only when the links it needs were given.
    btnDelete->setEnabled(false);
    btnAddManualy->setEnabled(m_links.editor != nullptr);
    btnAddFromExcel->setEnabled(m_links.spreadsheetImport != nullptr && m_links.host != nullptr);

    row->addWidget(btnAddManualy);
    row->addWidget(btnAddFromExcel);
    row->addSpacing(12);
    row->addWidget(tglStartStop);
    row->addStretch(1);
    row->addWidget(btnDelete);
    row->addWidget(btnHelp);

    connect(btnAddManualy, &TQVColorButton::OnClick, this, &TfrmQTax::btnAddManualyClick);
    connect(btnAddFromExcel, &TQVColorButton::OnClick, this, &TfrmQTax::btnAddFromExcelClick);
    connect(btnDelete, &TQVColorButton::OnClick, this, &TfrmQTax::btnDeleteClick);
    return bar;
}

void TfrmQTax::showProgress(int done, int total)
{
    // The bar is hidden when there is nothing to count, and its maximum is at least 1 so that a
    // zero total never gives a zero range, which would make Qt show a busy indicator; with 3 of 8
    // done the bar reads 3 out of 8.
    prgQueued->setVisible(total > 0);
    prgQueued->setMaximum(std::max(total, 1));
    prgQueued->setValue(done);
}

QWidget *TfrmQTax::buildBottomBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"pnlBottom"_s);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 4, 0, 0);
    // Starts with the queue's last log line, so the label shows something before the next log
    // signal.
    lblStatus = new QLabel(IsolateLeftToRightRuns(m_queue.LastLog()), bar);
    lblStatus->setObjectName(u"lblStatus"_s);
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setWordWrap(true);
    prgQueued = new QProgressBar(bar);
    prgQueued->setObjectName(u"prgQueued"_s);
    prgQueued->setFormat(TaxQueueWindowTexts::Progress());
    // Colours of its own: the style's label is hard to read over the light look the window keeps.
    prgQueued->setStyleSheet(u"QProgressBar { border: 1px solid "_s + BOX_BORDER
                             + u"; background: white; color: black; text-align: center; }"
                               u" QProgressBar::chunk { background: "_s
                             + BUTTON_BACK.lighter(150).name() + u"; }"_s);
    prgQueued->setFixedWidth(160);
    prgQueued->setVisible(false);
    auto *lblRowPerPage = new QLabel(TaxQueueWindowTexts::RowsPerPage(), bar);
    lblRowPerPage->setObjectName(u"lblRowPerPage"_s);
    cmbRowPerPage = new QComboBox(bar);
    cmbRowPerPage->setObjectName(u"cmbRowPerPage"_s);
    cmbRowPerPage->addItems(TaxQueueWindowTexts::RowsPerPageItems());
    cmbRowPerPage->setCurrentIndex(0);
    // Controls with a style sheet take the application's palette rather than the window's, so
    // these two name their light colours, as the progress bar does.
    cmbRowPerPage->setStyleSheet(u"QComboBox { border: 1px solid "_s + BOX_BORDER
                                 + u"; padding: 1px 6px; background: white; color: black; }"
                                   u" QComboBox QAbstractItemView { background: white; color: black; }"_s);
    btnPrvPage = colorButton(u"btnPrvPage"_s, TaxQueueWindowTexts::PreviousPage(), bar);
    edtCurPage = new QLineEdit(u"1"_s, bar);
    edtCurPage->setObjectName(u"edtCurPage"_s);
    // The page number is for display only and is never typed in: the buttons change the page and
    // showCurrentPage rewrites the text.
    edtCurPage->setReadOnly(true);
    edtCurPage->setMaxLength(5);
    edtCurPage->setValidator(new QIntValidator(1, 99999, edtCurPage));
    edtCurPage->setAlignment(Qt::AlignCenter);
    edtCurPage->setFixedWidth(56);
    edtCurPage->setStyleSheet(u"QLineEdit { border: 1px solid "_s + BOX_BORDER
                              + u"; background: white; color: black; }"_s);
    btnNextPage = colorButton(u"btnNextPage"_s, TaxQueueWindowTexts::NextPage(), bar);

    // A log line that wraps makes the bar taller; the controls beside it keep their own height.
    row->addWidget(lblRowPerPage, 0, Qt::AlignVCenter);
    row->addWidget(cmbRowPerPage, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addWidget(prgQueued, 0, Qt::AlignVCenter);
    row->addWidget(lblStatus, 1);
    row->addWidget(btnPrvPage, 0, Qt::AlignVCenter);
    row->addWidget(edtCurPage, 0, Qt::AlignVCenter);
    row->addWidget(btnNextPage, 0, Qt::AlignVCenter);

    connect(btnPrvPage, &TQVColorButton::OnClick, this, &TfrmQTax::btnPrvPageClick);
    connect(btnNextPage, &TQVColorButton::OnClick, this, &TfrmQTax::btnNextPageClick);
    // A change of page size goes through cmbRowPerPageClick, which also returns to page 1.
    connect(cmbRowPerPage, &QComboBox::currentIndexChanged, this, &TfrmQTax::cmbRowPerPageClick);
    return bar;
}

void TfrmQTax::buildMenus()
{
    // Two menus: one for a row, whose default action shows the status as a double-click does, and
    // one for a group header, which offers to delete all.
    pmListView = new QMenu(this);
    pmListView->setObjectName(u"pmListView"_s);
    // Names each action and connects it to a member slot that takes no arguments.
    const auto item = [this](QMenu *menu, const QString &name, const QString &caption, void (TfrmQTax::*slot)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QAction *show =
        item(pmListView, u"mnuShowStatus"_s, TaxQueueWindowTexts::ShowStatus(), &TfrmQTax::mnuShowStatusClick);
    pmListView->setDefaultAction(show);
    item(pmListView, u"mnuCopyTaxit"_s, TaxQueueWindowTexts::CopyTaxid(), &TfrmQTax::mnuCopyTaxitClick);
    item(pmListView, u"mnuCopyStatusMsg"_s, TaxQueueWindowTexts::CopyStatusMsg(), &TfrmQTax::mnuCopyStatusMsgClick);
    pmListView->addSeparator();
    item(pmListView, u"mnuSendByNewUID"_s, TaxQueueWindowTexts::SendByNewUid(), &TfrmQTax::mnuSendByNewUIDClick);
    // Cancellation needs the editor, just as manual adding does.
    item(pmListView, u"mnuEbtaal"_s, TaxQueueWindowTexts::Cancellation(), &TfrmQTax::mnuEbtaalClick)
        ->setEnabled(m_links.editor != nullptr);
    pmListView->addSeparator();
    item(pmListView, u"mnuDelRow"_s, TaxQueueWindowTexts::Delete(), &TfrmQTax::btnDeleteClick);

    pmListViewGroup = new QMenu(this);
    pmListViewGroup->setObjectName(u"pmListViewGroup"_s);
    item(pmListViewGroup, u"mnuDeleteAll"_s, TaxQueueWindowTexts::DeleteAll(), &TfrmQTax::mnuDeleteAllClick);
}

void TfrmQTax::applyLightLook()
{
    // The window keeps its light look in both themes: the theme routines recolour its controls,
    // and this puts back the light colours every time they have. It starts from the light
    // theme's whole palette: under the dark one the roles set below would otherwise meet the
    // dark selection, bevels and disabled colours.
    QPalette light = Durvan::ApplicationPalette(TQVTheme::mtWhite);
    const QColor form = Durvan::colorFromTColor(Durvan::ThemeColorOf(Durvan::trForm, TQVTheme::mtWhite));
    const QColor text = Durvan::colorFromTColor(Durvan::ThemeColorOf(Durvan::trText, TQVTheme::mtWhite));
    const QColor input = Durvan::colorFromTColor(Durvan::ThemeColorOf(Durvan::trInput, TQVTheme::mtWhite));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    {
        light.setColor(group, QPalette::Window, form);
        light.setColor(group, QPalette::WindowText, text);
        light.setColor(group, QPalette::Base, input);
        light.setColor(group, QPalette::AlternateBase, form);
        light.setColor(group, QPalette::Text, text);
        light.setColor(group, QPalette::Button, form);
        light.setColor(group, QPalette::ButtonText, text);
    }
    // Children drop any palette of their own so they inherit the light one set on the window next;
    // separate windows, such as the popup menus, are skipped.
    for (QWidget *child : findChildren<QWidget *>())
    {
        if (child->isWindow())
            continue;
        child->setPalette(QPalette());
    }
    setPalette(light);
    // Auto-fill paints the window's background from the palette set just above.
    setAutoFillBackground(true);
}

// Whatever theme is asked for, the light look is put back, and the result is false for every
// theme.
bool TfrmQTax::ApplyTheme(TQVTheme)
{
    applyLightLook();
    return false;
}

void TfrmQTax::closeEvent(QCloseEvent *event)
{
    // The window lives for the whole run; closing only hides it.
    event->ignore();
    hide();
}

void TfrmQTax::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window as it closes every window of the program.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
    {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmQTax::showEvent(QShowEvent *event)
{
    // Each show tells the queue the view is visible and reads the current page again.
    QWidget::showEvent(event);
    m_queue.setViewVisible(true);
    UpdateData();
}

void TfrmQTax::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_queue.setViewVisible(false);
}

// ---- the list --------------------------------------------------------------------------------

void TfrmQTax::UpdateData()
{
    // The read answers through a callback that may arrive after the window is gone, and the
    // guarded pointer drops the answer in that case. For example, page 3 with 50 rows per page
    // starts at offset (3 - 1) * 50 = 100.
    const QPointer<TfrmQTax> self(this);
    m_queue.ReadPage(FRowInPage, (FCurPage - 1) * FRowInPage, [self](const QList<TaxQueueRow> &rows) {
        if (self)
            self->applyPage(rows);
    });
}

void TfrmQTax::DoUpdateData()
{
    // Restarts the single-shot timer, so refresh requests that come closer together than the
    // refresh interval lead to a single read.
    tmrUpdateData->start();
}

void TfrmQTax::applyPage(const QList<TaxQueueRow> &rows)
{
    // The selected id is taken before the tree is cleared, so setSelectedId can find the same row
    // in the new page.
    const int selected = SelectedId();
    lvMain->setUpdatesEnabled(false);
    FListItems.clear();
    lvMain->clear();
    m_groups.clear();
    if (rows.isEmpty())
    {
        lvMain->setUpdatesEnabled(true);
        lvMainClick();
        // An empty page after the first steps back one page and reads again, so paging past the
        // end settles on the last page that has rows; an empty first page shows as an empty list.
        if (FCurPage > 1)
            btnPrvPageClick();
        else
            emit pageShown();
        return;
    }
    QTreeWidgetItem *group = nullptr;
    QString groupFile;
    for (const TaxQueueRow &row : rows)
    {
        // Groups follow runs of consecutive rows with the same file, compared without regard to
        // case, so a file that comes back after a different one starts a new group.
        if (!group || row.file.compare(groupFile, Qt::CaseInsensitive) != 0)
        {
            groupFile = row.file;
            // The path reads left to right inside the right-to-left list, a Persian name in order.
            group = new QTreeWidgetItem(lvMain, QStringList{Durvan::PathForReading(row.file)});
            // The group keeps the raw path under FileRole while its shown text is reordered for
            // reading, and it stores its index in m_groups under the user role for the group menu.
            group->setData(0, FileRole, row.file);
            // Enabled but not selectable, so a user's selection is always a row, though
            // selectedRowItem still checks for a parent.
            group->setFlags(Qt::ItemIsEnabled);
            group->setFirstColumnSpanned(true);
            QFont bold = lvMain->font();
            bold.setBold(true);
            group->setFont(0, bold);
            group->setData(0, Qt::UserRole, static_cast<int>(m_groups.size()));
            m_groups.append(group);
        }
        TDataItem item = MakeDataItem(row, ReadSendPack(row.data));
        // The row's group is the last entry in m_groups, whether it was just added or carried over
        // from the previous row.
        item.GroupID = static_cast<int>(m_groups.size()) - 1;
        // A row waiting for the tax system says when it is asked about again, and one whose send
        // failed when it is sent again, so a long wait is seen to be one. The tax system's English
        // words read in order inside the Persian line.
        QString statusCell = IsolateLeftToRightRuns(item.Status_msg.simplified());
        const auto when = [](qint64 at) { return TLCUtils::UnixUTCToLocalFDateTime(static_cast<quint64>(at), true); };
        // At most one schedule is shown, and the next inquiry takes precedence over the next
        // resend.
        if (const std::optional<qint64> next = NextInquiry(row, m_queue.timing()))
            statusCell.prepend(TaxQueueWindowTexts::NextInquiry(when(*next)));
        else if (const std::optional<qint64> again = NextSend(row, m_queue.timing()))
            statusCell.prepend(TaxQueueWindowTexts::NextSend(when(*again)));
        // Cells follow the column order: the raw status and subject ordinals for the delegates, an
        // empty subject when the row has none, and the id last, in the hidden column.
        auto *entry = new QTreeWidgetItem(group, QStringList{item.Date, item.Inno, QString::number(row.status),
                                                             row.ins ? QString::number(*row.ins) : QString(),
                                                             statusCell, item.Last_Request, QString::number(row.id)});
        for (int c = 0; c < ID_COLUMN; ++c)
            entry->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        entry->setToolTip(static_cast<int>(TSendColumns::scStatus_msg), RightToLeftLinesHtml(item.Status_msg));
        // Each row's data item is cached by its id alongside the tree.
        FListItems.insert(static_cast<quint32>(row.id), item);
    }
    lvMain->expandAll();
    lvMain->setUpdatesEnabled(true);
    setSelectedId(selected);
    lvMainClick();
    emit pageShown();
}

QTreeWidgetItem *TfrmQTax::selectedRowItem() const
{
    const QList<QTreeWidgetItem *> selected = lvMain->selectedItems();
    // A selected group header, or no selection at all, gives no row.
    if (selected.isEmpty() || !selected.first()->parent())
        return nullptr;
    return selected.first();
}

int TfrmQTax::SelectedId() const
{
    const QTreeWidgetItem *item = selectedRowItem();
    if (!item)
        return -1;
    bool ok = false;
    // -1 means no row, both when nothing is selected and when the id text does not parse.
    const int id = item->text(ID_COLUMN).trimmed().toInt(&ok);
    return ok ? id : -1;
}

void TfrmQTax::setSelectedId(int id)
{
    // Searches every group's children for the id's text; an id that is missing, such as -1 or a
    // row now on another page, leaves the current item unchanged.
    for (QTreeWidgetItem *group : std::as_const(m_groups))
    {
        for (int i = 0; i < group->childCount(); ++i)
        {
            if (group->child(i)->text(ID_COLUMN) == QString::number(id))
            {
                lvMain->setCurrentItem(group->child(i));
                return;
            }
        }
    }
}

void TfrmQTax::lvMainClick()
{
    // Delete is enabled only while a row, not a group, is selected.
    btnDelete->setEnabled(selectedRowItem() != nullptr);
}

void TfrmQTax::lvMainMouseDown(const QPoint &pos)
{
    // No menu opens without a selected row, even when the click is on a group header.
    if (!selectedRowItem())
        return;
    QTreeWidgetItem *hit = lvMain->itemAt(pos);
    const QPoint global = lvMain->viewport()->mapToGlobal(pos);
    if (hit && !hit->parent())
    {
        // The group's index in m_groups is kept for the group menu's action.
        FSelectedGroupId = hit->data(0, Qt::UserRole).toInt();
        pmListViewGroup->popup(global);
        return;
    }
    pmListView->popup(global);
}

// ---- paging ----------------------------------------------------------------------------------

void TfrmQTax::showCurrentPage()
{
    edtCurPage->setText(QString::number(FCurPage));
}

void TfrmQTax::btnPrvPageClick()
{
    // Page 1 is the floor; the next button has no ceiling, and an empty page beyond the end steps
    // back in applyPage.
    if (FCurPage <= 1)
        return;
    --FCurPage;
    showCurrentPage();
    UpdateData();
}

void TfrmQTax::btnNextPageClick()
{
    ++FCurPage;
    showCurrentPage();
    UpdateData();
}

void TfrmQTax::cmbRowPerPageClick()
{
    // A new page size goes back to page 1, since the old page number would now point at different
    // rows.
    FRowInPage = cmbRowPerPage->currentText().toInt();
    FCurPage = 1;
    showCurrentPage();
    UpdateData();
}
