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
