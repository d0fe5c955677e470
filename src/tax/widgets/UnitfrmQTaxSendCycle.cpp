/*
 * Runs one invoice through validation and shows the outcome. The timer's cycle reads every control
 * and grid into TaxEditorValues, and the result replaces the pack's invoice and logs and writes
 * calculated texts back. UpdateLogs then rebuilds the filtered log list, marks each control with
 * its finding and enables sending only when no error is left. A send settles the cycle first,
 * queues a copy under a fresh UID and, once the queue accepts it, passes on goods ids and the
 * document number, emits packQueued and hides. Filling from the main form, an invoice or a
 * cancellation pack goes through the same field setters and ends in DataChanged.
 */
#include "tax/widgets/UnitfrmQTaxSend.h"

// The editor's validation cycle, its findings on screen, what it sends and asks, and its closing.

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextOption>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/QVDialogRules.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/QVUI.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"
#include "tax/LevycoreApiClient.h"
#include "tax/TaxAutoCalc.h"
#include "tax/TaxEditorFields.h"
#include "tax/TaxEditorRules.h"
#include "tax/TaxEditorTexts.h"
#include "tax/TaxSendQueue.h"
#include "tax/widgets/TaxEditorGrids.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
// Cycles a send runs at most before it takes what it has: each cycle carries the totals of the
// one before, so two or three settle any invoice.
constexpr int SETTLE_CYCLES = 8;
// Every log row has this fixed height; sizeHint and the list's two-row minimum both use it.
constexpr int LOG_ITEM_HEIGHT = 24;
// Item data roles used by UpdateLogs and the delegate: LogRole holds the painted line, +1 the log
// type, +2 the field name and +3 the finding's index. Starting above Qt::UserRole keeps them clear
// of Qt's own roles.
constexpr int LogRole = Qt::UserRole + 1;

// Any type outside the three cases falls through to ssNone, which leaves the control unmarked.
TQVStateStatus stateOf(TLCLogTypes type)
{
    switch (type)
    {
    case TLCLogTypes::ltError:
        return TQVStateStatus::ssError;
    case TLCLogTypes::ltWarning:
        return TQVStateStatus::ssWarning;
    case TLCLogTypes::ltInfo:
        return TQVStateStatus::ssInfo;
    }
    return TQVStateStatus::ssNone;
}

void setState(QWidget *control, TQVStateStatus state, const QString &hint)
{
    // Finding names such as "[body]" have no control, so a null control is skipped rather than
    // dereferenced.
    if (!control)
        return;
    control->setToolTip(hint);
    // Every control takes the hint as its tooltip, but only bordered controls can show the state
    // colour; an empty hint clears the tooltip.
    if (auto *bordered = dynamic_cast<QVBordered *>(control))
        bordered->setStateStatus(state);
}

// One finding of the log list: its place, caption and message on its type's colour.
class LogItemDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant log = index.data(LogRole);
        const auto type = static_cast<TLCLogTypes>(index.data(LogRole + 1).toInt());
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        // A selected row takes the theme's selection colour in place of its type's colour, so the
        // selection stays visible on any finding.
        painter->fillRect(option.rect, selected ? colorFromTColor(ThemeColor(trSelectedItem)) : GetLogTypeColor(type));
        QFont font(u"Vazir"_s, 10);
        painter->setFont(font);
        painter->setPen(Qt::black);
        // Leaves 5 pixels of padding on each side of the text.
        const QRect text = option.rect.adjusted(5, 0, -5, 0);
        // The findings are Persian: the line reads right to left from the right edge, its number
        // first. The edge is named absolutely; a painter in right-to-left turns a plain "right"
        // into the left edge again.
        const Qt::LayoutDirection direction = option.widget ? option.widget->layoutDirection() : option.direction;
        QTextOption layout(Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
                           | Qt::AlignVCenter);
        layout.setTextDirection(direction);
        // The rows have a fixed height, so a long message is clipped at the edge instead of
        // wrapping into the next row.
        layout.setWrapMode(QTextOption::NoWrap);
        painter->drawText(QRectF(text), log.toString(), layout);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only the height is overridden; the width still comes from the base delegate.
        return {QStyledItemDelegate::sizeHint(option, index).width(), LOG_ITEM_HEIGHT};
    }
};
} // namespace

// The tabs are added in a fixed order (all, errors, warnings, notes). UpdateLogs depends on it:
// tab n for n ≥ 1 shows log type n − 1.
QWidget *TfrmQTaxSend::buildLogPanel()
{
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    dtsLog = new QTabBar(panel);
    dtsLog->setObjectName(u"dtsLog"_s);
    dtsLog->setExpanding(false);
    dtsLog->setDrawBase(false);
    for (const QString &caption : {TaxEditorTexts::LogAll(), TaxEditorTexts::LogErrors(), TaxEditorTexts::LogWarnings(),
                                   TaxEditorTexts::LogNotes()})
        dtsLog->addTab(u"    "_s + caption + u"    "_s);
    // Switching tabs rebuilds the list from the logs already held and does not run a new cycle.
    connect(dtsLog, &QTabBar::currentChanged, this, &TfrmQTaxSend::dtsLogClick);
    lstLogs = new QListWidget(panel);
    lstLogs->setObjectName(u"lstLogs"_s);
    lstLogs->setItemDelegate(new LogItemDelegate(lstLogs));
    lstLogs->setMinimumHeight(LOG_ITEM_HEIGHT * 2);
    connect(lstLogs, &QListWidget::itemDoubleClicked, this, &TfrmQTaxSend::lstLogsDblClick);
    column->addWidget(dtsLog);
    column->addWidget(lstLogs, 1);
    return panel;
}

// The timer is stopped before the cycle, so each start of it yields one cycle even if it was not
// set to single-shot.
void TfrmQTaxSend::tmrVerifyTimer()
{
    tmrVerify->stop();
    UpdateToInvoice();
}

// The values come from the controls as they are now: each header field by name, then the number,
// both dates with their hour and minute from the two time edits, the pack's client id and the rows
// of both grids.
TaxEditorValues TfrmQTaxSend::readValues() const
{
    TaxEditorValues values;
    for (const TLCFieldAttrib &attrib : HeaderFieldAttribs())
        values.header.insert(attrib.Name, GetControlValueByFieldName(attrib.Name));
    values.number = GetControlValueByFieldName(QString::fromUtf16(TaxEditorFieldTable::NumberField));
    values.issueDate = GetControlValueByFieldName(u"indatim"_s);
    values.issueHour = edtIndatimTime->time().hour();
    values.issueMinute = edtIndatimTime->time().minute();
    values.createDate = GetControlValueByFieldName(u"indati2m"_s);
    values.createHour = edtIndati2mTime->time().hour();
    values.createMinute = edtIndati2mTime->time().minute();
    values.clientId = m_pack.ClientId;
    values.autoCalcs = AutoCalcs();
    values.creditEntry = GetControlValueByFieldName(QString::fromUtf16(TaxEditorFieldTable::CreditEntry));
    values.body = m_grids->BodyRows();
    values.payments = m_grids->PaymentRows();
    return values;
}

// The cycle's invoice replaces the pack's invoice whole, and its logs replace the previous ones;
// FLogs is created the first time it is needed.
void TfrmQTaxSend::takeCycle(TaxCycleResult result, const TaxEditorValues &values)
{
    m_pack.Invoice = std::move(result.invoice);
    if (!FLogs)
        FLogs = std::make_unique<TLCLogs>();
    *FLogs = std::move(result.logs);
    TaxCalcInput basis;
    // The invoice's inty and inp fall back to 0 when absent. setm is parsed loosely from the
    // header text with 0 as the fallback, so "abc" gives 0.
    basis.inty = m_pack.Invoice.header.inty.value_or(0);
    basis.inp = m_pack.Invoice.header.inp.value_or(0);
    basis.setm = Durvan::StrToIntLoose(values.header.value(u"setm"_s), 0);
    basis.autoCalcs = values.autoCalcs;
    basis.creditEntry = values.creditEntry;
    m_grids->ApplyCalculation(result.calc, basis);
    // Calculated header texts are written back only when the calculation actually ran; otherwise
    // the user's values stay untouched.
    if (result.calc.ran)
    {
        for (const auto &[field, text] : result.calc.header)
            SetValueField(field, text);
    }
}

void TfrmQTaxSend::UpdateToInvoice()
{
    const TaxEditorValues values = readValues();
    takeCycle(RunTaxValidationCycle(values), values);
    // Only the first cycle calls DataChanged once more. The flag is cleared after that call, so
    // later cycles skip it.
    if (FFirstVerify)
    {
        DataChanged();
        FFirstVerify = false;
    }
    UpdateLogs();
}

// Unlike the timer's cycle, the settled run repeats cycles itself. It clears the first-run flag
// without the extra DataChanged and stops the timer so a pending cycle does not run after the
// send.
void TfrmQTaxSend::settle()
{
    TaxEditorValues values = readValues();
    takeCycle(RunTaxValidationSettled(values), values);
    FFirstVerify = false;
    UpdateLogs();
    tmrVerify->stop();
}

void TfrmQTaxSend::UpdateLogs()
{
    if (!FLogs)
        return;
    const QList<TLCLog> &items = FLogs->Items();
    lstLogs->clear();
    const int tab = dtsLog->currentIndex();
    // The counts are indexed by the log type's integer value: index 0 errors, 1 warnings, 2 notes,
    // matching tabs 1 to 3.
    int counts[3] = {0, 0, 0};
    for (const TLCLog &log : items)
    {
        const int type = static_cast<int>(log.LogType);
        ++counts[type];
        // Tab 0 shows everything. Otherwise only the type one below the tab passes, e.g. tab 2
        // shows type 1 (warnings).
        if (tab != 0 && tab - 1 != type)
            continue;
        auto *item = new QListWidgetItem(lstLogs);
        // The item already belongs to the list when counted, so the shown findings are numbered 1,
        // 2, 3 within the current tab.
        item->setData(LogRole,
                      QString(QString::number(lstLogs->count()) + u". [ "_s + log.Caption + u" ]  "_s + log.Msg));
        item->setData(LogRole + 1, type);
        item->setData(LogRole + 2, log.FieldName);
        item->setData(LogRole + 3, log.Index);
    }
    // Each tab caption's %d takes its count, and the "all" tab counts every finding whatever the
    // filter.
    dtsLog->setTabText(0, TaxEditorTexts::LogAllCount().replace(u"%d"_s, QString::number(items.size())));
    dtsLog->setTabText(1, TaxEditorTexts::LogErrorsCount().replace(u"%d"_s, QString::number(counts[0])));
    dtsLog->setTabText(2, TaxEditorTexts::LogWarningsCount().replace(u"%d"_s, QString::number(counts[1])));
    dtsLog->setTabText(3, TaxEditorTexts::LogNotesCount().replace(u"%d"_s, QString::number(counts[2])));

    // Every header control and the number box are cleared first, so a finding fixed since the last
    // cycle loses its mark. When two findings name one field, the later one's state and hint
    // remain.
    for (const TLCFieldAttrib &attrib : HeaderFieldAttribs())
        setState(GetControlByFieldName(attrib.Name), TQVStateStatus::ssNone, {});
    setState(GetControlByFieldName(QString::fromUtf16(TaxEditorFieldTable::NumberField)), TQVStateStatus::ssNone, {});
    for (const TLCLog &log : items)
        setState(GetControlByFieldName(log.FieldName), stateOf(log.LogType), log.Msg);
    // The grids get the same logs so they can mark their own cells.
    m_grids->setLogs(FLogs.get());
    // Sending is allowed exactly when no finding is an error.
    btnSend->setEnabled(!FLogs->HaveError());
    lstLogs->viewport()->update();
}

void TfrmQTaxSend::dtsLogClick()
{
    UpdateLogs();
}

void TfrmQTaxSend::lstLogsDblClick()
{
    QListWidgetItem *item = lstLogs->currentItem();
    if (!item)
        return;
    const QString field = item->data(LogRole + 2).toString();
    const int index = item->data(LogRole + 3).toInt();
    // Row findings name a grid rather than a field and only switch to the body page (3) or the
    // payments page (4).
    if (field == u"[body]"_s)
        return setActivePage(3);
    if (field == u"[payment]"_s)
        return setActivePage(4);
    // For a header field the page that holds the control is activated, and focus moves only if the
    // control is not hidden.
    if (QWidget *control = GetControlByFieldName(field))
    {
        for (int page = 0; page < 3; ++page)
        {
            if (pgcQTax->widget(page)->isAncestorOf(control))
                setActivePage(page);
        }
        if (!control->isHidden())
            control->setFocus();
        return;
    }
    // Remaining names are grid columns. The page changes only if the grid found the finding at
    // that index.
    if (m_grids->SelectFinding(field, index))
        setActivePage(m_grids->IsBodyField(field) ? 3 : 4);
}

// ---- send ----

void TfrmQTaxSend::btnSendClick()
{
    // Nothing happens while errors disable the button or when no queue is linked.
    if (!btnSend->isEnabled() || !m_links.queue)
        return;
    // What the user sees is what goes: the edits of the last second run through the cycle
    // first, and an invoice that then shows an error stays here.
    settle();
    // Settling can turn up an error the last timer cycle had not yet shown; the editor then stays
    // open with it.
    if (!FLogs || FLogs->HaveError())
        return;
    // The queue gets a copy, and the UID is also kept on m_pack so the editor's pack matches the
    // queued one.
    TLCSendPack pack = m_pack;
    // A pack queued again, a cancellation among them, is a new request to the tax system.
    pack.Uid = TLCUtils::GenerateUID();
    m_pack.Uid = pack.Uid;
    // A main invoice of a document without a number goes out under the number typed here; the
    // document takes it, so the printed invoice and the registered one agree.
    const QString toDocument = m_numberToDocument && listIndex(u"ins"_s) == 0 && !pack.FileName.trimmed().isEmpty()
                                   ? GetControlValueByFieldName(QString::fromUtf16(TaxEditorFieldTable::NumberField))
                                   : QString();
    const QList<TaxGoodsId> goods = goodsIds();
    // The queue answers later, and the QPointer turns a callback for a destroyed editor into a
    // no-op.
    const QPointer<TfrmQTaxSend> self(this);
    m_links.queue->AddSendPack(pack, true, [self, pack, toDocument, goods](const Durvan::Result<QList<qint64>> &ids) {
        // On a failed add the callback does nothing, so the editor stays open with its invoice.
        if (!self || !ids.ok())
            return;
        if (!goods.isEmpty() && self->m_links.keepGoodsIds)
            self->m_links.keepGoodsIds(goods);
        if (!toDocument.isEmpty() && self->m_links.numberToDocument)
        {
            self->m_links.numberToDocument(pack.FileName, toDocument);
            self->m_documentNumber = toDocument;
            // The flag is cleared once the number is written, so a later send of this editor does
            // not write it again.
            self->m_numberToDocument = false;
        }
        emit self->packQueued(pack);
        if (self->m_links.showQueue)
            self->m_links.showQueue();
        self->hide();
    });
}

// Body rows run from 1 through DataRowCount, and each column is the field's index plus one.
QList<TaxGoodsId> TfrmQTaxSend::goodsIds() const
{
    QList<TaxGoodsId> ids;
    const TQVGrideModel &body = m_grids->BodyModel();
    for (int row = 1; row <= body.DataRowCount(); ++row)
    {
        TaxGoodsId goods{QString(), body.Cell(TaxBodyField::sstt + 1, row).trimmed(),
                         body.Cell(TaxBodyField::sstid + 1, row).trimmed()};
        // A row missing either the id or the description is left out.
        if (goods.id.isEmpty() || goods.description.isEmpty())
            continue;
        // The code comes from the first filled goods with the same description. With no match it
        // stays empty; with duplicate descriptions the first one wins.
        for (const TaxGoodsId &filled : m_goods)
        {
            if (filled.description == goods.description)
            {
                goods.code = filled.code;
                break;
            }
        }
        ids.append(goods);
    }
    return ids;
}

// ---- inquiry and numbering ----

void TfrmQTaxSend::btnInquiryCustInfoClick()
{
    const QString code = GetControlValueByFieldName(u"tinb"_s);
    // A buyer code shorter than 10 characters after trimming is refused with a message and never
    // sent.
    if (code.trimmed().size() < 10)
    {
        Durvan::ShowMessageDialog(TaxEditorTexts::BuyerCodeTooShort(), QString(), 0);
        return;
    }
    // The client is made on first use from the pack's id, type and url with an empty key;
    // LoadBaseDataFromMainForm repoints it later if the seller changes.
    if (!FTaxClient)
        FTaxClient = std::make_unique<TLCTaxApiClient>(m_pack.ClientId, QByteArray(), m_pack.ClientType, m_pack.Url);
    // The button stays disabled until showInquiryResult runs. That happens on success and on
    // either failure, which share one handler.
    btnInquiryCustInfo->setEnabled(false);
    // The answer may come after this editor was replaced by a new one: then nobody hears it.
    const QPointer<TfrmQTaxSend> self(this);
    const auto failed = [self](const QString &, const TQVHttpExceptionList &list) {
        if (self)
            self->showInquiryResult(TaxEditorTexts::InquiryFailed() + u"\r\n"_s + list.GetAllMsg());
    };
    FTaxClient->GetEconomicCodeInformationAsync(
        code, u"1"_s,
        [self](const QString &, const TLCResul_Economic &result) {
            if (self)
                self->showInquiryResult(result.ToString());
        },
        failed, failed);
}

void TfrmQTaxSend::showInquiryResult(const QString &text)
{
    btnInquiryCustInfo->setEnabled(true);
    lblInquiryResult->setText(text);
}

void TfrmQTaxSend::btnNewNumberClick()
{
    // With no numbering link the click does nothing. A failure or an empty number is only
    // reported, and the box keeps its text.
    if (!m_links.nextNumber)
        return;
    const Durvan::Result<QString> number = m_links.nextNumber();
    if (!number)
    {
        Durvan::ShowMessageDialog(number.error().message, QString(), 0);
        return;
    }
    const QString digits = Durvan::CleanNumberText(number.value(), true, false);
    if (digits.isEmpty())
    {
        Durvan::ShowMessageDialog(TaxEditorTexts::NumberingOff(), QString(), 0);
        return;
    }
    SetValueField(QString::fromUtf16(TaxEditorFieldTable::NumberField), digits);
}

void TfrmQTaxSend::TakeNewNumber()
{
    const QString field = QString::fromUtf16(TaxEditorFieldTable::NumberField);
    // A missing link acts like numbering that is switched off: the empty value cleans to empty, so
    // the box is emptied and its placeholder shows NumberingOff.
    const Durvan::Result<QString> number =
        m_links.nextNumber ? m_links.nextNumber() : Durvan::Result<QString>(QString());
    // Unlike btnNewNumberClick, this always overwrites the box, with an empty string on failure,
    // and puts the reason in the placeholder.
    const QString digits = number ? Durvan::CleanNumberText(number.value(), true, false) : QString();
    SetValueField(field, digits);
    if (auto *box = qobject_cast<QLineEdit *>(GetControlByFieldName(field)))
        box->setPlaceholderText(!number            ? number.error().message
                                : digits.isEmpty() ? TaxEditorTexts::NumberingOff()
                                                   : QString());
    DataChanged();
}

void TfrmQTaxSend::applyHeader(const TaxEditorHeader &header)
{
    SetValueField(QString::fromUtf16(TaxEditorFieldTable::NumberField), header.number);
    // An invoice whose save gives it its number shows that number; when the save cannot be
    // foretold, the empty box says the number comes with the save.
    if (auto *number =
            qobject_cast<QLineEdit *>(GetControlByFieldName(QString::fromUtf16(TaxEditorFieldTable::NumberField))))
        number->setPlaceholderText(header.numberOnSave && header.number.isEmpty() ? TaxEditorTexts::NumberOnSave()
                                                                                  : QString());
    SetFieldText(u"indatim"_s, header.date);
    SetFieldText(u"tins"_s, header.sellerCode);
    SetFieldText(u"tinb"_s, header.buyerCode);
    SetFieldText(u"bid"_s, header.buyerNationalCode);
    // Person type is written as a plain number, while the text fields go through SetFieldText as
    // typed input.
    SetValueField(u"tob"_s, QString::number(header.personType));
    SetFieldText(u"bpc"_s, header.buyerPostalCode);
}

// Without a host nothing is loaded. The header comes from the host's report values and its pending
// number, and the seller from its current profile.
void TfrmQTaxSend::LoadBaseDataFromMainForm()
{
    if (!m_links.host)
        return;
    ITaxQueueHost &host = *m_links.host;
    applyHeader(ReadTaxEditorHeader([&host](const QString &name) { return host.ReportValue(name); },
                                    [&host] { return host.PendingNumber(); }));
    FillPackSeller(m_pack, host.CurrentSeller());
    // The queue names a hand-typed invoice's row itself.
    m_pack.FileName.clear();
    // An inquiry client made earlier still carries the previous seller's id, type and url, so it
    // is pointed at the new ones.
    if (FTaxClient)
    {
        FTaxClient->setClientId(m_pack.ClientId);
        FTaxClient->setClientType(m_pack.ClientType);
        FTaxClient->setBaseUrl(m_pack.Url);
    }
    DataChanged();
}

void TfrmQTaxSend::FillFromInvoice(const TaxEditorFill &fill)
{
    m_money.decimals = fill.moneyDecimals;
    m_grids->SetBodyRows(fill.bodyRows);
    m_goods = fill.goods;
    // The document number is kept only when the number is known before saving. A fill with an
    // empty number that is not assigned on save marks the document to take the number sent
    // (m_numberToDocument true).
    m_documentNumber = fill.header.numberOnSave ? QString() : fill.header.number;
    m_numberToDocument = fill.header.number.isEmpty() && !fill.header.numberOnSave;
    applyHeader(fill.header);
    // Only the connection fields and file name are copied; the rest of m_pack stays as it was.
    m_pack.Url = fill.pack.Url;
    m_pack.ClientId = fill.pack.ClientId;
    m_pack.ClientType = fill.pack.ClientType;
    m_pack.PrivateKey = fill.pack.PrivateKey;
    m_pack.FileName = fill.pack.FileName;
    mnuShowMap->setEnabled(true);
    if (fill.header.revision)
    {
        // A correction or cancellation of the registered invoice: its own subject, the
        // registered tax number as its reference, and a serial of its own.
        SetValueField(u"ins"_s, QString::number(fill.header.revision->subject - 1));
        SetFieldText(u"irtaxid"_s, fill.header.revision->reference);
        // The flag is cleared before TakeNewNumber, so the revision's fresh number is never
        // written into the original document.
        m_numberToDocument = false;
        TakeNewNumber();
    }
    DataChanged();
}

void TfrmQTaxSend::ShowWithValueColumns()
{
    // Only the grid columns holding values are shown; the window is then shown, raised and
    // activated.
    m_grids->ShowColumnsWithValues();
    show();
    raise();
    activateWindow();
}

void TfrmQTaxSend::LoadForCancellation(const TLCSendPack &pack)
{
    // The whole pack, UID included, is replaced by the registered one; a send still gives it a new
    // UID.
    m_pack = pack;
    const TLCInvoiceHeaderDto &head = pack.Invoice.header;
    SetFieldText(u"tins"_s, head.tins.value_or(QString()));
    SetFieldText(u"tinb"_s, head.tinb.value_or(QString()));
    // Person type is written one lower than the pack's tob, and ins is fixed to "2".
    SetValueField(u"tob"_s, QString::number(head.tob.value_or(0) - 1));
    SetFieldText(u"bid"_s, head.bid.value_or(QString()));
    SetFieldText(u"bpc"_s, head.bpc.value_or(QString()));
    SetValueField(u"ins"_s, u"2"_s);
    SetFieldText(u"irtaxid"_s, head.taxid.value_or(QString()));
    DataChanged();
}

bool TfrmQTaxSend::ApplyTheme(TQVTheme theme)
{
    const QColor unselected = colorFromTColor(ThemeColorOf(trInput, theme));
    const QColor selected = colorFromTColor(ThemeColorOf(trForm, theme));
    const QColor text = colorFromTColor(ThemeColorOf(trText, theme));
    // In the sheet, %1 is the form colour (bar and selected tab), %2 the input colour of
    // unselected tabs and %3 the text colour. Both tab bars get the same sheet.
    const QString tabs = uR"(QTabBar { background: %1; }
QTabBar::tab { background: %2; color: %3; padding: 6px 4px; border: none; }
QTabBar::tab:selected { background: %1; color: %3; border-bottom: 2px solid %3; })"_s.arg(selected.name(),
                                                                                          unselected.name(),
                                                                                          text.name());
    dtsMain->setStyleSheet(tabs);
    dtsLog->setStyleSheet(tabs);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, selected);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, colorFromTColor(ThemeColorOf(trInput, theme)));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, colorFromTColor(ThemeColorOf(trPanel, theme)));
    palette.setColor(QPalette::ButtonText, text);
    setPalette(palette);
    // A palette stops at a widget a style sheet has touched, and the tab bar's sheet touches the
    // box holding the tabs and the pages: the pages get it here, or stay light in the dark theme.
    pgcQTax->setPalette(palette);
    setAutoFillBackground(true);
    // The header pages' inputs and the log list take the theme given here: the program applies
    // the current one to them only when it rethemes every open form.
    QList<QWidget *> inputs{lstLogs};
    // Only the three header pages are walked; the grid pages are themed through m_grids below.
    for (int page = 0; page < 3; ++page)
        inputs += pgcQTax->widget(page)->findChildren<QWidget *>();
    const QColor border = colorFromTColor(ThemeColorOf(trInputBorder, theme));
    for (QWidget *input : std::as_const(inputs))
    {
        // Only line edits, lists, spin boxes (time edits included) and date pickers take input
        // colours, plus the log list.
        if (input != lstLogs && !qobject_cast<QLineEdit *>(input) && !qobject_cast<QComboBox *>(input)
            && !qobject_cast<QAbstractSpinBox *>(input) && !input->inherits("TSolarDatePicker"))
            continue;
        SetWidgetColors(input, ThemeColorOf(trInput, theme), ThemeColorOf(trText, theme));
        // The border colour is set only where a declared BorderColor property exists, so other
        // inputs gain no dynamic property.
        if (input->metaObject()->indexOfProperty("BorderColor") >= 0)
            input->setProperty("BorderColor", border);
    }
    m_grids->ApplyTheme(theme);
    // Always reports the theme as applied.
    return true;
}

// ---- closing ----

void TfrmQTaxSend::watchTyping()
{
    // textEdited and activated fire only on the user's own edits and choices, so the editor's own
    // setText and index changes do not count. Once set, m_typed stays set.
    const auto typed = [this] { m_typed = true; };
    // Only children that exist at this call are watched.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textEdited, this, typed);
    for (QComboBox *list : findChildren<QComboBox *>())
        connect(list, &QComboBox::activated, this, typed);
    // A date or a time set in its box while the user is in it; the editor sets them elsewhere.
    for (TSolarDatePicker *date : findChildren<TSolarDatePicker *>())
        connect(date, &TSolarDatePicker::TextChanged, this, [this, date] { m_typed = m_typed || date->hasFocus(); });
    for (QTimeEdit *time : findChildren<QTimeEdit *>())
        connect(time, &QTimeEdit::timeChanged, this, [this, time] { m_typed = m_typed || time->hasFocus(); });
    for (TQVGride *grid : {m_grids->grdBody(), m_grids->grdPayments()})
        connect(grid, &TQVGride::EditChange, this, typed);
}

void TfrmQTaxSend::closeEvent(QCloseEvent *event)
{
    // Closing only hides: the editor keeps its invoice until it is replaced, which the next
    // opening does, so what the user typed is asked about first.
    event->ignore();
    if (m_typed && Durvan::ShowMessageDialog(TaxEditorTexts::CloseTypedQuestion(), windowTitle(), 4) != Durvan::mrYes)
        return;
    hide();
}

void TfrmQTaxSend::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the editor as it closes every window; a list, a calendar or a cell being
    // edited takes it first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
    {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
