#include <array>

#include <QStringDecoder>

#include "exchange/CsvWriter.h"
#include "exchange/WorkbookParts.h"
#include "foundation/CodePage1256.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::WorkbookParts
{
namespace
{
constexpr int PROGRESS_EVERY_LINES = 256;
constexpr char16_t QUOTE = u'"';

// The separator of the first line: the most frequent of comma, semicolon, tab and bar outside
// text marks; a comma when none is there.
QChar guessDelimiter(const QString &text)
{
    constexpr std::array<char16_t, 4> candidates = {u',', u';', u'\t', u'|'};
    std::array<int, 4> counts{};
    bool quoted = false;
    for (const QChar c : text)
    {
        if (c == QUOTE)
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted)
        {
            for (std::size_t i = 0; i < candidates.size(); ++i)
            {
                if (c == candidates.at(i))
                    ++counts.at(i);
            }
        }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < counts.size(); ++i)
    {
        if (counts.at(i) > counts.at(best))
            best = i;
    }
    return counts.at(best) > 0 ? QChar(candidates.at(best)) : QChar(u',');
}

// Our CSV writer puts a "'" before a text a spreadsheet program would take for a formula; the
// reader takes it off again, so an exported file imports as it was.
QString withoutFormulaGuard(QString field)
{
    if (field.startsWith(u'\'') && NeedsFormulaGuard(QStringView(field).mid(1)))
        field.remove(0, 1);
    return field;
}
} // namespace

QString decodeCsvText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeCodePage1256(bytes);
}

Result<Worksheet> csvWorksheet(const QByteArray &bytes, const QString &name, const WorkbookLimits &limits,
                               const ReadProgress &progress)
{
    SheetBuilder builder(limits);
    // The decoded text is held beside the file's bytes while the cells are cut from it.
    if (!builder.charge(SheetBuilder::textCost(bytes.size())))
        return builder.finish({}).error();
    const QString text = decodeCsvText(bytes);
    const QChar delimiter = guessDelimiter(text);
    qint64 row = 0;
    qint64 col = 0;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    int lines = 0;
    auto endField = [&] {
        const bool added = builder.add(row, col, withoutFormulaGuard(std::move(field)));
        field.clear();
        fieldStarted = false;
        ++col;
        return added;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i)
    {
        const QChar c = text.at(i);
        if (quoted)
        {
            if (c != QUOTE)
                field += c;
            else if (i + 1 < size && text.at(i + 1) == QUOTE)
            {
                field += c;
                ++i;
            }
            else
                quoted = false;
            continue;
        }
        if (c == QUOTE && !fieldStarted)
        {
            quoted = true;
            fieldStarted = true;
        }
        else if (c == delimiter)
        {
            if (!endField())
                return builder.finish({}).error();
        }
        else if (c == u'\r' || c == u'\n')
        {
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            if (!endField())
                return builder.finish({}).error();
            ++row;
            col = 0;
            if (progress && ++lines % PROGRESS_EVERY_LINES == 0 && !progress(static_cast<int>(i * 100 / size)))
                return error(ExchangeError::Cancelled, u"cancelled"_s);
        }
        else
        {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        return error(ExchangeError::Unreadable, u"a text mark is never closed"_s);
    if (fieldStarted || col > 0)
    {
        if (!endField())
            return builder.finish({}).error();
    }
    if (progress && !progress(100))
        return error(ExchangeError::Cancelled, u"cancelled"_s);
    return builder.finish(name);
}
} // namespace Durvan::WorkbookParts
