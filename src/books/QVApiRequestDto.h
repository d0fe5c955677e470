#pragma once

#include <QList>
#include <QString>

#include "foundation/QVBaseDto.h"

// The bodies of the requests to the maker's web API. Their members are named like their fields,
// the first letter in lower case, and written as ASCII JSON.
struct TQVApiRequestDto : TQVBaseDto
{
};

struct TQVApiSendPatSMSRequestDto : TQVApiRequestDto
{
    QString Phone;
    quint32 PatternId = 0;
    QList<QString> Parameters;

    void DeclareFields(TQVDtoFields &fields) override;
};

struct TQVApiSendSMSRequestDto : TQVApiRequestDto
{
    // One number, or several joined by commas.
    QString Phone;
    QString Text;

    void DeclareFields(TQVDtoFields &fields) override;
};

struct TQVApiLoginRequestDto : TQVApiRequestDto
{
    QString Username;
    QString Password;

    void DeclareFields(TQVDtoFields &fields) override;
};

struct TQVApiAddSMSTemplateDto : TQVApiRequestDto
{
    QString Name;
    QString Temp;

    void DeclareFields(TQVDtoFields &fields) override;
};
