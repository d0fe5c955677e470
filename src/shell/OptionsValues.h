#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>

#include "books/IBooksServices.h"
#include "foundation/PropertyStore.h"
#include "foundation/Result.h"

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
    virtual QString DecimalPlaces() const = 0;
    virtual QString PriceUnit() const = 0;
    virtual QString RoundUnit() const = 0;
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
    // The options kept with each sheet: read from the sheet's settings file when it is loaded
    // (what the file lacks returns to its default), written back when it is unloaded.
    virtual Durvan::Result<void> LoadSheetOptions(const QString &fileName) = 0;
    virtual Durvan::Result<void> SaveSheetOptions() = 0;
};

// One stored value under a control's name, with the property names the settings keys use.
class TStoredControl final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TStoredControl)
    Q_PROPERTY(QStringList Items MEMBER Items)
    Q_PROPERTY(bool Checked MEMBER Checked)
    Q_PROPERTY(QString Text MEMBER Text)
    Q_PROPERTY(int ItemIndex MEMBER ItemIndex)
    Q_PROPERTY(int Value MEMBER Value)

public:
    TStoredControl(const QString &name, QObject *parent);

    QStringList Items;
    bool Checked = false;
    QString Text;
    int ItemIndex = 0;
    int Value = 0;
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
    // The stored control of that name (the options' component names), or null.
    TStoredControl *control(const QString &name) const;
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
    QString DecimalPlaces() const override;
    QString PriceUnit() const override;
    QString RoundUnit() const override;
    void SetPriceUnit(const QString &unit) override;
    void SetRoundUnit(const QString &unit) override;
    QString DatabaseFolder() const override;
    QString DefaultSaveFolder() const override;
    QString CustomersRootFolder() const override;
    QString DefaultFileName() const override;

private:
    std::unique_ptr<QObject> m_root;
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
