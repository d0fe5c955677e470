#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QFont>
#include <QTest>

#include "JourneyHarness.h"
#include "foundation/widgets/QVColorButton.h"
#include "sheet/DurvanDocument.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "shell/exchange/widgets/UnitfrmImportExcel.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"
#include "support/ReadingOrder.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

// The shipped sheet's goods table.
constexpr int SHARH = 1;
constexpr int COUNT = 2;
constexpr int FEE = 4;
constexpr int PRICE = 5;

const QString NO_NUMBER = u"(1+2)*2"_s;

class SpreadsheetImportJourney : public JourneyTest
{
protected:
    void TearDown() override
    {
        TfrmImportExcel::ChooseFile = m_chooseFile;
        JourneyTest::TearDown();
    }

    // A list of goods as a shop keeps it: the first one's count written as a sum the grid does not
    // work out.
    QString goodsFile() const
    {
        const QString path = homeFile(u"goods.csv"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(u"شرح کالا,تعداد,قیمت واحد\noil,%1,1000\nsalt,2,500\n"_s.arg(NO_NUMBER).toUtf8());
        return path;
    }

    // The boxes that named the count left out, with where it stood in the file.
    QStringList leftOutBoxes() const
    {
        QStringList named;
        for (const QString &box : boxes())
        {
            if (box.contains(NO_NUMBER))
                named.append(box);
        }
        return named;
    }

    // Each imported goods row as it stands: the oil's count left empty and nothing run together with
    // its price; the salt's calculated.
    void expectRowsIn(int oil) const
    {
        EXPECT_EQ(invoice().Cell(0, SHARH, oil), u"oil"_s);
        EXPECT_EQ(invoice().Cell(0, COUNT, oil), QString());
        EXPECT_EQ(invoice().Cell(0, FEE, oil), u"1000"_s);
        EXPECT_EQ(invoice().Cell(0, PRICE, oil), u"0"_s);
        EXPECT_EQ(invoice().Cell(0, SHARH, oil + 1), u"salt"_s);
        EXPECT_EQ(invoice().Cell(0, PRICE, oil + 1), u"1000"_s);
    }

private:
    const decltype(TfrmImportExcel::ChooseFile) m_chooseFile = TfrmImportExcel::ChooseFile;
};

// The count of a CSV row was "(1+2)*2", which the grid's keys refuse in a number column: the
// import put it in all the same, the amount showed "(1+2)*21000" and the sums left the row out,
// without a word. The text stays out, the rest comes in, and the user is told once, naming the
// cell: at start-up ("/iexcel:") and through the ribbon's "از فایل اکسل" alike.
TEST_F(SpreadsheetImportJourney, ATextThatIsNoNumberStaysOutOfANumberColumnAndIsNamedOnce)
{
    const QString goods = goodsFile();
    ASSERT_FALSE(startProgram({u"/iexcel:"_s + goods}));
    // The sheet starts with five empty rows: the first worksheet row fills the last of them.
    expectRowsIn(5);
    EXPECT_EQ(invoice().TotalText(), u"1,100"_s);
    QStringList named = leftOutBoxes();
    ASSERT_EQ(named.size(), 1) << boxes().join(u"\n---\n"_s).toStdString();
    EXPECT_TRUE(named.first().contains(u"سطر 2، ستون «تعداد»"_s)) << named.first().toStdString();
    // In the Persian box the text reads as in the file, not "2*(1+2)".
    for (const QString &line : named.first().split(u'\n'))
    {
        if (line.contains(NO_NUMBER))
        {
            EXPECT_TRUE(DurvanTest::DrawnAsTyped(line, NO_NUMBER, window().font())) << line.toStdString();
        }
    }

    const QString file = homeFile(u"Documents/imported.qkf"_s);
    dialogs.saveNames = {file};
    trigger(actions().acSave);
    ASSERT_TRUE(QFile::exists(file)) << dialogs.messages.join(u'\n').toStdString();
    const Journey::DocumentReadBack saved = readDocument(file);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_EQ(saved.value(Durvan::CellKey(0, SHARH, 5)), u"oil"_s);
    EXPECT_EQ(saved.value(Durvan::CellKey(0, COUNT, 5)), QString());
    EXPECT_EQ(saved.value(Durvan::CellKey(0, COUNT, 6)), u"2"_s);

    // Again through the ribbon and the window: the file chosen with its button, the rows brought in
    // with "وارد کردن".
    TfrmImportExcel::ChooseFile = [goods](QWidget *, const QString &, const QString &) { return goods; };
    const bool shown = Journey::whileModal<QDialog>([this] { trigger(actions().actImportExcel); },
                                                    [](QDialog &modal) {
                                                        auto *dialog = qobject_cast<TfrmImportExcel *>(&modal);
                                                        ASSERT_TRUE(dialog) << "the import window did not open";
                                                        QTest::mouseClick(dialog->btnOpenExcel, Qt::LeftButton);
                                                        ASSERT_TRUE(dialog->btnImport->isEnabled());
                                                        QTest::mouseClick(dialog->btnImport, Qt::LeftButton);
                                                    });
    ASSERT_TRUE(shown);
    expectRowsIn(7);
    EXPECT_EQ(invoice().TotalText(), u"2,200"_s);
    named = leftOutBoxes();
    ASSERT_EQ(named.size(), 2) << "one box for each import";
    EXPECT_EQ(named.last(), named.first());
}
} // namespace
