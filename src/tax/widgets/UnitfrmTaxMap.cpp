/*
 * Builds the column map dialog: one TLCCapCombo row per tax field, each listing the invoice's
 * source columns, inside a scroll area under a bar with menu, help and OK buttons. The
 * TaxColumnMap member holds all the map's state. showModel copies its indices into the rows while
 * m_showing is set, and a user's pick flows back into the model through each row's
 * itemIndexChanged. OK stores the map text in the source, then GoSendTax fills a new editor from
 * the map and source and accepts or hides this dialog.
 */
#include "tax/widgets/UnitfrmTaxMap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "foundation/ColorUtils.h"
#include "foundation/DurvanDefines.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVHelpButton.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "tax/ITaxEditorWindow.h"
#include "tax/TaxMapTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int ROW_HEIGHT = 28;
constexpr int LABEL_WIDTH = 230;
// Each wheel notch moves the rows by WHEEL_STEP pixels, whatever the size of the notch's delta.
constexpr int WHEEL_STEP = 15;
constexpr QSize CLIENT_SIZE(514, 537);
} // namespace

TLCCapCombo::TLCCapCombo(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(ROW_HEIGHT);
    // Without this the row would not paint its palette's Window colour, and ApplyTheme's banding
    // of odd rows would not show.
    setAutoFillBackground(true);
    FLable = new QLabel(this);
    FLable->setFixedWidth(LABEL_WIDTH);
    FLable->setWordWrap(true);
    FLable->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    FCombo = new TQVComboBox(this);
    FCombo->setEditable(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FLable);
    layout->addWidget(FCombo, 1);
    connect(FCombo, &QComboBox::currentIndexChanged, this, &TLCCapCombo::itemIndexChanged);
}

QString TLCCapCombo::Caption() const
{
    return FLable->text();
}

void TLCCapCombo::setCaption(const QString &caption)
{
    FLable->setText(caption);
}

int TLCCapCombo::ItemIndex() const
{
    return FCombo->currentIndex();
}

void TLCCapCombo::setItemIndex(int index)
{
    // Any index outside 0..count-1 becomes -1, meaning no selection; for example, 5 with three
    // items clears the row instead of being passed on.
    FCombo->setCurrentIndex(index >= 0 && index < FCombo->count() ? index : -1);
}

void TLCCapCombo::setItems(const QStringList &items)
{
    // Signals are blocked so clearing and refilling emit no itemIndexChanged; otherwise the dialog
    // would write a cleared choice into the map for this field.
    const QSignalBlocker blocker(FCombo);
    FCombo->clear();
    FCombo->addItems(items);
    FCombo->setCurrentIndex(-1);
}

void TLCCapCombo::setComboFontColor(const QColor &color)
{
    QPalette palette = FCombo->palette();
    // All three roles are set so the chosen colour holds whichever role the style uses to draw the
    // combo's text.
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    FCombo->setPalette(palette);
}

TfrmTaxMap::TfrmTaxMap(ITaxSendSource &source, ITaxEditorFactory *editors, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint),
      m_source(source), m_editors(editors)
{
    setObjectName(u"frmTaxMap"_s);
    setWindowTitle(TaxMapTexts::MapCaption);
    setLayoutDirection(Qt::RightToLeft);
    setFont(QFont(u"Vazir"_s, font().pointSize()));
    setMinimumSize(350, 300);
    setMaximumWidth(750);

    btnMenu = new QToolButton(this);
    btnMenu->setObjectName(u"btnMenu"_s);
    btnMenu->setText(u"☰"_s);
    btnMenu->setFixedSize(34, 34);
    pmMain = new QMenu(this);
    pmMain->setObjectName(u"pmMain"_s);
    QAction *mnuReset = pmMain->addAction(TaxMapTexts::MapReset);
    mnuReset->setObjectName(u"mnuReset"_s);
    connect(mnuReset, &QAction::triggered, this, &TfrmTaxMap::mnuResetClick);
    // The menu opens at the button's left edge, directly below it, in global coordinates.
    connect(btnMenu, &QToolButton::clicked, this,
            [this] { pmMain->popup(btnMenu->mapToGlobal(QPoint(0, btnMenu->height()))); });
    btnHelp = new TQVHelpButton(this);
    btnHelp->setObjectName(u"btnHelp"_s);
    btnHelp->setProperty("HelpKeyword", u"qtax.qtax"_s);
    btnOk = new QPushButton(TaxMapTexts::MapOk, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnOk->setMinimumWidth(90);
    connect(btnOk, &QPushButton::clicked, this, &TfrmTaxMap::btnOkClick);
    lblInstruction = new QLabel(TaxMapTexts::MapInstruction, this);
    lblInstruction->setObjectName(u"lblInstruction"_s);
    lblInstruction->setWordWrap(true);

    scrlbxMain = new QScrollArea(this);
    scrlbxMain->setObjectName(u"scrlbxMain"_s);
    scrlbxMain->setFrameShape(QFrame::NoFrame);
    scrlbxMain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrlbxMain->setWidgetResizable(true);
    auto *rows = new QWidget(scrlbxMain);
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(10, 15, 10, 10);
    rowsLayout->setSpacing(3);
    const QList<TaxMapField> &fields = TaxMapFields();
    // Rows are appended to FCapCombos in field order, so a row's index equals its field number, as
    // row() and the model's itemIndex(j) assume.
    for (int j = 0; j < TaxColumnMap::FieldCount; ++j)
    {
        auto *capCombo = new TLCCapCombo(rows);
        capCombo->setObjectName(u"capCombo"_s + QString::number(j));
        capCombo->setCaption(fields.at(j).caption);
        capCombo->setComboFontColor(Qt::black);
        // The filter sits on each combo as well as the viewport; otherwise a wheel turn over a
        // closed combo would change its choice.
        capCombo->combo()->installEventFilter(this);
        connect(capCombo, &TLCCapCombo::itemIndexChanged, this, [this, j](int index) {
            // m_showing is true only during showModel, so the model's own indices are not written
            // back into it.
            if (!m_showing)
                m_map.setItemIndex(j, index);
        });
        rowsLayout->addWidget(capCombo);
        FCapCombos.append(capCombo);
    }
    rowsLayout->addStretch(1);
    scrlbxMain->setWidget(rows);
    scrlbxMain->viewport()->installEventFilter(this);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(btnMenu);
    top->addWidget(btnHelp);
    top->addStretch(1);
    top->addWidget(btnOk);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addWidget(lblInstruction);
    layout->addWidget(scrlbxMain, 1);
    resize(CLIENT_SIZE);
    // The lists are filled only after every row exists, and the theme is applied last so the
    // banding covers all rows.
    UpdateSourceColsStrList();
    ApplyTheme(Durvan::CurrentTheme());
}

bool TfrmTaxMap::ApplyTheme(TQVTheme)
{
    // Every other row a shade off the background the theme gave the form.
    const TColor base = Durvan::tcolorFromColor(palette().color(QPalette::Window));
    // Rows 1, 3, 5 and so on get the background adjusted by -0.05; rows 0, 2, 4 keep the form's
    // own colour.
    const QColor odd = Durvan::colorFromTColor(Durvan::AdjustColorBrightness(base, true, -0.05F));
    for (int j = 1; j < FCapCombos.size(); j += 2)
    {
        QPalette rowPalette = FCapCombos.at(j)->palette();
        rowPalette.setColor(QPalette::Window, odd);
        FCapCombos.at(j)->setPalette(rowPalette);
    }
    return true;
}

TfrmTaxMap::~TfrmTaxMap() = default;

void TfrmTaxMap::UpdateSourceColsStrList()
{
    // Selections are cleared before the lists are replaced because the old indices refer to the
    // previous column list; showModel then shows the cleared model.
    m_map.clearSelections();
    const QStringList items = m_map.sourceItems();
    for (TLCCapCombo *capCombo : std::as_const(FCapCombos))
        capCombo->setItems(items);
    showModel();
}

bool TfrmTaxMap::ResolveByMap()
{
    m_map.resolveByMap();
    showModel();
    // True when the map matched at least one field.
    return m_map.resolvedCount() > 0;
}

void TfrmTaxMap::setMap(const QString &map)
{
    m_map.setMapText(map);
    showModel();
}

void TfrmTaxMap::showModel()
{
    m_showing = true;
    for (int j = 0; j < FCapCombos.size(); ++j)
        FCapCombos.at(j)->setItemIndex(m_map.itemIndex(j));
    m_showing = false;
}

bool TfrmTaxMap::GoSendTax()
{
    // Without an editor factory nothing opens and the caller gets false.
    if (!m_editors)
        return false;
    // The callback given to the new editor brings this dialog back to the front: it shows, raises
    // and activates it.
    ITaxEditorWindow &editor = m_editors->NewEditor([this] {
        show();
        raise();
        activateWindow();
    });
    QString rateNotice;
    // BuildTaxEditorFill may write a notice into rateNotice; that notice is shown in a message
    // dialog before this dialog closes.
    editor.FillFromInvoice(BuildTaxEditorFill(m_map, m_source, rateNotice));
    if (!rateNotice.isEmpty())
        Durvan::ShowMessageDialog(rateNotice, QString(), 0);
    // When the dialog was run by exec it is accepted, so ShowModal returns; otherwise it is only
    // hidden. The editor is shown only after this.
    if (isModal() && isVisible())
        accept();
    else
        hide();
    editor.ShowWithValueColumns();
    return true;
}

int TfrmTaxMap::ShowModal()
{
    return exec();
}

void TfrmTaxMap::btnOkClick()
{
    // The map is stored before sending, so it is kept even when no factory is set and GoSendTax
    // returns false.
    m_source.StoreMap(Map());
    GoSendTax();
}

void TfrmTaxMap::mnuResetClick()
{
    // Every field's model index is set to 0 before matching again by map; ResolveByMap then
    // redraws the rows.
    for (int j = 0; j < TaxColumnMap::FieldCount; ++j)
        m_map.setItemIndex(j, 0);
    ResolveByMap();
}

bool TfrmTaxMap::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel scrolls the rows by a fixed step and never changes a row's choice.
    if (event->type() == QEvent::Wheel)
    {
        // Only the vertical delta counts, and only its sign: a positive delta scrolls up 15
        // pixels, a negative one down 15.
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        QScrollBar *bar = scrlbxMain->verticalScrollBar();
        if (delta != 0)
            bar->setValue(bar->value() + (delta > 0 ? -WHEEL_STEP : WHEEL_STEP));
        // The event is consumed even when the delta is zero, so neither the combo nor the scroll
        // area handles it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
