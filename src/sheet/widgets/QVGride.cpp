#include "sheet/widgets/QVGride.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"

using namespace Qt::Literals::StringLiterals;
using Kind = TQVGrideModel::EditorKind;

namespace
{
constexpr int RowHeight = 25;
constexpr int HeaderHeight = 48;
const char *const GregorianFormat = "yyyy/MM/dd";

QColor tc(TColor color)
{
    return Durvan::colorFromTColor(color);
}

// The fixed last row: the row count under the row numbers and each column's sum under it.
class GrideFooter : public QWidget
{
public:
    explicit GrideFooter(TQVGride *grid) : QWidget(grid), m_grid(grid) { setFixedHeight(RowHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const TQVGride::Colors &colors = m_grid->ThemeColors();
        p.fillRect(rect(), colors.footer);
        p.setPen(colors.footerText);
        QFont bold = m_grid->View()->font();
        bold.setBold(true);
        p.setFont(bold);
        QTableView *view = m_grid->View();
        TQVGrideModel *model = m_grid->Model();
        // The row count sits under the row numbers.
        const QWidget *numbers = view->verticalHeader();
        // Both sit in the grid, beside the footer rather than in it.
        const int numbersX = numbers->mapTo(m_grid, QPoint(0, 0)).x() - x();
        const QRect numbersRect(numbersX, 0, numbers->width(), height());
        p.drawText(numbersRect, Qt::AlignCenter, model->FooterText(0));
        const QHeaderView *header = view->horizontalHeader();
        const int origin = view->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
        p.setClipRect(QRect(origin, 0, view->viewport()->width(), height()));
        for (int c = 1; c < model->ColCount(); ++c)
        {
            if (header->isSectionHidden(c))
                continue;
            const QRect cell(origin + header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
            p.setPen(colors.footerBorder);
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.setPen(colors.footerText);
            p.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignCenter, model->FooterText(c));
        }
    }

private:
    TQVGride *m_grid;
};

QString editorText(QWidget *editor)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentText();
    if (auto *date = qobject_cast<QDateEdit *>(editor))
        return date->date().toString(QLatin1StringView(GregorianFormat));
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text();
    return {};
}

void setEditorText(QWidget *editor, const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
    {
        const int at = combo->findText(text);
        if (at >= 0)
            combo->setCurrentIndex(at);
        else if (combo->isEditable())
            combo->setEditText(text);
    }
    else if (auto *date = qobject_cast<QDateEdit *>(editor))
    {
        const QDate value = QDate::fromString(text, QLatin1StringView(GregorianFormat));
        date->setDate(value.isValid() ? value : QDate::currentDate());
    }
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
}
} // namespace

// ---- editors ----------------------------------------------------------------------------------

std::function<QString(QWidget *, const QString &)> TQVGrideDelegate::ChoosePicture =
    [](QWidget *parent, const QString &folder) { return QFileDialog::getOpenFileName(parent, QString(), folder); };

TQVGrideDelegate::TQVGrideDelegate(TQVGride *grid) : QStyledItemDelegate(grid), m_grid(grid)
{
}

QWidget *TQVGrideDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const TQVGrideModel *model = m_grid->Model();
    const int col = index.column();
    const int row = index.row() + 1;
    switch (model->ColumnEditor(col))
    {
    case Kind::List:
    case Kind::FixedList: {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(u"grideCombo"_s);
        combo->setEditable(model->ColumnEditor(col) == Kind::List);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->addItems(model->ColumnListItems(col));
        return combo;
    }
    case Kind::SolarDate: {
        auto *picker = new TSolarDatePicker(parent);
        picker->setObjectName(u"grideSolarDate"_s);
        return picker;
    }
    case Kind::GregorianDate: {
        auto *date = new QDateEdit(parent);
        date->setObjectName(u"grideDate"_s);
        date->setDisplayFormat(QLatin1StringView(GregorianFormat));
        date->setCalendarPopup(true);
        return date;
    }
    case Kind::PicturePath: {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(u"gridePicture"_s);
        QAction *ellipsis = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
        ellipsis->setObjectName(u"grideEllipsis"_s);
        ellipsis->setText(u"..."_s);
        connect(ellipsis, &QAction::triggered, edit, [edit] {
            const QFileInfo current(edit->text());
            const QString chosen = ChoosePicture(edit, current.exists() ? current.absolutePath() : QString());
            if (!chosen.isEmpty())
                edit->setText(chosen);
        });
        return edit;
    }
    case Kind::Plain:
        break;
    }
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(u"grideEdit"_s);
    TQVGride *grid = m_grid;
    connect(edit, &QLineEdit::textEdited, edit, [grid, edit, col, row] { grid->editorTextEdited(edit, col, row); });
    return edit;
}

void TQVGrideDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QString text = index.data(Qt::EditRole).toString();
    if (text.trimmed().isEmpty())
    {
        const QString start = m_grid->Model()->DefaultEditText(index.column());
        if (!start.isEmpty())
        {
            text = start;
            emit m_grid->Changed();
        }
    }
    setEditorText(editor, text);
}

void TQVGrideDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, editorText(editor), Qt::EditRole);
}

void TQVGrideDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QModelIndex current = m_grid->View()->currentIndex();
    const bool activeRow = current.isValid() && current.row() == index.row() && m_grid->Model()->DataRowCount() > 2;
    if (current == index)
    {
        item.backgroundBrush = m_grid->ThemeColors().activeCell;
        item.palette.setColor(QPalette::Text, m_grid->ThemeColors().activeCellText);
        item.font.setBold(true);
    }
    else if (activeRow && !index.data(Qt::BackgroundRole).isValid())
        item.backgroundBrush = m_grid->ThemeColors().activeRow;
    // The selection is outlined, never filled.
    item.state &= ~QStyle::State_Selected;
    item.state &= ~QStyle::State_HasFocus;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    if (option.state & QStyle::State_Selected)
    {
        painter->setPen(QPen(m_grid->ThemeColors().activeCell, 1));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
}

// ---- the grid ---------------------------------------------------------------------------------

TQVGride::TQVGride(int iIndex, QWidget *parent)
    : QWidget(parent), m_model(new TQVGrideModel(iIndex, this)), m_view(new QTableView(this)),
      m_footer(new GrideFooter(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    m_view->setObjectName(u"grideView"_s);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new TQVGrideDelegate(this));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setFont(QFont(u"Vazir"_s, 10));
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(true);
    m_view->setSortingEnabled(false);
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_view->verticalHeader()->setMinimumSectionSize(RowHeight);
    m_view->verticalHeader()->setFixedWidth(40);
    m_view->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_view->horizontalHeader()->setFixedHeight(HeaderHeight);
    m_view->horizontalHeader()->setSectionsMovable(false);
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_view->horizontalHeader()->setMinimumSectionSize(0);
    m_view->setColumnHidden(0, true);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    connect(m_model, &TQVGrideModel::CellsChanged, this, &TQVGride::CellsChanged);
    connect(m_model, &TQVGrideModel::Changed, this, &TQVGride::Changed);
    connect(m_model, &TQVGrideModel::FooterChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &TQVGrideModel::LayoutChanged, this, &TQVGride::UpdateColumnWidths);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_view->setColumnHidden(0, true);
        UpdateColumnWidths();
    });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (current.isValid())
                    emit SelectCell(current.column(), current.row() + 1);
                // The active row and cell are drawn differently.
                if (previous.isValid())
                    m_view->viewport()->update();
            });
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (m_model->EditsOnClick(index.column()))
            m_view->edit(index);
    });
    connect(m_view->verticalHeader(), &QHeaderView::sectionClicked, m_view, &QTableView::selectRow);
    ApplyTheme(Durvan::CurrentTheme());
}

bool TQVGride::ApplyTheme(TQVTheme theme)
{
    using namespace Durvan;
    const bool light = theme == TQVTheme::mtWhite;
    const QColor gridColor = light ? tc(0xF0F0F0) : tc(ThemeColorOf(trForm, theme));
    const QColor text = tc(ThemeColorOf(trText, theme));
    const QColor fixedText = light ? QColor(Qt::white) : text;
    const QColor band1 = light ? tc(0xFCFCFC) : tc(0x222222);
    const QColor band2 = light ? tc(0xF1F1F1) : tc(0x333333);
    const QColor lines = light ? tc(0xC0C0C0) : tc(0x555555);
    const QColor fixedFrom = light ? tc(0xB98C02) : tc(0x352B20);
    m_colors.activeCell = light ? tc(0xA37600) : tc(0x684D1A);
    m_colors.activeCellText = light ? QColor(Qt::white) : text;
    m_colors.activeRow = light ? tc(0xF9F4E2) : tc(0x453B30);
    m_colors.footer = light ? tc(0xAEA18A) : tc(0x251B10);
    m_colors.footerBorder = tc(0xDADADA);
    m_colors.footerText = light ? QColor(Qt::white) : text;
    const QString css =
        u"QTableView { background: %1; alternate-background-color: %2; color: %3; gridline-color: %4;"
        " selection-background-color: transparent; selection-color: %3; }"
        " QHeaderView { background: %5; }"
        " QHeaderView::section { color: %6; border: 1px solid %4;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %7, stop:1 %8); }"
        " QTableCornerButton::section { background: %7; border: 1px solid %4; }"_s.arg(
            band1.name(), band2.name(), text.name(), lines.name(), gridColor.name(), fixedText.name(),
            fixedFrom.name(), tc(0xD6D6D6).name());
    m_view->setStyleSheet(css);
    Durvan::SetWidgetColors(this, ThemeColorOf(trForm, theme), ThemeColorOf(trText, theme));
    m_footer->update();
    return true;
}

void TQVGride::UpdateColumnWidths()
{
    const QList<int> widths = m_model->ColumnWidths(m_view->viewport()->width());
    for (int c = 1; c < widths.size(); ++c)
    {
        m_view->setColumnHidden(c, widths.at(c) <= 0);
        if (widths.at(c) > 0)
            m_view->setColumnWidth(c, widths.at(c));
    }
    m_footer->update();
}

void TQVGride::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateColumnWidths();
}

void TQVGride::MoveNextCell()
{
    const QModelIndex current = m_view->currentIndex();
    const int lastCol = m_model->ColCount() - 1;
    int col = current.isValid() ? current.column() : 0;
    int row = current.isValid() ? current.row() : 0;
    do
        ++col;
    while (col <= lastCol && m_view->isColumnHidden(col));
    if (col > lastCol)
    {
        col = 1;
        ++row;
    }
    if (row >= m_model->DataRowCount())
    {
        bool allow = true;
        emit CanAddRow(allow);
        if (!allow)
            return;
        m_model->AddRow();
        emit AutoAddRow();
    }
    m_view->setCurrentIndex(m_model->index(row, col));
}

void TQVGride::InsertRowAfterCurrent()
{
    bool allow = true;
    emit CanInsertRow(allow);
    if (!allow)
        return;
    const QModelIndex current = m_view->currentIndex();
    const int after = current.isValid() ? current.row() + 1 : m_model->DataRowCount();
    m_model->InsertRow(after);
    emit AutoInsertRow();
    m_view->setCurrentIndex(m_model->index(after, current.isValid() ? current.column() : 1));
}

bool TQVGride::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress)
    {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        {
            MoveNextCell();
            return true;
        }
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier)
        {
            InsertRowAfterCurrent();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TQVGride::editorTextEdited(QLineEdit *editor, int col, int row)
{
    if (m_model->IsFloatOnlyColumn(col) && !m_inOnEdit)
    {
        m_inOnEdit = true;
        const Durvan::TypedNumber typed = Durvan::ReformatTypedNumber(editor->text(), editor->cursorPosition());
        if (typed.text != editor->text())
        {
            editor->setText(typed.text);
            editor->setCursorPosition(typed.caret);
        }
        m_inOnEdit = false;
    }
    emit EditChange(col, editor->text(), row);
}
