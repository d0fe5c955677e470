#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ToolCommand.h"
#include "tax/LevycoreValidation.h"
#include "tax/TaxAutoCalc.h"
#include "tax/TaxColumnMap.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// "tax map-guess NAME=CAPTION ...": the map the send guesses for a sheet with these columns.
int mapGuess(const QStringList &columns, ToolIo &io)
{
    TaxColumnMap map;
    for (int i = 0; i < columns.size(); ++i)
    {
        const QString &column = columns.at(i);
        const qsizetype equals = column.indexOf(u'=');
        if (equals < 0)
        {
            io.err << "tax map-guess: each column is NAME=CAPTION\n";
            return 2;
        }
        map.sources().append({column.mid(equals + 1), column.left(equals).trimmed(), i + 1});
    }
    map.clearSelections();
    map.resolveByMap();
    io.out << map.mapText() << '\n';
    return 0;
}

QString text(const QJsonValue &value)
{
    return value.isDouble() ? QString::number(value.toDouble(), 'f', -1) : value.toVariant().toString();
}

QList<QStringList> rowsOf(const QJsonValue &rows, const QList<TLCFieldAttrib> &fields)
{
    QList<QStringList> list;
    for (const QJsonValue &row : rows.toArray())
    {
        QStringList cells(fields.size());
        const QJsonObject object = row.toObject();
        for (int j = 0; j < fields.size(); ++j)
            cells[j] = text(object.value(fields.at(j).Name));
        list.append(cells);
    }
    return list;
}

QString shown(const QString &cell)
{
    return cell.isEmpty() ? u"-"_s : cell;
}

// "tax calc FILE.json": the automatic calculation of the invoice editor over the body cells
// given by field name.
int calc(const QString &path, ToolIo &io)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        io.err << "tax calc: cannot read " << path << '\n';
        return 1;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
    {
        io.err << "tax calc: " << path << " does not hold a JSON object\n";
        return 1;
    }
    const QJsonObject object = document.object();
    TaxCalcInput input;
    input.inty = object.value(u"type"_s).toInt(1);
    input.inp = object.value(u"pattern"_s).toInt(1);
    input.setm = object.value(u"settlement"_s).toInt(1);
    input.creditEntry = text(object.value(u"credit"_s));
    input.autoCalcs = object.value(u"autoCalcs"_s).toBool(true);
    input.body = rowsOf(object.value(u"body"_s), BodyFieldAttribs());
    input.payments = rowsOf(object.value(u"payments"_s), PaymentFieldAttribs());
    const TaxCalcResult result = CalculateTaxInvoice(input);
    if (!result.ran)
    {
        io.out << "no pattern: nothing calculated\n";
        return 0;
    }
    using namespace TaxBodyField;
    for (const QStringList &row : result.body)
        io.out << shown(row[prdis]) << ' ' << shown(row[adis]) << ' ' << shown(row[vam]) << ' ' << shown(row[tsstam])
               << '\n';
    QStringList totals;
    for (const auto &[field, value] : result.header)
        totals.append(field + u'=' + value);
    io.out << (totals.isEmpty() ? u"-"_s : totals.join(u' ')) << '\n';
    return 0;
}
} // namespace

int runTaxMapCommand(const QStringList &args, ToolIo &io)
{
    if (!args.isEmpty() && args.at(0) == u"map-guess"_s)
        return mapGuess(args.mid(1), io);
    if (args.size() == 2 && args.at(0) == u"calc"_s)
        return calc(args.at(1), io);
    return -1;
}
