/*
 * Builds and runs the invoice editor window: a top bar with send, menu and help; five tabs over a
 * page stack; and a log panel below them in a splitter. The first three pages are built from
 * TaxEditorFieldTable's header fields, and the last two come from TaxEditorGrids. Each header
 * control and its label are kept in m_controls and m_labels under the field's name, or its control
 * name when it has none, and all the by-name getters and setters go through those maps. Every
 * list, date, time or edit change calls DataChanged. DataChanged restarts a one-second single-shot
 * verify timer and reapplies the visibility rules under the m_quiet guard. The grids send header
 * totals back through SetValueField.
 */
#include "tax/widgets/UnitfrmQTaxSend.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/CurrencyFunctions.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVHelpButton.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "foundation/widgets/TimeTyping.h"
#include "foundation/widgets/WindowFit.h"
#include "tax/LevycoreApiClient.h"
#include "tax/LevycoreTypes.h"
#include "tax/TaxCalendar.h"
#include "tax/TaxEditorFields.h"
#include "tax/TaxEditorRules.h"
#include "tax/TaxEditorTexts.h"
#include "tax/widgets/TaxEditorGrids.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
// Milliseconds. Because the timer is single-shot and restarted by each change, verification runs
// one second after the last change, not every second.
constexpr int VERIFY_INTERVAL = 1000;
// Minimum height of each header control and of the time edits beside the dates.
constexpr int ROW_HEIGHT = 28;

// Tab captions stand out from the strip by four spaces on each side.
QString padded(const QString &caption)
{
    return u"    "_s + caption + u"    "_s;
}

TQVColorButton *colorButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new TQVColorButton(parent);
    button->setObjectName(name);
    button->setCaption(caption);
    return button;
}

// What a key may type into an edit, as one validator per kind of field.
QValidator *keysFor(const TaxEditorField &field, QObject *parent)
{
    // The checks run in order: Decimal first, then digitsOnly of any kind, then Identifier.
    // Decimals accept an optional minus, digits with grouping commas and one point, e.g.
    // "-1,250.5". Identifiers take digits and points, plus commas for the credit entry. Any other
    // field gets no validator.
    QString pattern;
    if (field.kind == TaxEditorField::Kind::Decimal)
        pattern = u"-?[0-9,]*\\.?[0-9]*"_s;
    else if (field.digitsOnly)
        pattern = u"[0-9]*"_s;
    else if (field.kind == TaxEditorField::Kind::Identifier)
        pattern = field.control == TaxEditorFieldTable::CreditEntry ? u"[0-9.,]*"_s : u"[0-9.]*"_s;
    else
        return nullptr;
    // The validator is parented to the edit, so it is destroyed with it.
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}
} // namespace

TfrmQTaxSend::TfrmQTaxSend(Links links, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_links(std::move(links))
{
    FormCreate();
}

TfrmQTaxSend::~TfrmQTaxSend() = default;

void TfrmQTaxSend::FormCreate()
{
    setObjectName(u"frmQTaxSend"_s);
    setWindowTitle(TaxEditorTexts::FormCaption());
    setLayoutDirection(Qt::RightToLeft);
    setFont(QFont(u"Vazir"_s, 9));
    setMinimumSize(880, 400);
    resize(880, 730);

    tmrVerify = new QTimer(this);
    tmrVerify->setObjectName(u"tmrVerify"_s);
    tmrVerify->setInterval(VERIFY_INTERVAL);
    tmrVerify->setSingleShot(true);
    connect(tmrVerify, &QTimer::timeout, this, &TfrmQTaxSend::tmrVerifyTimer);

    // The grids get the address of m_money, the money format that reformatDecimal also uses for
    // its decimals.
    m_grids = new TaxEditorGrids(this);
    m_grids->SetMoneyFormat(&m_money);
    connect(m_grids, &TaxEditorGrids::dataChanged, this, [this] { DataChanged(); });
    // Each pair is a field name and its text. SetValueField leaves an edit alone when the text is
    // already equal, so repeated equal totals raise no change signal.
    connect(m_grids, &TaxEditorGrids::headerTotals, this, [this](const QList<QPair<QString, QString>> &totals) {
        for (const auto &[field, text] : totals)
            SetValueField(field, text);
    });
    m_grids->setImport(m_links.spreadsheetImport);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);
    root->addWidget(buildTopBar());

    dtsMain = new QTabBar(this);
    dtsMain->setObjectName(u"dtsMain"_s);
    dtsMain->setExpanding(false);
    dtsMain->setDrawBase(false);
    pgcQTax = new QStackedWidget(this);
    pgcQTax->setObjectName(u"pgcQTax"_s);
    const QStringList pages = {TaxEditorTexts::PageInfo(), TaxEditorTexts::PageParties(), TaxEditorTexts::PageTotals(),
                               TaxEditorTexts::PageItems(), TaxEditorTexts::PagePayments()};
    for (const QString &page : pages)
        dtsMain->addTab(padded(page));
    // Stack index must match tab index, because setActivePage uses one number for both: 0 to 2 are
    // the header pages, 3 is the grids' body, 4 is payments.
    for (int p = 0; p < 3; ++p)
        pgcQTax->addWidget(buildHeaderPage(p));
    pgcQTax->addWidget(m_grids->BodyPage());
    pgcQTax->addWidget(m_grids->PaymentPage());
    connect(dtsMain, &QTabBar::currentChanged, this, &TfrmQTaxSend::setActivePage);

    auto *pages_ = new QWidget(this);
    auto *pagesLayout = new QVBoxLayout(pages_);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    pagesLayout->setSpacing(0);
    pagesLayout->addWidget(dtsMain);
    pagesLayout->addWidget(pgcQTax, 1);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(u"splLogs"_s);
    splitter->addWidget(pages_);
    splitter->addWidget(buildLogPanel());
    // The pages get three parts of the height and the logs one. Neither side can be collapsed to
    // nothing.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    root->addWidget(splitter, 1);

    // The creation defaults; a cycle a second from now reads them.
    for (const TaxEditorField &field : TaxEditorFieldTable::Fields())
    {
        // The key is the field name, or the control name for a field without one. This is the same
        // key buildHeaderPage used for m_controls.
        if (!field.initial.isEmpty())
            SetFieldText(field.field.isEmpty() ? field.control : field.field, field.initial);
    }
    setActivePage(0);
    // This must run after the header pages are built, because it needs m_totalsForm. It places the
    // settlement for the menu's initial checked state.
    moveSettlement();
    ApplyTheme(CurrentTheme());
    watchTyping();
    // Starts the first verify one second after creation, so the defaults set above are checked
    // without any user change.
    tmrVerify->start();
}

QWidget *TfrmQTaxSend::buildTopBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto *send = colorButton(u"btnSend"_s, TaxEditorTexts::SendCaption(), bar);
    send->setEnabled(false);
    send->setMinimumWidth(110);
    connect(send, &TQVColorButton::OnClick, this, &TfrmQTaxSend::btnSendClick);
    btnSend = send;

    pmMain = new QMenu(this);
    pmMain->setObjectName(u"pmMain"_s);
    mnuShowMap = pmMain->addAction(TaxEditorTexts::ShowMapCaption());
    mnuShowMap->setObjectName(u"mnuShowMap"_s);
    mnuShowMap->setEnabled(false);
    connect(mnuShowMap, &QAction::triggered, this, &TfrmQTaxSend::mnuShowMapClick);
    mnuAutoCalcs = pmMain->addAction(TaxEditorTexts::AutoCalcsCaption());
    mnuAutoCalcs->setObjectName(u"mnuAutoCalcs"_s);
    mnuAutoCalcs->setCheckable(true);
    // AutoCalcs reads this check, so automatic calculation starts on.
    mnuAutoCalcs->setChecked(true);
    connect(mnuAutoCalcs, &QAction::triggered, this, &TfrmQTaxSend::mnuAutoCalcsClick);
    btnMenu = new QToolButton(bar);
    btnMenu->setObjectName(u"btnMenu"_s);
    btnMenu->setText(u"☰"_s);
    btnMenu->setAutoRaise(true);
    connect(btnMenu, &QToolButton::clicked, this, [this] { Durvan::PopupUnder(pmMain, btnMenu); });

    auto *help = new TQVHelpButton(bar);
    help->setObjectName(u"btnHelp"_s);
    help->setProperty("HelpKeyword", u"qtax.qtax"_s);

    row->addWidget(send);
    row->addWidget(btnMenu);
    row->addStretch(1);
    row->addWidget(help);
    return bar;
}

QWidget *TfrmQTaxSend::buildHeaderPage(int page)
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(8, 8, 8, 8);

    QFormLayout *grid = nullptr;
    TaxEditorField::Party party = TaxEditorField::Party::None;
    // grid points at the form that receives the following rows. Pages 0 and 2 get one plain form
    // for all their fields.
    auto startGrid = [&](QWidget *host) {
        grid = new QFormLayout(host);
        grid->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        grid->setLabelAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        grid->setVerticalSpacing(4);
    };
    if (page != 1)
    {
        auto *host = new QWidget(body);
        startGrid(host);
        outer->addWidget(host);
    }
    for (const TaxEditorField &field : TaxEditorFieldTable::Fields())
    {
        if (field.page != page)
            continue;
        // On page 1, grid starts null, so the first field always opens a box. A new seller or
        // buyer box opens each time the party differs from the previous field's. A table listing
        // seller fields then buyer fields gives two boxes.
        if (page == 1 && (!grid || field.party != party))
        {
            auto *group = new QGroupBox(field.party == TaxEditorField::Party::Seller ? TaxEditorTexts::SellerHeading()
                                                                                     : TaxEditorTexts::BuyerHeading(),
                                        body);
            startGrid(group);
            outer->addWidget(group);
            party = field.party;
        }
        auto *label = new QLabel(field.caption, body);
        label->setObjectName(field.label());
        QWidget *control = nullptr;
        switch (field.kind)
        {
        case TaxEditorField::Kind::List:
        {
            auto *list = new TQVComboBox(body);
            list->addItems(TaxEditorListItems(field.field));
            // Without selectFirst the list starts with no selection, index -1, which listIndex
            // reports as -1.
            list->setCurrentIndex(field.selectFirst ? 0 : -1);
            control = list;
            break;
        }
        case TaxEditorField::Kind::Date:
        {
            auto *date = new TSolarDatePicker(body);
            date->useProgramTyping();
            // The issue and creation dates start at today on Iran's calendar, as their times do,
            // whatever day the machine's own zone has reached.
            if (field.field == u"indatim"_s || field.field == u"indati2m"_s)
                date->setText(Durvan::Tax::dateToSolarText(TLCUtils::TaxNow().date()));
            control = date;
            break;
        }
        default:
        {
            auto *edit = new TQVEdit(body);
            if (field.maxLength > 0)
                edit->setMaxLength(field.maxLength);
            if (QValidator *keys = keysFor(field, edit))
                edit->setValidator(keys);
            // Every kind other than plain text, and the number field, is right-aligned.
            const bool right =
                field.kind != TaxEditorField::Kind::Text || field.field == TaxEditorFieldTable::NumberField;
            edit->setAlignment(right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeading | Qt::AlignVCenter);
            edit->setReadOnly(field.readOnly);
            // Read-only fields are also disabled.
            edit->setEnabled(!field.readOnly);
            control = edit;
            break;
        }
        }
        control->setObjectName(field.control);
        control->setMinimumHeight(ROW_HEIGHT);
        label->setBuddy(control);
        m_controls.insert(field.field.isEmpty() ? field.control : field.field, control);
        m_labels.insert(field.field.isEmpty() ? field.control : field.field, label);
        if (field.field == u"indatim"_s || field.field == u"indati2m"_s
            || field.field == TaxEditorFieldTable::NumberField)
        {
            // The date's time of day, or the number's button, beside the control.
            auto *pair = new QWidget(body);
            auto *line = new QHBoxLayout(pair);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(control, 1);
            if (field.field == TaxEditorFieldTable::NumberField)
            {
                auto *newNumber = colorButton(u"btnNewNumber"_s, TaxEditorTexts::NewNumberCaption(), pair);
                newNumber->setToolTip(TaxEditorTexts::NewNumberHint());
                newNumber->setMinimumWidth(100);
                connect(newNumber, &TQVColorButton::OnClick, this, &TfrmQTaxSend::btnNewNumberClick);
                btnNewNumber = newNumber;
                line->addWidget(newNumber);
            }
            else
            {
                auto *time = new QTimeEdit(pair);
                time->setObjectName(field.control + u"Time"_s);
                SetLeftToRightFormat(time, u"HH:mm"_s);
                Durvan::TypeTimeByDigits(time);
                time->setTime(TLCUtils::TaxNow().time());
                time->setToolTip(TaxEditorTexts::IranClockHint());
                time->setMinimumHeight(ROW_HEIGHT);
                (field.field == u"indatim"_s ? edtIndatimTime : edtIndati2mTime) = time;
                connect(time, &QTimeEdit::timeChanged, this, [this, time] { DataChanged(time); });
                line->addWidget(time);
                auto *clock = new QLabel(TaxEditorTexts::IranClock(), pair);
                clock->setObjectName(field.control + u"Clock"_s);
                clock->setToolTip(TaxEditorTexts::IranClockHint());
                line->addWidget(clock);
            }
            grid->addRow(label, pair);
        }
        else
            grid->addRow(label, control);
        // Remembers the form that holds the settlement list, which moveSettlement rearranges.
        if (field.field == u"setm"_s)
            m_totalsForm = grid;
        wireField(field, control);
        // The inquiry box goes into the page's outer column after the form holding bbc, not inside
        // that form.
        if (field.field == u"bbc"_s)
            outer->addWidget(buildInquiry());
    }
    outer->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

QWidget *TfrmQTaxSend::buildInquiry()
{
    grpInquiry = new QGroupBox(TaxEditorTexts::InquiryGroup(), this);
    grpInquiry->setObjectName(u"grpInquiry"_s);
    auto *line = new QHBoxLayout(grpInquiry);
    lblInquiryResult = new QLabel(TaxEditorTexts::InquiryHint(), grpInquiry);
    lblInquiryResult->setObjectName(u"lblInquiryResult"_s);
    lblInquiryResult->setWordWrap(true);
    lblInquiryResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *ask = colorButton(u"btnInquiryCustInfo"_s, u"؟"_s, grpInquiry);
    ask->setFixedWidth(36);
    connect(ask, &TQVColorButton::OnClick, this, &TfrmQTaxSend::btnInquiryCustInfoClick);
    btnInquiryCustInfo = ask;
    line->addWidget(ask, 0, Qt::AlignTop);
    line->addWidget(lblInquiryResult, 1);
    return grpInquiry;
}

void TfrmQTaxSend::wireField(const TaxEditorField &field, QWidget *control)
{
    // cdcd gets no change wiring, so editing it neither restarts verification nor reapplies
    // visibility.
    if (field.field == u"cdcd"_s)
        return;
    if (auto *list = qobject_cast<QComboBox *>(control))
    {
        connect(list, &QComboBox::currentIndexChanged, this, [this, list] { DataChanged(list); });
        // activated also fires when the same item is chosen again, which currentIndexChanged does
        // not report.
        if (field.field == u"setm"_s)
            connect(list, &QComboBox::activated, this, [this] { DataChanged(); });
        return;
    }
    if (auto *date = qobject_cast<TSolarDatePicker *>(control))
    {
        connect(date, &TSolarDatePicker::TextChanged, this, [this, date] { DataChanged(date); });
        return;
    }
    auto *edit = qobject_cast<QLineEdit *>(control);
    if (!edit)
        return;
    const bool reformats =
        field.kind == TaxEditorField::Kind::Decimal || field.control == TaxEditorFieldTable::CreditEntry;
    // Decimal fields and the credit entry go through reformatDecimal, which calls DataChanged
    // itself.
    if (reformats)
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { reformatDecimal(edit); });
    else
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { DataChanged(edit); });
}

void TfrmQTaxSend::reformatDecimal(QLineEdit *edit)
{
    DataChanged();
    // setText below emits textChanged and re-enters this method. The re-entry only calls
    // DataChanged and returns, so the text is formatted once.
    if (FInOnEdit)
        return;
    FInOnEdit = true;
    const QString text = edit->text();
    const QString formatted = Durvan::AutoFormatNumberText(text, m_money.decimals);
    if (formatted != text)
    {
        int caret = edit->cursorPosition();
        edit->setText(formatted);
        // The caret moves with a one-character change: caret 4 in "1234" becomes 5 if the text
        // grows to five characters. Larger changes keep the old position, clamped to the new
        // length.
        if (formatted.size() == text.size() - 1)
            --caret;
        else if (formatted.size() == text.size() + 1)
            ++caret;
        edit->setCursorPosition(std::clamp(caret, 0, int(formatted.size())));
    }
    FInOnEdit = false;
}

// ---- fields by name ----

QLabel *TfrmQTaxSend::GetLableByFieldName(const QString &name) const
{
    const TaxEditorField *field = TaxEditorFieldTable::Find(name);
    // Names the table knows are turned into their field key. Any other name, such as a bare
    // control name, is looked up as given.
    return field ? m_labels.value(field->field) : m_labels.value(name);
}

QWidget *TfrmQTaxSend::GetControlByFieldName(const QString &name) const
{
    const TaxEditorField *field = TaxEditorFieldTable::Find(name);
    return field ? m_controls.value(field->field) : m_controls.value(name);
}

QString TfrmQTaxSend::GetControlValueByFieldName(const QString &name) const
{
    QWidget *control = GetControlByFieldName(name);
    // A list yields the table's value for the selected index, not the item text. Controls that are
    // neither lists nor line edits give an empty string.
    if (auto *list = qobject_cast<QComboBox *>(control))
        return TaxEditorFieldTable::ListValue(list->currentIndex());
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    return {};
}

void TfrmQTaxSend::SetValueField(const QString &name, const QString &value)
{
    QWidget *control = GetControlByFieldName(name);
    if (auto *list = qobject_cast<QComboBox *>(control))
    {
        // The value is mapped to an index through the table. An index past the list's end clears
        // the selection.
        const int index = TaxEditorFieldTable::ListIndex(value);
        list->setCurrentIndex(index < list->count() ? index : -1);
    }
    else if (auto *edit = qobject_cast<QLineEdit *>(control); edit && edit->text() != value)
        edit->setText(value);
}

void TfrmQTaxSend::SetFieldText(const QString &name, const QString &text)
{
    QWidget *control = GetControlByFieldName(name);
    if (auto *list = qobject_cast<QComboBox *>(control))
        list->setCurrentIndex(list->findText(text, Qt::MatchExactly));
    else if (auto *edit = qobject_cast<QLineEdit *>(control); edit && edit->text() != text)
        edit->setText(text);
}

void TfrmQTaxSend::SetVisibleField(const QString &name, bool visible)
{
    QLabel *label = GetLableByFieldName(name);
    // Without a label the name is unknown here, so the control is left as it is.
    if (!label)
        return;
    label->setVisible(visible);
    if (QWidget *control = GetControlByFieldName(name))
    {
        // A control sharing its row with a partner shows and hides the whole row.
        QWidget *holder = control->parentWidget() && control->parentWidget()->layout()
                                  && control->parentWidget()->layout()->inherits("QHBoxLayout")
                              ? control->parentWidget()
                              : control;
        holder->setVisible(visible);
        control->setVisible(visible);
    }
}

int TfrmQTaxSend::listIndex(const QString &field) const
{
    auto *list = qobject_cast<QComboBox *>(GetControlByFieldName(field));
    // Gives -1 both for a list with no selection and for a name that is not a list.
    return list ? list->currentIndex() : -1;
}

// ---- visibility ----

void TfrmQTaxSend::DataChanged(QObject *sender)
{
    // The timer is restarted even while m_quiet blocks the rules, so changes made by the rules
    // still delay verification.
    tmrVerify->start();
    applyVisibilityRules(sender);
}

void TfrmQTaxSend::applyVisibilityRules(QObject *sender)
{
    // Setting values below raises change signals that come back through DataChanged. This guard
    // stops those nested calls from running the rules again.
    if (m_quiet > 0)
        return;
    ++m_quiet;
    TaxEditorChoice choice;
    choice.inty = listIndex(u"inty"_s);
    choice.inp = listIndex(u"inp"_s);
    choice.ins = listIndex(u"ins"_s);
    choice.setm = listIndex(u"setm"_s);
    choice.autoCalcs = AutoCalcs();
    // The type and pattern rules apply on the first verify, or when the change came from the inty
    // or inp list. Every other change passes false.
    const bool typeAndPattern =
        FFirstVerify || sender == GetControlByFieldName(u"inty"_s) || sender == GetControlByFieldName(u"inp"_s);
    // The rules fill m_visibility and return the fields whose values must be emptied.
    const QStringList cleared = ApplyTaxVisibilityRules(m_visibility, choice, typeAndPattern);
    for (auto it = m_visibility.shown.cbegin(); it != m_visibility.shown.cend(); ++it)
        SetVisibleField(it.key(), it.value());
    for (const QString &field : cleared)
        SetValueField(field, QString());
    SetVisibleField(QString::fromUtf16(TaxEditorFieldTable::CreditEntry), m_visibility.creditEntryShown);
    grpInquiry->setVisible(m_visibility.inquiryShown);
    btnNewNumber->setVisible(m_visibility.newNumberShown);
    edtIndatimTime->setVisible(m_visibility.issueTimeShown);
    if (auto *clock = findChild<QLabel *>(u"edtIndatimClock"_s))
        clock->setVisible(m_visibility.issueTimeShown);
    // A main invoice goes out under its document's number: the box shows it and takes no other.
    // A correction or a return is an invoice of its own and takes a new number.
    if (auto *number =
            qobject_cast<QLineEdit *>(GetControlByFieldName(QString::fromUtf16(TaxEditorFieldTable::NumberField))))
    {
        // With no document number, the box stays editable for every invoice kind.
        const bool documents = !m_documentNumber.isEmpty() && choice.ins == 0;
        if (documents && number->text() != m_documentNumber)
            number->setText(m_documentNumber);
        number->setReadOnly(documents);
        number->setToolTip(documents ? TaxEditorTexts::DocumentNumber() : QString());
    }
    --m_quiet;
}

bool TfrmQTaxSend::AutoCalcs() const
{
    return mnuAutoCalcs->isChecked();
}

void TfrmQTaxSend::mnuAutoCalcsClick()
{
    // The choice is copied into the pack and the grids before the settlement moves and the form is
    // rechecked.
    m_pack.AutoCalulate = AutoCalcs();
    m_grids->setAutoCalcs(AutoCalcs());
    moveSettlement();
    DataChanged();
}

void TfrmQTaxSend::moveSettlement()
{
    // The settlement sits under the total it splits: the bill while the editor computes the
    // cash and credit parts, the payment's tax share otherwise.
    if (!m_totalsForm)
        return;
    QWidget *list = GetControlByFieldName(u"setm"_s);
    QWidget *anchor = GetControlByFieldName(AutoCalcs() ? u"tbill"_s : u"tvop"_s);
    int row = -1;
    QFormLayout::ItemRole role{};
    m_totalsForm->getWidgetPosition(list, &row, &role);
    if (row < 0)
        return;
    // takeRow detaches the row without deleting its widgets. The anchor's row is read afterwards,
    // so its index already accounts for the removal: with setm at row 5 and tbill at row 2, setm
    // is reinserted at row 3.
    QFormLayout::TakeRowResult taken = m_totalsForm->takeRow(row);
    int anchorRow = -1;
    m_totalsForm->getWidgetPosition(anchor, &anchorRow, &role);
    // An anchor absent from this form leaves anchorRow at -1, which puts the row first.
    m_totalsForm->insertRow(anchorRow + 1, taken.labelItem->widget(), taken.fieldItem->widget());
    // Only the layout items are freed. The label and list now belong to the inserted row.
    delete taken.labelItem;
    delete taken.fieldItem;
}

// ---- pages ----

int TfrmQTaxSend::ActivePage() const
{
    return pgcQTax->currentIndex();
}

void TfrmQTaxSend::setActivePage(int page)
{
    pgcQTax->setCurrentIndex(page);
    // The tab strip's change signal calls this method. The check skips setting the tab again when
    // the change came from the tab itself.
    if (dtsMain->currentIndex() != page)
        dtsMain->setCurrentIndex(page);
}

void TfrmQTaxSend::mnuShowMapClick()
{
    if (m_links.showMap)
        m_links.showMap();
}

void TfrmQTaxSend::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The client is created once, on the first show, from m_pack's id, type and URL. Later changes
    // to those fields do not reach it.
    if (!FTaxClient)
    {
        // The inquiry is an unsigned call: its client never holds the seller's key.
        FTaxClient = std::make_unique<TLCTaxApiClient>(m_pack.ClientId, QByteArray(), m_pack.ClientType, m_pack.Url);
    }
}
