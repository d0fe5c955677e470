// The devices' settings files and the rules of the card-pay button, without a window.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cardpay/CardPayDevices.h"
#include "cardpay/CardPayRules.h"
#include "cardpay/CardPayTexts.h"
#include "cardpay/ICardPayEngine.h"
#include "foundation/QVIniFile.h"
#include "support/TempHome.h"

using namespace Qt::Literals::StringLiterals;
namespace CardPay = Durvan::CardPay;
namespace Texts = Durvan::CardPayTexts;

namespace
{
// The real terminal list behind the engine's interface; nothing connects.
class TerminalListEngine final : public ICardPayEngine
{
public:
    // Only the terminal list and the host and port setters do anything here: status is always
    // pcpReady, no terminal is ever selected, Pay and Disconnect return false and the handlers are
    // dropped.
    TQVPCPOSStatus Status() const override { return TQVPCPOSStatus::pcpReady; }
    TQVPCPosTerminalsItem SelectedTerminal() const override { return {}; }
    void setSelectedTerminal(const TQVPCPosTerminalsItem &) override {}
    QString Host() const override { return host; }
    void setHost(const QString &value) override { host = value; }
    int Port() const override { return port; }
    void setPort(int value) override { port = value; }
    // Terminals and GetTerminal pass through to a real TQVPCPOS, so whatever reads terminals
    // through this interface sees the genuine keys, such as parsian, mellat and mehr used below.
    QList<TQVPCPosTerminalsItem> Terminals() const override { return m_engine.PCPosTerminals; }
    Durvan::Result<TQVPCPosTerminalsItem> GetTerminal(const QString &key) const override
    {
        return m_engine.GetTerminal(key);
    }
    bool Pay(const TQVPCPOSPayData &) override { return false; }
    bool Disconnect() override { return false; }
    void setOnChangeStatus(ChangeStatusHandler) override {}
    void setOnResponse(ResponseHandler) override {}
    void setOnLog(LogHandler) override {}

    // Public so a test can check whether an edit reached the engine; "untouched" and -1 stay only
    // while setHost and setPort have never been called.
    QString host = u"untouched"_s;
    int port = -1;

private:
    TQVPCPOS m_engine;
};

// Answers the dialog with what the test sets, or cancels it; remembers what it was shown.
class ScriptedDialog final : public ICardPayDeviceDialog
{
public:
    // Records the title and the data as shown before answering, so a test can see what the dialog
    // opened with even when it is cancelled; a cancel returns false and leaves data as it was, and
    // a confirm overwrites Port and IP with the scripted values, spaces included.
    bool Execute(const QString &title, TQVPOSData &data) override
    {
        titles.append(title);
        shown.append(data);
        if (!confirm)
            return false;
        data.Port = port;
        data.IP = ip;
        return true;
    }
    // Records each notice and its caption so a test can count how often the missing-file message
    // appeared.
    void ShowMessage(const QString &text, const QString &caption) override
    {
        messages.append(text);
        captions.append(caption);
    }

    bool confirm = true;
    int port = 0;
    QString ip;
    QStringList titles;
    QList<TQVPOSData> shown;
    QStringList messages;
    QStringList captions;
};

// Builds the record a settings call takes; port 0 and an empty address are this helper's defaults,
// not the 1024 the settings start a new device with.
TQVPOSData device(const QString &name, const QString &key, int port = 0, const QString &ip = {})
{
    TQVPOSData data;
    data.Name = name;
    data.Key = key;
    data.Port = port;
    data.IP = ip;
    return data;
}

class CardPayDevices : public ::testing::Test
{
protected:
    // The file for one key, e.g. key parsian gives <home>/settings/pcpos_parsian.ini.
    QString fileOf(const QString &key) const { return home.filePath(u"settings/pcpos_"_s + key + u".ini"_s); }

    DurvanTest::TempHome home;
    TerminalListEngine engine;
    ScriptedDialog dialog;
    // Declared after home, engine and dialog because members are built in declaration order and
    // settings is built from those three; moved above them it would receive unbuilt objects.
    CardPayDeviceSettings settings{engine, dialog, home.filePath(u"settings"_s)};
};
} // namespace

TEST(CardPayMenu, SavedKeyChoosesItsTerminalInAnyCaseElseTheFirst)
{
    const TQVPCPOS engine;
    struct Case
    {
        QString saved;
        QString selected;
        bool matched;
    };
    // Each case gives the saved key, the key that must end up selected and whether the saved key
    // matched; matching ignores case (PARSIAN picks parsian), and an empty or unknown key falls
    // back to entry 0, which the expected keys show is mellat.
    const QList<Case> cases = {
        {u""_s, u"mellat"_s, false},  {u"PARSIAN"_s, u"parsian"_s, true},    {u"IranKish"_s, u"irankish"_s, true},
        {u"mehr"_s, u"mehr"_s, true}, {u"nosuchbank"_s, u"mellat"_s, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.saved.toStdString());
        const CardPay::CardPayMenuPlan plan = CardPay::planCardPayMenu(engine.PCPosTerminals, c.saved);
        ASSERT_EQ(plan.Entries.size(), engine.PCPosTerminals.size());
        for (qsizetype i = 0; i < plan.Entries.size(); ++i)
        {
            const TQVPCPosTerminalsItem &terminal = engine.PCPosTerminals.at(i);
            // Every terminal gets one entry in list order, its menu item name being mnu_pcpos_
            // plus the key, e.g. mnu_pcpos_parsian.
            EXPECT_EQ(plan.Entries.at(i),
                      (CardPay::CardPayMenuEntry{u"mnu_pcpos_"_s + terminal.Key, terminal.Name, terminal.Key}));
        }
        ASSERT_GE(plan.Selected, 0);
        EXPECT_EQ(plan.Entries.at(plan.Selected).Key, c.selected);
        EXPECT_EQ(plan.Matched, c.matched);
    }
    // With no terminals there is nothing to select, so Selected is -1 rather than 0.
    EXPECT_EQ(CardPay::planCardPayMenu({}, u"mellat"_s).Selected, -1);
    // keyFromMenuItemName drops the mnu_pcpos_ prefix and returns a name without it unchanged.
    EXPECT_EQ(CardPay::keyFromMenuItemName(u"mnu_pcpos_parsian"_s), u"parsian"_s);
    EXPECT_EQ(CardPay::keyFromMenuItemName(u"parsian"_s), u"parsian"_s);
}

TEST(CardPayAmount, TotalTextBecomesRialsOrIsRefused)
{
    struct Case
    {
        QString total;
        bool toman;
        qint64 amount; // 0: refused
    };
    // Amounts round to whole rials half up (250.5 gives 251), and toman is multiplied by ten after
    // grouping commas go (1,250 toman gives 12500); a result below 100 is refused, so 9 toman (90)
    // and 99.4 are refused while 10 toman and 99.5 both give 100. Negative, non-numeric, empty and
    // 401-digit totals get the same refusal.
    const QList<Case> cases = {
        {u"250.5"_s, false, 251},      {u"250.4"_s, false, 250},  {u"9"_s, true, 0},
        {u"10"_s, true, 100},          {u"1,250"_s, true, 12500}, {u"12,345,678"_s, false, 12345678},
        {u"99.4"_s, false, 0},         {u"99.5"_s, false, 100},   {u"-500"_s, false, 0},
        {u"not a number"_s, false, 0}, {u""_s, true, 0},          {u"1"_s + QString(400, u'0'), false, 0},
    };
    for (const Case &c : cases)
    {
        // Only the first 20 characters go into the trace, since one case is 401 characters long.
        SCOPED_TRACE(c.total.left(20).toStdString() + (c.toman ? " toman" : ""));
        const Durvan::Result<qint64> amount = CardPay::payAmountFromTotal(c.total, c.toman);
        // A zero expected amount marks a refusal, which must carry the AmountInvalid text.
        if (c.amount == 0)
        {
            ASSERT_FALSE(amount.ok());
            EXPECT_EQ(amount.error().message, Texts::AmountInvalid());
        }
        else
        {
            ASSERT_TRUE(amount.ok());
            EXPECT_EQ(amount.value(), c.amount);
        }
    }
}

TEST(CardPayAmount, ConnectingConnectedAndPayingAllCountAsRunning)
{
    // Only the three states between starting and finishing a payment count as running; ready and
    // error do not.
    EXPECT_FALSE(CardPay::isPaymentRunning(TQVPCPOSStatus::pcpReady));
    EXPECT_TRUE(CardPay::isPaymentRunning(TQVPCPOSStatus::pcpConnecting));
    EXPECT_TRUE(CardPay::isPaymentRunning(TQVPCPOSStatus::pcpConnected));
    EXPECT_TRUE(CardPay::isPaymentRunning(TQVPCPOSStatus::pcpPaying));
    EXPECT_FALSE(CardPay::isPaymentRunning(TQVPCPOSStatus::pcpError));
}

TEST(CardPayPort, OnlyPortsOneTo65535)
{
    // Surrounding spaces are dropped (" 8080 " gives 8080) and only 1 to 65535 is accepted; a
    // sign, a letter, an empty text and the ten-character 0000001024 are refused, although the
    // last one's value is in range.
    const QList<std::pair<QString, int>> cases = {
        {u"0"_s, 0},     {u"1"_s, 1},  {u"1024"_s, 1024}, {u" 8080 "_s, 8080}, {u"65535"_s, 65535},  {u"65536"_s, 0},
        {u"99999"_s, 0}, {u"-1"_s, 0}, {u"12a"_s, 0},     {u""_s, 0},          {u"0000001024"_s, 0},
    };
    for (const auto &[text, port] : cases)
    {
        SCOPED_TRACE(text.toStdString());
        // value_or(0) turns a refusal into 0, which no accepted port equals.
        EXPECT_EQ(CardPay::parsePort(text).value_or(0), port);
    }
}

// The address a reader is reached at: four decimal numbers however they are written, an IPv6
// address or a host name; nothing for a mistyped one, which the system would read as another
// machine's.
TEST(CardPayAddress, AReaderIsReachedOnlyAtAnAddressItCanHave)
{
    const QList<std::pair<QString, QString>> cases = {
        {u"192.168.1.10"_s, u"192.168.1.10"_s},
        {u" 192.168.1.10 "_s, u"192.168.1.10"_s},
        {u"192.168.001.010"_s, u"192.168.1.10"_s},
        {u"::1"_s, u"::1"_s},
        {u"pcpos-1.shop.lan"_s, u"pcpos-1.shop.lan"_s},
        {u"localhost"_s, u"localhost"_s},
        {u"1.2.3"_s, QString()},
        {u"192.168.1.300"_s, QString()},
        {u"192.168.1.10.5"_s, QString()},
        {u"192.168..10"_s, QString()},
        {u"192.168.1.10:1024"_s, QString()},
        {u"0x7f.1"_s, QString()},
        {u"192.168.1.1o"_s, u"192.168.1.1o"_s},
        {u"-reader"_s, QString()},
        {u"کارتخوان"_s, QString()},
        {QString(), QString()},
    };
    for (const auto &[typed, reached] : cases)
    {
        SCOPED_TRACE(typed.toStdString());
        // value_or(QString()) turns a refusal into the empty text the refused cases expect.
        EXPECT_EQ(CardPay::readerAddress(typed).value_or(QString()), reached);
    }
}

TEST_F(CardPayDevices, FileIsWrittenWholeAndReadBack)
{
    QDir().mkpath(home.filePath(u"settings"_s));
    {
        // Anything an older file held goes.
        QFile old(fileOf(u"parsian"_s));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old file holds an extra key and a second section; the checks below show that a save
        // replaces the file instead of updating it, leaving only Default with Port then IP.
        old.write("[Default]\nPort=1\nIP=10.0.0.1\nExtra=1\n[Other]\nKey=2\n");
    }
    TQVPOSData written = device(u"Parsian"_s, u"parsian"_s, 5000, u" 192. 168.1 .20 "_s);
    const Durvan::Result<bool> saved = settings.LoadSaveCardPayDevice(written, false, false);
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(saved.value());

    TQVIniFiles ini;
    ASSERT_TRUE(ini.LoadFromFile(fileOf(u"parsian"_s)).ok());
    EXPECT_EQ(ini.Sections(), QStringList{u"Default"_s});
    QStringList keys;
    ini.ReadSection(u"Default"_s, keys);
    EXPECT_EQ(keys, (QStringList{u"Port"_s, u"IP"_s}));

    TQVPOSData read = device(u"Parsian"_s, u"parsian"_s);
    // With the second argument true the call reads the file into read; an existing file is read
    // without opening the dialog.
    const Durvan::Result<bool> loaded = settings.LoadSaveCardPayDevice(read, true, true);
    ASSERT_TRUE(loaded.ok());
    EXPECT_TRUE(loaded.value());
    EXPECT_EQ(read.Port, 5000);
    EXPECT_EQ(read.IP, u"192.168.1.20"_s);
    EXPECT_TRUE(dialog.titles.isEmpty());
}

TEST_F(CardPayDevices, OnlyTheTerminalsOwnKeysNameAFile)
{
    // Only a key spelled exactly as a terminal's is accepted, for writing and for reading: a path,
    // a trailing space, another case and an unknown key are all errors, though the menu matches
    // keys in any case.
    for (const QString &key : {u"../../.bashrc"_s, u"parsian "_s, u"PARSIAN"_s, u"pars/ian"_s, u"nosuchbank"_s})
    {
        SCOPED_TRACE(key.toStdString());
        TQVPOSData data = device(u"x"_s, key, 1024, u"127.0.0.1"_s);
        EXPECT_FALSE(settings.LoadSaveCardPayDevice(data, false, false).ok());
        EXPECT_FALSE(settings.LoadSaveCardPayDevice(data, true, true).ok());
    }
    // A refused key creates no file, and the traversal key did not reach the home directory.
    EXPECT_TRUE(QDir(home.filePath(u"settings"_s)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.filePath(u".bashrc"_s)));
    EXPECT_TRUE(dialog.titles.isEmpty());
    // An empty key asks nothing and names nothing.
    TQVPOSData blank = device(u"x"_s, u"  "_s);
    // A key of spaces is not an error but a plain false.
    const Durvan::Result<bool> none = settings.LoadSaveCardPayDevice(blank, true, true);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.value());
}

TEST_F(CardPayDevices, MissingFileAsksWithTheNoticeAndStoresWhatIsConfirmed)
{
    // The scripted address carries spaces, which must be gone when it is stored as 127.0.0.1.
    dialog.port = 6000;
    dialog.ip = u" 127.0. 0.1"_s;
    TQVPOSData data = device(u"Parsian"_s, u"parsian"_s);
    const Durvan::Result<bool> loaded = settings.LoadSaveCardPayDevice(data, true, true);
    ASSERT_TRUE(loaded.ok());
    EXPECT_TRUE(loaded.value());
    // The missing-file notice is shown once, then the dialog opens with the default port 1024 and
    // no address.
    EXPECT_EQ(dialog.messages, QStringList{Texts::NoSettingsYet()});
    EXPECT_EQ(dialog.captions, QStringList{Texts::NoSettingsCaption()});
    // A reader the program talks to directly says so in the title.
    EXPECT_EQ(dialog.titles, QStringList{u"Parsian "_s + Texts::DirectConnection()});
    ASSERT_EQ(dialog.shown.size(), 1);
    EXPECT_EQ(dialog.shown.first().Port, 1024);
    EXPECT_TRUE(dialog.shown.first().IP.isEmpty());
    EXPECT_EQ(data.Port, 6000);
    EXPECT_EQ(data.IP, u"127.0.0.1"_s);
    // A second read of the same key finds the file, so the dialog is not opened again and titles
    // still holds one entry.
    TQVPOSData again = device(u"x"_s, u"parsian"_s);
    ASSERT_TRUE(settings.LoadSaveCardPayDevice(again, true, true).ok());
    EXPECT_EQ(again.IP, u"127.0.0.1"_s);
    EXPECT_EQ(dialog.titles.size(), 1);

    // A reader behind a vendor's service has no note.
    TQVPOSData mellat = device(u"Mellat"_s, u"mellat"_s);
    ASSERT_TRUE(settings.LoadSaveCardPayDevice(mellat, true, true).ok());
    EXPECT_EQ(dialog.titles.last(), u"Mellat"_s);
}

TEST_F(CardPayDevices, CancelWritesNothingAndTheNextChoiceAsksAgain)
{
    dialog.confirm = false;
    // Each cancelled attempt returns false, creates no file, shows the notice again and leaves the
    // defaults 1024 and no address in data.
    for (int attempt = 1; attempt <= 2; ++attempt)
    {
        TQVPOSData data = device(u"Mabna"_s, u"mabnacard"_s);
        const Durvan::Result<bool> loaded = settings.LoadSaveCardPayDevice(data, true, true);
        ASSERT_TRUE(loaded.ok());
        EXPECT_FALSE(loaded.value());
        EXPECT_FALSE(QFileInfo::exists(fileOf(u"mabnacard"_s)));
        EXPECT_EQ(dialog.messages.size(), attempt);
        EXPECT_EQ(data.Port, 1024);
        EXPECT_TRUE(data.IP.isEmpty());
    }
    // Restored silently: the default port and no address, and no question.
    TQVPOSData silent = device(u"Mabna"_s, u"mabnacard"_s);
    // The third argument false is what keeps it silent; the missing file still yields false, and
    // the notice count stays at the two from the loop.
    const Durvan::Result<bool> quiet = settings.LoadSaveCardPayDevice(silent, true, false);
    ASSERT_TRUE(quiet.ok());
    EXPECT_FALSE(quiet.value());
    EXPECT_EQ(silent.Port, 1024);
    EXPECT_EQ(dialog.messages.size(), 2);
}

TEST_F(CardPayDevices, EditingShowsTheStoredValuesAndOkReachesTheEngineAndTheFile)
{
    TQVPOSData stored = device(u"Irankish"_s, u"irankish"_s, 7000, u"10.1.1.5"_s);
    ASSERT_TRUE(settings.LoadSaveCardPayDevice(stored, false, false).ok());

    dialog.confirm = false;
    TQVPOSData cancelled = device(u"Irankish (direct)"_s, u"irankish"_s);
    // The edit dialog shows the stored values, not the record's port 0, and its title is the
    // record's name exactly as passed, with no note appended as the missing-file dialog does.
    const Durvan::Result<bool> notEdited = settings.EditCardPayDeviceSettings(cancelled);
    ASSERT_TRUE(notEdited.ok());
    EXPECT_FALSE(notEdited.value());
    EXPECT_EQ(dialog.titles, QStringList{u"Irankish (direct)"_s});
    EXPECT_EQ(dialog.shown.first().Port, 7000);
    EXPECT_EQ(dialog.shown.first().IP, u"10.1.1.5"_s);
    // A cancelled edit leaves the engine's port at -1, untouched.
    EXPECT_EQ(engine.port, -1);

    dialog.confirm = true;
    dialog.port = 7100;
    dialog.ip = u"10.1.1.6 "_s;
    TQVPOSData edited = device(u"Irankish"_s, u"irankish"_s);
    // A confirmed edit hands the trimmed host and the port to the engine and rewrites the file,
    // which a later read returns.
    ASSERT_TRUE(settings.EditCardPayDeviceSettings(edited).value());
    EXPECT_EQ(engine.host, u"10.1.1.6"_s);
    EXPECT_EQ(engine.port, 7100);
    TQVPOSData read = device(u"x"_s, u"irankish"_s);
    ASSERT_TRUE(settings.LoadSaveCardPayDevice(read, true, false).value());
    EXPECT_EQ(read.Port, 7100);
    EXPECT_EQ(read.IP, u"10.1.1.6"_s);
    // An edit of a device without a file starts from the default port.
    TQVPOSData fresh = device(u"Mehr"_s, u"mehr"_s);
    // Editing a key with no file shows no notice and starts from port 1024; messages stays empty
    // through the whole test.
    ASSERT_TRUE(settings.EditCardPayDeviceSettings(fresh).ok());
    EXPECT_EQ(dialog.shown.last().Port, 1024);
    EXPECT_TRUE(dialog.messages.isEmpty());
}
