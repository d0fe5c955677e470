#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>

#include "books/IBooksServices.h"
#include "foundation/PropertyStore.h"
#include "foundation/Result.h"
#include "foundation/SettingSwitch.h"

// What applying the settings to the main window reads and sets of the options: the lists of
// units and invoice titles and the SMS choice. The options window answers these; a window made
// without it (tests, the tools) reads the values stored in the settings file.
class IOptionsValues
{
public:
    virtual ~IOptionsValues() = default;
    virtual QStringList Units() const = 0;
    virtual void SetUnits(const QStringList &units) = 0;
    virtual QStringList Titles() const = 0;
    virtual void SetTitles(const QStringList &titles) = 0;
    // The maker's SMS service ("rbSMSAPI") or the user's own gateway ("rbSMSRemote").
    virtual bool SmsApiChecked() const = 0;
    virtual bool SmsRemoteChecked() const = 0;
    // The controls of the SMS page, except those tagged 1 and its two notes.
    virtual void SetSmsGatewayControlsEnabled(bool enabled) = 0;

    // What the calculation reads, as the boxes hold it: the decimals shown, the price unit, the
    // rounding step of the final amount.
    virtual int DecimalPlaces() const = 0;
    virtual QString PriceUnit() const = 0;
    virtual QString RoundUnit() const = 0;
    // An invoice printed or exported without a customer asks first.
    virtual bool ShowEmptyCustMsg() const = 0;
    // The grid rows grow with their text as it is typed (the grid menu's switch shows it).
    virtual SettingSwitch AutoHeightRows() const = 0;
    // A document opened sets the two it keeps.
    virtual void SetPriceUnit(const QString &unit) = 0;
    virtual void SetRoundUnit(const QString &unit) = 0;
    // The folder the customer book, the tax send queue and the warehouse file live in; empty for
    // the application-data folder.
    virtual QString DatabaseFolder() const = 0;
    // Where documents are saved, the customers' folders lie, and what a new file is called (a
    // pattern of names; empty for the sheet's own).
    virtual QString DefaultSaveFolder() const = 0;
    virtual QString CustomersRootFolder() const = 0;
    virtual QString DefaultFileName() const = 0;
    // The unit a new line's unit cell starts with; empty for the sheet's own first unit.
    virtual QString DefaultUnit() const = 0;
    // Takes a new customers' folder (the first-run wizard's) and writes the options at once, so
    // the running program and a later save of the options keep it.
    virtual Durvan::Result<void> StoreCustomersRootFolder(const QString &folder) = 0;
    // The options kept with each sheet: read from the sheet's settings file when it is loaded
    // (what the file lacks returns to its default), written back when it is unloaded.
    virtual Durvan::Result<void> LoadSheetOptions(const QString &fileName) = 0;
    virtual Durvan::Result<void> SaveSheetOptions() = 0;
};

// The options' values, one member per key of the options' tables. The settings files keep them
// under the keys of the options window's boxes ("cmbDecimalPlaces.ItemIndex"), so files written
// before read the same; the table gives each key the name of its member here.
class StoredOptionValues final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StoredOptionValues)
    // Section "Settings" of the main file.
    Q_PROPERTY(QStringList Units MEMBER Units)
    Q_PROPERTY(QString DatabaseFolder MEMBER DatabaseFolder)
    Q_PROPERTY(bool AutoHeightRows MEMBER AutoHeightRows NOTIFY autoHeightRowsChanged)
    Q_PROPERTY(QStringList Titles MEMBER Titles)
    Q_PROPERTY(QString CustomersRootFolder MEMBER CustomersRootFolder)
    // The SMS page (Durvan::SmsGatewaySettingsKeys()); the password is a secret store's reference.
    Q_PROPERTY(QString SmsUrl MEMBER SmsUrl)
    Q_PROPERTY(QString SmsUsernameKey MEMBER SmsUsernameKey)
    Q_PROPERTY(QString SmsUsername MEMBER SmsUsername)
    Q_PROPERTY(QString SmsPasswordKey MEMBER SmsPasswordKey)
    Q_PROPERTY(QString SmsPassword MEMBER SmsPassword)
    Q_PROPERTY(QString SmsFromKey MEMBER SmsFromKey)
    Q_PROPERTY(QString SmsFrom MEMBER SmsFrom)
    Q_PROPERTY(QString SmsToKey MEMBER SmsToKey)
    Q_PROPERTY(QString SmsTextKey MEMBER SmsTextKey)
    Q_PROPERTY(bool SmsQuoteTo MEMBER SmsQuoteTo)
    Q_PROPERTY(bool SmsQuoteText MEMBER SmsQuoteText)
    Q_PROPERTY(int SmsCondition MEMBER SmsCondition)
    Q_PROPERTY(QString SmsConditionText MEMBER SmsConditionText)
    Q_PROPERTY(int SmsConditionNumber MEMBER SmsConditionNumber)
    Q_PROPERTY(bool SmsRemote MEMBER SmsRemote)
    Q_PROPERTY(bool SmsApi MEMBER SmsApi)
    Q_PROPERTY(int SmsDataMode MEMBER SmsDataMode)
    Q_PROPERTY(QString SmsFromAd MEMBER SmsFromAd)
    Q_PROPERTY(QString SmsPanelUrl MEMBER SmsPanelUrl)
    // Section "FormMain" of the sheet's own file.
    Q_PROPERTY(int DecimalPlaces MEMBER DecimalPlaces)
    Q_PROPERTY(QString PriceUnit MEMBER PriceUnit)
    Q_PROPERTY(QString RoundUnit MEMBER RoundUnit)
    Q_PROPERTY(QString DefaultSaveFolder MEMBER DefaultSaveFolder)
    Q_PROPERTY(QString DefaultUnit MEMBER DefaultUnit)
    Q_PROPERTY(QString DefaultTitle MEMBER DefaultTitle)
    Q_PROPERTY(bool ShowEmptyCustMsg MEMBER ShowEmptyCustMsg NOTIFY showEmptyCustMsgChanged)
    Q_PROPERTY(int CsvDelimiter MEMBER CsvDelimiter)
    Q_PROPERTY(int CsvTextIdent MEMBER CsvTextIdent)
    Q_PROPERTY(bool CsvOnlyTable MEMBER CsvOnlyTable)
    Q_PROPERTY(bool CsvAllIsText MEMBER CsvAllIsText)
    Q_PROPERTY(bool CsvHeaderFooter MEMBER CsvHeaderFooter)
    Q_PROPERTY(int CsvLineEnd MEMBER CsvLineEnd)
    Q_PROPERTY(QString DefaultFileName MEMBER DefaultFileName)

public:
    StoredOptionValues() = default;

    // Binds every key of the table (the key's name is one of the properties) and sets it to the
    // key's default. Returns the keys it does not keep.
    QStringList bind(PropertyStore &store, const QList<Durvan::PropertyStoreKey> &keys);

    QStringList Units;
    QString DatabaseFolder;
    bool AutoHeightRows = true;
    QStringList Titles;
    QString CustomersRootFolder;
    QString SmsUrl;
    QString SmsUsernameKey;
    QString SmsUsername;
    QString SmsPasswordKey;
    QString SmsPassword;
    QString SmsFromKey;
    QString SmsFrom;
    QString SmsToKey;
    QString SmsTextKey;
    bool SmsQuoteTo = false;
    bool SmsQuoteText = false;
    int SmsCondition = 0;
    QString SmsConditionText;
    int SmsConditionNumber = 0;
    bool SmsRemote = false;
    bool SmsApi = true;
    int SmsDataMode = 0;
    QString SmsFromAd;
    QString SmsPanelUrl;
    // The box lists "0" to "10", so the item's index is the number of decimals.
    int DecimalPlaces = 2;
    QString PriceUnit;
    QString RoundUnit;
    QString DefaultSaveFolder;
    QString DefaultUnit;
    QString DefaultTitle;
    bool ShowEmptyCustMsg = false;
    int CsvDelimiter = 0;
    int CsvTextIdent = 0;
    bool CsvOnlyTable = false;
    bool CsvAllIsText = false;
    bool CsvHeaderFooter = true;
    int CsvLineEnd = 0;
    QString DefaultFileName;

signals:
    // The toggles the window also shows as switches, changed through their property (a load, the
    // switch, the options window's OK).
    void autoHeightRowsChanged();
    void showEmptyCustMsgChanged();
};

// The options' values as the settings file holds them, under the options' own keys: the values
// behind the options window's pages, and the options of a run without that window.
class TStoredOptions final : public IOptionsValues
{
public:
    TStoredOptions();
    ~TStoredOptions() override;

    Durvan::Result<void> Load();
    Durvan::Result<void> Save() const;
    Durvan::Result<void> LoadSheetOptions(const QString &fileName) override;
    Durvan::Result<void> SaveSheetOptions() override;
    // The values, one member per key.
    StoredOptionValues &values() { return *m_values; }
    const StoredOptionValues &values() const { return *m_values; }
    bool SmsGatewayControlsEnabled() const { return m_smsGatewayEnabled; }
    // The sheet's settings file the per-sheet values came from; empty without a sheet.
    QString sheetOptionsFile() const { return m_sheetStore.fileName(); }

    QStringList Units() const override;
    void SetUnits(const QStringList &units) override;
    QStringList Titles() const override;
    void SetTitles(const QStringList &titles) override;
    bool SmsApiChecked() const override;
    bool SmsRemoteChecked() const override;
    void SetSmsGatewayControlsEnabled(bool enabled) override { m_smsGatewayEnabled = enabled; }
    int DecimalPlaces() const override;
    QString PriceUnit() const override;
    QString RoundUnit() const override;
    bool ShowEmptyCustMsg() const override { return m_values->ShowEmptyCustMsg; }
    SettingSwitch AutoHeightRows() const override;
    void SetPriceUnit(const QString &unit) override;
    void SetRoundUnit(const QString &unit) override;
    QString DatabaseFolder() const override;
    QString DefaultSaveFolder() const override;
    QString CustomersRootFolder() const override;
    QString DefaultFileName() const override;
    QString DefaultUnit() const override { return m_values->DefaultUnit; }
    Durvan::Result<void> StoreCustomersRootFolder(const QString &folder) override;

private:
    std::unique_ptr<StoredOptionValues> m_values;
    PropertyStore m_store;
    PropertyStore m_sheetStore; // psCurInterface
    bool m_smsGatewayEnabled = false;
};

namespace Durvan
{
// An empty unit list gets the tax system's units, an empty title list the three standard titles.
void ResetEmptyOptionLists(IOptionsValues &options, const QStringList &taxUnits);
// The web-service panel sends through the maker's service only while that is chosen.
TQVApiServiceMode SmsServiceMode(const IOptionsValues &options);
} // namespace Durvan
