#include <gtest/gtest.h>

#include <functional>

#include <QObject>

#include "foundation/PropertyStore.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "output/InvoicePrintSettings.h"
#include "output/SheetPrintSettings.h"
#include "support/OldControls.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// What an older build bound its sheet settings to: controls (actions, spin boxes, boxes) found
// by the name before the key's point.
class OldControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(bool Checked MEMBER Checked)
    Q_PROPERTY(int Value MEMBER Value)
    Q_PROPERTY(int ItemIndex MEMBER ItemIndex)

public:
    explicit OldControl(const QString &name, QObject *parent) : QObject(parent) { setObjectName(name); }

    QString Caption;
    bool Checked = false;
    int Value = 0;
    int ItemIndex = 0;
};

// An older build's reading of the section: every print key into a control of its name.
struct OldReader
{
    explicit OldReader(const TQVIniFiles &ini)
    {
        PropertyStore store(QString(), Durvan::SheetFormSection());
        for (const Durvan::PropertyStoreKey &key : Durvan::SheetFormKeys())
        {
            SheetPrintSettings probe;
            PropertyStore ignored;
            if (!probe.bind(ignored, key))
                continue;
            const QString name = key.key.left(key.key.indexOf(u'.'));
            if (!root.findChild<OldControl *>(name))
                new OldControl(name, &root);
            EXPECT_TRUE(DurvanTest::BindOldControls(store, root, {key}).isEmpty()) << key.key.toStdString();
        }
        store.LoadFrom(ini);
    }
    const OldControl &operator[](const QString &name) const { return *root.findChild<OldControl *>(name); }

    QObject root;
};

// The window's way of keeping the object: bound into the sheet's store with the other keys.
TQVIniFiles saved(SheetPrintSettings &settings, const std::function<void()> &change)
{
    PropertyStore store(QString(), Durvan::SheetFormSection());
    for (const Durvan::PropertyStoreKey &key : Durvan::SheetFormKeys())
        settings.bind(store, key);
    change();
    TQVIniFiles ini;
    EXPECT_TRUE(store.SaveTo(ini).ok());
    return ini;
}

QString text(const TQVIniFiles &ini, const QString &key)
{
    QString value;
    ini.ReadString(Durvan::SheetFormSection(), key, u"<missing>"_s, value);
    return value;
}
} // namespace

// A file an older build wrote: the values under the controls' keys, and the control's own name
// where no font was ever chosen.
TEST(SheetPrintSettingsTest, ReadsAnOlderFileAndDropsTheLegacyFontText)
{
    TQVIniFiles ini;
    ini.LoadFromText(u"[FormMain]\nactFontName.Caption=actFontName\nspnMarginLeft.Value=12\nspnMoveH.Value=-4\n"
                     "spnMoveV.Value=3\ncmbFontSize.ItemIndex=8\nedtPrintCopyCount.Value=2\n"
                     "actRotateOutput.Checked=True\nactShowBackRow.Checked=False\nactPrinterEx.Checked=True\n"
                     "actNewNumberPrint.Checked=True\nactForcePersianNumberInPDF.Checked=False\n"
                     "actShowCustInfo.Checked=False\n"_s);
    // As the window keeps it: bound into the sheet's store, which reads the sheet's file.
    SheetPrintSettings settings;
    PropertyStore store(QString(), Durvan::SheetFormSection());
    for (const Durvan::PropertyStoreKey &key : Durvan::SheetFormKeys())
        settings.bind(store, key);
    store.LoadFrom(ini, PropertyStore::MissingKeys::RestoreDefault);
    EXPECT_EQ(settings.fontName(), QString()) << "the legacy text is no font";
    EXPECT_EQ(settings.MarginLeft, 12);
    EXPECT_EQ(settings.MarginTop, 5) << "a missing key takes its default";
    EXPECT_EQ(settings.MoveH, -4);
    EXPECT_EQ(settings.MoveV, 3);
    EXPECT_EQ(settings.FontSizeIndex, 8);
    EXPECT_EQ(settings.PrintCopyCount, 2);
    EXPECT_TRUE(settings.RotateOutput && settings.PrinterEx && settings.NewNumberPrint);
    EXPECT_FALSE(settings.ShowBackRow || settings.ForcePersianNumberInPDF || settings.ShowCustInfo);
    EXPECT_TRUE(settings.ShowComInfo) << "a missing switch takes its default";

    const InvoicePrintSettings print = Durvan::PrintSettingsOf(settings);
    EXPECT_TRUE(print.report.fontName.isEmpty());
    EXPECT_EQ(print.report.fontSizeStep, u"+2"_s);
    EXPECT_EQ(print.copies, 2);
    EXPECT_TRUE(print.canvas && print.report.page.rotate && print.newNumberOnPrint);

    // The next save rewrites the legacy text once, and what it wrote reads back alike.
    TQVIniFiles rewritten = ini;
    ASSERT_TRUE(store.SaveTo(rewritten).ok());
    EXPECT_EQ(text(rewritten, u"actFontName.Caption"_s), QString());
    SheetPrintSettings again;
    again.LoadFrom(rewritten);
    EXPECT_EQ(again.MoveH, -4);
    EXPECT_FALSE(again.ShowBackRow);
}

// What this build writes, an older build reads: the same keys with the same texts.
TEST(SheetPrintSettingsTest, SavesWhatAnOlderBuildReads)
{
    SheetPrintSettings settings;
    const TQVIniFiles ini = saved(settings, [&settings] {
        settings.setProperty("MarginRight", 9);
        settings.setProperty("MoveV", -7);
        settings.setProperty("FontSizeIndex", 12);
        settings.setProperty("PrintCopyCount", 4);
        settings.setProperty("FontName", u"Tahoma"_s);
        settings.setProperty("HideCountSum", true);
        settings.setProperty("ShowComInfo", false);
        settings.setProperty("NewNumberExport", true);
    });
    EXPECT_EQ(text(ini, u"spnMoveV.Value"_s), u"-7"_s);
    EXPECT_EQ(text(ini, u"actHideCountSum.Checked"_s), u"True"_s);
    EXPECT_EQ(text(ini, u"actShowComInfo.Checked"_s), u"False"_s);
    EXPECT_EQ(text(ini, u"actFontName.Caption"_s), u"Tahoma"_s);

    const OldReader old(ini);
    EXPECT_EQ(old[u"spnMarginRight"_s].Value, 9);
    EXPECT_EQ(old[u"spnMarginLeft"_s].Value, 5);
    EXPECT_EQ(old[u"spnMoveV"_s].Value, -7);
    EXPECT_EQ(old[u"cmbFontSize"_s].ItemIndex, 12);
    EXPECT_EQ(old[u"edtPrintCopyCount"_s].Value, 4);
    EXPECT_EQ(old[u"actFontName"_s].Caption, u"Tahoma"_s);
    EXPECT_TRUE(old[u"actHideCountSum"_s].Checked);
    EXPECT_FALSE(old[u"actShowComInfo"_s].Checked);
    EXPECT_TRUE(old[u"actNewNumberExport"_s].Checked);
    EXPECT_TRUE(old[u"actShowBackRow"_s].Checked);
    EXPECT_TRUE(old[u"actForcePersianNumberInPDF"_s].Checked);

    // And this build reads its own file the same.
    SheetPrintSettings back;
    back.LoadFrom(ini);
    const InvoicePrintSettings print = Durvan::PrintSettingsOf(back);
    EXPECT_EQ(print.report.page.moveV, -7);
    EXPECT_EQ(print.report.fontSizeStep, u"-2"_s);
    EXPECT_EQ(print.copies, 4);
    EXPECT_EQ(print.report.fontName, u"Tahoma"_s);
    EXPECT_TRUE(print.report.hideCountSum && print.newNumberOnExport);
    EXPECT_FALSE(print.report.showComInfo);
}

// The keys are the table's: the object keeps exactly the print keys an older build wrote.
TEST(SheetPrintSettingsTest, KeepsTheSheetsPrintKeys)
{
    SheetPrintSettings settings;
    PropertyStore store(QString(), Durvan::SheetFormSection());
    for (const Durvan::PropertyStoreKey &key : Durvan::SheetFormKeys())
        settings.bind(store, key);
    const QStringList expected{u"spnMarginLeft.Value"_s,
                               u"spnMarginBottom.Value"_s,
                               u"spnMarginTop.Value"_s,
                               u"spnMarginRight.Value"_s,
                               u"actPrinterEx.Checked"_s,
                               u"actNewNumberPrint.Checked"_s,
                               u"actNewNumberExport.Checked"_s,
                               u"actShowBackRow.Checked"_s,
                               u"actRotateOutput.Checked"_s,
                               u"actFontName.Caption"_s,
                               u"cmbFontSize.ItemIndex"_s,
                               u"actShowCustInfo.Checked"_s,
                               u"actShowComInfo.Checked"_s,
                               u"spnMoveH.Value"_s,
                               u"spnMoveV.Value"_s,
                               u"actHideCountSum.Checked"_s,
                               u"actForcePersianNumberInPDF.Checked"_s,
                               u"edtPrintCopyCount.Value"_s};
    EXPECT_EQ(store.keys(), expected);
}

#include "SheetPrintSettingsTest.moc"
