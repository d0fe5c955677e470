#include "sheet/widgets/GrideGallery.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/QVTheme.h"
#include "sheet/widgets/QVGride.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// The goods table of the sample sales sheet, with a date column added to show its editor.
const QStringList CAPTIONS = {
    u"ردیف"_s,  u"شرح کالا یا خدمات"_s,     u"تعداد"_s,  u"واحد"_s, u"قیمت واحد"_s, u"مبلغ کل"_s,
    u"تخفیف"_s, u"مالیات بر ارزش افزوده"_s, u"جمع کل"_s, u"تاریخ"_s};
const QStringList WIDTHS = {u"5%"_s,  u"24%"_s, u"7%"_s,  u"7%"_s,  u"12%"_s,
                            u"12%"_s, u"10%"_s, u"11%"_s, u"12%"_s, u"10%"_s};
const QString ATTRIBS = u"f,n,f,nl,f,f,f,f,f"_s;
const QString UNITS = u"#عدد,بسته,ساعت,دستگاه,کارتن"_s;
} // namespace

QImage RenderGrideGallery(TQVTheme theme)
{
    setCurrentTheme(theme);
    TQVGrideModel table; // before the page, so the grid goes first
    QWidget page;
    page.setLayoutDirection(Qt::RightToLeft);
    page.resize(1000, 290);
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *grid = new TQVGride(&table, &page);
    layout->addWidget(grid);
    TQVGrideModel *model = &table;
    model->setColCount(static_cast<int>(CAPTIONS.size()));
    for (int c = 0; c < model->ColCount(); ++c)
    {
        model->ColsAttrib[c].Caption = CAPTIONS.at(c);
        model->ColsAttrib[c].Width = WIDTHS.at(c);
    }
    // The description gives up the date column's share so that everything fits.
    model->ColsAttrib[1].Width = u"14%"_s;
    model->ColsAttrib[3].DefValue = UNITS;
    // The sample marks its money columns as numbers; the footer sums them.
    model->SetAttribs(ATTRIBS.split(u',').mid(0, 4).join(u',') + u",f$,f$,f$,f$,f$,t"_s);
    model->UpdateColumnsCaption();
    const QStringList units = UNITS.mid(1).split(u',');
    model->SetDataRows({
        {u"Vazir"_s, u"2"_s, units.value(0), u"1250000"_s, u"2500000"_s, u"0"_s, u"225000"_s, u"2725000"_s,
         u"1403/01/15"_s},
        {u"Durvan"_s, u"12"_s, units.value(1), u"48500"_s, u"582000"_s, u"2000"_s, u"52200"_s, u"632200"_s,
         u"1403/01/16"_s},
        // A description over two lines; its row grows to show both.
        {u"Qt 6.4\nWidgets, Sql"_s, u"1"_s, units.value(3), u"15750000.5"_s, u"15750000.5"_s, u"750000"_s, u"1350000"_s,
         u"16350000.5"_s, QString()},
        {u"QuaZip"_s, u"3"_s, units.value(4), u"100000"_s, u"300000"_s, u"0"_s, u"27000"_s, u"327000"_s, QString()},
    });
    // A filter on the unit column hides the last row; the footer counts and sums the rows shown.
    // The header of a filtered column is marked as the main window marks it.
    model->SetColumnFilter(3, {units.value(0), units.value(1), units.value(3)});
    QObject::connect(grid, &TQVGride::GetCellColor, grid, [model](int col, int row, TQVGrideCellLook &look) {
        if (row == 0 && model->ColumnFiltered(col))
            look.brush = colorFromTColor(0x04DF85);
    });
    QApplication::setActiveWindow(&page);
    page.show();
    grid->UpdateColumnWidths();
    // A date editor open on the empty date cell.
    const QModelIndex dateCell = model->index(2, 9);
    grid->View()->setCurrentIndex(dateCell);
    if (!grid->View()->indexWidget(dateCell))
        grid->View()->edit(dateCell);
    // Two selected quantities, outlined, with the handle that drags a series out of them.
    grid->View()->selectionModel()->select(QItemSelection(model->index(0, 2), model->index(1, 2)),
                                           QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();
    if (auto *editor = qobject_cast<QLineEdit *>(grid->View()->indexWidget(dateCell)))
        editor->setText(u"1403/01/17"_s);
    QApplication::processEvents();
    QImage image = page.grab().toImage();
    // The unit column's filter list, open under its header.
    grid->ShowFilterList(3);
    if (QListWidget *list = grid->FilterList())
    {
        QApplication::processEvents();
        QPainter painter(&image);
        painter.drawImage(page.mapFromGlobal(list->geometry().topLeft()), list->grab().toImage());
        list->close();
    }
    return image;
}
} // namespace Durvan
