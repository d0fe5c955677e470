#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

// What the customer and seller pages answer about their values: the customer's summary above
// the grid, and a field's value found by its label's caption for report texts.
namespace Durvan
{
// Reads a name ("@CustAdr", "@CustAdr.cap") as the name resolver does.
using NameReader = std::function<QString(const QString &name)>;

// "caption : value" of the first of address, father's name, web site, mobile and telephone that
// is not empty; empty when all are.
QString CustomerSummaryText(const NameReader &read);

struct CaptionLabel
{
    QString name;    // "lblComTell"
    QString caption; // what it shows
};

// The customer page's caption labels in the page's order, as the page would show them were it
// made: each field's own caption, or the one announced for its label since (by the customer
// book, whose captions the page follows). The page itself is made only when first shown.
QList<CaptionLabel> CustomerCaptionLabels(const std::function<std::optional<QString>(const QString &label)> &announced);

// What the captions "نام", "توضیح" and "عنوان" name on the pages, whatever label carries them.
struct CaptionSpecials
{
    QStringList sellerNameLines; // the seller's name memo: the name, then a description
    QString sellerHeading;
    QString customerHeading;
};

// The value of the field whose label (in the pages' creation order; the last match wins) shows
// the caption, letter case ignored, among labels whose name holds the prefix ("lblCom",
// "lblCust"; empty for any). The label names its field by what follows "lbl" ("@ComTell" for
// lblComTell). False, with value untouched, when nothing matches.
bool GetValueByCaption(const QList<CaptionLabel> &labels, const CaptionSpecials &specials, const QString &caption,
                       const QString &prefix, QString &value, const NameReader &read);
} // namespace Durvan
