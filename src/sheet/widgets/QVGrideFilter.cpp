/*
 * Places the filter button of each column header and opens a pop-up checklist of one column's
 * values. FilterButtonRect gives the button's rectangle in the header viewport's coordinates, the
 * same ones its mouse clicks use. ShowFilterList checks each value found in the model's
 * ColumnFilter and writes the checked values back through SetColumnFilter on every change. Opening
 * a list closes the one m_filterList holds.
 */
#include "sheet/widgets/QVGride.h"

// The header filter's buttons and the list of a column's values.

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/QVStringTools.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/SheetTexts.h"

#include "sheet/widgets/QVGrideParts.h"

using namespace Qt::Literals::StringLiterals;
using namespace QVGrideParts;

QRect TQVGride::FilterButtonRect(int col) const
{
    const QHeaderView *header = m_view->horizontalHeader();
    // Column 0 gets no button, as in paintSection; an empty rectangle contains no point, so a
    // click there goes on to the header.
    if (col < 1 || col >= m_model->ColCount() || header->isSectionHidden(col))
        return {};
    const QRect section(header->sectionViewportPosition(col), 0, header->sectionSize(col), header->height());
    return GrideHeader::buttonIn(section);
}

void TQVGride::ShowFilterList(int col)
{
    if (m_filterList)
        m_filterList->close();
    auto *list = new QListWidget(this);
    m_filterList = list;
    list->setObjectName(u"grideFilterList"_s);
    list->setWindowFlags(Qt::Popup);
    // Deleted on close, so each opening rebuilds the list from the model's current values and
    // filter.
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->setLayoutDirection(layoutDirection());
    // Escape and a click elsewhere close it; the grid's filter sees both.
    list->installEventFilter(this);
    list->setFont(m_view->font());
    // A pop-up takes the application's palette, dark in the dark theme: there the near-black
    // text of the light one would not read, so it takes the theme's text colour.
    QPalette palette = list->palette();
    const bool dark = Durvan::CurrentTheme() == TQVTheme::mtDark;
    palette.setColor(QPalette::Text, dark ? tc(Durvan::ThemeColor(Durvan::trText)) : tc(FilterListText));
    list->setPalette(palette);
    {
        const QScopedValueRollback filling(m_fillingFilter, true);
        const QStringList accepted = m_model->ColumnFilter(col);
        auto *all = new QListWidgetItem(Durvan::SheetTexts::FilterAll, list);
        all->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // An empty accepted list means the column is not filtered, shown by checking "All".
        all->setCheckState(accepted.isEmpty() ? Qt::Checked : Qt::Unchecked);
        // Numbers and small calculations read as in the column's cells ("2.5*2", not "2*2.5");
        // the filter takes the text itself.
        const bool numbers = m_model->IsFloatOnlyColumn(col);
        for (const QString &text : m_model->FilterItems(col))
        {
            auto *item = new QListWidgetItem(numbers ? Durvan::IsolatedLeftToRight(text) : text, list);
            // The raw text is kept apart from the shown text, which may carry direction marks,
            // because the filter compares raw text.
            item->setData(Qt::UserRole, text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(accepted.contains(text) ? Qt::Checked : Qt::Unchecked);
        }
    }
    connect(list, &QListWidget::itemChanged, this, [this, col, list](QListWidgetItem *item) {
        if (m_fillingFilter)
            return;
        // The check states set below would otherwise re-enter this handler.
        const QScopedValueRollback filling(m_fillingFilter, true);
        QListWidgetItem *all = list->item(0);
        // Checking "All" clears every value, which leaves the filter empty. For example, with A
        // and B checked, checking "All" unchecks both and sends an empty list.
        if (item == all && all->checkState() == Qt::Checked)
        {
            for (int i = 1; i < list->count(); ++i)
                list->item(i)->setCheckState(Qt::Unchecked);
        }
        QStringList accepted;
        for (int i = 1; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                accepted.append(list->item(i)->data(Qt::UserRole).toString());
        // Unchecking "All" by hand while no value is checked puts its check back.
        all->setCheckState(accepted.isEmpty() ? Qt::Checked : Qt::Unchecked);
        m_model->SetColumnFilter(col, accepted);
    });
    const QHeaderView *header = m_view->horizontalHeader();
    const int rows = std::min(list->count(), 10);
    const int width = std::max(160, header->sectionSize(col));
    // For example, "All" and three values with a row height of 20 and a frame of 1 give 4 × 20 + 2
    // + 4 = 86.
    const int height = rows * list->sizeHintForRow(0) + 2 * list->frameWidth() + 4;
    // Under the column, growing away from where its caption starts.
    const int left = header->sectionViewportPosition(col);
    // For example, with left at 300, a section of 100 and a width of 160, x is 240, so the list
    // ends at the section's right edge.
    const int x = isRightToLeft() ? left + header->sectionSize(col) - width : left;
    // A pop-up is a top-level window, so it is placed in global coordinates.
    const QPoint below = header->viewport()->mapToGlobal(QPoint(x, header->height()));
    list->setGeometry(QRect(below, QSize(width, height)));
    list->show();
}
