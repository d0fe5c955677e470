/*
 * Builds the customer tab of the invoice window and the customer summary strip. CustomerPage lays
 * out a command bar, a heading row made by AddHeadingControls, and a grid of labelled edits bound
 * to the invoice's header values through an InvoiceHeaderBinder, plus a customer type combo. Enter
 * in the code edit, or its trailing search action, emits quickSearchRequested, and setCodeState
 * colours that edit by the search outcome. CustomerStrip shows a caption, a name and one fact; a
 * click on any of them emits customerPageRequested, and setCompact shrinks it and hides its select
 * button.
 */
#include "shell/parties/widgets/CustomerPage.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/CustomerFields.h"
#include "foundation/ColorUtils.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/LazyStyleIcons.h"
#include "foundation/widgets/ShellControls.h"
#include "sheet/Invoice.h"
#include "sheet/widgets/InvoiceHeaderBinder.h"
#include "shell/parties/PartyTexts.h"
#include "shell/parties/widgets/PartyControls.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Each field takes two grid columns, label then control, so three fields fill columns 0 to 5 of a
// row.
constexpr int FIELD_COLUMNS = 3;
// Strip heights in pixels, normal and compact, applied as a fixed height by setCompact.
constexpr int STRIP_HEIGHT = 56;
constexpr int COMPACT_STRIP_HEIGHT = 29;

QToolButton *actionButton(const QString &name, QAction *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    // The button takes its text, icon and enabled state from the action and triggers it when
    // clicked.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}
} // namespace

CustomerPage::CustomerPage(Invoice &invoice, QAction *selectCustomer, QAction *showBlock, const SettingSwitch &shown,
                           QAction *manageBook, QWidget *parent)
    : QWidget(parent), m_invoice(invoice)
{
    setObjectName(u"tsCustumer"_s);
    setStyleSheet(PartyStyleSheet());
    auto *layout = new QVBoxLayout(this);
    // The vertical layout must exist before buildFields, which adds its grid through layout(); the
    // stretch added after keeps the fields at the top.
    layout->addWidget(buildCommands(selectCustomer, showBlock, shown, manageBook));
    buildFields();
    layout->addStretch(1);
}

QWidget *CustomerPage::buildCommands(QAction *selectCustomer, QAction *showBlock, const SettingSwitch &shown,
                                     QAction *manageBook)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"pnlCustCommands"_s);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // A null action gives no button; the spacing and heading are added either way.
    if (selectCustomer)
        row->addWidget(actionButton(u"btnSelectCust"_s, selectCustomer, bar));
    if (manageBook)
        row->addWidget(actionButton(u"btnCust"_s, manageBook, bar));
    row->addSpacing(24);
    m_edtCustCaption = AddHeadingControls(row, u"Cust"_s, showBlock, shown, bar);
    row->addStretch(1);
    return bar;
}

void CustomerPage::buildFields()
{
    namespace T = Durvan::PartyTexts;
    auto *fields = new QWidget(this);
    fields->setObjectName(u"pnlCustFields"_s);
    auto *grid = new QGridLayout(fields);
    grid->setHorizontalSpacing(10);
    auto *binder = new InvoiceHeaderBinder(m_invoice, this);
    int index = 0;
    // Example: with index 4 the pair goes to row 1, label in column 2 and control in column 3.
    auto place = [&](QLabel *label, QWidget *control) {
        const int row = index / FIELD_COLUMNS;
        const int col = (index % FIELD_COLUMNS) * 2;
        grid->addWidget(label, row, col);
        grid->addWidget(control, row, col + 1);
        label->setBuddy(control);
        ++index;
    };
    for (const T::Field &field : T::CustomerFields())
    {
        // The edit shows the invoice's header value of its column ("edtCustName": "CustName").
        const QString column = field.name.mid(3);
        auto *edit = new TPartyEdit(field.name, fields);
        auto *label = new TShellLabel(u"lbl"_s + column, field.caption, fields);
        binder->bind(edit, column);
        place(label, edit);
        m_edits.append(edit);
        m_labels.append(label);
        // Only the code edit gets the Enter filter and the search action.
        if (field.name == u"edtCustCode"_s)
        {
            m_edtCustCode = edit;
            edit->installEventFilter(this);
            auto *search =
                edit->addAction(lazyStyleIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
            search->setObjectName(u"btnAutoSelectCust"_s);
            search->setToolTip(T::QuickSearchHint());
            connect(search, &QAction::triggered, this, &CustomerPage::quickSearchRequested);
        }
    }
    m_cmbCustType = new TPartyCombo(u"cmbCustType"_s, Durvan::CustomerKinds(), true, fields);
    // The combo starts with no entry chosen.
    m_cmbCustType->setCurrentIndex(-1);
    auto *typeLabel = new TShellLabel(u"lblCustBType"_s, T::CustomerTypeCaption(), fields);
    binder->bindText(m_cmbCustType, u"CustType"_s);
    // The type combo takes the next grid cell after the last edit.
    place(typeLabel, m_cmbCustType);
    m_labels.append(typeLabel);
    // Only the control columns 1, 3 and 5 stretch; label columns keep their natural width.
    for (int col = 1; col < FIELD_COLUMNS * 2; col += 2)
        grid->setColumnStretch(col, 1);
    layout()->addWidget(fields);
}

QList<QWidget *> CustomerPage::namedControls() const
{
    // Edits come first, then the combo, then the labels, including the type label.
    QList<QWidget *> controls;
    for (TPartyEdit *edit : m_edits)
        controls.append(edit);
    controls.append(m_cmbCustType);
    for (TShellLabel *label : m_labels)
        controls.append(label);
    return controls;
}

bool CustomerPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edtCustCode && event->type() == QEvent::KeyPress)
    {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the keypad Enter start the search; returning true keeps the
        // key from reaching the edit.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
        {
            emit quickSearchRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CustomerPage::setCodeState(CodeState state)
{
    // Plain puts back the default palette rather than one saved before.
    if (state == CodeState::Plain)
    {
        m_edtCustCode->setPalette(QPalette());
        return;
    }
    QPalette palette = m_edtCustCode->palette();
    // Any state other than Plain and Found gets the failure colour.
    palette.setColor(QPalette::Base, Durvan::colorFromTColor(Durvan::ThemeColor(
                                         state == CodeState::Found ? Durvan::trSuccess : Durvan::trFailure)));
    m_edtCustCode->setPalette(palette);
}

CustomerStrip::CustomerStrip(QAction *selectCustomer, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"pnlTopEdit"_s);
    setStyleSheet(PartyStyleSheet());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    // The three labels start empty until setSummary fills them.
    m_lblTopCustNameCap = new TShellLabel(u"lblTopCustNameCap"_s, QString(), this);
    m_lblTopCustName = new TShellLabel(u"lblTopCustName"_s, QString(), this);
    m_lblTopCustExInfo = new TShellLabel(u"lblTopCustExInfo"_s, QString(), this);
    QFont bold = m_lblTopCustName->font();
    bold.setBold(true);
    m_lblTopCustName->setFont(bold);
    for (TShellLabel *label : {m_lblTopCustNameCap, m_lblTopCustName, m_lblTopCustExInfo})
    {
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &TShellLabel::clicked, this, &CustomerStrip::customerPageRequested);
    }
    m_btnTopSelectCust = actionButton(u"btnTopSelectCust"_s, selectCustomer, this);
    row->addWidget(m_lblTopCustNameCap);
    row->addWidget(m_lblTopCustName);
    row->addSpacing(24);
    row->addWidget(m_lblTopCustExInfo, 1);
    row->addWidget(m_btnTopSelectCust);
    // Called last, once the button exists, to set the normal height and show the button.
    setCompact(false);
}

void CustomerStrip::setSummary(const QString &caption, const QString &name, const QString &fact)
{
    // An empty caption stays empty, so no lone colon shows; "Customer" becomes "Customer :".
    m_lblTopCustNameCap->setText(caption.isEmpty() ? QString() : caption + u" :"_s);
    m_lblTopCustName->setText(name);
    m_lblTopCustExInfo->setText(fact);
}

void CustomerStrip::setCompact(bool compact)
{
    setFixedHeight(compact ? COMPACT_STRIP_HEIGHT : STRIP_HEIGHT);
    m_btnTopSelectCust->setVisible(!compact);
}
