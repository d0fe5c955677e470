#pragma once

#include <QString>
#include <QStringList>

// The number lines of an SMS group: a phone, optionally followed by "|" and a name.
struct TPairedNumerName
{
    QString Name;
    QString Phone;

    // A line of 4 characters or fewer holds nothing.
    static TPairedNumerName GetNamePhone(const QString &np);
};

namespace SmsNumbers
{
// A long phone in three blocks for the list: all but its last 7 characters, the next 3, the
// last 4.
QString PhoneBlocks(const QString &phone);

// The add bar's rule: a number is refused when any line already contains it.
bool ContainsPhone(const QStringList &lines, const QString &phone);
QString DuplicateMessage(const QString &phone);
QString Line(const QString &phone, const QString &name);

// A pasted text split into number lines, or the message why it cannot be.
struct TPaste
{
    QStringList lines;
    QString refusal;
};
TPaste SplitPasted(const QString &text);

// Customer-book lines added to a group: a phone the group holds already is a duplicate (and
// gives its nameless line the customer's name); any other is appended.
struct TCustomerAdd
{
    int added = 0;
    bool changed = false; // added, or a name filled in
    QStringList duplicates;
};
TCustomerAdd AddCustomerLines(QStringList &groupLines, const QStringList &customerLines);
// The message after adding from the customer book; empty when there is nothing to say.
QString CustomerAddMessage(const TCustomerAdd &result);
} // namespace SmsNumbers
