#pragma once

// The 100,000 goods and customers the books' benchmarks search.
#include <QList>
#include <QStringList>

#include "books/DataMem.h"

namespace BooksBench
{
using namespace Qt::Literals::StringLiterals;

constexpr int RECORDS = 100000;

// Seven words over the descriptions, so that a word matches a seventh of the goods.
inline QList<TDataMem> goods()
{
    const QStringList words = {u"پیچ"_s, u"مهره"_s, u"کابل"_s, u"لامپ"_s, u"Bolt"_s, u"Cable"_s, u"رنگ"_s};
    QList<TDataMem> list;
    list.reserve(RECORDS);
    for (int i = 0; i < RECORDS; ++i)
    {
        TDataMem item;
        item.Code = u"K-"_s + QString::number(100000 + i);
        item.Sharh1 = words.at(i % words.size()) + u" "_s + QString::number(i % 97);
        item.Sharh2 = words.at((i / 7) % words.size());
        item.Vahed = u"عدد"_s;
        item.Price0 = Durvan::Currency::fromRaw(qint64(i % 5000) * 10000);
        item.Fe = Durvan::Currency::fromRaw(qint64(i % 7000) * 12500);
        item.CountEx = static_cast<float>(i % 300) + 0.5f;
        item.TaxCode = 2710000000000ull + static_cast<quint64>(i);
        item.Tax = 10;
        item.Index = static_cast<quint8>(i % 3 + 1);
        list.append(item);
    }
    return list;
}

inline const QStringList CUSTOMER_COLUMNS = {u"CustCode"_s, u"CustName"_s, u"CustMobile"_s,
                                             u"CustTell"_s, u"CustAdr"_s,  u"CustAdrCity"_s};

// Six first names, so that a name matches a sixth of the book; rows in CUSTOMER_COLUMNS.
inline QList<QStringList> customerRows()
{
    const QStringList names = {u"علی"_s, u"رضا"_s, u"مریم"_s, u"Sara"_s, u"Kaveh"_s, u"زهرا"_s};
    QList<QStringList> rows;
    rows.reserve(RECORDS);
    for (int i = 0; i < RECORDS; ++i)
    {
        rows.append({QString::number(100000 + i), names.at(i % names.size()) + u" "_s + QString::number(i),
                     u"0912"_s + QString::number(1000000 + i), u"021"_s + QString::number(5000000 + i),
                     u"خیابان "_s + QString::number(i % 500), u"تهران"_s});
    }
    return rows;
}
} // namespace BooksBench
