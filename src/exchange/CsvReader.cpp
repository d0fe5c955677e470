#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include <QIODevice>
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
// The file is read in pieces of this size, twice: once to learn its encoding, once for its cells.
// Neither its bytes nor its text are ever held whole.
constexpr qint64 CHUNK_BYTES = 1 << 20;
// The most a spreadsheet cell holds (and what our writers cut a text to). A longer field is no
// cell of any workbook: a file without line breaks or with a text mark never closed would
// otherwise be gathered into one field as large as itself.
constexpr qsizetype MAX_FIELD_CHARACTERS = 32767;
// The separator is counted on the first line, or this much of it.
constexpr qsizetype SEPARATOR_SAMPLE = 64 * 1024;
const QByteArray UTF8_MARK = "\xEF\xBB\xBF";

// The separator of the first line: the most frequent of comma, semicolon, tab and bar outside
// text marks; a comma when none is there.
QChar guessDelimiter(QStringView text)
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

// The device's bytes in pieces that end on a whole UTF-8 character (a sequence cut by the piece's
// end waits for the next piece), so each piece decodes on its own as the whole file would. No
// more than the device's size when the reading began is read.
class Pieces
{
public:
    explicit Pieces(QIODevice &device) : m_device(device), m_size(device.size()) {}

    bool rewind()
    {
        m_carried.clear();
        m_read = 0;
        return m_device.seek(0);
    }

    // False once the bytes are all read (or cannot be read: then `whole` says so).
    bool next(QByteArray &piece)
    {
        const QByteArray more = m_read < m_size ? m_device.read(std::min(CHUNK_BYTES, m_size - m_read)) : QByteArray();
        m_read += more.size();
        piece = m_carried + more;
        m_carried.clear();
        if (piece.isEmpty())
            return false;
        if (!more.isEmpty() && m_read < m_size)
        {
            const qsizetype cut = wholeCharactersEnd(piece);
            m_carried = piece.mid(cut);
            piece.truncate(cut);
        }
        return true;
    }

    bool whole() const { return m_read == m_size; }
    qint64 read() const { return m_read; }
    qint64 size() const { return m_size; }

private:
    static qsizetype wholeCharactersEnd(const QByteArray &bytes)
    {
        const qsizetype end = bytes.size();
        for (qsizetype i = end - 1; i >= 0 && i >= end - 4; --i)
        {
            const auto byte = static_cast<unsigned char>(bytes.at(i));
            if ((byte & 0xC0) == 0x80)
                continue;
            const qsizetype length = byte < 0x80 ? 1 : (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : 4;
            return i + length > end ? i : end;
        }
        return end;
    }

    QIODevice &m_device;
    const qint64 m_size;
    QByteArray m_carried;
    qint64 m_read = 0;
};

enum class Encoding
{
    Utf8Marked,
    Utf8,
    CodePage1256,
};

// UTF-8 (with or without its byte-order mark) when the bytes are valid UTF-8, else code page
// 1256, as a whole file decides: one stray byte anywhere makes every line code page 1256.
Encoding encodingOf(Pieces &pieces)
{
    QByteArray piece;
    bool first = true;
    while (pieces.next(piece))
    {
        if (first && piece.startsWith(UTF8_MARK))
            return Encoding::Utf8Marked;
        first = false;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoding runs when its result is taken.
        const QString text = utf8.decode(piece);
        if (utf8.hasError())
            return Encoding::CodePage1256;
    }
    return Encoding::Utf8;
}

QString decoded(const QByteArray &piece, Encoding encoding)
{
    switch (encoding)
    {
    case Encoding::Utf8Marked:
    case Encoding::Utf8:
        return QString::fromUtf8(piece);
    case Encoding::CodePage1256:
        break;
    }
    return DecodeCodePage1256(piece);
}

// The fields of the text as it comes, piece by piece, into the sheet.
class CsvCells
{
public:
    explicit CsvCells(SheetBuilder &builder) : m_builder(builder) {}

    // False with the error kept (in the builder, or here) when the text cannot be read on.
    bool take(QStringView text)
    {
        if (!m_delimiter.isNull())
            return parse(text);
        // The separator is known once the first line is whole (or long enough to count on).
        m_sample += text;
        const qsizetype lineEnd = firstLineEnd(m_sample);
        if (lineEnd < 0 && m_sample.size() < SEPARATOR_SAMPLE)
            return true;
        return startParsing();
    }

    Result<void> finish()
    {
        if (m_delimiter.isNull() && !startParsing())
            return failure();
        m_pendingLineFeed = false;
        if (m_pendingQuote)
        {
            m_pendingQuote = false;
            m_quoted = false;
        }
        if (m_quoted)
            return error(ExchangeError::Unreadable, u"a text mark is never closed"_s);
        if ((m_fieldStarted || m_col > 0) && !endField())
            return failure();
        return {};
    }

    // Why the text could not be read on: the field's own error, or the sheet's.
    Error failure() { return m_error ? *m_error : m_builder.finish({}).error(); }
    int lines() const { return m_lines; }

private:
    static qsizetype firstLineEnd(QStringView text)
    {
        bool quoted = false;
        for (qsizetype i = 0; i < text.size(); ++i)
        {
            if (text.at(i) == QUOTE)
                quoted = !quoted;
            else if (!quoted && (text.at(i) == u'\n' || text.at(i) == u'\r'))
                return i;
        }
        return -1;
    }

    bool startParsing()
    {
        m_delimiter = guessDelimiter(QStringView(m_sample).left(SEPARATOR_SAMPLE));
        const QString sample = std::exchange(m_sample, QString());
        return parse(sample);
    }

    bool endField()
    {
        const bool added = m_builder.add(m_row, m_col, withoutFormulaGuard(std::exchange(m_field, QString())));
        m_fieldStarted = false;
        ++m_col;
        return added;
    }

    bool append(QChar c)
    {
        if (m_field.size() >= MAX_FIELD_CHARACTERS)
        {
            m_error =
                error(ExchangeError::CellTooLong,
                      u"a field of line %1 is longer than %2 characters"_s.arg(m_row + 1).arg(MAX_FIELD_CHARACTERS));
            return false;
        }
        m_field += c;
        return true;
    }

    bool parse(QStringView text)
    {
        for (const QChar c : text)
        {
            if (m_pendingLineFeed)
            {
                m_pendingLineFeed = false;
                if (c == u'\n')
                    continue;
            }
            if (m_quoted)
            {
                if (m_pendingQuote)
                {
                    m_pendingQuote = false;
                    // Two marks in a quoted text are one mark of the text.
                    if (c == QUOTE)
                    {
                        if (!append(c))
                            return false;
                        continue;
                    }
                    m_quoted = false;
                }
                else if (c == QUOTE)
                {
                    m_pendingQuote = true;
                    continue;
                }
                else
                {
                    if (!append(c))
                        return false;
                    continue;
                }
            }
            if (c == QUOTE && !m_fieldStarted)
            {
                m_quoted = true;
                m_fieldStarted = true;
            }
            else if (c == m_delimiter)
            {
                if (!endField())
                    return false;
            }
            else if (c == u'\r' || c == u'\n')
            {
                m_pendingLineFeed = c == u'\r';
                if (!endField())
                    return false;
                ++m_row;
                m_col = 0;
                ++m_lines;
            }
            else
            {
                if (!append(c))
                    return false;
                m_fieldStarted = true;
            }
        }
        return true;
    }

    SheetBuilder &m_builder;
    QChar m_delimiter;
    QString m_sample;
    QString m_field;
    qint64 m_row = 0;
    qint64 m_col = 0;
    int m_lines = 0;
    bool m_quoted = false;
    bool m_pendingQuote = false;
    bool m_pendingLineFeed = false;
    bool m_fieldStarted = false;
    std::optional<Error> m_error;
};
} // namespace

Result<Worksheet> csvWorksheet(QIODevice &device, const QString &name, const WorkbookLimits &limits,
                               const ReadProgress &progress)
{
    Pieces pieces(device);
    if (!pieces.rewind())
        return error(ExchangeError::FileAccess, u"the file cannot be read from its start"_s);
    const Encoding encoding = encodingOf(pieces);
    if (!pieces.rewind())
        return error(ExchangeError::FileAccess, u"the file cannot be read again"_s);
    SheetBuilder builder(limits);
    CsvCells cells(builder);
    QByteArray piece;
    bool first = true;
    int reported = 0;
    while (pieces.next(piece))
    {
        if (first && encoding == Encoding::Utf8Marked)
            piece.remove(0, UTF8_MARK.size());
        first = false;
        if (!cells.take(decoded(piece, encoding)))
            return cells.failure();
        if (progress && cells.lines() / PROGRESS_EVERY_LINES > reported)
        {
            reported = cells.lines() / PROGRESS_EVERY_LINES;
            if (!progress(static_cast<int>(pieces.read() * 100 / std::max<qint64>(1, pieces.size()))))
                return error(ExchangeError::Cancelled, u"cancelled"_s);
        }
    }
    if (!pieces.whole())
        return error(ExchangeError::FileAccess, u"the file could not be read to its end"_s);
    if (const Result<void> finished = cells.finish(); !finished)
        return finished.error();
    if (progress && !progress(100))
        return error(ExchangeError::Cancelled, u"cancelled"_s);
    return builder.finish(name);
}
} // namespace Durvan::WorkbookParts
