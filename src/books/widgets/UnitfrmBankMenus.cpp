// The warehouse window's menus and its report panel: what they hold and what they are wired to.
#include "books/widgets/UnitfrmBank.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/IStockReportView.h"
#include "books/WarehouseRules.h"
#include "books/widgets/BooksControls.h"
#include "foundation/DurvanDefines.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVStdCtrls.h"

using namespace Qt::Literals::StringLiterals;

// Builds the hidden stock report panel: a bar with Back, Print, the two price choices, zoom and
// page buttons with a page label, over the report view the host creates. Every button acts on
// m_reportView only when the host supplied one; otherwise they do nothing and a stretch fills the
// panel. Changing a price choice redraws the report of the current RepType.
QWidget *TfrmBank::buildReportPanel()
{
    pnlReport = new QWidget(this);
    pnlReport->setObjectName(u"pnlReport"_s);
    pnlReport->setAutoFillBackground(true);
    pnlReport->setVisible(false);
    auto *column = new QVBoxLayout(pnlReport);
    column->setContentsMargins(10, 6, 10, 10);
    auto *bar = new QHBoxLayout;
    TQVColorButton *back = makeButton(u"btnRepBack"_s, u"بازگشت"_s, pnlReport, 90);
    TQVColorButton *print = makeButton(u"btnRepPrint"_s, u"چاپ"_s, pnlReport, 90);
    lblBankReportPrice1 = Durvan::MakeLabel(u"lblBankReportPrice1"_s, u"قیمت اول :"_s, pnlReport);
    cmbBankReportPrice1 = new TQVComboBox(pnlReport);
    cmbBankReportPrice1->setObjectName(u"cmbBankReportPrice1"_s);
    lblBankReportPrice2 = Durvan::MakeLabel(u"lblBankReportPrice2"_s, u"قیمت دوم :"_s, pnlReport);
    cmbBankReportPrice2 = new TQVComboBox(pnlReport);
    cmbBankReportPrice2->setObjectName(u"cmbBankReportPrice2"_s);
    lblRepPage = Durvan::MakeLabel(u"lblRepPage"_s, u"0/0"_s, pnlReport);
    bar->addWidget(back);
    bar->addWidget(print);
    bar->addSpacing(12);
    bar->addWidget(lblBankReportPrice1);
    bar->addWidget(cmbBankReportPrice1);
    bar->addWidget(lblBankReportPrice2);
    bar->addWidget(cmbBankReportPrice2);
    bar->addStretch();
    // Zoom, then the sheets; the arrows point the way a right-to-left reader turns pages.
    const std::pair<QString, QString> moves[] = {
        {u"btnRepZoomOut"_s, u"-"_s}, {u"btnRepZoomIn"_s, u"+"_s}, {u"btnRepFirst"_s, u"»"_s},
        {u"btnRepPrior"_s, u"›"_s},   {u"btnRepNext"_s, u"‹"_s},   {u"btnRepLast"_s, u"«"_s},
    };
    // The buttons follow the order of moves, and the connections below index into this list, so
    // reordering moves changes which action each button runs.
    QList<QToolButton *> buttons;
    for (const auto &[name, text] : moves)
    {
        QToolButton *button = Durvan::MakeToolButton(name, text, pnlReport);
        button->setMinimumWidth(26);
        bar->addWidget(button);
        buttons.append(button);
        // The page label goes right after zoom-in, between the zoom buttons and the page buttons.
        if (name == u"btnRepZoomIn"_s)
            bar->addWidget(lblRepPage);
    }
    column->addLayout(bar);

    connect(back, &TQVColorButton::OnClick, pnlReport, &QWidget::hide);
    // Turns an IStockReportView member into a slot that calls it on m_reportView only while one
    // exists.
    auto view = [this](void (IStockReportView::*call)()) {
        return [this, call] {
            if (m_reportView)
                (m_reportView.get()->*call)();
        };
    };
    connect(print, &TQVColorButton::OnClick, this, view(&IStockReportView::Print));
    connect(buttons.at(0), &QToolButton::clicked, this, view(&IStockReportView::ZoomOut));
    connect(buttons.at(1), &QToolButton::clicked, this, view(&IStockReportView::ZoomIn));
    connect(buttons.at(2), &QToolButton::clicked, this, view(&IStockReportView::FirstPage));
    connect(buttons.at(3), &QToolButton::clicked, this, view(&IStockReportView::PriorPage));
    connect(buttons.at(4), &QToolButton::clicked, this, view(&IStockReportView::NextPage));
    connect(buttons.at(5), &QToolButton::clicked, this, view(&IStockReportView::LastPage));
    for (QComboBox *box : {cmbBankReportPrice1, cmbBankReportPrice2})
        connect(box, &QComboBox::activated, this, [this] { ShowStockReport(RepType); });

    if (m_host.createReportView)
        m_reportView = m_host.createReportView(pnlReport);
    if (m_reportView)
    {
        column->addWidget(m_reportView->widget(), 1);
        // PageIndex counts from 0 and the label from 1: the first of three pages shows "1 / 3".
        m_reportView->setOnPageChanged([this] {
            lblRepPage->setText(QString::number(m_reportView->PageIndex() + 1) + u" / "_s
                                + QString::number(m_reportView->PageCount()));
        });
    }
    else
    {
        column->addStretch();
    }
    return pnlReport;
}

// Builds the submit, default price, filter and main menus and wires each entry to the window's
// handlers. Submit entries close the window with mrYes, mrWithoutPrice or mrRetry.
void TfrmBank::buildMenus()
{
    pmSubmit = new QMenu(this);
    pmSubmit->setObjectName(u"pmSubmit"_s);
    QAction *yes = pmSubmit->addAction(u"افزودن به فاکتور"_s, this, [this] { closeWith(Durvan::mrYes); });
    yes->setObjectName(u"mnuSubmitYes"_s);
    yes->setShortcut(QKeySequence(Qt::Key_F6));
    QAction *withoutPrice =
        pmSubmit->addAction(u"افزودن به فاکتور بدون قیمت"_s, this, [this] { closeWith(mrWithoutPrice); });
    withoutPrice->setObjectName(u"mnuSubmitWithoutPrice"_s);
    withoutPrice->setShortcut(QKeySequence(Qt::Key_F7));
    pmSubmit->addAction(u"افزودن به نوار دسترسی سریع"_s, this, [this] { closeWith(Durvan::mrRetry); })
        ->setObjectName(u"mnuSubmitQuickAccess"_s);

    pmDefPrice = new QMenu(this);
    pmDefPrice->setObjectName(u"pmDefPrice"_s);
    m_defPriceGroup = new QActionGroup(this);
    // Each entry hands its field number to SetDefaultPrice, also keeps it in the action's data,
    // and puts it in the object name, such as "mnuDefPrice9"; the group is exclusive by default,
    // so only one entry can be checked at a time.
    const std::tuple<int, QString, Qt::Key> fixed[] = {
        {9, u"قیمت فروش"_s, Qt::Key_F9}, {7, u"قیمت همکار"_s, Qt::Key_F10}, {8, u"قیمت عمده"_s, Qt::Key_F11}};
    for (const auto &[field, caption, key] : fixed)
    {
        QAction *entry = pmDefPrice->addAction(caption, this, [this, field] { SetDefaultPrice(field); });
        entry->setObjectName(u"mnuDefPrice"_s + QString::number(field));
        entry->setCheckable(true);
        entry->setShortcut(QKeySequence(key));
        entry->setData(field);
        m_defPriceGroup->addAction(entry);
    }

    pmFilter = new QMenu(this);
    pmFilter->setObjectName(u"pmFilter"_s);
    // "Starts with" begins off and "all warehouses" begins checked. Only "starts with" and "all
    // fields" are connected here, each running the search again and then updating the filter
    // states.
    mnuFilterOnlyStrartWith = pmFilter->addAction(u"فقط مواردی که با متن جستجو شروع می شوند"_s);
    mnuFilterOnlyStrartWith->setObjectName(u"mnuFilterOnlyStrartWith"_s);
    mnuFilterOnlyStrartWith->setCheckable(true);
    mnuFilterAllWarehouses = pmFilter->addAction(u"جستجو در همه انبارها"_s);
    mnuFilterAllWarehouses->setObjectName(u"mnuFilterAllWarehouses"_s);
    mnuFilterAllWarehouses->setCheckable(true);
    mnuFilterAllWarehouses->setChecked(true);
    pmFilter->addSeparator();
    m_filterGroup = new QActionGroup(this);
    mnuFilterAllFields = pmFilter->addAction(u"همه فیلدها"_s);
    mnuFilterAllFields->setObjectName(u"mnuFilterAllFields"_s);
    mnuFilterAllFields->setCheckable(true);
    mnuFilterAllFields->setChecked(true);
    m_filterGroup->addAction(mnuFilterAllFields);
    connect(mnuFilterOnlyStrartWith, &QAction::triggered, this, [this] {
        RunSearch();
        UpdateFilterStates();
    });
    connect(mnuFilterAllFields, &QAction::triggered, this, [this] {
        RunSearch();
        UpdateFilterStates();
    });

    pmMain = new QMenu(this);
    pmMain->setObjectName(u"pmMain"_s);
    pmMain->addAction(u"تغییر نام انبار"_s, this, &TfrmBank::mnuRenameWarehouseClick)
        ->setObjectName(u"mnuRenameWarehouse"_s);
    pmMain->addAction(u"انتقال به انبار دیگر ..."_s, this, &TfrmBank::mnuMoveClick)->setObjectName(u"mnuMove"_s);
    pmMain->addAction(u"انبار جدید"_s, this, &TfrmBank::mnuNewWarehouseClick)->setObjectName(u"mnuNewWarehouse"_s);
    QMenu *reports = pmMain->addMenu(u"گزارش انبار"_s);
    reports->addAction(u"گزارش کل"_s, this, [this] { ShowStockReport(Durvan::TReportType::rtAll); })
        ->setObjectName(u"mnuRepReportAll"_s);
    reports->addAction(u"گزارش کمبود موجودی"_s, this, [this] { ShowStockReport(Durvan::TReportType::rtIsCountMin); })
        ->setObjectName(u"mnuRepCountMin"_s);
    reports
        ->addAction(u"گزارش تامین کمبود موجودی"_s, this,
                    [this] { ShowStockReport(Durvan::TReportType::rtIsCountMinSupply); })
        ->setObjectName(u"mnuRepCountMinSupply"_s);
    reports->addSeparator();
    mnuRepShowUnitCol = reports->addAction(u"نمایش ستون واحد در گزارش"_s);
    mnuRepShowUnitCol->setObjectName(u"mnuRepShowUnitCol"_s);
    mnuRepShowUnitCol->setCheckable(true);
    mnuRepUseTaxCodeForCode = reports->addAction(u"شناسه کالا/خدمت مودیان بجای کد"_s);
    mnuRepUseTaxCodeForCode->setObjectName(u"mnuRepUseTaxCodeForCode"_s);
    mnuRepUseTaxCodeForCode->setCheckable(true);
    QMenu *sorts = pmMain->addMenu(u"مرتب سازی"_s);
    // Each entry passes its fixed sort order to SortBy.
    const std::pair<QString, Durvan::BankSort> orders[] = {
        {u"مرتب سازی بر اساس کد(افزایشی)"_s, Durvan::BankSort::CodeAscending},
        {u"مرتب سازی بر اساس کد(کاهشی)"_s, Durvan::BankSort::CodeDescending},
        {u"مرتب سازی بر اساس کد عددی(افزایشی)"_s, Durvan::BankSort::NumericCodeAscending},
        {u"مرتب سازی بر اساس کد عددی(کاهشی)"_s, Durvan::BankSort::NumericCodeDescending},
        {u"مرتب سازی بر اساس شرح(افزایشی)"_s, Durvan::BankSort::SharhAscending},
        {u"مرتب سازی بر اساس شرح(کاهشی)"_s, Durvan::BankSort::SharhDescending},
    };
    for (const auto &[caption, order] : orders)
        sorts->addAction(caption, this, [this, order] { SortBy(order); });
    // The barcode reader action comes from the host and is added only when it supplied one.
    if (m_host.barcodeReader)
        pmMain->addAction(m_host.barcodeReader);
    pmMain->addSeparator();
    pmMain->addAction(u"ورود اطلاعات از فایل اکسل"_s, this, &TfrmBank::mnuImportFromExcelClick)
        ->setObjectName(u"mnuImportFromExcel"_s);
    pmMain->addAction(u"استخراج اطلاعات به فایل اکسل"_s, this, &TfrmBank::mnuExportToCSVClick)
        ->setObjectName(u"mnuExportToCSV"_s);
    pmMain->addSeparator();
    pmMain->addAction(u"حذف کل اطلاعات انبار"_s, this, &TfrmBank::mnuDeleteAllClick)->setObjectName(u"mnuDeleteAll"_s);
}
