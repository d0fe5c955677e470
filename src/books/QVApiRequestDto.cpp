/*
 * Declares the JSON field names of the request bodies: pattern SMS, plain SMS, log-in and SMS
 * template.
 */
#include "books/QVApiRequestDto.h"

void TQVApiSendPatSMSRequestDto::DeclareFields(TQVDtoFields &fields)
{
    fields.field(u"phone", Phone);
    // The field takes a qint64, so the id goes through a copy and is cast back to 32 bits
    // afterwards.
    qint64 patternId = PatternId;
    fields.field(u"patternId", patternId);
    PatternId = static_cast<quint32>(patternId);
    fields.field(u"parameters", Parameters);
}

void TQVApiSendSMSRequestDto::DeclareFields(TQVDtoFields &fields)
{
    fields.field(u"phone", Phone);
    fields.field(u"text", Text);
}

void TQVApiLoginRequestDto::DeclareFields(TQVDtoFields &fields)
{
    fields.field(u"username", Username);
    fields.field(u"password", Password);
}

void TQVApiAddSMSTemplateDto::DeclareFields(TQVDtoFields &fields)
{
    fields.field(u"name", Name);
    fields.field(u"temp", Temp);
}
