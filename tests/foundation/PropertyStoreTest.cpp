/*
 * Checks PropertyStore, which binds named properties of QObjects to keys of the form
 * object.property in one section of an INI file, and also checks the key tables of SettingsKeys.
 * Control stands in for the widgets and exposes MEMBER properties of several types. Each test adds
 * items to a store, then either writes the current values with Save or SaveTo, or applies what a
 * TQVIniFiles holds with Load or LoadFrom. The tests pin the written text byte for byte, which
 * keys are applied or skipped, how list properties use a _Count key plus indexed keys, and the
 * error when a value cannot be written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include "foundation/PropertyStore.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "support/OldControls.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Stands in for an action, an edit, a spin box and a list: the properties the stores reach.
class Control : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QString Text MEMBER Text)
    Q_PROPERTY(bool Checked MEMBER Checked)
    Q_PROPERTY(int Value MEMBER Value)
    Q_PROPERTY(int ItemIndex MEMBER ItemIndex)
    Q_PROPERTY(int Tag MEMBER Tag)
    Q_PROPERTY(int Width MEMBER Width)
    Q_PROPERTY(double Ratio MEMBER Ratio)
    Q_PROPERTY(QStringList Items MEMBER Items)
    Q_PROPERTY(QStringList Lines MEMBER Lines)
    Q_PROPERTY(Mode Kind MEMBER Kind)
    Q_PROPERTY(QString ReadOnly READ readOnly)

public:
    // Registered with Q_ENUM, so the store writes and reads the value by its name, as mdSecond.
    enum class Mode
    {
        mdFirst,
        mdSecond,
    };
    Q_ENUM(Mode)

    explicit Control(const QString &name, QObject *parent = nullptr) : QObject(parent) { setObjectName(name); }
    // ReadOnly has a READ accessor but no writer, and addItem refuses it.
    QString readOnly() const { return {}; }

    QString Caption;
    QString Text;
    bool Checked = false;
    int Value = 0;
    int ItemIndex = 0;
    int Tag = 0;
    int Width = 0;
    double Ratio = 0;
    QStringList Items;
    QStringList Lines;
    Mode Kind = Mode::mdFirst;
};

QString readText(const QString &path)
{
    QFile file(path);
    // Bytes as they stand, so a byte-order mark shows as U+FEFF.
    return file.open(QIODevice::ReadOnly)
               ? QString::fromUtf8(file.readAll().replace("\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF"))
               : QString();
}

// Writes UTF-8 with no byte-order mark, which the failed-save test relies on when it compares the
// untouched file.
void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}
} // namespace

TEST(PropertyStore, SavesEveryItemUnderComponentDotProperty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Options.ini"_s);
    // The file already holds another section and an old key in Settings; both must survive the
    // save.
    writeText(path, u"[Other]\nkeep=1\n[Settings]\nold=x\n"_s);
    Control action(u"actDefaultFGID"_s);
    Control list(u"lstRecents"_s);
    Control empty(u"lstEmpty"_s);
    action.Caption = u"فروشنده ي"_s;
    action.Checked = true;
    action.Tag = -3;
    // As a double, 0.1 + 0.2 is 0.30000000000000004, yet the file must show 0.3.
    action.Ratio = 0.1 + 0.2;
    action.Kind = Control::Mode::mdSecond;
    // The empty entry in the middle must keep its index 1.
    list.Items = {u"/a/b.qvs"_s, u""_s, u"c"_s};

    PropertyStore store(path, u"Settings"_s);
    for (const char *property : {"Caption", "Checked", "Tag", "Ratio", "Kind"})
        ASSERT_TRUE(store.addItem(&action, property));
    ASSERT_TRUE(store.addItem(&list, "Items"));
    ASSERT_TRUE(store.addItem(&empty, "Items"));
    // addItem returns false both for a property the class lacks and for one it cannot write.
    EXPECT_FALSE(store.addItem(&action, "Missing"));
    EXPECT_FALSE(store.addItem(&action, "ReadOnly"));
    ASSERT_TRUE(store.Save().ok());

    // The expected text has a byte-order mark at the head and the Other section kept, followed by
    // a blank line. old=x stays ahead of the new keys, the Boolean is written as True and the enum
    // by its name. Each list is a _Count key followed by one indexed key per entry, and an empty
    // list writes only Items_Count=0.
    EXPECT_EQ(readText(path), u"\uFEFF[Other]\nkeep=1\n\n[Settings]\nold=x\n"
                              "actDefaultFGID.Caption=فروشنده ي\nactDefaultFGID.Checked=True\n"
                              "actDefaultFGID.Tag=-3\nactDefaultFGID.Ratio=0.3\nactDefaultFGID.Kind=mdSecond\n"
                              "lstRecents.Items_Count=3\nlstRecents.Items[0]=/a/b.qvs\nlstRecents.Items[1]=\n"
                              "lstRecents.Items[2]=c\nlstEmpty.Items_Count=0\n\n"_s);
}

TEST(PropertyStore, LoadAppliesOnlyKeysThatExist)
{
    TQVIniFiles ini;
    // The keys cover a plain value, a lowercase false, an enum name, an empty list, a two-entry
    // list and a number that does not parse; spnMissing and lstC have no keys at all.
    ini.LoadFromText(u"[FormMain]\nspnMarginLeft.Value=12\nactMiladiDate.Checked=false\nbad.Kind=mdSecond\n"
                     "lstA.Items_Count=0\nlstB.Items_Count=2\nlstB.Items[0]=x\nlstB.Items[1]=y\n"
                     "spnBroken.Value=abc\n"_s);
    Control margin(u"spnMarginLeft"_s), date(u"actMiladiDate"_s), kind(u"bad"_s), listA(u"lstA"_s), listB(u"lstB"_s),
        listC(u"lstC"_s), broken(u"spnBroken"_s), missing(u"spnMissing"_s);
    date.Checked = true;
    listA.Items = {u"keep"_s};
    listB.Items = {u"old"_s};
    listC.Items = {u"keep too"_s};
    broken.Value = 7;
    missing.Value = 5;
    PropertyStore store(QString(), u"FormMain"_s);
    store.addItem(&margin, "Value");
    store.addItem(&date, "Checked");
    store.addItem(&kind, "Kind");
    store.addItem(&listA, "Items");
    store.addItem(&listB, "Items");
    store.addItem(&listC, "Items");
    store.addItem(&broken, "Value");
    store.addItem(&missing, "Value");
    // The value is changed after addItem, so the 12 from the file must win over it on load.
    margin.Value = 99;
    store.LoadFrom(ini);
    EXPECT_EQ(margin.Value, 12);
    // The lowercase false still clears the flag.
    EXPECT_FALSE(date.Checked);
    EXPECT_EQ(kind.Kind, Control::Mode::mdSecond);
    // Items_Count=0 leaves the list as it was, just as lstC is kept with no key at all.
    EXPECT_EQ(listA.Items, QStringList{u"keep"_s});
    EXPECT_EQ(listB.Items, QStringList({u"x"_s, u"y"_s}));
    EXPECT_EQ(listC.Items, QStringList{u"keep too"_s});
    // abc does not parse as an int, so the earlier 7 stays.
    EXPECT_EQ(broken.Value, 7);
    EXPECT_EQ(missing.Value, 5);
}

TEST(PropertyStore, PerSheetLoadDoesNotInheritThePreviousSheetsValues)
{
    QObject form;
    form.setObjectName(u"FormMain"_s);
    new Control(u"actMiladiDate"_s, &form);
    new Control(u"spnMarginTop"_s, &form);
    PropertyStore store(QString(), u"FormMain"_s);
    // Binds the form's children to these keys; the values given here are the defaults that
    // RestoreDefault falls back to.
    DurvanTest::BindOldControls(store, form, {{u"actMiladiDate.Checked"_s, true}, {u"spnMarginTop.Value"_s, 5}});

    TQVIniFiles first;
    first.LoadFromText(u"[FormMain]\nactMiladiDate.Checked=False\nspnMarginTop.Value=20\n"_s);
    TQVIniFiles second;
    second.LoadFromText(u"[FormMain]\nspnMarginTop.Value=8\n"_s);
    store.LoadFrom(first, PropertyStore::MissingKeys::RestoreDefault);
    // second has no actMiladiDate.Checked, so RestoreDefault puts back the default true instead of
    // keeping the False from first.
    store.LoadFrom(second, PropertyStore::MissingKeys::RestoreDefault);
    auto *date = form.findChild<Control *>(u"actMiladiDate"_s);
    EXPECT_TRUE(date->Checked);
    EXPECT_EQ(form.findChild<Control *>(u"spnMarginTop"_s)->Value, 8);

    // Without the flag, a missing key leaves the value from the previous load, so the False from
    // first survives the load of second.
    store.LoadFrom(first);
    store.LoadFrom(second); // the main file's stores keep what they show
    EXPECT_FALSE(date->Checked);
}

TEST(PropertyStore, TableBindsItsOwnObjectAppliesDefaultsAndReportsUnboundKeys)
{
    QObject panel; // the web-service panel has no name
    Control form(u"FormMain"_s);
    new Control(u"actCardPayCurDevice"_s, &form);
    Control *deep = new Control(u"pnlCQSBankSlider"_s, new QObject(&form));

    PropertyStore panelStore;
    // A key starting with a dot names a property of the given object itself, which lets an unnamed
    // panel be bound.
    EXPECT_TRUE(panelStore.addItems(&panel, {{u".objectName"_s, QString()}}).isEmpty());
    EXPECT_EQ(panelStore.keys(), QStringList{u".objectName"_s});

    // A key naming another object is never looked up under the one given: a typo cannot bind a
    // stranger.
    PropertyStore named;
    EXPECT_TRUE(named.addItems(&form, {{u"FormMain.Width"_s, 640}}).isEmpty());
    EXPECT_EQ(form.Width, 640);
    // addItems returns the keys it could not bind. Here the key names pnlCQSBankSlider, which is
    // not the form given, so the width is left alone.
    EXPECT_EQ(named.addItems(&form, {{u"pnlCQSBankSlider.Width"_s, 221}}), QStringList{u"pnlCQSBankSlider.Width"_s});
    EXPECT_NE(deep->Width, 221);

    PropertyStore store(QString(), u"FormMain"_s);
    // Binding through the whole form finds pnlCQSBankSlider two levels down and sets its default
    // width. Keys with no matching child come back as unbound.
    const QStringList unbound = DurvanTest::BindOldControls(store, form, Durvan::SheetFormKeys());
    EXPECT_EQ(deep->Width, 221);
    EXPECT_TRUE(unbound.contains(u"actMiladiDate.Checked"_s));
    EXPECT_FALSE(unbound.contains(u"pnlCQSBankSlider.Width"_s));
    // This caption key stands twice in the table, so the store holds it twice.
    EXPECT_EQ(store.keys().count(u"actCardPayCurDevice.Caption"_s), 2);

    // The key that stands twice is written once per item with the same value, and reads back.
    form.findChild<Control *>(u"actCardPayCurDevice"_s)->Caption = u"POS-1"_s;
    TQVIniFiles ini;
    ASSERT_TRUE(store.SaveTo(ini).ok());
    QString value;
    EXPECT_TRUE(ini.ReadString(u"FormMain"_s, u"actCardPayCurDevice.Caption"_s, QString(), value));
    EXPECT_EQ(value, u"POS-1"_s);
    form.findChild<Control *>(u"actCardPayCurDevice"_s)->Caption.clear();
    store.LoadFrom(ini);
    EXPECT_EQ(form.findChild<Control *>(u"actCardPayCurDevice"_s)->Caption, u"POS-1"_s);
}

TEST(PropertyStore, ValueTheFileCannotHoldChangesNothing)
{
    // edtB's text holds a line break, which one INI line cannot carry. Save therefore fails and
    // names the key, and the file keeps its old content, edtA=old included.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Options.ini"_s);
    writeText(path, u"[Settings]\nedtA.Text=old\n"_s);
    Control a(u"edtA"_s), b(u"edtB"_s);
    a.Text = u"new"_s;
    b.Text = u"two\nlines"_s;
    PropertyStore store(path, u"Settings"_s);
    store.addItem(&a, "Text");
    store.addItem(&b, "Text");
    const Durvan::Result<void> saved = store.Save();
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().message.contains(u"edtB.Text"_s));
    EXPECT_EQ(readText(path), u"[Settings]\nedtA.Text=old\n"_s); // written before, without a mark
}

TEST(PropertyStore, HugeListCountReadsOnlyTheLinesThatExist)
{
    TQVIniFiles ini;
    // A count of two billion with only one indexed line: the load must read only the lines that
    // exist and build no list anywhere near that long.
    ini.LoadFromText(u"[R]\nlst.Items_Count=2000000000\nlst.Items[0]=a\n"_s);
    Control list(u"lst"_s);
    PropertyStore store(QString(), u"R"_s);
    store.addItem(&list, "Items");
    store.LoadFrom(ini);
    EXPECT_LE(list.Items.size(), 2);
    EXPECT_EQ(list.Items.value(0), u"a"_s);
}

TEST(PropertyStore, SaveCreatesTheSettingsFolderAndLoadReadsItBack)
{
    // SheetSettingsPath puts the per-sheet file in the Settings folder of the profile.
    const Durvan::Result<QString> path = Durvan::SheetSettingsPath(u"1234"_s);
    ASSERT_TRUE(path.ok());
    EXPECT_TRUE(path.value().endsWith(u"/Quarvelton/Durvan/Settings/1234.ini"_s));
    Control caption(u"lblComName"_s);
    PropertyStore store(path.value(), Durvan::SellerCaptionSection());
    // Binding applies the key's default, so the caption already has text before any file exists.
    EXPECT_TRUE(store.addItems(&caption, {Durvan::SellerCaptionKeys().first()}).isEmpty());
    const QString designCaption = caption.Caption;
    EXPECT_FALSE(designCaption.isEmpty()) << qPrintable(Durvan::SellerCaptionKeys().first().key);
    caption.Caption = u"نام"_s;
    ASSERT_TRUE(store.Save().ok());
    caption.Caption.clear();
    ASSERT_TRUE(store.Load().ok());
    EXPECT_EQ(caption.Caption, u"نام"_s);
    // Removes the folder again, so the next run starts without it.
    QDir(Durvan::SheetSettingsFolder()).removeRecursively();
}

TEST(SettingsKeys, TablesAndFileNames)
{
    // The exact counts pin the sizes of the tables, so a key added or dropped fails here.
    EXPECT_EQ(Durvan::MainSettingsKeys().size(), 19);
    // The 42 keys the files have always had, and the right margin beside the other three.
    EXPECT_EQ(Durvan::SheetFormKeys().size(), 43);
    EXPECT_EQ(Durvan::SheetOptionsKeys().size(), 14);
    EXPECT_EQ(Durvan::SellerCaptionKeys().size(), 20);
    for (const Durvan::PropertyStoreKey &key : Durvan::SellerCaptionKeys())
        EXPECT_FALSE(key.defaultValue.toString().isEmpty()) << qPrintable(key.key);
    const QList<Durvan::PropertyStoreKey> seller = Durvan::SellerProfileKeys(u"https://tax.example/"_s);
    // The private key is no setting: the profile keeps only its reference, apart from the table.
    ASSERT_EQ(seller.size(), 23);
    // The default of the last seller key is the address passed in.
    EXPECT_EQ(seller.at(22).defaultValue.toString(), u"https://tax.example/"_s);
    for (const Durvan::PropertyStoreKey &key : Durvan::ServiceKeys())
        EXPECT_TRUE(key.key.startsWith(u'.')) << qPrintable(key.key);
    // Section 0 carries no number; any other index is appended to the name.
    EXPECT_EQ(Durvan::NumberingSection(0), u"Numbering"_s);
    EXPECT_EQ(Durvan::NumberingSection(3), u"Numbering3"_s);
    EXPECT_EQ(Durvan::SellerProfileSection(7), u"Com7"_s);
    EXPECT_TRUE(Durvan::OptionsIniPath().endsWith(u"/Quarvelton/Durvan/Options.ini"_s));
    // A parent step, a slash or an empty name is refused.
    for (const QString &bad : {u"../x"_s, u"a/b"_s, u""_s})
        EXPECT_FALSE(Durvan::SheetSettingsPath(bad).ok()) << qPrintable(bad);
}

#include "PropertyStoreTest.moc"
