#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the main window, the options and the template variables use of the tax-system client.
// The client implements these; the window never reaches further into it.

// One source column offered to the column map.
struct TLCMapSourceInfo
{
    QString Caption;
    QString Name;
    // The active table's column it was offered from; cells are read there, so two columns of one
    // name map as chosen. -1: the first column of that name.
    int Column = -1;

    bool operator==(const TLCMapSourceInfo &) const = default;
};

// One row of the status list dialog: a caption line (left out when empty) and its cells.
struct TStatusListDataItem
{
    QString Caption;
    QStringList Datas;
};
using TStatusListData = QList<TStatusListDataItem>;

// The column-map window: created on the first tax send and kept for the rest of the run.
class ITaxColumnMap
{
public:
    virtual ~ITaxColumnMap() = default;
    // The main window empties and refills the source columns before each send.
    virtual QList<TLCMapSourceInfo> &SourceCols() = 0;
    virtual void UpdateSourceColsStrList() = 0;
    // Maps every unmapped tax field to a still unused source column by name and caption.
    virtual bool ResolveByMap() = 0;
    // The comma text of combo indexes kept in the sheet's "actTaxCurrentMap2" caption.
    virtual QString Map() const = 0;
    virtual void setMap(const QString &map) = 0;
    virtual int ResolvedCount() const = 0;
    virtual bool GoSendTax() = 0;
    // Lets the user complete the map; its OK runs the send.
    virtual int ShowModal() = 0;
};

class ITaxServices
{
public:
    virtual ~ITaxServices() = default;

    // The seller's private key (its PEM text), checked as an RSA private key and kept in the
    // secret store, as the reference a profile keeps; and the key text back from a reference.
    // Both give the empty text when there is no key.
    virtual QString EncodePrivateKeyText(const QString &text) const = 0;
    virtual QString DecodePrivateKeyText(const QString &reference) const = 0;

    // The names of the tax system's units of measure, in table order.
    virtual QStringList InvoiceUnitNames() const = 0;
    // The caption of an invoice subject code; an unknown code leaves text as it was.
    virtual void GetInvoiceSubjectText(quint8 code, QString &text) const = 0;

    // The column map, created on first use and kept; the window owns none of it.
    virtual ITaxColumnMap &TaxMap() = 0;
    // Shows the send queue window without blocking; created on first use and kept.
    virtual void ShowTaxQueue() = 0;
    virtual void ShowStatusList(const QString &message, const QStringList &captions, const TStatusListData &data,
                                const QString &helpKeyword) = 0;
};
