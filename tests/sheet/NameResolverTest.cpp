#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "FormulaTestSupport.h"
#include "sheet/EndCalcFieldList.h"
#include "sheet/NameResolver.h"
#include "sheet/QVGrideModel.h"

namespace
{
// A window's controls as a table of texts; names are matched ignoring letter case.
class FakeControls : public NamedControls
{
public:
    bool HasControl(const QString &name) const override { return texts.count(name.toLower()) > 0; }
    void GetSetControlText(const QString &name, bool get, QString &result, const QString &value) override
    {
        if (get)
            result = texts.at(name.toLower());
        else
            texts[name.toLower()] = value;
    }
    QString GetSetLabelCaption(const QString &name, bool get, const QString &value) override
    {
        const auto found = labels.find(name.toLower());
        if (found == labels.end())
            return {};
        if (!get)
            found->second = value;
        return found->second;
    }
    void HideLabel(const QString &name) override { hidden.insert(name.toLower()); }
    bool CanWrite(const QString &name) const override
    {
        return HasControl(name) && readOnly.count(name.toLower()) == 0;
    }
    bool HasSellerProfiles() const override { return main; }
    int SelectedCom() const override { return selected; }
    void SelectCom(int profile) override { selected = profile; }

    std::map<QString, QString> texts;
    std::map<QString, QString> labels;
    std::set<QString> hidden;
    std::set<QString> readOnly;
    bool main = false;
    int selected = 1;
};

class FakeHost : public NameResolverHost
{
public:
    TQVGrideModel *GridOfTable(int table) override
    {
        return table >= 0 && table < static_cast<int>(grids.size()) ? grids.at(static_cast<std::size_t>(table)).get()
                                                                    : nullptr;
    }
    EndCalcFieldList *FieldList() override { return &fields; }
    QStringList ColumnNames(int table) const override
    {
        const auto found = names.find(table);
        return found == names.end() ? QStringList() : found->second;
    }
    NamedControls *MainControls() override { return &main; }
    NamedControls *OptionsControls() override { return &options; }
    void ColumnCaptionChanged(int table, int col, const QString &caption) override
    {
        captionChanges.append(u"%1:%2:%3"_s.arg(table).arg(col).arg(caption));
    }

    std::vector<std::unique_ptr<TQVGrideModel>> grids;
    std::map<int, QStringList> names;
    EndCalcFieldList fields;
    FakeControls main;
    FakeControls options;
    QStringList captionChanges;
};

class NameResolverTest : public FormulaTest
{
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        host.main.main = true;
        // Table 0: number, name, qty, price, total (with a footer of sums); table 1 likewise
        // with two columns only.
        addGrid(5, u"n,n,f$,f$,f$"_s,
                {{u"pen"_s, u"2"_s, u"100"_s, u"200"_s},
                 {u"ink"_s, u"1"_s, u"50"_s, u"50"_s},
                 {u"pad"_s, u"3"_s, u"10"_s, u"30"_s}});
        host.names[0] = {u"radif"_s, u"name"_s, u"qty"_s, u"Price"_s, u"total"_s};
        addGrid(2, u"n,n"_s, {{u"second"_s}});
        host.names[1] = {u"radif"_s, u"item"_s};
        host.grids.at(0)->SetCell(3, 0, u"Unit price"_s);
        host.fields.AddItem(u"sum"_s, u"Sum"_s, u"7"_s, u"n"_s, QString(), 130, 0);
        names = &resolver;
    }

    void addGrid(int cols, const QString &attribs, const QList<QStringList> &rows)
    {
        auto grid = std::make_unique<TQVGrideModel>(static_cast<int>(host.grids.size()));
        grid->setColCount(cols);
        grid->SetAttribs(attribs);
        grid->SetDataRows(rows);
        grid->UpdateFooter();
        grid->TableAccess.Reset();
        host.grids.push_back(std::move(grid));
    }

    QString read(const QString &name, const QString &value = QString())
    {
        QString result = u"garbage"_s;
        resolver.GetSetValueByName(name, true, value, result, 0);
        return result;
    }

    QString write(const QString &name, const QString &value)
    {
        QString result = u"garbage"_s;
        resolver.GetSetValueByName(name, false, value, result, 0);
        return result;
    }

    TQVGrideModel &grid(int t) { return *host.grids.at(static_cast<std::size_t>(t)); }

    FakeHost host;
    NameResolver resolver{host, values};
};
} // namespace

TEST(NameTextsTest, SmallHelpersFollowTheirRules)
{
    struct Case
    {
        QString text;
        bool backquoted;
        bool stripped;
        QString afterStrip;
    };
    const std::vector<Case> cases = {
        {u"`a`"_s, true, false, u"`a`"_s}, {u"``"_s, true, false, u"``"_s},      {u"`"_s, false, false, u"`"_s},
        {u"<a>"_s, false, true, u"a"_s},   {u"<>"_s, false, false, u"<>"_s},     {u"<Hide>"_s, false, true, u"Hide"_s},
        {u"a>"_s, false, false, u"a>"_s},  {QString(), false, false, QString()},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Durvan::IsBackquotedText(c.text), c.backquoted);
        QString text = c.text;
        EXPECT_EQ(Durvan::StripAngleBrackets(text), c.stripped);
        EXPECT_EQ(text, c.afterStrip);
    }

    QString p1, p2;
    EXPECT_TRUE(Durvan::SplitAtDot(u" a . b.c "_s, p1, p2));
    EXPECT_EQ(p1, u"a"_s);
    EXPECT_EQ(p2, u"b.c"_s);
    for (const QString &text : {u"abc."_s, u"abc"_s, QString()})
    {
        p2 = u"x"_s;
        EXPECT_FALSE(Durvan::SplitAtDot(text, p1, p2));
        EXPECT_EQ(p1, text);
        EXPECT_EQ(p2, QString());
    }
}

TEST(NameTextsTest, CellNamesRoundTrip)
{
    const std::vector<std::pair<int, QString>> letters = {{0, u"A"_s},    {25, u"Z"_s},    {26, u"AA"_s},
                                                          {27, u"AB"_s},  {51, u"AZ"_s},   {52, u"BA"_s},
                                                          {701, u"ZZ"_s}, {702, u"AAA"_s}, {65535, u"CRXP"_s}};
    for (const auto &[index, text] : letters)
    {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Durvan::ColumnIndexToLetters(static_cast<quint16>(index)), text);
        EXPECT_EQ(Durvan::LettersToColumnIndex(text), index);
        EXPECT_EQ(Durvan::LettersToColumnIndex(text.toLower()), index);
    }
    EXPECT_EQ(Durvan::LettersToColumnIndex(QString()), -1);
    // Nothing is refused, but a very long text cannot overflow.
    EXPECT_EQ(Durvan::LettersToColumnIndex(QString(40, u'Z')), std::numeric_limits<int>::max());
    EXPECT_EQ(Durvan::CellName(2, 12), u"C12"_s);

    quint16 col = 0;
    int row = -1;
    Durvan::SplitCellName(u"C12"_s, col, row);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 12);
    Durvan::SplitCellName(u"AA"_s, col, row);
    EXPECT_EQ(col, 26);
    EXPECT_EQ(row, 0);
    Durvan::SplitCellName(u"B99999999999999"_s, col, row);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 0);
}

TEST_F(NameResolverTest, ReadsByNameForm)
{
    struct Case
    {
        QString name;
        QString value;
        QString expected;
    };
    grid(0).TableAccess.Reset();
    const std::vector<Case> cases = {
        {u"`a\\sb`"_s, QString(), u"a b"_s},
        {u"  `x`  "_s, u"v"_s, u"x"_s},
        {u"%sum"_s, QString(), u"7"_s},
        {u"#Price.cap"_s, QString(), u"Unit price"_s},
        {u"#price.CAP"_s, QString(), u"Unit price"_s},
        {u"#9.cap"_s, QString(), QString()},
        {u"#1_item"_s, QString(), u"second"_s},
        {u"#1_1"_s, QString(), QString()}, // cursor of column 1 already moved to row 2
        {u"#01_item_"_s, QString(), QString()},
        {u"$4"_s, QString(), u"280"_s},
        {u"$total"_s, QString(), u"280"_s},
        {u"$0_qty"_s, QString(), u"6"_s},
        {u"#nosuchcolumn"_s, u"v"_s, QString()},
        {u"#5_name"_s, u"v"_s, QString()}, // no grid 5
        {u"#12_5"_s, u"v"_s, QString()},   // no grid 12
        {u"#150"_s, u"v"_s, QString()},    // beyond the cursors
        {u"#-1"_s, u"v"_s, QString()},
        {u"$99"_s, u"v"_s, QString()},
        {u"plain"_s, QString(), u"plain"_s},   // unknown names come back unchanged
        {u"<today>"_s, QString(), u"today"_s}, // a variable no source knows loses its brackets
        {QString(), u" v "_s, u"v"_s},
        {u"@nothing"_s, u"passed"_s, u"passed"_s},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(read(c.name, c.value), c.expected);
    }
}

TEST_F(NameResolverTest, EachColumnHasItsOwnCursor)
{
    grid(0).TableAccess.Reset();
    // Read in this order: "#3_" stands on the header row before the first step, and "#Price"
    // walks the same cursor as "#3".
    const std::vector<std::pair<QString, QString>> walk = {
        {u"#3_"_s, u"Unit price"_s}, {u"#3"_s, u"100"_s}, {u"#Price"_s, u"50"_s}, {u"#name"_s, u"pen"_s},
        {u"#3"_s, u"10"_s},          {u"#3_"_s, u"10"_s}, {u"#3_"_s, u"10"_s},
    };
    for (std::size_t i = 0; i < walk.size(); ++i)
        EXPECT_EQ(read(walk.at(i).first), walk.at(i).second) << "step " << i;
    grid(0).TableAccess.Reset();
    EXPECT_EQ(read(u"#3"_s), u"100"_s);
}

TEST_F(NameResolverTest, WritingACellRaisesTheRowCountAndLeavesNoResult)
{
    TQVGrideModel &g = grid(1);
    g.setFooterVisible(false);
    g.setRowCount(2);
    g.TableAccess.Reset();
    g.TableAccess.Indexs[1] = 4;
    EXPECT_EQ(write(u"#1_1"_s, u" new "_s), QString());
    EXPECT_EQ(g.RowCount(), 6);
    EXPECT_EQ(g.Cell(1, 5), u"new"_s);

    // A footer write changes no cell, only reads it back; a write to a missing column does nothing.
    EXPECT_EQ(write(u"$4"_s, u"0"_s), u"280"_s);
    EXPECT_EQ(read(u"$4"_s), u"280"_s);
    const int rows = grid(0).RowCount();
    write(u"#nosuch"_s, u"x"_s);
    write(u"#7_3"_s, u"x"_s);
    EXPECT_EQ(grid(0).RowCount(), rows);

    write(u"#total.cap"_s, u"Line total"_s);
    EXPECT_EQ(grid(0).Cell(4, 0), u"Line total"_s);
    EXPECT_EQ(host.captionChanges, QStringList{u"0:4:Line total"_s});
}

TEST_F(NameResolverTest, ControlsByFieldName)
{
    host.main.texts[u"edtnumber"_s] = u"17"_s;
    host.main.texts[u"mmocomname"_s] = u"first\r\nsecond"_s;
    host.main.labels[u"mmocomname"_s] = u"Seller"_s;
    host.options.texts[u"chkround"_s] = u"true"_s;

    // name, value passed, answer
    const std::vector<std::array<QString, 3>> reads = {
        {u"@edtNumber"_s, QString(), u"17"_s},
        {u"@Number"_s, QString(), u"17"_s},
        {u"@ComName.0"_s, QString(), u"first"_s},
        {u"@ComName.1"_s, QString(), u"second"_s},
        {u"@ComName.9"_s, QString(), QString()},
        {u"@ComName.cap"_s, QString(), u"Seller"_s},
        // Not on the main window: the options window answers; a read that passed a value stops early.
        {u"@Round"_s, QString(), u"true"_s},
        {u"@Round"_s, u"given"_s, u"given"_s},
    };
    for (const auto &[name, value, expected] : reads)
    {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(read(name, value), expected);
    }

    // A control named exactly so wins over the prefixed one.
    host.main.texts[u"number"_s] = u"bare"_s;
    EXPECT_EQ(read(u"@Number"_s), u"bare"_s);

    EXPECT_EQ(write(u"@edtNumber"_s, u"18"_s), QString());
    EXPECT_EQ(host.main.texts[u"edtnumber"_s], u"18"_s);
    // A write leaves nothing behind, so a control of the options window of that name follows.
    host.options.texts[u"edtnumber"_s] = u"old"_s;
    write(u"@edtNumber"_s, u"19"_s);
    EXPECT_EQ(host.options.texts[u"edtnumber"_s], u"19"_s);

    write(u"@ComName"_s, u"<Other>"_s);
    EXPECT_TRUE(host.main.hidden.empty());
    EXPECT_EQ(host.main.texts[u"mmocomname"_s], u"first\r\nsecond"_s);
    write(u"@ComName"_s, u"<Hide>"_s);
    EXPECT_EQ(host.main.hidden, std::set<QString>{u"mmocomname"_s});
}

TEST_F(NameResolverTest, SellerProfileAndTaxFields)
{
    EXPECT_EQ(read(u"@selectedcom"_s), u"1"_s);
    write(u"@SelectedCom"_s, u"3"_s);
    EXPECT_EQ(host.main.selected, 3);
    write(u"@selectedcom"_s, u"x"_s);
    EXPECT_EQ(host.main.selected, 1);
    // Stored tax results are read only.
    host.main.texts[u"qtaxtaxid"_s] = u"control"_s;
    EXPECT_EQ(read(u"@qtaxTaxid"_s, u"v"_s), QString());
    write(u"@qtaxTaxid"_s, u"v"_s);
    EXPECT_EQ(host.main.texts[u"qtaxtaxid"_s], u"control"_s);
}

TEST_F(NameResolverTest, MemorySlotsAndFieldsAreWrittenByName)
{
    write(u"_a"_s, u"5"_s);
    EXPECT_EQ(read(u"_a"_s), u"5"_s);
    EXPECT_EQ(values.Get(Durvan::MemorySlotOfName(u"_a"_s)), u"5"_s);
    write(u"%sum"_s, u"12"_s);
    EXPECT_EQ(read(u"%sum"_s), u"12"_s);
}

TEST_F(NameResolverTest, MissingSourcesAreHarmless)
{
    class EmptyHost : public NameResolverHost
    {
    public:
        TQVGrideModel *GridOfTable(int) override { return nullptr; }
        EndCalcFieldList *FieldList() override { return nullptr; }
        QStringList ColumnNames(int) const override { return {}; }
        NamedControls *MainControls() override { return nullptr; }
    } empty;
    NameResolver bare(empty, values);
    for (const QString &name : {u"#1"_s, u"$price"_s, u"@edtNumber"_s, u"%sum"_s, u"#3_"_s})
    {
        SCOPED_TRACE(name.toStdString());
        QString result;
        bare.GetSetValueByName(name, true, u"v"_s, result, 0);
        bare.GetSetValueByName(name, false, u"v"_s, result, 0);
    }
    QString result;
    bare.GetSetValueByName(u"@edtNumber"_s, true, u"v"_s, result, 0);
    EXPECT_EQ(result, u"v"_s);
}

// Sheets, formulas, scripts and documents write by name; only their own targets take a value, a
// refused name changes nothing, and secrets answer nobody.
TEST_F(NameResolverTest, WritesReachOnlyTheirTargetsAndSecretsAnswerNobody)
{
    host.main.texts[u"edtnumber"_s] = u"17"_s;
    host.main.texts[u"edtcomname"_s] = u"Seller"_s;
    host.main.readOnly.insert(u"edtcomname"_s);
    host.main.texts[u"mmocomtaxsendpkey"_s] = u"-----BEGIN PRIVATE KEY-----"_s;
    host.options.texts[u"edtsmsparampass"_s] = u"470815"_s;
    host.options.texts[u"edtsmsparampassbox"_s] = u"shown"_s;
    struct Case
    {
        QString name;
        bool taken;
    };
    const std::vector<Case> cases = {
        {u"#1"_s, true},
        {u"#Price.cap"_s, true},
        {u"%sum"_s, true},
        {u"_a"_s, true},
        {u"@edtNumber"_s, true},
        {u"@ComName"_s, false},
        {u"@edtComName"_s, false},
        {u"@mmoComTaxSendPKey"_s, false},
        {u"@ComTaxSendPKey"_s, false},
        {u"@SMSParamPass"_s, false},
        {u"@qtaxTaxid"_s, false},
        {u"@nothing"_s, false},
        {u"$price"_s, false},
        {u"#9_1"_s, false},
        {u"`literal`"_s, false},
        {u"<Number>"_s, false},
        {u"plain"_s, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name.toStdString());
        write(c.name, u"new"_s);
        EXPECT_EQ(resolver.LastWriteTaken(), c.taken);
    }
    EXPECT_EQ(host.main.texts[u"edtcomname"_s], u"Seller"_s);
    EXPECT_EQ(host.main.texts[u"mmocomtaxsendpkey"_s], u"-----BEGIN PRIVATE KEY-----"_s);
    EXPECT_EQ(host.options.texts[u"edtsmsparampass"_s], u"470815"_s);

    // Every reader gets the secrets empty, a formula's read that passes the name included.
    for (const QString &name :
         {u"@mmoComTaxSendPKey"_s, u"@ComTaxSendPKey"_s, u"@SMSParamPass"_s, u"@edtSMSParamPass.0"_s})
    {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(read(name), QString());
        EXPECT_EQ(read(name, name), QString());
    }
    EXPECT_EQ(read(u"@SMSParamPassBox"_s), u"shown"_s);
}

TEST_F(NameResolverTest, TemplateVariablesAfterEveryOtherSource)
{
    host.main.texts[u"edtnumber"_s] = u"17"_s;
    EXPECT_EQ(read(u"<Number>"_s), u"17"_s);
    EXPECT_EQ(read(u"<@edtNumber>"_s), u"17"_s);
    EXPECT_EQ(read(u"<Rows>"_s), u"3"_s);
    EXPECT_EQ(read(u"<Page>"_s), u"[Page#]"_s);
    EXPECT_EQ(read(u"<Nobody>"_s), u"Nobody"_s);
}
