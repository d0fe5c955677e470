/*
 * Drives the search panel against a four-column grid whose column 3 is hidden. It checks which
 * cell each press selects, when the start-again question is asked, and that a match found only in
 * a hidden column selects nothing.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "documents/DocumentTexts.h"
#include "sheet/QVGrideModel.h"
#include "shell/widgets/SearchPanel.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Stands in for the grid: it hands the panel its model, reports every column but 3 as shown, and
// records each cell the panel selects, in order.
class GridTarget final : public ISearchTarget
{
public:
    TQVGrideModel *SearchModel() override { return &model; }
    bool ColumnShown(int col) override { return col != 3; }
    void SelectCell(int col, int row) override { selected.append(QPoint(col, row)); }

    TQVGrideModel model{0};
    QList<QPoint> selected;
};
} // namespace

TEST(SearchPanel, FindsShownCellsAndOffersToStartAgain)
{
    ProgramLook look;
    GridTarget target;
    target.model.setColCount(4);
    target.model.SetAttribs(u"n,n,n,n"_s);
    // Each row has three values for four columns. The first value lands in grid column 1 and the
    // first row in grid row 1, as the expected QPoint(1, 1) for "Blue pen" shows. "hidden blue"
    // and "secret" sit in the hidden column 3.
    target.model.SetDataRows({{u"Blue pen"_s, u"5"_s, u"hidden blue"_s}, {u"ink"_s, u"6"_s, u"secret"_s}});
    FakePrompts prompts;
    // A no answer keeps the panel from starting over, so the questions pile up and can be counted.
    prompts.answerYes = false;
    SearchPanel panel;
    panel.setTarget(&target, &prompts);
    panel.columnBox()->addItem(u"همه"_s, -1);
    panel.columnBox()->addItem(u"شرح کالا"_s, 1);
    panel.columnBox()->addItem(u"تعداد"_s, 2);

    panel.Search();
    EXPECT_TRUE(panel.isVisible()) << "the first press shows the panel";
    panel.textBox()->setText(u"BLUE"_s);
    // Matching ignores case: "BLUE" finds "Blue pen".
    panel.Search();
    EXPECT_EQ(target.selected, QList<QPoint>{QPoint(1, 1)});
    panel.Search();
    EXPECT_EQ(prompts.questions, QStringList{Durvan::DocumentTexts::SearchRestart}) << "the hidden match is passed";

    panel.textBox()->setText(u"secret"_s);
    panel.Search();
    EXPECT_EQ(prompts.questions.size(), 2) << "matches only in hidden columns end with the question";
    EXPECT_EQ(target.selected.size(), 1);

    panel.columnBox()->setCurrentIndex(2);
    panel.textBox()->setText(u"6"_s);
    panel.Search();
    EXPECT_EQ(target.selected.last(), QPoint(2, 2));
    const QImage picture = panel.grab().toImage();
    const QByteArray folder = qgetenv("DURVAN_PICTURES");
    if (!folder.isEmpty())
        picture.save(QString::fromLocal8Bit(folder) + u"/search-panel.png"_s);
}
