#pragma once

#include <optional>

#include <QString>

#include "foundation/QVBaseDto.h"
#include "foundation/SellerProfile.h"
#include "tax/LevycoreDto.h"
#include "tax/LevycoreProperties.h"

// One invoice waiting to be sent, kept as JSON by the send queue.
class TLCSendPack : public TQVBaseDto
{
public:
    // Empty text: a fresh unique id for every send; no value: sent as null.
    std::optional<QString> Uid;
    QString Url;
    // Whatever the queue keeps to find the seller's private key again; never the key in the clear.
    QString PrivateKey;
    QString ClientId;
    QString FileName;
    TLCClientType ClientType = TLCClientType::ctSELF_TSP;
    bool AutoCalulate = false;
    TLCInvoiceDto Invoice;

    void DeclareFields(TQVDtoFields &fields) override;
};

// Fills the seller's part of a pack: where it is sent, the tax memory, how the seller sends and
// the private key's reference. Every road that makes a pack takes the seller from here.
void FillPackSeller(TLCSendPack &pack, const SellerTaxIdentity &seller);
