/*
 * Builds CSV text one field at a time. WriteCSVField guards formula-like text, doubles and wraps
 * text marks, and puts the delimiter before every field but a line's first. The caller's `first`
 * flag tracks a line's first field, and WriteCSVLineBreak sets it again. CsvDocument holds that
 * flag and the text, and adds the UTF-8 byte-order mark only when turning the text into bytes to
 * save.
 */
#include "exchange/CsvWriter.h"

#include <QStringList>

#include "exchange/Workbook.h"
#include "foundation/SaveWhole.h"

using namespace Qt::Literals::StringLiterals;

void WriteCSVField(const QString &text, const TCSVConfig &config, QString &out, bool &first)
{
    // The apostrophe is added before quoting, so it ends up inside the text marks.
    QString field = Durvan::NeedsFormulaGuard(text) ? u'\'' + text : text;
    bool doubled = false;
    if (field.contains(config.TextIdent))
    {
        // Example with '"' as mark: a"b becomes a""b, then "a""b" once the marks go around it.
        field.replace(config.TextIdent, QString(2, config.TextIdent));
        doubled = true;
    }
    if (doubled || config.ForceText || field.contains(config.Delimiter) || field.contains(u'\n')
        || field.contains(u'\r'))
        field = config.TextIdent + field + config.TextIdent;
    // The delimiter goes only between fields, so no line starts with one.
    if (!first)
        out += config.Delimiter;
    out += field;
    first = false;
}

void WriteCSVLineBreak(const TCSVConfig &config, QString &out, bool &first)
{
    out += config.LineBreak;
    first = true;
}

namespace Durvan
{
bool IsCsvDelimiter(QChar c)
{
    return c == u'\t' || c == u',' || c == u'|' || c == u';';
}

bool NeedsFormulaGuard(QStringView text)
{
    // Spreadsheet programs skip blanks and control characters (tab, CR) before a formula's
    // sign, so the check looks past them too.
    while (!text.isEmpty()
           && (text.front().isSpace() || text.front().category() == QChar::Other_Control
               || text.front().category() == QChar::Other_Format))
        text = text.mid(1);
    if (text.isEmpty())
        return false;
    const QChar lead = text.front();
    if (lead == u'=' || lead == u'@')
        return true;
    if (lead != u'+' && lead != u'-')
        return false;
    const QStringView rest = text.mid(1);
    // A sign alone is no formula.
    if (rest.isEmpty())
        return false;
    // "-1,500" holds only digits and separators and gives false; "-x" gives true at "x"; "-.," has
    // no digit and gives true.
    bool digit = false;
    for (const QChar c : rest)
    {
        if (c.isDigit())
            digit = true;
        else if (c != u',' && c != u'.' && c != u' ')
            return true;
    }
    return !digit;
}

void CsvDocument::fields(const QStringList &texts)
{
    for (const QString &text : texts)
        field(text);
}

QByteArray CsvDocument::bytes() const
{
    return QByteArray("\xEF\xBB\xBF") + m_text.toUtf8();
}

Result<void> CsvDocument::save(const QString &path) const
{
    const QByteArray data = bytes();
    // Any failure to save is reported as WriteFailed, carrying the save's own message.
    if (const Result<void> saved = SaveFileWhole(path, data); !saved)
        return makeError(ExchangeErrorCode(ExchangeError::WriteFailed), saved.error().message);
    return {};
}
} // namespace Durvan
