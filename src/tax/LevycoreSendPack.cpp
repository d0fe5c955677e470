#include "tax/LevycoreSendPack.h"

void TLCSendPack::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"Uid", Uid);
    fields.field(u"Url", Url);
    fields.field(u"PrivateKey", PrivateKey);
    fields.field(u"ClientId", ClientId);
    fields.field(u"FileName", FileName);
    fields.field(u"ClientType", ClientType);
    fields.field(u"AutoCalulate", AutoCalulate);
    fields.field(u"Invoice", Invoice);
}

void FillPackSeller(TLCSendPack &pack, const SellerTaxIdentity &seller)
{
    pack.Url = seller.sendAddress;
    pack.ClientId = seller.taxMemoryId;
    pack.ClientType = seller.sendMode == 1 ? TLCClientType::ctTSP : TLCClientType::ctSELF_TSP;
    // The queue finds the key again by this reference; the key itself stays in the secret store.
    pack.PrivateKey = seller.keyReference;
}
