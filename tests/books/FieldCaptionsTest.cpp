/*
 * Checks the caption model behind the customer and seller sheets without creating any window.
 * Captions are declared per label with a default, read or written through GetSetCapByName by field
 * name, hidden by a marker value, and reported through captionChanged. The first test runs a table
 * of steps against one model and then restores the declared defaults. The second saves a written
 * caption through a PropertyStore into a temporary home, then loads it into a fresh model that is
 * bound to the seller caption keys.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "books/FieldCaptions.h"
#include "foundation/PropertyStore.h"
#include "foundation/SettingsKeys.h"
#include "support/OldControls.h"
#include "support/TempHome.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A customer and a seller caption, as the customer window declares them, with no window made.
void declareTwo(FieldCaptions &captions)
{
    // Declaring records each label's default caption, which restoreDefaults returns to further
    // down.
    captions.declare(u"lblCustName"_s, u"نام"_s);
    captions.declare(u"lblComTell"_s, u"تلفن"_s);
}
} // namespace

TEST(FieldCaptions, SheetsReadAndWriteByFieldNameWithoutAnyWindow)
{
    FieldCaptions captions;
    declareTwo(captions);
    // The spy is attached only after declaring, so the declarations are not among the changes
    // counted at the end.
    QSignalSpy told(&captions, &FieldCaptions::captionChanged);

    // Each step is one GetSetCapByName call: the field name without its lbl prefix, whether it
    // reads, the value to write, and whether the name should match. Caption and shown are checked
    // only for steps that match.
    struct Step
    {
        QString name;
        bool read;
        QString value;
        bool matched;
        QString caption; // what the model holds afterwards for lbl + name
        bool shown;
    };
    const Step steps[] = {
        {u"CustName"_s, true, QString(), true, u"نام"_s, true},
        {u"ComTell"_s, false, u"تلفن همراه"_s, true, u"تلفن همراه"_s, true},
        {u"ComTell"_s, true, QString(), true, u"تلفن همراه"_s, true},
        // "<Hide>" hides the field and keeps its caption.
        {u"CustName"_s, false, u"<Hide>"_s, true, u"نام"_s, false},
        {u"CustName"_s, true, QString(), true, u"نام"_s, false},
        // Another caption shows it again.
        {u"CustName"_s, false, u"خریدار"_s, true, u"خریدار"_s, true},
        // The field's name exactly: no other case, no label name, no unknown field.
        {u"custname"_s, true, QString(), false, QString(), false},
        {u"lblCustName"_s, false, u"x"_s, false, QString(), false},
        {u"CustCode"_s, true, QString(), false, QString(), false},
    };
    for (const Step &step : steps)
    {
        // A copy is passed because GetSetCapByName takes the value by reference and fills it on a
        // read.
        QString value = step.value;
        EXPECT_EQ(captions.GetSetCapByName(step.name, step.read, value), step.matched) << qPrintable(step.name);
        if (!step.matched)
            continue;
        // The model keys captions by label, which is lbl followed by the field name, so CustName
        // is looked up as lblCustName.
        const QString label = u"lbl"_s + step.name;
        EXPECT_EQ(captions.caption(label), step.caption) << qPrintable(step.name);
        EXPECT_EQ(captions.isShown(label), step.shown) << qPrintable(step.name);
        if (step.read)
        {
            EXPECT_EQ(value, step.caption) << qPrintable(step.name);
        }
    }
    // Followers hear of each change once, and of nothing that changed nothing.
    EXPECT_EQ(told.size(), 4);
    // The first change heard is the ComTell write, and the signal's first argument is the label
    // name, not the field name.
    EXPECT_EQ(told.at(0).at(0).toString(), u"lblComTell"_s);

    // Restoring brings back both declared captions and shows the hidden field again, after the
    // hide and rename above.
    captions.restoreDefaults();
    EXPECT_EQ(captions.caption(u"lblCustName"_s), u"نام"_s);
    EXPECT_EQ(captions.caption(u"lblComTell"_s), u"تلفن"_s);
    EXPECT_TRUE(captions.isShown(u"lblCustName"_s));
}

TEST(FieldCaptions, TheSheetsCaptionsFileKeepsThemUnderTheLabelsKeys)
{
    DurvanTest::TempHome home;
    const QString file = home.filePath(u"sheet.ini"_s);
    {
        FieldCaptions captions;
        declareTwo(captions);
        PropertyStore store(file, Durvan::SellerCaptionSection());
        // Only the Caption property of lblComTell is bound, so the saved file is expected to hold
        // that one key, in label.property form.
        ASSERT_TRUE(store.addItem(captions.find(u"lblComTell"_s), "Caption"));
        QString written = u"تلفن دفتر"_s;
        ASSERT_TRUE(captions.GetSetCapByName(u"ComTell"_s, false, written));
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(store.keys(), QStringList{u"lblComTell.Caption"_s});
    }
    FieldCaptions captions;
    declareTwo(captions);
    PropertyStore store(file, Durvan::SellerCaptionSection());
    // For this two-caption model, BindOldControls is expected to return one entry fewer than there
    // are seller caption keys.
    EXPECT_TRUE(DurvanTest::BindOldControls(store, captions, Durvan::SellerCaptionKeys()).size()
                == Durvan::SellerCaptionKeys().size() - 1);
    // Loading goes through the bound properties, so the second model can read the caption written
    // by the first one by its field name.
    ASSERT_TRUE(store.Load());
    QString read;
    ASSERT_TRUE(captions.GetSetCapByName(u"ComTell"_s, true, read));
    EXPECT_EQ(read, u"تلفن دفتر"_s);
}
