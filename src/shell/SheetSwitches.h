#pragma once

#include <QObject>

#include "foundation/SettingsKeys.h"

class PropertyStore;
class TQVIniFiles;

// The sheet's on/off choices that the ribbon's switches show: Gregorian dates, remarks printed,
// rounded sums, the new-number rules, ... Kept with the sheet in its settings file under the keys
// of the actions that once held them ("actMiladiDate.Checked"), loaded with the sheet and saved
// with it. The switches show and edit these values; whatever acts on a choice (the report, the
// calculation, the command line) reads it here.
class SheetSwitches final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetSwitches)
    Q_PROPERTY(bool AutoCorrect MEMBER AutoCorrect NOTIFY autoCorrectChanged)
    Q_PROPERTY(bool MiladiDate MEMBER MiladiDate NOTIFY miladiDateChanged)
    Q_PROPERTY(bool UseBarcode MEMBER UseBarcode NOTIFY useBarcodeChanged)
    Q_PROPERTY(bool PrintRemark MEMBER PrintRemark NOTIFY printRemarkChanged)
    Q_PROPERTY(bool NewNumberForOneFile MEMBER NewNumberForOneFile NOTIFY newNumberForOneFileChanged)
    Q_PROPERTY(bool NewNumberSaveAs MEMBER NewNumberSaveAs NOTIFY newNumberSaveAsChanged)
    Q_PROPERTY(bool NewNumberNew MEMBER NewNumberNew NOTIFY newNumberNewChanged)
    Q_PROPERTY(bool AutoSizeCols MEMBER AutoSizeCols NOTIFY autoSizeColsChanged)
    Q_PROPERTY(bool RoundSums MEMBER RoundSums NOTIFY roundSumsChanged)
    Q_PROPERTY(bool CardPayConverToRial MEMBER CardPayConverToRial NOTIFY cardPayConverToRialChanged)
    Q_PROPERTY(bool QBank MEMBER QBank NOTIFY qBankChanged)
    Q_PROPERTY(bool NewNumberConfirm MEMBER NewNumberConfirm NOTIFY newNumberConfirmChanged)
    Q_PROPERTY(
        bool ClearCustInfoWithInterface MEMBER ClearCustInfoWithInterface NOTIFY clearCustInfoWithInterfaceChanged)
    Q_PROPERTY(bool DisableTaxability MEMBER DisableTaxability NOTIFY disableTaxabilityChanged)
    Q_PROPERTY(bool QSBankShow MEMBER QSBankShow NOTIFY qSBankShowChanged)

public:
    explicit SheetSwitches(QObject *parent = nullptr);

    // Binds the key to this object when it keeps it (the key's name is one of the properties),
    // and sets the value to the key's default.
    bool bind(PropertyStore &store, const Durvan::PropertyStoreKey &key);

    // The section of a sheet's settings file (Durvan::SheetFormSection()) read alone, as the
    // command line reads it: every key missing takes its default.
    void LoadFrom(const TQVIniFiles &ini);

    bool AutoCorrect = false;
    bool MiladiDate = true;
    bool UseBarcode = false;
    bool PrintRemark = true;
    bool NewNumberForOneFile = false;
    bool NewNumberSaveAs = false;
    bool NewNumberNew = false;
    bool AutoSizeCols = true;
    bool RoundSums = false;
    bool CardPayConverToRial = false;
    bool QBank = true;
    bool NewNumberConfirm = false;
    bool ClearCustInfoWithInterface = true;
    bool DisableTaxability = false;
    bool QSBankShow = true;

signals:
    // A value changed through its property (a load, a restore of the defaults).
    void changed();
    // Each switch's own change, sent with changed().
    void autoCorrectChanged();
    void miladiDateChanged();
    void useBarcodeChanged();
    void printRemarkChanged();
    void newNumberForOneFileChanged();
    void newNumberSaveAsChanged();
    void newNumberNewChanged();
    void autoSizeColsChanged();
    void roundSumsChanged();
    void cardPayConverToRialChanged();
    void qBankChanged();
    void newNumberConfirmChanged();
    void clearCustInfoWithInterfaceChanged();
    void disableTaxabilityChanged();
    void qSBankShowChanged();
};
