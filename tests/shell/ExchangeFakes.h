/*
 * Provides FakeInvoice, a stand-alone IInvoiceExchange whose answers come from public fields the
 * tests set directly, and which counts calls to Recalculate and NewNumber for the tests to check.
 * The constructor builds the table and its config with one shared column count, and setRows fills
 * the data afterwards. When loaded is false, ActiveTable and ActiveTableConfig return null.
 */
#pragma once

#include <QList>
#include <QStringList>

#include "sheet/QVGrideModel.h"
#include "sheet/SheetConfig.h"
#include "shell/exchange/InvoiceExchange.h"

// A small invoice for the import and export tests: one table "ردیف, شرح کالا, تعداد, مبلغ"
// (the amount summed in a footer unless the table has none), a heading, two end fields.
class FakeInvoice final : public Durvan::IInvoiceExchange
{
public:
    // With fewer than four columns only the first captions are used; past four, QStringList::value
    // falls back to a generic caption for each extra column.
    explicit FakeInvoice(bool footer = true, int cols = 4)
    {
        const QStringList captions = {QStringLiteral("ردیف"), QStringLiteral("شرح کالا"), QStringLiteral("تعداد"),
                                      QStringLiteral("مبلغ")};
        table.setColCount(cols);
        table.SetAttribs(footer ? QStringLiteral("n,n,f,f$") : QStringLiteral("n,n,f,f"));
        table.setFooterVisible(footer);
        table.setCaption(QStringLiteral("  فاکتور  "));
        for (int c = 0; c < cols; ++c)
        {
            table.ColsAttrib[c].Caption = captions.value(c, QStringLiteral("ستون"));
            table.ColsAttrib[c].Width = QStringLiteral("100");
        }
        table.UpdateColumnsCaption();
        config.Cols = cols;
        // Cols and ColumnsType must agree with the table's column count, here every column of
        // normal type.
        config.ColumnsType = QList<TColumnType>(cols, TColumnType::ctNormal);
        heading = {QStringLiteral("فاکتور فروش"), QStringLiteral("1024"),      QStringLiteral("1403/01/15"),
                   QStringLiteral("فروشنده"),     QStringLiteral("خریدار"),    QStringLiteral("فروشگاه نمونه"),
                   QStringLiteral("علی رضایی"),   QStringLiteral("تحویل فوری")};
        fields = {{QStringLiteral("تخفیف"), QStringLiteral("5"), true},
                  {QStringLiteral("مالیات"), QStringLiteral("1,200"), false}};
        // The total and its words are fixed text, not summed from the rows, so a test can tell
        // them apart from table values.
        sumAll = QStringLiteral("13,200");
        words = QStringLiteral("سیزده هزار و دویست ریال");
    }

    void setRows(const QList<QStringList> &rows)
    {
        table.SetDataRows(rows);
        // Row numbers and the footer are refreshed only after the rows are in, so they reflect the
        // new data.
        table.UpdateRadif();
        table.UpdateFooter();
    }

    bool SheetLoaded() const override { return loaded; }
    TQVGrideModel *ActiveTable() const override { return loaded ? &table : nullptr; }
    const TConfigDataTable *ActiveTableConfig() const override { return loaded ? &config : nullptr; }
    Durvan::InvoiceHeading Heading() const override { return heading; }
    QList<Durvan::InvoiceEndField> EndFields() const override { return fields; }
    QString SumAll() const override { return sumAll; }
    QString SumAllWords() const override { return words; }
    bool ShowsSummaryPanel() const override { return summary; }
    bool ShowsNote() const override { return note; }
    void Recalculate() override { ++recalculations; }
    bool NewNumberOnExport() const override { return newNumberOnExport; }
    void NewNumber() override { ++newNumbers; }

    // Mutable so that the const ActiveTable can hand out a non-const pointer to it.
    mutable TQVGrideModel table{0};
    TConfigDataTable config;
    Durvan::InvoiceHeading heading;
    QList<Durvan::InvoiceEndField> fields;
    QString sumAll;
    QString words;
    bool summary = true;
    bool note = false;
    bool loaded = true;
    bool newNumberOnExport = false;
    int recalculations = 0;
    int newNumbers = 0;
};
