#include "shell/widgets/InvoicePage.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVECList.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/ShellTexts.h"
#include "shell/widgets/InvoiceHeaderBinder.h"
#include "shell/widgets/ShellControls.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int GRID_HEADER_HEIGHT = 48;
constexpr int GRID_MIN_HEIGHT = 150;
constexpr int SUMMARY_MIN_HEIGHT = 80;
constexpr int SUMMARY_PADDING = 8;
constexpr int NOTE_WIDTH = 320;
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

    connect(&m_invoice, &Invoice::sheetAboutToClear, this, [this] { m_gride->Clear(); });
    connect(&m_invoice, &Invoice::recalculated, this, &InvoicePage::showTotals);
    connect(&m_invoice, &Invoice::activeTableChanged, m_gride, &TQVGrideTab::setTabIndex);
    connect(m_gride, &TQVGrideTab::TabChange, this, [this](QObject *, int newTab, bool &) {
        m_invoice.setActiveTable(newTab);
        // Another table shown: the whole invoice is calculated again.
        m_invoice.Recalculate();
    });
}

void InvoicePage::buildHeader()
{
    auto *header = new QFrame(this);
    header->setObjectName(u"pnlHeader"_s);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    m_cmbTittle = new QComboBox(header);
    m_cmbTittle->setObjectName(u"cmbTittle"_s);
    m_cmbTittle->setEditable(true);
    m_cmbTittle->setMinimumWidth(220);
    row->addWidget(m_cmbTittle);
    row->addStretch();
    m_lblNumber = new TShellLabel(u"lblNumber"_s, u"شماره :"_s, header);
    row->addWidget(m_lblNumber);
    m_edtNumber = new TShellEdit(u"edtNumber"_s, header);
    m_edtNumber->setMaximumWidth(140);
    m_lblNumber->setBuddy(m_edtNumber);
    row->addWidget(m_edtNumber);
    row->addSpacing(12);
    m_lblDate = new TShellLabel(u"lblDate"_s, u"تاریخ :"_s, header);
    row->addWidget(m_lblDate);
    m_txtDate = new TSolarDatePicker(header);
    m_txtDate->setObjectName(u"txtDate"_s);
    m_txtDate->setMinimumWidth(120);
    m_txtDate->setMaximumWidth(140);
    m_txtDate->setShowBorder(true);
    m_lblDate->setBuddy(m_txtDate);
    row->addWidget(m_txtDate);
    layout()->addWidget(header);
}

void InvoicePage::buildBody(bool withFieldList)
{
    auto *page = static_cast<QVBoxLayout *>(layout());
    auto *middle = new QHBoxLayout;
    m_pnlEditTab = new QWidget(this);
    m_pnlEditTab->setObjectName(u"pnlEditTab"_s);
    m_pnlEditTab->setMinimumHeight(GRID_MIN_HEIGHT);
    m_pnlEditTab->setAutoFillBackground(true);
    auto *gridLayout = new QVBoxLayout(m_pnlEditTab);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gride = new TQVGrideTab(m_pnlEditTab);
    m_gride->setObjectName(u"Gride"_s);
    gridLayout->addWidget(m_gride);
    middle->addWidget(m_pnlEditTab, 1);
    m_pnlCQSBankSlider = new QFrame(this);
    m_pnlCQSBankSlider->setObjectName(u"pnlCQSBankSlider"_s);
    m_pnlCQSBankSlider->setFixedWidth(QUICK_GOODS_WIDTH);
    auto *sliderLayout = new QVBoxLayout(m_pnlCQSBankSlider);
    sliderLayout->setContentsMargins(0, 0, 0, 0);
    m_pnlCQSBankSlider->setVisible(false);
    middle->addWidget(m_pnlCQSBankSlider);
    page->addLayout(middle, 1);

    // The note beside the end-calculation fields, the total under the fields.
    m_pnlSummaryHost = new QWidget(this);
    m_pnlSummaryHost->setObjectName(u"pnlSummaryHost"_s);
    auto *bottom = new QHBoxLayout(m_pnlSummaryHost);
    bottom->setContentsMargins(0, 0, 0, 0);
    m_pnlNote = new QFrame(m_pnlSummaryHost);
    m_pnlNote->setObjectName(u"pnlNote"_s);
    m_pnlNote->setFixedWidth(NOTE_WIDTH);
    auto *noteLayout = new QVBoxLayout(m_pnlNote);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    m_mmoNote = new QPlainTextEdit(m_pnlNote);
    m_mmoNote->setObjectName(u"mmoNote"_s);
    m_mmoNote->setPlaceholderText(u"توضیحات"_s);
    noteLayout->addWidget(m_mmoNote);
    bottom->addWidget(m_pnlNote);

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
    bottom->addWidget(m_pnlSummary, 1);
    m_pnlSummaryHost->setFixedHeight(140);
    page->addWidget(m_pnlSummaryHost);
}

void InvoicePage::bindHeader()
{
    auto *binder = new InvoiceHeaderBinder(m_invoice, this);
    binder->bind(m_edtNumber, u"Number"_s);
    binder->bind(m_txtDate, u"Date"_s);
    binder->bindText(m_cmbTittle, u"Tittle"_s);
    binder->bind(m_mmoNote, u"Note"_s);
}

void InvoicePage::showTotals()
{
    m_lblSumAll->setText(m_invoice.TotalText());
    m_lblSumAllStr->setText(m_invoice.TotalWords());
    // The card payment's sentence stands out in green; the words take the theme's text colour.
    const TColor color = m_invoice.TotalWordsArePayment() ? 0x008000 : Durvan::ThemeColorOf(Durvan::trText, m_theme);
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
    m_pnlNote->setProperty("tag", settings.NoteWidth);
    m_pnlNote->setFixedWidth(std::max(0, windowWidth * settings.NoteWidth / 100));
    m_pnlSummary->setVisible(settings.SH_SummaryPanel);
    m_edtNumber->setVisible(settings.SH_Number);
    m_lblNumber->setVisible(settings.SH_Number);
    m_cmbTittle->setVisible(settings.SH_Tittle);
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
    }
    if (m_gride->Count() > 0)
        m_gride->setTabIndex(std::max(0, m_invoice.ActiveTable()));
    m_gride->setEnabled(true);
    m_gride->setVisible(m_invoice.TableCount() > 0);
    m_gride->Refresh();
    m_pnlCQSBankSlider->setLayoutDirection(direction);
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
    auto *page = static_cast<QVBoxLayout *>(layout());
    const bool tables = m_invoice.TableCount() > 0;
    m_pnlEditTab->setVisible(tables);
    for (int i = 0; i < page->count(); ++i)
    {
        if (QLayout *row = page->itemAt(i)->layout(); row && row->indexOf(m_pnlEditTab) >= 0)
            page->setStretch(i, tables ? 1 : 0);
    }
    page->setStretchFactor(m_pnlSummaryHost, tables ? 0 : 1);
    if (!tables)
    {
        m_pnlSummaryHost->setMinimumHeight(0);
        m_pnlSummaryHost->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    const int fieldsHeight = m_ecControls ? m_ecControls->ItemsHeight() : 0;
    const int totalHeight = m_pnlSumAll->sizeHint().height();
    const bool noteShown = !m_pnlNote->isHidden();
    const int minimum = fieldsHeight > 0 || noteShown ? SUMMARY_MIN_HEIGHT : 0;
    const int wanted = minimum > 0 ? fieldsHeight + totalHeight + SUMMARY_PADDING : 0;
    const int limit = spareHeight - GRID_MIN_HEIGHT;
    m_pnlSummaryHost->setFixedHeight(std::max(minimum, std::min(wanted, limit)));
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
