/*
 * Names where the program's settings live and what they hold: the settings folder and its files,
 * the section names, and tables that pair each settings key with its default value and, in most
 * tables, a member name. Each table is a function-local static built on first call and returned by
 * reference, so every caller shares one list for the run. Single keys are found by member name
 * through keyNamed, SMS keys by their SmsGatewaySetting index, and seller profile keys are derived
 * from the SellerProfileFields table, with a default chosen by each field's kind.
 */
#include "foundation/SettingsKeys.h"

#include <QStringList>

#include "foundation/FileFunctions.h"
#include "foundation/SafeName.h"
#include "foundation/SellerProfile.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The key of that name in the table; a name the table lacks is a programming error.
const Durvan::PropertyStoreKey &keyNamed(const QList<Durvan::PropertyStoreKey> &keys, QByteArrayView name)
{
    // A linear search on every call that returns the first match, so a name standing twice in a
    // table yields its first entry.
    for (const Durvan::PropertyStoreKey &key : keys)
    {
        if (key.name == name)
            return key;
    }
    // qFatal ends the program, so a name missing from the table, a misspelling included, never
    // gets a reference back.
    qFatal("no settings key named %s", name.toByteArray().constData());
}
} // namespace

namespace Durvan
{
const PropertyStoreKey &DarkModeSettingsKey()
{
    // The reference points into the table's function-local static list, so it stays valid after
    // this call and for the rest of the run.
    return keyNamed(MainSettingsKeys(), "DarkMode");
}

const PropertyStoreKey &DatabaseFolderSettingsKey()
{
    return keyNamed(OptionsSettingsKeys(), "DatabaseFolder");
}

const PropertyStoreKey &CustomersRootFolderSettingsKey()
{
    return keyNamed(OptionsSettingsKeys(), "CustomersRootFolder");
}

const PropertyStoreKey &MiladiDateSettingsKey()
{
    // This name is looked up in the sheet's form table, not in the main settings table as the dark
    // mode key is.
    return keyNamed(SheetFormKeys(), "MiladiDate");
}

QString SettingsFolder()
{
    // Every path below is built by appending to this folder, which ends in a slash so file and
    // folder names can follow directly.
    return GetLocalAppDataPath() + u"Quarvelton/Durvan/"_s;
}

QString OptionsIniPath()
{
    // Options.ini and Service.SMS.ini sit directly in the settings folder, while sheet files go to
    // its Settings subfolder.
    return SettingsFolder() + u"Options.ini"_s;
}

QString ServiceSmsIniPath()
{
    return SettingsFolder() + u"Service.SMS.ini"_s;
}

QString SheetSettingsFolder()
{
    return SettingsFolder() + u"Settings/"_s;
}

Result<QString> SheetSettingsPath(const QString &sheetId)
{
    // The sheet id is not used as given: a failure of SafeName::make is passed on as the error and
    // no path is formed, and only the accepted name's text becomes the file name before ".ini".
    const Result<SafeName> name = SafeName::make(sheetId);
    if (!name.ok())
        return name.error();
    return QString(SheetSettingsFolder() + name.value().text() + u".ini"_s);
}

QString SettingsSection()
{
    return u"Settings"_s;
}

QString RecentsSection()
{
    return u"Recents"_s;
}

QString ServiceSection()
{
    return u"Service"_s;
}

QString SheetFormSection()
{
    return u"FormMain"_s;
}

QString SellerCaptionSection()
{
    return u"FormMainCap"_s;
}

QString NumberingSection(int profile)
{
    // Profiles of zero or below share the plain section, and others get their number appended:
    // profile 0 reads "Numbering", profile 3 reads "Numbering3".
    return profile <= 0 ? u"Numbering"_s : u"Numbering"_s + QString::number(profile);
}

QString SellerProfileSection(int profile)
{
    // No range is checked here: profile 1 gives "Com1", and any other integer, such as 8, gives a
    // section name of the same form.
    return u"Com"_s + QString::number(profile);
}

// Section "Settings" of the main settings file.
const QList<PropertyStoreKey> &MainSettingsKeys()
{
    // Each entry gives the settings key as control and property, the default read when the file
    // lacks the key, and the member name keyNamed searches by.
    static const QList<PropertyStoreKey> keys{
        {u"actDefaultFGID.Caption"_s, QVariant(u"0"_s), "DefaultFGID"},
        {u"actShowECBBorder.Checked"_s, QVariant(false), "ShowECBBorder"},
        {u"edtCom1.Text"_s, QVariant(QString()), "ComName1"},
        {u"edtCom2.Text"_s, QVariant(QString()), "ComName2"},
        {u"edtCom3.Text"_s, QVariant(QString()), "ComName3"},
        {u"edtCom4.Text"_s, QVariant(QString()), "ComName4"},
        {u"edtCom5.Text"_s, QVariant(QString()), "ComName5"},
        {u"edtCom6.Text"_s, QVariant(QString()), "ComName6"},
        {u"edtCom7.Text"_s, QVariant(QString()), "ComName7"},
        {u"actHideTopCustInfo.Checked"_s, QVariant(false), "HideTopCustInfo"},
        {u"actMute.Checked"_s, QVariant(false), "Mute"},
        {u"actLastIntroViewedBuild.Caption"_s, QVariant(u"220"_s), "LastIntroViewedBuild"},
        {u"actLanguage.Caption"_s, QVariant(u"actLanguage"_s), "Language"},
        {u"actOrderIndex.Tag"_s, QVariant(0), "OrderIndex"},
        {u"actDarkMode.Checked"_s, QVariant(false), "DarkMode"},
        {u"actExpShowPreview.Checked"_s, QVariant(true), "ExpShowPreview"},
        {u"actSelectedLanguage.Caption"_s, QVariant(QString()), "SelectedLanguage"},
        {u"actTaxGroupImportMap.Caption"_s, QVariant(QString()), "TaxGroupImportMap"},
        {u"actQuickAccessItems.Caption"_s, QVariant(QString()), "QuickAccessItems"},
    };
    return keys;
}

// The options' own keys in section "Settings" of the main settings file.
const QList<PropertyStoreKey> &OptionsSettingsKeys()
{
    // The lambda builds the list once: the five options keys first, then the SMS keys appended
    // after them, so the SMS key at index 4 of SmsGatewaySettingsKeys sits at index 9 here.
    static const QList<PropertyStoreKey> keys = [] {
        QList<PropertyStoreKey> all{
            {u"lstVahed.Items"_s, QVariant(QStringList()), "Units"},
            {u"edtDefDatabaseLocation.Text"_s, QVariant(QString()), "DatabaseFolder"},
            {u"actAutoHeightRows.Checked"_s, QVariant(true), "AutoHeightRows"},
            {u"lstSubject.Items"_s, QVariant(QStringList()), "Titles"},
            {u"edtCustsRootPath.Text"_s, QVariant(QString()), "CustomersRootFolder"},
        };
        all.append(SmsGatewaySettingsKeys());
        return all;
    }();
    return keys;
}

// The SMS page's keys, in the order of SmsGatewaySetting. The gateway's password is never kept
// here: the key holds a reference into the secret store, or nothing.
const QList<PropertyStoreKey> &SmsGatewaySettingsKeys()
{
    // SmsGatewaySettingKey indexes this list by the enum's value, so an entry inserted anywhere
    // but the end moves every later SMS setting onto a different key, here and in the options
    // table.
    static const QList<PropertyStoreKey> keys{
        {u"edtSMSURL.Text"_s, QVariant(u"https://"_s), "SmsUrl"},
        {u"edtSMSParamUsernameKey.Text"_s, QVariant(u"username"_s), "SmsUsernameKey"},
        {u"edtSMSParamUsername.Text"_s, QVariant(u"user1"_s), "SmsUsername"},
        {u"edtSMSParamPassKey.Text"_s, QVariant(u"password"_s), "SmsPasswordKey"},
        {u"edtSMSParamPass.Text"_s, QVariant(QString()), "SmsPassword"},
        {u"edtSMSParamFromKey.Text"_s, QVariant(u"from"_s), "SmsFromKey"},
        {u"edtSMSParamFrom.Text"_s, QVariant(u"90001"_s), "SmsFrom"},
        {u"edtSMSParamToKey.Text"_s, QVariant(u"to"_s), "SmsToKey"},
        {u"edtSMSParamTextKey.Text"_s, QVariant(u"text"_s), "SmsTextKey"},
        {u"chkSMSQuteTo.Checked"_s, QVariant(false), "SmsQuoteTo"},
        {u"chkSMSQuteText.Checked"_s, QVariant(false), "SmsQuoteText"},
        {u"rgSMSCond.ItemIndex"_s, QVariant(0), "SmsCondition"},
        {u"edtSMSCondText.Text"_s, QVariant(u"\"code\":200"_s), "SmsConditionText"},
        {u"seSMSCondNumber.Value"_s, QVariant(0), "SmsConditionNumber"},
        {u"rbSMSRemote.Checked"_s, QVariant(false), "SmsRemote"},
        {u"rbSMSAPI.Checked"_s, QVariant(true), "SmsApi"},
        {u"rgSMSRemoteDataMode.ItemIndex"_s, QVariant(0), "SmsDataMode"},
        {u"edtSMSParamFromAd.Text"_s, QVariant(u"90001000"_s), "SmsFromAd"},
        {u"edtSMSPanelURL.Text"_s, QVariant(QString()), "SmsPanelUrl"},
    };
    return keys;
}

// Section "FormMain" of a sheet's settings file, the options' own keys.
const QList<PropertyStoreKey> &SheetOptionsKeys()
{
    // Being static, the default save folder is taken from GetDocumentsPath once, on the first
    // call, and later calls keep that value even if the documents path would now resolve
    // differently.
    static const QList<PropertyStoreKey> keys{
        {u"cmbDecimalPlaces.ItemIndex"_s, QVariant(2), "DecimalPlaces"},
        {u"cmbPriceUnit.Text"_s, QVariant(u"ریال"_s), "PriceUnit"},
        {u"cmbRound.Text"_s, QVariant(u"0"_s), "RoundUnit"},
        // Where the platform's default was a drive letter, the documents folder stands.
        {u"edtDefSaveLocation.Text"_s, QVariant(GetDocumentsPath() + u"Durvans"_s), "DefaultSaveFolder"},
        {u"cmbDefVahed.Text"_s, QVariant(QString()), "DefaultUnit"},
        {u"cmbDefSubject.Text"_s, QVariant(QString()), "DefaultTitle"},
        {u"actShowEmptyCustMsg.Checked"_s, QVariant(false), "ShowEmptyCustMsg"},
        {u"cmbExportCSVDelimiter.ItemIndex"_s, QVariant(0), "CsvDelimiter"},
        {u"cmbExportCSVTextIdent.ItemIndex"_s, QVariant(0), "CsvTextIdent"},
        {u"chkExportCSVOnlyTable.Checked"_s, QVariant(false), "CsvOnlyTable"},
        {u"chkExportCSVAllIsText.Checked"_s, QVariant(false), "CsvAllIsText"},
        {u"chkExportCSVHeaderFooter.Checked"_s, QVariant(true), "CsvHeaderFooter"},
        {u"cmbExportCSVCRLF.ItemIndex"_s, QVariant(0), "CsvLineEnd"},
        {u"cmbDefSaveFileName.Text"_s, QVariant(QString()), "DefaultFileName"},
    };
    return keys;
}

const PropertyStoreKey &SmsGatewaySettingKey(SmsGatewaySetting setting)
{
    // The setting's integer value indexes the table directly, so an enumerator with value 4 gets
    // the SmsPassword entry; QList::at expects that index to lie within the table.
    return SmsGatewaySettingsKeys().at(static_cast<qsizetype>(setting));
}

QString SmsGatewayPasswordSecretName()
{
    return u"sms-gateway-password"_s;
}

const QList<PropertyStoreKey> &ServiceAddressKeys()
{
    // These entries give only a key and a default, no member name; each default keeps the literal
    // "{domain}" placeholder, which nothing here replaces.
    static const QList<PropertyStoreKey> keys{
        {u"ServiceAddresses.AdsPage"_s, QVariant(u"https://ads.{domain}/durvan/ad.php"_s)},
        {u"ServiceAddresses.AdsProbe"_s, QVariant(u"https://ads.{domain}/"_s)},
        {u"ServiceAddresses.IntroPage"_s, QVariant(u"https://{domain}/product/durvan/intro"_s)},
        {u"ServiceAddresses.SmsGatewayExamples"_s, QVariant(u"https://{domain}/product/durvan/sms-gateway"_s)},
    };
    return keys;
}

// Section "FormMain" of a sheet's settings file; one key stands twice on purpose.
const QList<PropertyStoreKey> &SheetFormKeys()
{
    // Lookups by member name, as for MiladiDate, search this table; for the name listed twice,
    // CardPayCurDevice, keyNamed yields the first entry, which has the same key and default as the
    // second.
    static const QList<PropertyStoreKey> keys{
        {u"actAutoCorrect.Checked"_s, QVariant(false), "AutoCorrect"},
        {u"actMiladiDate.Checked"_s, QVariant(true), "MiladiDate"},
        {u"actUseBarcode.Checked"_s, QVariant(false), "UseBarcode"},
        {u"spnMarginLeft.Value"_s, QVariant(5), "MarginLeft"},
        {u"spnMarginBottom.Value"_s, QVariant(5), "MarginBottom"},
        {u"spnMarginTop.Value"_s, QVariant(5), "MarginTop"},
        // The right margin is kept with the other three; files without it read the default.
        {u"spnMarginRight.Value"_s, QVariant(5), "MarginRight"},
        {u"actPrintRemark.Checked"_s, QVariant(true), "PrintRemark"},
        {u"actPrinterEx.Checked"_s, QVariant(false), "PrinterEx"},
        {u"actNewNumberForOneFile.Checked"_s, QVariant(false), "NewNumberForOneFile"},
        {u"actNewNumberSaveAs.Checked"_s, QVariant(false), "NewNumberSaveAs"},
        {u"actNewNumberNew.Checked"_s, QVariant(false), "NewNumberNew"},
        {u"actNewNumberPrint.Checked"_s, QVariant(false), "NewNumberPrint"},
        {u"actNewNumberExport.Checked"_s, QVariant(false), "NewNumberExport"},
        {u"actAutoSizeCols.Checked"_s, QVariant(true), "AutoSizeCols"},
        {u"actShowBackRow.Checked"_s, QVariant(true), "ShowBackRow"},
        {u"actRotateOutput.Checked"_s, QVariant(false), "RotateOutput"},
        {u"actFontName.Caption"_s, QVariant(QString()), "FontName"},
        {u"cmbFontSize.ItemIndex"_s, QVariant(10), "FontSizeIndex"},
        {u"actRoundSums.Checked"_s, QVariant(false), "RoundSums"},
        {u"actCardPayConverToRial.Checked"_s, QVariant(false), "CardPayConverToRial"},
        {u"actCardPayCurDevice.Caption"_s, QVariant(QString()), "CardPayCurDevice"},
        {u"actShowCustInfo.Checked"_s, QVariant(true), "ShowCustInfo"},
        {u"actShowComInfo.Checked"_s, QVariant(true), "ShowComInfo"},
        {u"spnMoveH.Value"_s, QVariant(0), "MoveH"},
        {u"spnMoveV.Value"_s, QVariant(0), "MoveV"},
        {u"actQBank.Checked"_s, QVariant(true), "QBank"},
        {u"actNewNumberConfirm.Checked"_s, QVariant(false), "NewNumberConfirm"},
        {u"actNumberColor.Caption"_s, QVariant(u"actNumberColor"_s), "NumberColor"},
        {u"actHideCountSum.Checked"_s, QVariant(false), "HideCountSum"},
        {u"actForcePersianNumberInPDF.Checked"_s, QVariant(true), "ForcePersianNumberInPDF"},
        {u"lstMultiPrinterSelected.Items"_s, QVariant(QStringList()), "MultiPrinterSelected"},
        {u"edtComCaption.Text"_s, QVariant(u"فروشنده"_s), "ComCaption"},
        {u"edtCustCaption.Text"_s, QVariant(u"خریدار"_s), "CustCaption"},
        {u"actClearCustInfoWithInterface.Checked"_s, QVariant(true), "ClearCustInfoWithInterface"},
        {u"actDisableTaxability.Checked"_s, QVariant(false), "DisableTaxability"},
        {u"actTaxCurrentMap2.Caption"_s, QVariant(QString()), "TaxCurrentMap2"},
        {u"edtPrintCopyCount.Value"_s, QVariant(1), "PrintCopyCount"},
        {u"actCardPayCurDevice.Caption"_s, QVariant(QString()), "CardPayCurDevice"},
        {u"lstQSBankList.Items"_s, QVariant(QStringList()), "QSBankList"},
        {u"actQSBankShow.Checked"_s, QVariant(true), "QSBankShow"},
        {u"pnlCQSBankSlider.Width"_s, QVariant(221), "QuickGoodsWidth"},
        {u"actSumAllColor.Caption"_s, QVariant(u"actSumAllColor"_s), "SumAllColor"},
    };
    return keys;
}

// Section "FormMainCap" of a sheet's settings file: the seller page's label captions.
const QList<PropertyStoreKey> &SellerCaptionKeys()
{
    // The captions are defaults keyed by label, with no member names, and no keyNamed lookup in
    // this file searches this table.
    static const QList<PropertyStoreKey> keys{
        {u"lblComName.Caption"_s, QVariant(u"نام و توضیح شرکت/سازمان صادر کننده"_s)},
        {u"lblComAdrMCity.Caption"_s, QVariant(u"شهرستان"_s)},
        {u"lblComAdrCity.Caption"_s, QVariant(u"شهر"_s)},
        {u"lblComSMCode.Caption"_s, QVariant(u"شماره ثبت/شماره ملی"_s)},
        {u"lblComSSCode.Caption"_s, QVariant(u"شناسه ملی"_s)},
        {u"lblComEMail.Caption"_s, QVariant(u"ایمیل"_s)},
        {u"lblComAcc.Caption"_s, QVariant(u"شماره حساب"_s)},
        {u"lblComEmza.Caption"_s, QVariant(u"تصویر مهر و امضاء"_s)},
        {u"lblImgArm.Caption"_s, QVariant(u"لوگو"_s)},
        {u"lblComAdr2.Caption"_s, QVariant(u"نشانی دوم"_s)},
        {u"lblComAdr.Caption"_s, QVariant(u"نشانی"_s)},
        {u"lblComAdrOstan.Caption"_s, QVariant(u"استان"_s)},
        {u"lblComShoper.Caption"_s, QVariant(u"فروشنده/متصدی"_s)},
        {u"lblComBCode.Caption"_s, QVariant(u"شماره اقتصادی"_s)},
        {u"lblComPCode.Caption"_s, QVariant(u"کد پستی"_s)},
        {u"lblComTell.Caption"_s, QVariant(u"تلفن"_s)},
        {u"lblComMobile.Caption"_s, QVariant(u"همراه"_s)},
        {u"lblComFax.Caption"_s, QVariant(u"فکس"_s)},
        {u"lblComWeb.Caption"_s, QVariant(u"وب سایت"_s)},
        {u"lblComEmzaName.Caption"_s, QVariant(u"امضا کننده"_s)},
    };
    return keys;
}

const QList<SellerProfileField> &SellerProfileFields()
{
    using P = SellerProfile;
    // Entries fill the struct by position (key, text, lines, number), so a nullptr placeholder
    // skips the text member to reach lines or number; each of the 23 entries sets exactly one
    // pointer.
    static const QList<SellerProfileField> fields{
        {u"edtComBCode.Text"_s, &P::economicCode},
        {u"edtComPCode.Text"_s, &P::postCode},
        {u"mmoComName.Lines"_s, nullptr, &P::nameLines},
        {u"edtComTell.Text"_s, &P::phone},
        {u"txtimgArm.Text"_s, &P::logo},
        {u"edtComAdr.Text"_s, &P::address},
        {u"edtComMobile.Text"_s, &P::mobile},
        {u"edtComFax.Text"_s, &P::fax},
        {u"edtComWeb.Text"_s, &P::web},
        {u"edtComAdrOstan.Text"_s, &P::province},
        {u"edtComAdrMCity.Text"_s, &P::county},
        {u"edtComAdrCity.Text"_s, &P::city},
        {u"edtComSMCode.Text"_s, &P::registrationNumber},
        {u"edtComEMail.Text"_s, &P::email},
        {u"edtComAcc.Text"_s, &P::account},
        {u"edtComSSCode.Text"_s, &P::nationalId},
        {u"edtComShoper.Text"_s, &P::shopper},
        {u"txtComEmza.Text"_s, &P::signature},
        {u"edtComEmzaName.Text"_s, &P::signer},
        {u"edtComAdr2.Text"_s, &P::address2},
        {u"edtComTaxId.Text"_s, &P::taxMemoryId},
        {u"cmbComTaxSendMode.ItemIndex"_s, nullptr, nullptr, &P::sendMode},
        {u"cmbComTaxSendAdr.Text"_s, &P::sendAddress},
    };
    return fields;
}

QString SellerProfileKeyReferenceKey()
{
    // The reference key is kept out of SellerProfileFields, so SellerProfileKeys gives no default
    // for it.
    return u"mmoComTaxSendPKey.Lines"_s;
}

// One "ComN" section of the main settings file. The private key is no setting: the section keeps
// only the secret store's reference, apart from this table.
QList<PropertyStoreKey> SellerProfileKeys(const QString &taxProductionAddress)
{
    // The list is built afresh on each call rather than kept static, since the send address
    // default comes from the argument.
    QList<PropertyStoreKey> keys;
    for (const SellerProfileField &field : SellerProfileFields())
    {
        QVariant value;
        // The field's kind decides its default: a line list starts empty, a number starts at 0,
        // and a text field starts empty unless it is the send address, found by comparing member
        // pointers, which takes taxProductionAddress.
        if (field.lines)
            value = QVariant(QStringList());
        else if (field.number)
            value = QVariant(0);
        else
            value = QVariant(field.text == &SellerProfile::sendAddress ? taxProductionAddress : QString());
        // The result keeps the fields' order and holds 23 keys, "cmbComTaxSendMode.ItemIndex" with
        // 0 and "cmbComTaxSendAdr.Text" with the given address among them.
        keys.append({field.key, value});
    }
    return keys;
}
// Section "Recents": the recent paths, oldest first.
const QList<PropertyStoreKey> &RecentsKeys()
{
    // A single key holds the whole list of recent paths as its items.
    static const QList<PropertyStoreKey> keys{{u"lstRecents.Items"_s, QVariant(QStringList()), "Recents"}};
    return keys;
}

// Section "Service": the panel binds what it keeps of the web account (never a secret in the clear).
const QList<PropertyStoreKey> &ServiceKeys()
{
    // Both keys begin with a dot, so the part before it, which names a control in other keys, is
    // empty here; neither entry has a member name.
    static const QList<PropertyStoreKey> keys{
        {u"."_s + u"SToken"_s, QVariant(QString())},
        {u"."_s + u"DisplayName"_s, QVariant(QString())},
    };
    return keys;
}

// Section "Service": where the maker's web API and web site live. Empty means the deployment's
// own addresses; the program only reads these.
const QList<PropertyStoreKey> &WebServiceSiteKeys()
{
    // Each key defaults to empty text, and these entries carry no member name for keyNamed.
    static const QList<PropertyStoreKey> keys{
        {u"QVApi.Domain1"_s, QVariant(QString())},
        {u"QVApi.Domain2"_s, QVariant(QString())},
        {u"QVApi.WebSite"_s, QVariant(QString())},
    };
    return keys;
}
} // namespace Durvan
