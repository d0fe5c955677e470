/*
 * Serves "tax map-guess" and "tax calc" for the tax dispatcher, returning -1 for any other words.
 * Map-guess feeds NAME=CAPTION words to a column map, resolves it and prints the map text. Calc
 * reads a JSON invoice and refuses unknown keys at the top level and inside rows. It then turns
 * the rows into cells ordered by the field attributes, runs the automatic calculation and prints
 * four amounts per body row and the header totals. Finally it scans the amounts and exits with 3
 * if any of them is out of range.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ToolCommand.h"
#include "foundation/CurrencyFunctions.h"
#include "sheet/ECAmount.h"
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
        // The word is split at the first '=', so a caption may itself hold '='. For "qty=Count =
        // 2", the name is "qty" (trimmed) and the caption is "Count = 2" (untrimmed). The column
        // position is one-based.
        const qsizetype equals = column.indexOf(u'=');
        if (equals < 0)
        {
            io.err << "tax map-guess: each column is NAME=CAPTION\n";
            return 2;
        }
        map.sources().append({column.mid(equals + 1), column.left(equals).trimmed(), i + 1});
    }
    // Selections are cleared first, so the printed map is whatever resolveByMap makes from these
    // sources.
    map.clearSelections();
    map.resolveByMap();
    io.out << map.mapText() << '\n';
    return 0;
}

QString text(const QJsonValue &value)
{
    // Numbers use 'f' with precision -1, so 0.1 prints as "0.1" and 1e20 prints without an
    // exponent. Other values go through QVariant: strings stay as they are, booleans become "true"
    // or "false", and null or missing values give empty text.
    return value.isDouble() ? QString::number(value.toDouble(), 'f', -1) : value.toVariant().toString();
}

QList<QStringList> rowsOf(const QJsonValue &rows, const QList<TLCFieldAttrib> &fields)
{
    QList<QStringList> list;
    for (const QJsonValue &row : rows.toArray())
    {
        // Each row gets one cell per field, in field order. A field missing from the row object
        // leaves its cell empty. A value that is not an array gives no rows at all.
        QStringList cells(fields.size());
        const QJsonObject object = row.toObject();
        for (int j = 0; j < fields.size(); ++j)
            cells[j] = text(object.value(fields.at(j).Name));
        list.append(cells);
    }
    return list;
}

// The keys of an object that are not among the known ones: a misspelt key must not be worked as
// if it were absent.
QStringList unknownKeys(const QJsonObject &object, const QStringList &known, const QString &where)
{
    QStringList unknown;
    // The where prefix, such as "body[2].", lets the message name the exact place of each unknown
    // key.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!known.contains(it.key()))
            unknown.append(where + it.key());
    return unknown;
}

QStringList fieldNames(const QList<TLCFieldAttrib> &fields)
{
    QStringList names;
    for (const TLCFieldAttrib &field : fields)
        names.append(field.Name);
    return names;
}

QStringList unknownRowKeys(const QJsonValue &rows, const QList<TLCFieldAttrib> &fields, const QString &list)
{
    QStringList unknown;
    const QJsonArray array = rows.toArray();
    for (qsizetype i = 0; i < array.size(); ++i)
        unknown += unknownKeys(array.at(i).toObject(), fieldNames(fields), list + u'[' + QString::number(i) + u"]."_s);
    return unknown;
}

QString shown(const QString &cell)
{
    // An empty cell prints as "-", so every body line keeps four space-separated words.
    return cell.isEmpty() ? u"-"_s : cell;
}

// The amounts beyond what an invoice holds, by where they stand: "body[0].prdis", "tbill".
QStringList outOfRange(const TaxCalcResult &result, const QList<QStringList> &payments)
{
    // A cell is out of range when its text is marked out of range, or when its number does not fit
    // an amount.
    const auto beyond = [](const QString &cell) {
        return Durvan::IsOutOfRangeText(cell) || !Durvan::FitsAmount(Durvan::StrToFloatLoose(cell, 0));
    };
    QStringList places;
    const auto rows = [&](const QList<QStringList> &list, const QList<TLCFieldAttrib> &fields, const QString &name) {
        // Only amount fields are checked. value(j) gives empty text for a row shorter than the
        // field list.
        for (qsizetype r = 0; r < list.size(); ++r)
            for (qsizetype j = 0; j < fields.size(); ++j)
                if (IsTaxAmountField(fields.at(j)) && beyond(list.at(r).value(j)))
                    places.append(name + u'[' + QString::number(r) + u"]."_s + fields.at(j).Name);
    };
    rows(result.body, BodyFieldAttribs(), u"body"_s);
    rows(payments, PaymentFieldAttribs(), u"payments"_s);
    // Header totals are reported under their bare field names, such as "tbill".
    for (const auto &[field, value] : result.header)
        if (beyond(value))
            places.append(field);
    return places;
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
    // Every unknown key is collected before anything is calculated: top-level keys against the
    // seven known names, and each body and payments row against its field names.
    const QStringList unknown =
        unknownKeys(object,
                    {u"type"_s, u"pattern"_s, u"settlement"_s, u"credit"_s, u"autoCalcs"_s, u"body"_s, u"payments"_s},
                    QString())
        + unknownRowKeys(object.value(u"body"_s), BodyFieldAttribs(), u"body"_s)
        + unknownRowKeys(object.value(u"payments"_s), PaymentFieldAttribs(), u"payments"_s);
    if (!unknown.isEmpty())
    {
        io.err << "tax calc: unknown keys in " << path << ": " << unknown.join(u", "_s)
               << " (known: type, pattern, settlement, credit, autoCalcs, body, payments; rows by field name)\n";
        return 2;
    }
    TaxCalcInput input;
    // Type, pattern and settlement default to 1 when missing or not a whole number. autoCalcs
    // defaults to true, and a missing credit reads as empty text.
    input.inty = object.value(u"type"_s).toInt(1);
    input.inp = object.value(u"pattern"_s).toInt(1);
    input.setm = object.value(u"settlement"_s).toInt(1);
    input.creditEntry = text(object.value(u"credit"_s));
    input.autoCalcs = object.value(u"autoCalcs"_s).toBool(true);
    input.body = rowsOf(object.value(u"body"_s), BodyFieldAttribs());
    input.payments = rowsOf(object.value(u"payments"_s), PaymentFieldAttribs());
    const TaxCalcResult result = CalculateTaxInvoice(input);
    // Without a pattern nothing is calculated; this is reported on standard output and is not an
    // error.
    if (!result.ran)
    {
        io.out << "no pattern: nothing calculated\n";
        return 0;
    }
    using namespace TaxBodyField;
    // Each body row prints its prdis, adis, vam and tsstam cells, picked by their TaxBodyField
    // indexes.
    for (const QStringList &row : result.body)
        io.out << shown(row[prdis]) << ' ' << shown(row[adis]) << ' ' << shown(row[vam]) << ' ' << shown(row[tsstam])
               << '\n';
    QStringList totals;
    // Header totals print as field=value pairs joined by spaces, or "-" when there are none.
    for (const auto &[field, value] : result.header)
        totals.append(field + u'=' + value);
    io.out << (totals.isEmpty() ? u"-"_s : totals.join(u' ')) << '\n';
    // An invoice holding such an amount is never sent.
    if (const QStringList places = outOfRange(result, input.payments); !places.isEmpty())
    {
        io.err << "tax calc: out of range: " << places.join(u", "_s) << '\n';
        return 3;
    }
    return 0;
}
} // namespace

int runTaxMapCommand(const QStringList &args, ToolIo &io)
{
    if (!args.isEmpty() && args.at(0) == u"map-guess"_s)
        return mapGuess(args.mid(1), io);
    if (args.size() == 2 && args.at(0) == u"calc"_s)
        return calc(args.at(1), io);
    // -1 tells runTaxCommand that these words are not a map command.
    return -1;
}
