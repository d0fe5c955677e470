/*
 * Sets up what the tax-sending tests share: seller profile 1 in the options settings file, with
 * the test sellers' private key placed in the secret store and only a reference to it kept in the
 * profile, and an invoice filled row by row with goods for a company buyer. The profile's entries
 * use the control-named keys the seller page writes.
 */
#include "support/TaxRoad.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "TaxApiTestSupport.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "sheet/Invoice.h"
#include "shell/parties/SellerProfileStore.h"
#include "tax/TaxPrivateKey.h"

using namespace Qt::Literals::StringLiterals;

namespace TaxRoad
{
void GiveTheSellerAProfile(ISecretStore &secrets, const QString &memoryId, const QString &sendAddress)
{
    const Durvan::Result<QString> key =
        EncodePrivateKeyText(secrets, QString::fromLatin1(TaxApiTest::SellerKeys::get().pkcs8Pem));
    ASSERT_TRUE(key.ok());
    TQVIniFiles ini;
    QDir().mkpath(Durvan::SettingsFolder());
    // Loading the existing file first keeps its other sections when it is saved again; with no
    // file, writing starts from an empty one.
    if (QFileInfo::exists(Durvan::OptionsIniPath()))
    {
        ASSERT_TRUE(ini.LoadFromFile(Durvan::OptionsIniPath()).ok());
    }
    const QString section = Durvan::SellerProfileSection(1);
    ini.WriteString(section, u"edtComBCode.Text"_s, QString::fromUtf16(SELLER_CODE));
    ini.WriteString(section, u"edtComTaxId.Text"_s, memoryId);
    ini.WriteInteger(section, u"cmbComTaxSendMode.ItemIndex"_s, 0);
    ini.WriteString(section, u"cmbComTaxSendAdr.Text"_s, sendAddress);
    ASSERT_TRUE(ini.SaveToFile(Durvan::OptionsIniPath()).ok());
    // The key is stored in the secret store first, so the profile saved here only points at it.
    ASSERT_TRUE(SellerProfileStore(Durvan::OptionsIniPath()).WriteKeyReference(1, key.value()).ok());
}

void FillTaxInvoice(Invoice &invoice, const QList<GoodsLine> &lines)
{
    // Rows count from 1 in table 0, and columns 1 to 4 take name, amount, unit and fee; two lines
    // fill rows 1 and 2.
    for (int row = 1; row <= lines.size(); ++row)
    {
        const GoodsLine &line = lines.at(row - 1);
        invoice.SetCell(0, 1, row, line.name);
        invoice.SetCell(0, 2, row, line.amount);
        invoice.SetCell(0, 3, row, line.unit);
        invoice.SetCell(0, 4, row, line.fee);
    }
    invoice.SetHeaderValue(u"CustBCode"_s, QString::fromUtf16(BUYER_CODE));
    invoice.SetHeaderValue(u"CustType"_s, u"حقوقی"_s);
    invoice.Recalculate();
}
} // namespace TaxRoad
