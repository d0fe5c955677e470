#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "foundation/Result.h"

// The CSV settings of the options: the field separator, the text mark, the line end, and what
// an invoice export holds besides its table. The defaults are those of a fresh profile.
struct TCSVConfig
{
    QChar Delimiter = u'\t';
    QChar TextIdent = u'"';
    QString LineBreak = QStringLiteral("\r\n");
    bool OnlyTable = false;
    bool WithHeaderFooter = true;
    bool ForceText = false;

    bool operator==(const TCSVConfig &) const = default;
};

// Writing CSV text field by field: `first` is true at the start and after every line break.
//
// A field is put within text marks when it holds the separator, a text mark (then doubled) or a
// line break, or when ForceText asks for it. A field a spreadsheet program would run as a formula
// gets a leading "'" first (see NeedsFormulaGuard).
void WriteCSVField(const QString &text, const TCSVConfig &config, QString &out, bool &first);
void WriteCSVLineBreak(const TCSVConfig &config, QString &out, bool &first);

namespace Durvan
{
// The field separators a CSV file of the program may use, those the options offer: Tab, ",",
// "|" and ";". Any other (a text mark, a letter, a digit) would make fields that read back
// differently.
bool IsCsvDelimiter(QChar c);

// A text beginning, after any blanks and control characters, with "=" or "@", or with "+" or
// "-" followed by something other than a number (digits with "," "." and spaces between), as in
// "+98 912…" or "-1,500", which stay.
bool NeedsFormulaGuard(QStringView text);

// A whole CSV file being built: UTF-8 with its byte-order mark, saved whole or not at all.
class CsvDocument
{
public:
    explicit CsvDocument(TCSVConfig config) : m_config(std::move(config)) {}

    void field(const QString &text) { WriteCSVField(text, m_config, m_text, m_first); }
    void fields(const QStringList &texts);
    void lineBreak() { WriteCSVLineBreak(m_config, m_text, m_first); }

    const QString &text() const { return m_text; }
    QByteArray bytes() const;
    Result<void> save(const QString &path) const;

private:
    TCSVConfig m_config;
    QString m_text;
    bool m_first = true;
};
} // namespace Durvan
