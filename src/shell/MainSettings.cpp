#include "shell/MainSettings.h"

#include <QFileInfo>
#include <QHash>

#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString PRIVATE_KEY = u"mmoComTaxSendPKey.Lines"_s;

const QHash<QString, QByteArray> &propertiesByKey()
{
    static const QHash<QString, QByteArray> table{
        {u"actDefaultFGID.Caption"_s, "DefaultFGID"},
        {u"actLastIntroViewedBuild.Caption"_s, "LastIntroViewedBuild"},
        {u"actLanguage.Caption"_s, "Language"},
        {u"actOrderIndex.Tag"_s, "OrderIndex"},
        {u"actSelectedLanguage.Caption"_s, "SelectedLanguage"},
        {u"actTaxGroupImportMap.Caption"_s, "TaxGroupImportMap"},
        {u"actQuickAccessItems.Caption"_s, "QuickAccessItems"},
        {u"lstRecents.Items"_s, "Recents"},
        {u"actFontName.Caption"_s, "FontName"},
        {u"actNumberColor.Caption"_s, "NumberColor"},
        {u"actSumAllColor.Caption"_s, "SumAllColor"},
        {u"actCardPayCurDevice.Caption"_s, "CardPayCurDevice"},
        {u"actTaxCurrentMap2.Caption"_s, "TaxCurrentMap2"},
        {u"lstQSBankList.Items"_s, "QSBankList"},
        {u"lstMultiPrinterSelected.Items"_s, "MultiPrinterSelected"},
        {u"spnMarginLeft.Value"_s, "MarginLeft"},
        {u"spnMarginTop.Value"_s, "MarginTop"},
        {u"spnMarginBottom.Value"_s, "MarginBottom"},
        {u"spnMarginRight.Value"_s, "MarginRight"},
        {u"spnMoveH.Value"_s, "MoveH"},
        {u"spnMoveV.Value"_s, "MoveV"},
        {u"cmbFontSize.ItemIndex"_s, "FontSizeIndex"},
        {u"edtPrintCopyCount.Value"_s, "PrintCopyCount"},
        {u"pnlCQSBankSlider.Width"_s, "QuickGoodsWidth"},
    };
    return table;
}
} // namespace

MainSettings::MainSettings(QObject *parent) : QObject(parent)
{
    setObjectName(u"MainSettings"_s);
}

QByteArray MainSettings::propertyOfKey(const QString &key)
{
    return propertiesByKey().value(key);
}

QStringList MainSettings::bind(PropertyStore &store, QObject *root, const QList<Durvan::PropertyStoreKey> &keys)
{
    QStringList unbound;
    for (const Durvan::PropertyStoreKey &key : keys)
    {
        const QByteArray property = propertyOfKey(key.key);
        if (!property.isEmpty())
        {
            if (!store.addItem(this, property, key))
                unbound.append(key.key);
            continue;
        }
        unbound += store.addItems(root, {key});
    }
    return unbound;
}

QString MainSettings::PrivateKeyReference(int profile)
{
    TQVIniFiles ini;
    if (!QFileInfo::exists(Durvan::OptionsIniPath()) || !ini.LoadFromFile(Durvan::OptionsIniPath()).ok())
        return {};
    const QString section = Durvan::SellerProfileSection(profile);
    qint32 lines = 0;
    ini.ReadInteger(section, PRIVATE_KEY + u"_Count"_s, 0, lines);
    if (lines != 1)
        return {};
    QString reference;
    ini.ReadString(section, PRIVATE_KEY + u"[0]"_s, QString(), reference);
    return Durvan::IsSecretReference(reference) ? reference : QString();
}

Durvan::Result<void> MainSettings::SetPrivateKeyReference(int profile, const QString &reference)
{
    if (!reference.isEmpty() && !Durvan::IsSecretReference(reference))
        return Durvan::makeError(1, u"only a reference to the secret store is kept for a private key"_s);
    TQVIniFiles ini;
    if (QFileInfo::exists(Durvan::OptionsIniPath()))
    {
        if (const Durvan::Result<void> loaded = ini.LoadFromFile(Durvan::OptionsIniPath()); !loaded.ok())
            return loaded;
    }
    const QString section = Durvan::SellerProfileSection(profile);
    // Lines an older file kept are blanked, so no key text stays behind the reference.
    qint32 oldLines = 0;
    ini.ReadInteger(section, PRIVATE_KEY + u"_Count"_s, 0, oldLines);
    for (qint32 i = 0; i < oldLines; ++i)
        ini.WriteString(section, PRIVATE_KEY + u'[' + QString::number(i) + u']', QString());
    ini.WriteInteger(section, PRIVATE_KEY + u"_Count"_s, reference.isEmpty() ? 0 : 1);
    ini.WriteString(section, PRIVATE_KEY + u"[0]"_s, reference);
    return ini.SaveToFile(Durvan::OptionsIniPath());
}
