#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "sheet/DurvanFileOptions.h"
#include "sheet/QVGrideModel.h"
#include "shell/TaxSendActions.h"
#include "support/TypedNumbers.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
class FakeWindow final : public ITaxSendWindow
{
public:
    bool SheetLoaded() const override { return sheetLoaded; }
    bool HasTables() const override { return hasTables; }
    QString DocumentFileName() const override { return fileName; }
    SellerTaxIdentity Seller() const override { return seller; }
    QList<TLCMapSourceInfo> SourceColumns() const override { return columns; }
    QString StoredMap() const override { return storedMap; }
    const TDurvanFileOptions *DocumentOptions() const override { return &options; }
    bool SellerUnsaved() const override { return sellerUnsaved; }
    bool SaveSeller() override
    {
        ++sellerSaves;
        sellerUnsaved = !sellerSaves || !saveWorks;
        return saveWorks;
    }
    void SetRevision(const std::optional<TaxRevision> &value) override { revision = value; }

    bool sheetLoaded = true;
    bool hasTables = true;
    QString fileName = u"/home/u/a.qkf"_s;
    SellerTaxIdentity seller{u"1234567890"_s, u"A1B2C"_s, 0, u"https://tax.example/"_s, u"secret:key1"_s};
    QList<TLCMapSourceInfo> columns{{u"شرح"_s, u"sharh"_s, 1}};
    QString storedMap;
    TDurvanFileOptions options;
    bool sellerUnsaved = false;
    bool saveWorks = true;
    int sellerSaves = 0;
    std::optional<TaxRevision> revision{TaxRevision{9, u"left over"_s}};
};

// The map as the send drives it, recording what it was asked.
class RecordingMap final : public ITaxColumnMap
{
public:
    QList<TLCMapSourceInfo> &SourceCols() override { return sources; }
    void UpdateSourceColsStrList() override { calls.append(u"update"_s); }
    bool ResolveByMap() override
    {
        calls.append(u"resolve"_s);
        return resolved > 0;
    }
    QString Map() const override { return map; }
    void setMap(const QString &value) override
    {
        calls.append(u"map " + value);
        map = value;
    }
    int ResolvedCount() const override { return resolved; }
    bool GoSendTax() override
    {
        calls.append(u"send"_s);
        return true;
    }
    int ShowModal() override
    {
        calls.append(u"dialog"_s);
        return 0;
    }

    QList<TLCMapSourceInfo> sources;
    QString map;
    int resolved = 1;
    QStringList calls;
};

// Keys by reference, as the secret store keeps them.
class KeyedTaxServices final : public ITaxServices
{
public:
    QString EncodePrivateKeyText(const QString &) const override { return {}; }
    QString DecodePrivateKeyText(const QString &reference) const override { return keys.value(reference); }
    QStringList InvoiceUnitNames() const override { return {}; }
    void GetInvoiceSubjectText(quint8 code, QString &text) const override
    {
        if (code >= 1 && code <= 4)
            text = u"موضوع %1"_s.arg(code);
    }
    ITaxColumnMap &TaxMap() override { return map; }
    void ShowTaxQueue() override {}
    void ShowStatusList(const QString &message, const QStringList &captions, const TStatusListData &data,
                        const QString &) override
    {
        listMessage = message;
        listCaptions = captions;
        listData = data;
    }

    QHash<QString, QString> keys{{u"secret:key1"_s, u"-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----"_s}};
    RecordingMap map;
    QString listMessage;
    QStringList listCaptions;
    TStatusListData listData;
};

TEST(TaxSendActions, ChecksInOrderWithTheirMessages)
{
    struct Case
    {
        const char *what;
        std::function<void(FakeWindow &, KeyedTaxServices &)> change;
        QString message;
    };
    const QString noTaxId = u"شناسه یکتای حافظه مالیاتی  فروشنده وارد نشده است"_s;
    const QList<Case> cases{
        {"no sheet, nothing else either",
         [](FakeWindow &w, KeyedTaxServices &) {
             w.sheetLoaded = false;
             w.hasTables = false;
             w.fileName.clear();
         },
         u"ابتدا میبایست یک برگه انتخاب نمایید"_s},
        {"no table", [](FakeWindow &w, KeyedTaxServices &) { w.hasTables = false; }, u"این برگه فاقد جدول است!"_s},
        {"unsaved, before any seller field",
         [](FakeWindow &w, KeyedTaxServices &) {
             w.fileName = u" a.q "_s;
             w.seller = {};
         },
         u"ابتدا فاکتور را در یک محل ثابت ذخیره نمایید"_s},
        {"economic code of 9", [](FakeWindow &w, KeyedTaxServices &) { w.seller.economicCode = u" 123456789 "_s; },
         u"شماره اقتصادی فروشنده الزامی است"_s},
        {"economic code of 10 passes",
         [](FakeWindow &w, KeyedTaxServices &) { w.seller.economicCode = u"1234567890"_s; }, QString()},
        {"tax memory id of 4", [](FakeWindow &w, KeyedTaxServices &) { w.seller.taxMemoryId = u"A1B2 "_s; }, noTaxId},
        {"tax memory id of 9", [](FakeWindow &w, KeyedTaxServices &) { w.seller.taxMemoryId = u"A1B2C3D4E"_s; },
         u"شناسه یکتای حافظه مالیاتی  فروشنده اشتباه است"_s},
        {"tax memory id of 8 passes", [](FakeWindow &w, KeyedTaxServices &) { w.seller.taxMemoryId = u"A1B2C3D4"_s; },
         QString()},
        {"no key reference", [](FakeWindow &w, KeyedTaxServices &) { w.seller.keyReference.clear(); },
         u"کلید خصوصی ارتباط  فروشنده وارد نشده است"_s},
        {"a long reference the store does not hold",
         [](FakeWindow &w, KeyedTaxServices &) { w.seller.keyReference = u"secret:"_s + QString(60, u'x'); },
         u"کلید خصوصی ارتباط  فروشنده وارد نشده است"_s},
        {"a short key the store holds passes",
         [](FakeWindow &w, KeyedTaxServices &t) { t.keys[w.seller.keyReference] = u"k"_s; }, QString()},
        {"no send address", [](FakeWindow &w, KeyedTaxServices &) { w.seller.sendAddress = u" http "_s; },
         u"آدرس ارسال سامانه مالیاتی وارد نشده است"_s},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        FakeWindow window;
        KeyedTaxServices tax;
        FakePrompts prompts;
        c.change(window, tax);
        TaxSendActions actions(window, tax, prompts);
        EXPECT_EQ(actions.SendRefusal(), c.message);
        actions.actTaxSendExecute();
        if (c.message.isEmpty())
        {
            EXPECT_TRUE(prompts.messages.isEmpty());
            EXPECT_TRUE(tax.map.calls.contains(u"send"_s));
        }
        else
        {
            EXPECT_EQ(prompts.messages, QStringList{c.message});
            EXPECT_TRUE(tax.map.calls.isEmpty());
        }
    }
}

TEST(TaxSendActions, SendGuessesOrRestoresAndShowsTheMapOnlyWhenNothingMaps)
{
    struct Case
    {
        const char *what;
        QString stored;
        int resolved;
        QStringList calls;
    };
    const QList<Case> cases{
        {"no stored map: a guess that maps", QString(), 2, {u"update"_s, u"resolve"_s, u"send"_s}},
        {"no stored map: nothing maps", QString(), 0, {u"update"_s, u"resolve"_s, u"dialog"_s}},
        {"a stored map is never completed", u"0,1"_s, 1, {u"update"_s, u"map 0,1"_s, u"send"_s}},
        {"a stored map of nothing", u"0,0"_s, 0, {u"update"_s, u"map 0,0"_s, u"dialog"_s}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        FakeWindow window;
        window.storedMap = c.stored;
        KeyedTaxServices tax;
        tax.map.resolved = c.resolved;
        tax.map.sources = {{u"old"_s, u"old"_s, 5}};
        FakePrompts prompts;
        TaxSendActions(window, tax, prompts).actTaxSendExecute();
        EXPECT_EQ(tax.map.calls, c.calls);
        EXPECT_EQ(tax.map.sources, window.columns);
    }
}

TDurvanFileOptionsQTaxItem result(qint32 ins, bool success, const QString &taxid = QString())
{
    TDurvanFileOptionsQTaxItem item;
    item.ins = ins;
    item.success = success;
    item.taxid = taxid;
    item.indatim = u"1402/10/26"_s;
    item.uid = u"u-"_s + taxid;
    return item;
}

TEST(TaxSendActions, StatusImage)
{
    struct Case
    {
        const char *what;
        bool sheet;
        QList<TDurvanFileOptionsQTaxItem> results;
        int image;
    };
    const QList<Case> cases{
        {"no results", true, {}, -1},
        {"a success", true, {result(1, true)}, 17},
        {"only failures", true, {result(1, false), result(2, false)}, -1},
        {"a cancellation after a success", true, {result(1, true), result(3, true)}, 4},
        {"a cancellation first", true, {result(3, false), result(1, true)}, 4},
        {"no sheet", false, {result(1, true)}, -1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        TDurvanFileOptions options;
        options.qtax = c.results;
        EXPECT_EQ(QTaxStatusImage(c.sheet, &options), c.image);
    }
    EXPECT_EQ(QTaxStatusImage(true, nullptr), -1);
}

TEST(TaxSendActions, ResultsListed)
{
    FakeWindow window;
    window.options.qtax = {result(1, true, u"T1"_s), result(3, true, u"T2"_s), result(9, true, u"T3"_s)};
    KeyedTaxServices tax;
    FakePrompts prompts;
    TaxSendActions(window, tax, prompts).actQTaxStatusExecute();
    EXPECT_EQ(tax.listMessage, u"وضعیت ارسالهای موفق به سامانه مودیان این فایل"_s);
    EXPECT_EQ(tax.listCaptions,
              (QStringList{u"      تاریخ      "_s, u"شماره منحصر به فرد مالیاتی\t"_s, u"      UID      "_s}));
    ASSERT_EQ(tax.listData.size(), 3);
    EXPECT_EQ(tax.listData.at(0).Caption, u"ارسال موفق صورتحساب با موضوع موضوع 1:"_s);
    EXPECT_EQ(tax.listData.at(1).Datas, (QStringList{u"1402/10/26"_s, u"T2"_s, u"u-T2"_s}));
    EXPECT_EQ(tax.listData.at(2).Caption, u"ارسال موفق صورتحساب با موضوع :"_s);
}

TEST(TaxSendActions, HiddenColumnsAreNoSource)
{
    TQVGrideModel table(0);
    table.setColCount(5);
    const QStringList names{u"row"_s, u" sharh "_s, u"secret"_s, u"count"_s, u"hidden"_s};
    const QStringList widths{u"30"_s, u"100"_s, u" 0 "_s, u"80"_s, u"0"_s};
    for (int i = 0; i < 5; ++i)
    {
        table.ColsAttrib[i].Name = names.at(i);
        table.ColsAttrib[i].Caption = u"c"_s + QString::number(i);
        table.ColsAttrib[i].Width = widths.at(i);
    }
    table.SetDataRows({{u"پیچ"_s, u"x"_s, u"3"_s, u"h"_s}});
    const QList<TLCMapSourceInfo> columns = TaxSourceColumns(table);
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns.at(0).Name, u"sharh"_s);
    EXPECT_EQ(columns.at(0).Column, 1);
    EXPECT_EQ(columns.at(1).Name, u"count"_s);
    EXPECT_EQ(columns.at(1).Column, 3);

    const TaxSourceTable source = TaxSourceTableOf(table);
    ASSERT_EQ(source.rows.size(), 1);
    EXPECT_EQ(source.cell(0, 1), u"پیچ"_s);
    EXPECT_EQ(source.cell(0, 3), u"3"_s);
    // A row the user wrote nothing into is no tax line.
    EXPECT_TRUE(TaxSourceTableOf(table, [](int row) { return row == 1; }).rows.isEmpty());

    for (int i = 1; i < 5; ++i)
        table.ColsAttrib[i].Width = u"0"_s;
    EXPECT_TRUE(TaxSourceColumns(table).isEmpty());
}

// The hand-over carries the number the grid computed for each cell that holds one, beside its
// typing; the editor once read the typing, and "2x1500" went as 21500.
TEST(TaxSendActions, TheHandOverCarriesTheNumbersTheGridComputed)
{
    TQVGrideModel table(0);
    table.setColCount(3);
    table.SetAttribs(u"n,n,f"_s);
    QList<QStringList> rows;
    for (const TypedNumbers::Form &form : TypedNumbers::Forms())
        rows.append({u"پیچ"_s, form.typed});
    table.SetDataRows(rows);
    const TaxSourceTable source = TaxSourceTableOf(table);
    ASSERT_EQ(source.rows.size(), TypedNumbers::Forms().size());
    for (int r = 0; r < source.rows.size(); ++r)
    {
        const TypedNumbers::Form &form = TypedNumbers::Forms().at(r);
        SCOPED_TRACE(form.typed.toStdString());
        EXPECT_EQ(source.cell(r, 2), form.typed);
        EXPECT_EQ(source.number(r, 2), std::optional(form.value));
        EXPECT_EQ(source.number(r, 1), std::nullopt);
    }
}
} // namespace

// A sale already registered is not registered again: the send offers its correction, then its
// cancellation, and sends nothing when both are declined.
TEST(TaxSendActions, ARegisteredInvoiceIsCorrectedOrCancelledNotSentAgain)
{
    const QString registered = u"A1B2C304F8A0000000001A"_s;
    struct Case
    {
        const char *what;
        QList<TDurvanFileOptionsQTaxItem> results;
        QList<bool> answers;
        qsizetype questions;
        std::optional<TaxRevision> revision;
        bool sent;
    };
    const QList<Case> cases{
        {"never sent", {}, {}, 0, std::nullopt, true},
        {"sent and refused", {result(1, false, u"X"_s)}, {}, 0, std::nullopt, true},
        {"registered: corrected", {result(1, true, registered)}, {true}, 1, TaxRevision{2, registered}, true},
        {"registered: cancelled", {result(1, true, registered)}, {false, true}, 2, TaxRevision{3, registered}, true},
        {"registered: both declined",
         {result(1, true, registered)},
         {false, false},
         2,
         TaxRevision{9, u"left over"_s},
         false},
        {"registered, then cancelled: a new sale may go",
         {result(1, true, registered), result(3, true, u"C"_s)},
         {},
         0,
         std::nullopt,
         true},
        {"a correction registered is what a further one revises",
         {result(1, true, registered), result(2, true, u"B2"_s), result(1, false, u"Z"_s)},
         {true},
         1,
         TaxRevision{2, u"B2"_s},
         true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        FakeWindow window;
        window.options.qtax = c.results;
        KeyedTaxServices tax;
        FakePrompts prompts;
        prompts.answers = c.answers;
        TaxSendActions(window, tax, prompts).actTaxSendExecute();
        EXPECT_EQ(prompts.questions.size(), c.questions);
        if (c.questions > 0)
        {
            EXPECT_TRUE(prompts.questions.first().contains(
                c.revision && c.revision->subject != 9 ? c.revision->reference : registered));
        }
        EXPECT_EQ(window.revision.has_value(), c.revision.has_value());
        if (window.revision && c.revision)
        {
            EXPECT_EQ(window.revision->subject, c.revision->subject);
            EXPECT_EQ(window.revision->reference, c.revision->reference);
        }
        EXPECT_EQ(tax.map.calls.contains(u"send"_s), c.sent);
    }
}

// The checks and the send read the saved seller profile: a page edited and not saved is saved
// first when the user agrees, and nothing is sent when not.
TEST(TaxSendActions, AnUnsavedSellerPageIsSavedBeforeTheSendOrNothingIsSent)
{
    struct Case
    {
        const char *what;
        bool unsaved;
        bool answer;
        bool saveWorks;
        int saves;
        bool sent;
    };
    const QList<Case> cases{
        {"saved page", false, true, true, 0, true},
        {"unsaved, saved first", true, true, true, 1, true},
        {"unsaved, declined", true, false, true, 0, false},
        {"unsaved, the save fails", true, true, false, 1, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        FakeWindow window;
        window.sellerUnsaved = c.unsaved;
        window.saveWorks = c.saveWorks;
        KeyedTaxServices tax;
        FakePrompts prompts;
        prompts.answerYes = c.answer;
        TaxSendActions(window, tax, prompts).actTaxSendExecute();
        EXPECT_EQ(prompts.questions.size(), c.unsaved ? 1 : 0);
        EXPECT_EQ(window.sellerSaves, c.saves);
        EXPECT_EQ(tax.map.calls.contains(u"send"_s), c.sent);
        EXPECT_TRUE(prompts.messages.isEmpty());
    }
}
