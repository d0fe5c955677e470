// Writes the small warehouse the tool's tests read: a short item, an unlimited one with the same
// shortage, a well stocked one and a short item of the second warehouse.
#include <cstdio>

#include <QCoreApplication>

#include "books/BankFile.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
TDataMem goods(const QString &code, const QString &description, float stock, qint16 minimum, qint64 purchase,
               qint64 sale)
{
    TDataMem item;
    item.Code = code;
    item.Sharh1 = description;
    item.Vahed = u"عدد"_s;
    item.CountEx = stock;
    item.CountMin = minimum;
    item.Price0 = Durvan::Currency::fromRaw(purchase * Durvan::Currency::SCALE);
    item.Fe = Durvan::Currency::fromRaw(sale * Durvan::Currency::SCALE);
    item.Index = 1;
    return item;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
    {
        std::fputs("usage: bank_fixture OUT.qkdf\n", stderr);
        return 2;
    }
    Durvan::WarehouseData data;
    data.WarehouseNames = Durvan::DefaultWarehouseNames();
    data.WarehouseItems = {goods(u"A1"_s, u"پیچ, کوچک"_s, 4, 10, 1000, 1500),
                           goods(u"U1"_s, u"خدمات"_s, 0, 10, 500, 700), goods(u"C1"_s, u"مهره"_s, 20, 5, 200, 300),
                           goods(u"=D1"_s, u"واشر"_s, 1, 3, 50, 80)};
    data.WarehouseItems[0].TaxCode = 2710000012345ull;
    data.WarehouseItems[1].Unlimited = true;
    data.WarehouseItems[3].Index = 2;
    const Durvan::Result<QStringList> saved =
        Durvan::SaveBankFile(QCoreApplication::arguments().at(1), data, QString());
    if (!saved)
    {
        std::fprintf(stderr, "%s\n", qPrintable(saved.error().message));
        return 1;
    }
    return 0;
}
