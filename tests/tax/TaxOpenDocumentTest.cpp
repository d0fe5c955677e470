#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "sheet/DocumentTestSupport.h"
#include "tax/TaxDocumentRecorder.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
QString customerOnDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const Result<TDurvanDocumentContent> content = ReadDurvanDocument(file.readAll(), PasswordProvider());
    for (const TDurvanField &field : content.value().Fields)
        if (field.Key == u"@CustName"_s)
            return field.Value;
    return {};
}
} // namespace

TEST(TaxOpenDocument, TakesTheResultWithoutSavingTheUsersEdits)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"open.qkf"_s);
    FakeScreen screen;
    DurvanTest::ScriptedDocumentUi ui;
    TDurvanDocument document(&screen, &ui);
    screen.values.insert(u"@custname"_s, u"مشتری اول"_s);
    ui.saveAs = path;
    ASSERT_TRUE(document.Save(true, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    // The user goes on typing and has not saved.
    screen.values.insert(u"@custname"_s, u"مشتری ویرایش شده"_s);
    document.DoChanged();

    TaxOpenDocument open(document);
    TaxDocumentRecorder recorder(&open);
    TDurvanFileOptionsQTaxItem item;
    item.taxid = u"A1B2C304A3800000000014"_s;
    item.uid = u"u-open"_s;
    item.success = true;
    ASSERT_TRUE(recorder.Record(path, item).ok());

    // On disk: the result, beside the invoice as it was saved.
    TDurvanFileOptions onDisk;
    ASSERT_TRUE(TDurvanDocument::ReadOptions(path, onDisk));
    ASSERT_EQ(onDisk.qtax.size(), 1);
    EXPECT_EQ(customerOnDisk(path), u"مشتری اول"_s);
    // In the window: the edits still unsaved, and the result kept for the next save.
    EXPECT_TRUE(document.Changed());
    ASSERT_EQ(document.Options.qtax.size(), 1);
    EXPECT_EQ(document.Options.qtax.first().uid, u"u-open"_s);

    ASSERT_TRUE(document.Save(false, TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    ASSERT_TRUE(TDurvanDocument::ReadOptions(path, onDisk));
    EXPECT_EQ(onDisk.qtax.size(), 1);
    EXPECT_EQ(customerOnDisk(path), u"مشتری ویرایش شده"_s);

    // Another file is not the open document's business.
    EXPECT_FALSE(open.TakeTaxResult(dir.filePath(u"other.qkf"_s), item));
}
