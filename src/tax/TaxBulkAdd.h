#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "tax/LevycoreSendPack.h"
#include "tax/LevycoreValidation.h"
#include "tax/TaxQueueHost.h"

class ISecretStore;

// Many invoices at once from a workbook: one invoice of one line per sheet row. The logic behind
// the queue window's bulk add; the window only shows the dialogs.

// The seller profile checks, in order; the first failure's message, or nothing. The key must be
// one the secret store holds and that reads as an RSA private key.
std::optional<QString> CheckSellerForBulkAdd(const SellerTaxIdentity &seller, ISecretStore *store);

// The entries of the import dialog's column boxes: a blank, the header fields, the line fields.
const QList<TaxImportTarget> &BulkAddTargets();

struct TaxBulkAddResult
{
    QList<TLCSendPack> packs;
    TLCLogs logs;
};

// One pack per sheet row from the first to the last. Every finding goes to the log; the caller
// queues the packs only when the log holds no error.
TaxBulkAddResult BuildBulkPacks(const TaxImportSheet &sheet, const SellerTaxIdentity &seller,
                                const QString &sellerEconomicCode);
