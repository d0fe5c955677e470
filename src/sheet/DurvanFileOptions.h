#pragma once

#include <QList>
#include <QString>

#include "foundation/QVBaseDto.h"

// One answer of the tax system about this invoice.
struct TDurvanFileOptionsQTaxItem : TQVBaseDto
{
    QString taxid, irtaxid, inno, uid, msg, indatim, dateSent;
    qint32 ins = 0;
    bool success = false;

    void DeclareFields(TQVDtoFields &f) override;
};

// The record a document keeps in its "Atr3" field: the tax-system results for this invoice.
class TDurvanFileOptions : public TQVBaseDto
{
public:
    QList<TDurvanFileOptionsQTaxItem> qtax;

    // The history is kept small enough that the document always stays savable: at most
    // MAX_ITEMS results (the newest, and always the latest success), messages cut to MAX_MSG.
    static constexpr int MAX_ITEMS = 10;
    static constexpr int MAX_MSG = 200;
    static constexpr int MAX_JSON_BYTES = 24000;

    void DeclareFields(TQVDtoFields &f) override;
    TDurvanFileOptionsQTaxItem AddQTax(const QString &ATaxid, const QString &AirTaxid, const QString &AInno,
                                       const QString &AUid, const QString &AMsg, const QString &AIndatim,
                                       const QString &ADateSent, qint32 AInts, bool ASuccess);
    void Clear() { qtax.clear(); }
    bool IsEmpty() const { return qtax.isEmpty(); }
    // Applied on every addition and before every write, so a record read from an older file
    // shrinks too.
    void Cap();
};
