#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The columns of the customer table as the customer window, the import and the export see them.
namespace Durvan
{
struct CustomerRecord;

struct CustomerColumn
{
    QString name;
    QString caption;
};

// Every column of the table, in table order, without the record number.
const QStringList &CustomerColumnNames();
// The 18 columns a spreadsheet row can fill, in the window's tab order, with default captions.
const QList<CustomerColumn> &CustomerImportFields();
// The 15 columns offered for export, in the chooser's order, with their captions.
const QList<CustomerColumn> &CustomerExportFields();
// The default caption of a column; empty for an unknown one.
QString CustomerDefaultCaption(const QString &column);

// The kinds of person a customer can be.
const QStringList &CustomerKinds();
// A kind as the book spells it now: rows written with the old misspelling of the civil
// partnership read as the current spelling.
QString NormalizeCustType(const QString &kind);

// A chosen customer as the invoice takes it, by column name (the invoice's header names):
// telephone and mobile without their bar, the kind in its current spelling.
QHash<QString, QString> CustomerHandover(const CustomerRecord &record);

// Telephone and mobile numbers are stored behind a "|", so that a leading zero survives.
bool IsPhoneColumn(const QString &column);
QString StoredPhone(const QString &typed);
QString ShownPhone(const QString &stored);
// The mobile number as the SMS list uses it: every "|" removed.
QString MobileDigits(const QString &stored);

// The order of the customer list, stored as 0..3 in the main settings.
enum class CustomerSort
{
    CodeAscending,
    CodeDescending,
    NameAscending,
    NameDescending
};
// 1, 2 and 3 select the other orders; anything else is by code, ascending.
CustomerSort CustomerSortFromTag(int tag);
int CustomerSortTag(CustomerSort sort);
} // namespace Durvan
