#include "shell/MainSettings.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace
{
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
