// The seller's part of a tax pack is the same whichever road makes the pack: the column map's
// hand-over to the editor, the bulk add from a workbook and the editor's hand-typed invoice.

#include <gtest/gtest.h>

#include <functional>

#include "tax/TaxBulkAdd.h"
#include "tax/TaxColumnMap.h"
#include "tax/TaxMapTransfer.h"
#include "tax/widgets/UnitfrmQTaxSend.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Answers as both send source and queue host, so every road reads the seller from the same object.
// Every other member returns empty or does nothing, which leaves the seller identity as the only
// thing that differs between cases.
class SellerSource final : public ITaxSendSource, public ITaxQueueHost
{
public:
    explicit SellerSource(SellerTaxIdentity identity) : seller(std::move(identity)) {}

    SellerTaxIdentity CurrentSeller() const override { return seller; }
    QString ReportValue(const QString &) const override { return {}; }
    // ITaxSendSource
    TaxSourceTable ActiveTable() const override { return {}; }
    QString DocumentFileName() const override { return u"/tmp/invoice.qkf"_s; }
    void StoreMap(const QString &) override {}
    // ITaxQueueHost
    QString GroupImportMap() const override { return {}; }
    void SetGroupImportMap(const QString &) override {}

    // Public because the bulk add road passes the identity and its economic code directly rather
    // than the whole source.
    SellerTaxIdentity seller;
};

// What a pack carries of the seller.
struct SellerPart
{
    QString url;
    QString clientId;
    TLCClientType clientType;
    QString privateKey;

    bool operator==(const SellerPart &) const = default;
};

// Takes only the four seller fields, so the comparison ignores everything else a pack carries.
SellerPart sellerPart(const TLCSendPack &pack)
{
    return {pack.Url, pack.ClientId, pack.ClientType, pack.PrivateKey};
}

// Lets a failing EXPECT_EQ print both sides, with the client type shown as its integer.
std::ostream &operator<<(std::ostream &out, const SellerPart &part)
{
    return out << part.url.toStdString() << " | " << part.clientId.toStdString() << " | "
               << static_cast<int>(part.clientType) << " | " << part.privateKey.toStdString();
}

TLCSendPack byColumnMap(SellerSource &source)
{
    QString notice;
    // Uses an empty column map and throws the notice away, since only the pack's seller part is
    // checked.
    return BuildTaxEditorFill(TaxColumnMap(), source, notice).pack;
}

// Builds a one-row sheet, rows 1 to 1. value(0) gives an empty pack when no pack was built, so
// that case shows as empty fields instead of an out-of-range read.
TLCSendPack byBulkAdd(SellerSource &source)
{
    TaxImportSheet sheet;
    sheet.fileName = u"/tmp/rows.xlsx"_s;
    sheet.firstRow = 1;
    sheet.lastRow = 1;
    const TaxBulkAddResult result = BuildBulkPacks(sheet, source.seller, source.seller.economicCode);
    return result.packs.value(0);
}

TLCSendPack byHand(SellerSource &source)
{
    TfrmQTaxSend::Links links;
    links.host = &source;
    // The editor is linked to the source as its host and loads its base data from it before the
    // pack is read.
    TfrmQTaxSend editor(links);
    editor.LoadBaseDataFromMainForm();
    return editor.SendPack();
}
} // namespace

TEST(TaxSellerFill, EveryRoadFillsTheSameSellerFields)
{
    struct Case
    {
        const char *name;
        SellerTaxIdentity seller;
        SellerPart expected;
    };
    // The identity's integer field picks the client type: 0 gives ctSELF_TSP, 1 gives ctTSP, and
    // any other value, such as 2, falls back to ctSELF_TSP. Surrounding spaces must reach the pack
    // untouched. An empty identity gives empty texts with ctSELF_TSP.
    const Case cases[] = {
        {"sends itself",
         {u"14003778990"_s, u"A1B2C3"_s, 0, u"https://tax.example/req/api/"_s, u"secret:tax-key-1"_s},
         {u"https://tax.example/req/api/"_s, u"A1B2C3"_s, TLCClientType::ctSELF_TSP, u"secret:tax-key-1"_s}},
        {"through a trusted company",
         {u"14003778990"_s, u"D4E5F6"_s, 1, u"https://tsp.example/"_s, u"secret:tax-key-2"_s},
         {u"https://tsp.example/"_s, u"D4E5F6"_s, TLCClientType::ctTSP, u"secret:tax-key-2"_s}},
        {"a send mode the box does not offer sends itself",
         {u"14003778990"_s, u"A1B2C3"_s, 2, u"https://tax.example/"_s, u"secret:tax-key-3"_s},
         {u"https://tax.example/"_s, u"A1B2C3"_s, TLCClientType::ctSELF_TSP, u"secret:tax-key-3"_s}},
        {"texts go as the profile keeps them",
         {u" 14003778990 "_s, u" A1B2C3 "_s, 1, u" https://tax.example/ "_s, u" secret:tax-key-4 "_s},
         {u" https://tax.example/ "_s, u" A1B2C3 "_s, TLCClientType::ctTSP, u" secret:tax-key-4 "_s}},
        {"an empty profile", {}, {QString(), QString(), TLCClientType::ctSELF_TSP, QString()}},
    };
    // std::function lets the three builders share one loop, so each case runs three times.
    const std::pair<const char *, std::function<TLCSendPack(SellerSource &)>> roads[] = {
        {"column map", byColumnMap}, {"bulk add", byBulkAdd}, {"by hand", byHand}};
    for (const Case &c : cases)
    {
        for (const auto &[road, make] : roads)
        {
            // A fresh source for each road keeps anything one road does to it from reaching the
            // next.
            SellerSource source(c.seller);
            EXPECT_EQ(sellerPart(make(source)), c.expected) << c.name << ", " << road;
        }
    }
}
