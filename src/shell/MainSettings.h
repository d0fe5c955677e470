#pragma once

#include <QObject>
#include <QStringList>

#include "foundation/PropertyStore.h"

// The window's settings: the default sheet, the quick-access buttons, the program's switches, the
// printout's colours, the chosen card reader, the recent files, ... The settings files
// keep them under the keys of the controls that used to hold them ("actDefaultFGID.Caption"),
// so files written before read the same.
class MainSettings final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainSettings)
    // Section "Settings" of the main file.
    Q_PROPERTY(QString DefaultFGID MEMBER DefaultFGID)
    Q_PROPERTY(QString LastIntroViewedBuild MEMBER LastIntroViewedBuild)
    Q_PROPERTY(QString Language MEMBER Language)
    Q_PROPERTY(int OrderIndex MEMBER OrderIndex)
    Q_PROPERTY(QString SelectedLanguage MEMBER SelectedLanguage)
    Q_PROPERTY(QString TaxGroupImportMap MEMBER TaxGroupImportMap)
    Q_PROPERTY(QString QuickAccessItems MEMBER QuickAccessItems)
    // The program's switches in the ribbon (the window's actions show and edit them).
    Q_PROPERTY(bool ShowECBBorder MEMBER ShowECBBorder NOTIFY showECBBorderChanged)
    Q_PROPERTY(bool HideTopCustInfo MEMBER HideTopCustInfo NOTIFY hideTopCustInfoChanged)
    Q_PROPERTY(bool Mute MEMBER Mute NOTIFY muteChanged)
    Q_PROPERTY(bool DarkMode MEMBER DarkMode NOTIFY darkModeChanged)
    Q_PROPERTY(bool ExpShowPreview MEMBER ExpShowPreview NOTIFY expShowPreviewChanged)
    // The seller profiles' names (1 .. 7), shown by the seller page's profile box.
    Q_PROPERTY(QString ComName1 MEMBER ComName1)
    Q_PROPERTY(QString ComName2 MEMBER ComName2)
    Q_PROPERTY(QString ComName3 MEMBER ComName3)
    Q_PROPERTY(QString ComName4 MEMBER ComName4)
    Q_PROPERTY(QString ComName5 MEMBER ComName5)
    Q_PROPERTY(QString ComName6 MEMBER ComName6)
    Q_PROPERTY(QString ComName7 MEMBER ComName7)
    // Section "Recents".
    Q_PROPERTY(QStringList Recents MEMBER Recents)
    // Section "FormMain" of the sheet's own file.
    Q_PROPERTY(QString NumberColor MEMBER NumberColor)
    Q_PROPERTY(QString SumAllColor MEMBER SumAllColor)
    Q_PROPERTY(QString CardPayCurDevice MEMBER CardPayCurDevice)
    Q_PROPERTY(QString TaxCurrentMap2 MEMBER TaxCurrentMap2)
    Q_PROPERTY(QStringList QSBankList MEMBER QSBankList)
    Q_PROPERTY(QStringList MultiPrinterSelected MEMBER MultiPrinterSelected)
    Q_PROPERTY(int QuickGoodsWidth MEMBER QuickGoodsWidth)
    // The printed headings of the seller and the customer: the invoice's header values of those
    // names, kept with the sheet.
    Q_PROPERTY(QString ComCaption MEMBER ComCaption NOTIFY sellerHeadingChanged)
    Q_PROPERTY(QString CustCaption MEMBER CustCaption NOTIFY customerHeadingChanged)

public:
    explicit MainSettings(QObject *parent = nullptr);

    // Binds every key of the table this object keeps (the key's name is one of its properties).
    // Returns the keys it does not keep.
    QStringList bind(PropertyStore &store, const QList<Durvan::PropertyStoreKey> &keys);

    // The name the user gave seller profile (1 .. 7); empty for a profile out of range.
    QString ProfileName(int profile) const;
    void SetProfileName(int profile, const QString &name);

    QString DefaultFGID;
    QString LastIntroViewedBuild;
    QString Language;
    int OrderIndex = 0;
    QString SelectedLanguage;
    QString TaxGroupImportMap;
    QString QuickAccessItems;
    bool ShowECBBorder = false;
    bool HideTopCustInfo = false;
    bool Mute = false;
    bool DarkMode = false;
    bool ExpShowPreview = true;
    QString ComName1;
    QString ComName2;
    QString ComName3;
    QString ComName4;
    QString ComName5;
    QString ComName6;
    QString ComName7;
    QStringList Recents;
    QString NumberColor;
    QString SumAllColor;
    QString CardPayCurDevice;
    QString TaxCurrentMap2;
    QStringList QSBankList;
    QStringList MultiPrinterSelected;
    int QuickGoodsWidth = 221;
    QString ComCaption;
    QString CustCaption;

signals:
    // A switch changed through its property (a load of the settings).
    void switchesChanged();
    // Each switch's own change, sent with switchesChanged().
    void showECBBorderChanged();
    void hideTopCustInfoChanged();
    void muteChanged();
    void darkModeChanged();
    void expShowPreviewChanged();
    // A heading was read from the sheet's settings.
    void sellerHeadingChanged();
    void customerHeadingChanged();
};
