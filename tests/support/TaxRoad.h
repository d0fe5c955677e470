#pragma once

#include <QList>
#include <QString>

class ISecretStore;
class Invoice;

// What the suites that send an invoice to the tax system set up the same way: the seller's
// profile with its key, and an invoice of goods for a company.
namespace TaxRoad
{
inline constexpr char16_t SELLER_CODE[] = u"14000000000";
inline constexpr char16_t BUYER_CODE[] = u"10101010101";

// Seller profile 1 as the seller page saves it: the seller's economic code, `memoryId`, sending
// itself to `sendAddress`; the test sellers' key in `secrets`, the profile keeping only its
// reference. What the settings file already holds stays.
void GiveTheSellerAProfile(ISecretStore &secrets, const QString &memoryId, const QString &sendAddress);

// A line of goods in the columns of the shipped sheet's first table.
struct GoodsLine
{
    QString name;
    QString amount;
    QString unit;
    QString fee;
};

// The lines from the first row of the first table, for a company with the buyer's economic
// code, and the sums worked out.
void FillTaxInvoice(Invoice &invoice, const QList<GoodsLine> &lines);
} // namespace TaxRoad
