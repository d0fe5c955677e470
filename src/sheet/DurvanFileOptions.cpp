/*
 * Keeps the tax-system results of one invoice as a serializable list and holds it within limits.
 * DeclareFields names each stored value for TQVDtoFields. AddQTax appends a result unless an equal
 * one is already there, then Cap trims messages and drops old entries until both the count and the
 * JSON size limits hold.
 */
#include "sheet/DurvanFileOptions.h"

using namespace Qt::Literals::StringLiterals;

void TDurvanFileOptionsQTaxItem::DeclareFields(TQVDtoFields &f)
{
    TQVBaseDto::DeclareFields(f);
    f.field(u"taxid", taxid);
    f.field(u"irtaxid", irtaxid);
    f.field(u"inno", inno);
    f.field(u"uid", uid);
    f.field(u"msg", msg);
    f.field(u"indatim", indatim);
    f.field(u"dateSent", dateSent);
    f.field(u"ins", ins);
    f.field(u"success", success);
}

void TDurvanFileOptions::DeclareFields(TQVDtoFields &f)
{
    TQVBaseDto::DeclareFields(f);
    f.field(u"qtax", qtax);
}

TDurvanFileOptionsQTaxItem TDurvanFileOptions::AddQTax(const QString &ATaxid, const QString &AirTaxid,
                                                       const QString &AInno, const QString &AUid, const QString &AMsg,
                                                       const QString &AIndatim, const QString &ADateSent, qint32 AInts,
                                                       bool ASuccess)
{
    // A result with the same taxid, uid, indatim, ins and success counts as a duplicate and is
    // returned as stored; irtaxid, inno, msg and dateSent are not compared.
    for (const TDurvanFileOptionsQTaxItem &item : qtax)
        if (item.taxid == ATaxid && item.uid == AUid && item.indatim == AIndatim && item.ins == AInts
            && item.success == ASuccess)
            return item;
    TDurvanFileOptionsQTaxItem item;
    item.taxid = ATaxid;
    item.irtaxid = AirTaxid;
    item.inno = AInno;
    item.uid = AUid;
    item.msg = AMsg.left(MAX_MSG);
    item.indatim = AIndatim;
    item.dateSent = ADateSent;
    item.ins = AInts;
    item.success = ASuccess;
    qtax.append(item);
    // The returned copy can already be gone from the list: with two entries left and the success
    // first, Cap removes index 1, the new item.
    Cap();
    return item;
}

void TDurvanFileOptions::Cap()
{
    for (TDurvanFileOptionsQTaxItem &item : qtax)
        item.msg = item.msg.left(MAX_MSG);
    auto latestSuccess = [this] {
        for (qsizetype i = qtax.size() - 1; i >= 0; --i)
            if (qtax.at(i).success)
                return i;
        return qsizetype(-1);
    };
    // Drops the oldest result that is not the latest success until the record fits.
    while (qtax.size() > MAX_ITEMS || (qtax.size() > 1 && AsJson().toUtf8().size() > MAX_JSON_BYTES))
    {
        const qsizetype keep = latestSuccess();
        // The latest success is never removed: when it sits at index 0 the entry after it goes;
        // otherwise, or with no success at all, the oldest entry goes.
        qtax.removeAt(keep == 0 ? 1 : 0);
    }
}
