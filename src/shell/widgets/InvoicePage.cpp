#include "shell/widgets/InvoicePage.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "foundation/ColorUtils.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/FloatingPanels.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/ShellControls.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/CellEditability.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/InvoiceHeaderBinder.h"
#include "sheet/widgets/QVECList.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/MainWindowLogic.h"
#include "shell/ShellTexts.h"
#include "shell/widgets/SearchPanel.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int GRID_HEADER_HEIGHT = 48;
constexpr int GRID_MIN_HEIGHT = 150;
constexpr int SUMMARY_MIN_HEIGHT = 80;
constexpr int SUMMARY_PADDING = 8;
constexpr int NOTE_MIN_WIDTH = 80;
constexpr int QUICK_GOODS_WIDTH = 221;

} // namespace

InvoicePage::InvoicePage(Invoice &invoice, bool withFieldList, QWidget *parent) : QWidget(parent), m_invoice(invoice)
{
    setObjectName(u"tsDurvan"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildHeader();
    buildBody(withFieldList);
    bindHeader();

    // Whatever takes the invoice first takes what is typed into the cell still in edit.
    m_invoice.SetPendingEdit(m_gride);
    connect(&m_invoice, &Invoice::sheetAboutToClear, this, [this] { m_gride->Clear(); });
    connect(&m_invoice, &Invoice::recalculated, this, &InvoicePage::showTotals);
    connect(&m_invoice, &Invoice::activeTableChanged, m_gride, &TQVGrideTab::setTabIndex);
    connect(&m_invoice, &Invoice::activeTableChanged, this, &InvoicePage::FillSearchColumns);
    // A sheet renamed a column: the search box follows.
    connect(&m_invoice, &Invoice::columnCaptionChanged, this, [this](int table, int col, const QString &caption) {
        if (table != m_invoice.ActiveTable())
            return;
        const int item = m_cmbSearchColumn->findData(col);
        if (item > 0)
            m_cmbSearchColumn->setItemText(item, caption);
    });
    connect(m_gride, &TQVGrideTab::TabChange, this, [this](QObject *, int newTab, bool &) {
        m_invoice.setActiveTable(newTab);
        // Another table shown: the whole invoice is calculated again.
        m_invoice.Recalculate();
    });
}

InvoicePage::~InvoicePage()
{
    // The invoice outlives the page.
    m_invoice.SetPendingEdit(nullptr);
}

void InvoicePage::buildHeader()
{
    auto *header = new QFrame(this);
    header->setObjectName(u"pnlHeader"_s);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    m_lblTittle = new TShellLabel(u"lblTittle"_s, QString(), header);
    row->addWidget(m_lblTittle);
    m_cmbTittle = new QComboBox(header);
    m_cmbTittle->setObjectName(u"cmbTittle"_s);
    m_cmbTittle->setEditable(true);
    m_cmbTittle->setMinimumWidth(220);
    m_lblTittle->setBuddy(m_cmbTittle);
    row->addWidget(m_cmbTittle);
    row->addStretch();
    m_lblNumber = new TShellLabel(u"lblNumber"_s, u"شماره :"_s, header);
    row->addWidget(m_lblNumber);
    m_edtNumber = new TShellEdit(u"edtNumber"_s, header);
    m_edtNumber->setMaximumWidth(140);
    m_lblNumber->setBuddy(m_edtNumber);
    row->addWidget(m_edtNumber);
    // A new number, and the numbering settings.
    m_btnNewNumber = new QToolButton(header);
    m_btnNewNumber->setObjectName(u"btnNewNumber"_s);
    m_btnNewNumber->setToolTip(u"شماره جدید"_s);
    m_btnNewNumber->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_btnSaveNumber = new QToolButton(header);
    m_btnSaveNumber->setObjectName(u"btnSaveNumber"_s);
    m_btnSaveNumber->setToolTip(u"نمایش تنظیمات شماره زنی"_s);
    m_btnSaveNumber->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    row->addWidget(m_btnNewNumber);
    row->addWidget(m_btnSaveNumber);
    row->addSpacing(12);
    m_lblDate = new TShellLabel(u"lblDate"_s, u"تاریخ :"_s, header);
    row->addWidget(m_lblDate);
    m_txtDate = new TSolarDatePicker(header);
    m_txtDate->setObjectName(u"txtDate"_s);
    m_txtDate->setMinimumWidth(120);
    m_txtDate->setMaximumWidth(140);
    m_txtDate->setShowBorder(true);
    m_txtDate->useProgramTyping();
    m_lblDate->setBuddy(m_txtDate);
    row->addWidget(m_txtDate);
    layout()->addWidget(header);
}

void InvoicePage::buildBody(bool withFieldList)
{
    auto *page = static_cast<QVBoxLayout *>(layout());
    // The rows above the fields, the note beside them: both borders can be dragged.
    m_splEdit = new QSplitter(Qt::Vertical, this);
    m_splEdit->setObjectName(u"splEdit"_s);
    m_splEdit->setChildrenCollapsible(false);
    page->addWidget(m_splEdit, 1);
    m_pnlRows = new QWidget(m_splEdit);
    m_pnlRows->setObjectName(u"pnlRows"_s);
    auto *middle = new QHBoxLayout(m_pnlRows);
    middle->setContentsMargins(0, 0, 0, 0);
    m_pnlEditTab = new QWidget(this);
    m_pnlEditTab->setObjectName(u"pnlEditTab"_s);
    m_pnlEditTab->setMinimumHeight(GRID_MIN_HEIGHT);
    m_pnlEditTab->setAutoFillBackground(true);
    auto *gridLayout = new QVBoxLayout(m_pnlEditTab);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gride = new TQVGrideTab(m_pnlEditTab);
    m_gride->setObjectName(u"Gride"_s);
    gridLayout->addWidget(m_gride);
    m_panelsOverGrids = new FloatingPanels(*m_gride, this);
    middle->addWidget(m_pnlEditTab, 1);
    m_pnlCQSBankSlider = new QFrame(this);
    m_pnlCQSBankSlider->setObjectName(u"pnlCQSBankSlider"_s);
    m_pnlCQSBankSlider->setFixedWidth(QUICK_GOODS_WIDTH);
    auto *sliderLayout = new QVBoxLayout(m_pnlCQSBankSlider);
    sliderLayout->setContentsMargins(0, 0, 0, 0);
    m_pnlCQSBankSlider->setVisible(false);
    middle->addWidget(m_pnlCQSBankSlider);
    m_splEdit->addWidget(m_pnlRows);
    // The search over the rows; its panel opens from the grid's commands.
    m_pnlSearch = new SearchPanel(m_pnlEditTab);
    m_cmbSearchColumn = m_pnlSearch->columnBox();
    m_pnlSearch->setVisible(false);
    gridLayout->insertWidget(0, m_pnlSearch);

    // The note beside the end-calculation fields, the total under the fields.
    m_pnlSummaryHost = new QSplitter(Qt::Horizontal, m_splEdit);
    m_pnlSummaryHost->setObjectName(u"pnlSummaryHost"_s);
    m_pnlSummaryHost->setChildrenCollapsible(false);
    m_splEdit->addWidget(m_pnlSummaryHost);
    m_splEdit->setStretchFactor(0, 1);
    m_splEdit->setStretchFactor(1, 0);
    // The window reaches its real size only after the sheet is in (a window manager maximises
    // it later): the fields are fitted again whenever the editing area changes its height.
    m_splEdit->installEventFilter(this);
    connect(m_splEdit, &QSplitter::splitterMoved, this, [this] { m_summarySizedByUser = true; });
    // A first invoice is shown before the window reaches its size: the note keeps its share as
    // the window settles, so it is as wide as on every later invoice.
    connect(m_pnlSummaryHost, &QSplitter::splitterMoved, this, [this] { m_noteSizedByUser = true; });
    m_pnlNote = new QFrame(m_pnlSummaryHost);
    m_pnlNote->setObjectName(u"pnlNote"_s);
    m_pnlNote->setMinimumWidth(NOTE_MIN_WIDTH);
    auto *noteLayout = new QVBoxLayout(m_pnlNote);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    m_mmoNote = new QPlainTextEdit(m_pnlNote);
    m_mmoNote->setObjectName(u"mmoNote"_s);
    m_mmoNote->setPlaceholderText(u"توضیحات"_s);
    Durvan::FollowReadingEdge(m_mmoNote);
    noteLayout->addWidget(m_mmoNote);
    m_pnlSummaryHost->addWidget(m_pnlNote);

    m_pnlSummary = new QWidget(m_pnlSummaryHost);
    m_pnlSummary->setObjectName(u"pnlSummary"_s);
    m_pnlSummary->setMinimumWidth(200);
    auto *summary = new QVBoxLayout(m_pnlSummary);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(0);
    if (withFieldList)
    {
        m_ecControls = new TQVECList(m_invoice.Fields(), m_pnlSummary);
        m_ecControls->setObjectName(u"ECControls"_s);
        summary->addWidget(m_ecControls, 1);
        m_ecControls->viewport()->installEventFilter(this);
    }
    m_pnlSumAll = new QFrame(m_pnlSummary);
    m_pnlSumAll->setObjectName(u"pnlSumAll"_s);
    auto *totals = new QHBoxLayout(m_pnlSumAll);
    totals->setContentsMargins(8, 2, 8, 2);
    m_lblSumAll = new QLabel(m_pnlSumAll);
    m_lblSumAll->setObjectName(u"lblSumAll"_s);
    QFont bold = m_lblSumAll->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    m_lblSumAll->setFont(bold);
    m_lblSumAllStr = new QLabel(m_pnlSumAll);
    m_lblSumAllStr->setObjectName(u"lblSumAllStr"_s);
    m_lblSumAllStr->setWordWrap(true);
    m_lblSumAllStr->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    totals->addWidget(m_lblSumAll);
    totals->addSpacing(16);
    totals->addWidget(m_lblSumAllStr, 1);
    summary->addWidget(m_pnlSumAll);
    m_pnlSummaryHost->addWidget(m_pnlSummary);
    m_pnlSummaryHost->setStretchFactor(0, 0);
    m_pnlSummaryHost->setStretchFactor(1, 1);
}

void InvoicePage::bindHeader()
{
    auto *binder = new InvoiceHeaderBinder(m_invoice, this);
    binder->bind(m_edtNumber, u"Number"_s);
    // The calendar before the date: a date the invoice writes anew in another calendar comes
    // after the calendar that names it.
    binder->bindCalendar(m_txtDate, u"MiladiDate"_s);
    binder->bind(m_txtDate, u"Date"_s);
    binder->bindText(m_cmbTittle, u"Tittle"_s);
    binder->bind(m_mmoNote, u"Note"_s);
}

void InvoicePage::showTotals()
{
    m_lblSumAll->setText(m_invoice.TotalText());
    m_lblSumAllStr->setText(m_invoice.TotalWords());
    // The card payment's sentence stands out in green; the total and the words take the theme's
    // text colour.
    const TColor text = Durvan::ThemeColorOf(Durvan::trText, m_theme);
    const TColor color = m_invoice.TotalWordsArePayment() ? 0x008000 : text;
    m_lblSumAll->setStyleSheet(u"color: %1;"_s.arg(Durvan::colorFromTColor(text).name()));
    m_lblSumAllStr->setStyleSheet(u"color: %1;"_s.arg(Durvan::colorFromTColor(color).name()));
}

void InvoicePage::ShowSheet(int windowWidth)
{
    const TQVDurvan &sheet = m_invoice.Sheet();
    const TConfigDataSettings &settings = sheet.ConfigDataSettings;
    const Qt::LayoutDirection direction = settings.Dir.BiDiMode();
    m_pnlNote->setVisible(settings.SH_Note);
    m_mmoNote->setLayoutDirection(direction);
    m_pnlSummary->setLayoutDirection(direction);
    m_notePercent = settings.NoteWidth;
    m_noteSizedByUser = false;
    fitNote(windowWidth);
    m_pnlSummary->setVisible(settings.SH_SummaryPanel);
    for (QWidget *number : {static_cast<QWidget *>(m_edtNumber), static_cast<QWidget *>(m_lblNumber),
                            static_cast<QWidget *>(m_btnNewNumber), static_cast<QWidget *>(m_btnSaveNumber)})
        number->setVisible(settings.SH_Number);
    m_cmbTittle->setVisible(settings.SH_Tittle);
    m_lblTittle->setVisible(settings.SH_Tittle);
    SetDateShown(settings.SH_Date);

    for (int t = 0; t < m_invoice.TableCount(); ++t)
    {
        const int index = m_gride->AddTab(m_invoice.Table(t));
        TQVGride *grid = m_gride->Gride(index);
        grid->setVisible(true);
        grid->setEnabled(true);
        grid->setLayoutDirection(direction);
        grid->SetRowHeight(sheet.ConfigDataTable.at(static_cast<std::size_t>(t)).RowHeight);
        grid->Header()->setFixedHeight(GRID_HEADER_HEIGHT);
        grid->UpdateColumnWidths();
        // Columns a formula writes and constant cells take no typing.
        connect(grid, &TQVGride::CanEditCell, this, [this, t](int col, int row, bool &canEdit) {
            const auto at = static_cast<std::size_t>(t);
            const TQVGrideModel *table = m_invoice.Table(t);
            if (table && at < m_invoice.Sheet().ConfigDataTable.size())
                canEdit = canEdit && Durvan::CellEditable(m_invoice.Sheet().ConfigDataTable.at(at), *table, col, row);
        });
    }
    if (m_gride->Count() > 0)
        m_gride->setTabIndex(std::max(0, m_invoice.ActiveTable()));
    m_gride->setEnabled(true);
    m_gride->setVisible(m_invoice.TableCount() > 0);
    m_gride->Refresh();
    m_pnlCQSBankSlider->setLayoutDirection(direction);
}

void InvoicePage::fitNote(int windowWidth)
{
    // The note takes the sheet's share of the window, the fields the rest.
    m_noteWidth = std::max(NOTE_MIN_WIDTH, windowWidth * m_notePercent / 100);
    m_pnlSummaryHost->setSizes({m_noteWidth, std::max(1, windowWidth - m_noteWidth)});
}

void InvoicePage::ClearSheet()
{
    m_gride->Clear();
    m_gride->setEnabled(false);
    m_pnlNote->setVisible(false);
    m_lblSumAll->clear();
    m_lblSumAllStr->clear();
}

void InvoicePage::SizeSummaryPanel(int spareHeight)
{
    // Without a table the fields take the whole editing area; otherwise they take what they
    // need below the rows, but leave the grid room to work in.
    const bool tables = m_invoice.TableCount() > 0;
    m_pnlRows->setVisible(tables);
    m_pnlEditTab->setVisible(tables);
    if (!tables)
    {
        m_pnlSummaryHost->setMinimumHeight(0);
        return;
    }
    const int fieldsHeight = m_ecControls ? m_ecControls->ItemsHeight() : 0;
    const int totalHeight = m_pnlSumAll->sizeHint().height();
    const bool noteShown = !m_pnlNote->isHidden();
    m_summaryMinimum = fieldsHeight > 0 || noteShown ? SUMMARY_MIN_HEIGHT : 0;
    m_summaryWanted = m_summaryMinimum > 0 ? fieldsHeight + totalHeight + SUMMARY_PADDING : 0;
    m_summarySizedByUser = false;
    m_pnlSummaryHost->setMinimumHeight(m_summaryMinimum);
    fitSummaryPanel(spareHeight - GRID_MIN_HEIGHT);
}

void InvoicePage::fitSummaryPanel(int limit)
{
    const int height = std::max(m_summaryMinimum, std::min(m_summaryWanted, limit));
    const int whole = std::max(m_splEdit->height(), height + GRID_MIN_HEIGHT);
    m_splEdit->setSizes({whole - height, height});
}

void InvoicePage::FillSearchColumns()
{
    m_cmbSearchColumn->clear();
    for (const Durvan::TSearchColumn &column : Durvan::SearchColumns(m_invoice, m_invoice.ActiveTable()))
        m_cmbSearchColumn->addItem(column.caption, column.column);
    m_cmbSearchColumn->setCurrentIndex(m_cmbSearchColumn->count() > 0 ? 0 : -1);
}

void InvoicePage::SetDateShown(bool shown)
{
    m_txtDate->setVisible(shown);
    m_lblDate->setVisible(shown);
}

void InvoicePage::SetTitles(const QStringList &titles)
{
    // The list changes, the invoice's title stays.
    const QSignalBlocker quiet(m_cmbTittle);
    m_cmbTittle->clear();
    m_cmbTittle->addItems(titles);
    m_cmbTittle->setEditText(m_invoice.HeaderValue(u"Tittle"_s));
}

bool InvoicePage::ApplyTheme(TQVTheme theme)
{
    m_theme = theme;
    m_gride->ApplyTheme(theme);
    if (m_ecControls)
        m_ecControls->ApplyTheme(theme);
    showTotals();
    return true;
}

void InvoicePage::ShowToday()
{
    // The box is in the invoice's calendar (bindHeader).
    m_txtDate->setText(m_txtDate->Today());
}

bool InvoicePage::eventFilter(QObject *watched, QEvent *event)
{
    if (m_ecControls && watched == m_ecControls->viewport() && event->type() == QEvent::Wheel)
        return scrollFieldList(*static_cast<QWheelEvent *>(event));
    // The rows give up their empty space before the fields scroll; the grid keeps the least
    // it needs to work in.
    if (watched == m_splEdit && event->type() == QEvent::Resize && !m_summarySizedByUser && m_pnlRows->isVisibleTo(this)
        && m_summaryWanted > 0)
        fitSummaryPanel(m_splEdit->height() - m_splEdit->handleWidth() - GRID_MIN_HEIGHT);
    if (watched == m_splEdit && event->type() == QEvent::Resize && !m_noteSizedByUser && m_notePercent > 0)
    {
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->size().width() != resize->oldSize().width())
            fitNote(window()->width());
    }
    return QWidget::eventFilter(watched, event);
}

bool InvoicePage::scrollFieldList(QWheelEvent &event)
{
    // The field list moves two steps a notch: the scroll area's own three lines overshoot
    // a list of short fields. Touch pads send parts of a notch, which add up.
    m_fieldListWheel += event.angleDelta().y();
    const int notches = m_fieldListWheel / QWheelEvent::DefaultDeltasPerStep;
    m_fieldListWheel -= notches * QWheelEvent::DefaultDeltasPerStep;
    QScrollBar *bar = m_ecControls->verticalScrollBar();
    bar->setValue(bar->value() - notches * 2 * bar->singleStep());
    event.accept();
    return true;
}
