/*
 * Turns chosen warehouse items and fields into a table of captions and text rows, then writes that
 * table as CSV or as one worksheet. WarehouseExportRows picks the captions, the sheet's own or the
 * defaults, and the cell texts. Both writers only lay the table out, so table.fields,
 * table.captions and each row must have the same length.
 */
#include "books/WarehouseExport.h"

#include "exchange/WorkbookWriter.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
QString BankFieldDefaultCaption(int field)
{
    // Indexed by field number 0 to 14; numbers past the array go to the checks below.
    static const QString captions[] = {
        u"کد"_s,
        u"شرح 1"_s,
        u"شرح 2"_s,
        u"توضیحات"_s,
        u"تصویر"_s,
        u"واحد"_s,
        u"قیمت خرید"_s,
        u"قیمت همکار"_s,
        u"قیمت عمده"_s,
        u"قیمت فروش"_s,
        u"حداقل موجودی"_s,
        u"موجودی"_s,
        u"موجودی نامحدود"_s,
        u"شناسه کالا/خدمت مودیان"_s,
        u"درصد مالیات"_s,
    };
    if (field >= 0 && field < static_cast<int>(std::size(captions)))
        return captions[field];
    // The order count field gets its own caption even though it lies outside the array.
    if (field == bankFieldNumber(BankField::Count))
        return u"تعداد سفارش"_s;
    // Negative numbers and numbers past the last description have no caption.
    if (field < 0 || field > bankFieldNumber(BankField::Sharh11))
        return QString();
    // Descriptions 3 to 11 share the words of the third.
    const QString third = u"شرح 3"_s;
    // chopped(1) drops the trailing digit of the third description's caption, and the field's own
    // number is put back. Sharh3 gives 3, Sharh3 + 1 gives 4, up to 11.
    return third.chopped(1) + QString::number(field - bankFieldNumber(BankField::Sharh3) + 3);
}

WarehouseExportTable WarehouseExportRows(const QList<TDataMem> &items, const QList<int> &positions,
                                         const QList<int> &fields, const QStringList &captions)
{
    WarehouseExportTable table;
    table.fields = fields;
    // A sheet caption is used only when the list reaches that field's number and the caption is
    // not empty. With 3 captions, field 5 falls back to the default.
    for (const int field : fields)
        table.captions.append(field < captions.size() && !captions.at(field).isEmpty()
                                  ? captions.at(field)
                                  : BankFieldDefaultCaption(field));
    table.rows.reserve(positions.size());
    for (const int position : positions)
    {
        QStringList row;
        row.reserve(fields.size());
        for (const int field : fields)
            row.append(items.at(position).GetByIndex(field));
        table.rows.append(row);
    }
    return table;
}

Result<void> WriteWarehouseCsv(const QString &path, const WarehouseExportTable &table, const TCSVConfig &config)
{
    CsvDocument csv(config);
    if (config.WithHeaderFooter)
    {
        csv.fields(table.captions);
        csv.lineBreak();
    }
    for (const QStringList &row : table.rows)
    {
        csv.fields(row);
        csv.lineBreak();
    }
    return csv.save(path);
}

Result<void> WriteWarehouseWorkbook(const QString &path, const QString &sheetName, const WarehouseExportTable &table,
                                    bool withHeader)
{
    WorkbookWriter book(sheetName);
    int row = 0;
    if (withHeader)
    {
        for (qsizetype i = 0; i < table.fields.size(); ++i)
            book.write(row, table.fields.at(i), table.captions.at(i));
        ++row;
    }
    for (const QStringList &cells : table.rows)
    {
        for (qsizetype i = 0; i < table.fields.size(); ++i)
            book.write(row, table.fields.at(i), cells.at(i));
        ++row;
    }
    return book.save(path);
}
} // namespace Durvan
