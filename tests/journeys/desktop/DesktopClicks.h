#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

// Where a user clicks on the desktop journeys' controls.
namespace Desktop
{
// Where a user clicks to open a box's list: anywhere on a plain box, on the arrow of one that
// takes typing (a click on its text only puts the caret there).
inline QPoint arrowOf(QComboBox *box)
{
    if (!box->isEditable())
        return box->rect().center();
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    for (int x = 0; x < box->width(); ++x)
    {
        const QPoint point(x, box->height() / 2);
        if (box->style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, point, box) == QStyle::SC_ComboBoxArrow)
            return point + QPoint(4, 0);
    }
    return box->rect().center();
}

// Opens a box's list with a click on it and clicks the entry of that row, as a user picks from
// it; what went wrong, or nothing.
inline QString pickWithMouse(QComboBox *box, int row)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, arrowOf(box));
    QWidget *list = box->view()->window();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, 2000))
        return QStringLiteral("the list did not open");
    // An open list takes no click within a double-click's time (a user's hand is slower).
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QAbstractItemView *view = box->view();
    const QModelIndex entry = box->model()->index(row, box->modelColumn());
    view->scrollTo(entry);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(entry).center());
    if (!QTest::qWaitFor([list] { return !list->isVisible(); }, 2000))
        return QStringLiteral("the list did not close");
    return {};
}
} // namespace Desktop
