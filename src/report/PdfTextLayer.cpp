/*
 * Rewrites the ToUnicode maps of a PDF written by Qt, so that extracted text gives the base
 * letters the report drew. TextRunRecorder is a paint device whose engine draws nothing and
 * records the text of each glyph run painted onto it. It drops runs with no pen or with an empty
 * clip. withBaseLetters reads the PDF's numbered objects and pairs each page's BT…ET text objects
 * one to one with that page's recorded runs. From these pairs it learns, by voting per font, which
 * text each glyph stands for. It then writes new bfchar maps and rebuilds the offsets and the
 * cross-reference table. A page whose counts disagree keeps its font's letters, and a file with an
 * unexpected structure is returned unchanged.
 */
#include "report/PdfTextLayer.h"

#include <cstring>
#include <map>

#include <zlib.h>

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
// Draws nothing; keeps the text of every glyph run the painter hands over. A run the PDF writer
// would drop (no pen, clipped away) is dropped here too, so that the two lists stay in step.
class TextRunEngine final : public QPaintEngine
{
public:
    TextRunEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // The pen state starts as present and changes only when the painter marks the pen dirty.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            m_hasPen = state.pen().style() != Qt::NoPen;
    }
    void drawRects(const QRectF *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF &, const QTextItem &textItem) override
    {
        if (!m_hasPen)
            return;
        // A clip whose path is empty hides the whole run. A run that is only partly clipped is
        // still recorded.
        if (painter()->hasClipping() && painter()->clipPath().isEmpty())
            return;
        m_runs << textItem.text();
    }
    Type type() const override { return QPaintEngine::User; }

    // Public so that TextRunRecorder::runs can read it directly.
    QStringList m_runs;

private:
    bool m_hasPen = true;
};

TextRunRecorder::TextRunRecorder(const QSizeF &sizeMm, int dpi)
    : m_engine(std::make_unique<TextRunEngine>()), m_sizeMm(sizeMm), m_dpi(dpi)
{
}

TextRunRecorder::~TextRunRecorder() = default;

QPaintEngine *TextRunRecorder::paintEngine() const
{
    return m_engine.get();
}

QStringList TextRunRecorder::runs() const
{
    return m_engine->m_runs;
}

int TextRunRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric)
    {
    case PdmWidth:
        // Millimetres to pixels: a 210 mm width at 300 dpi gives 210 / 25.4 × 300 ≈ 2480.3, which
        // rounds to 2480.
        return qRound(m_sizeMm.width() / 25.4 * m_dpi);
    case PdmHeight:
        return qRound(m_sizeMm.height() / 25.4 * m_dpi);
    case PdmWidthMM:
        return qRound(m_sizeMm.width());
    case PdmHeightMM:
        return qRound(m_sizeMm.height());
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    // Any metric not listed above answers 0.
    return 0;
}

namespace
{
// Inflates the whole buffer in 64 KiB steps until inflate stops returning Z_OK. ok is true only
// when the end of the compressed stream was reached, so truncated input yields partial output with
// ok set to false.
QByteArray inflated(const QByteArray &data, bool &ok)
{
    ok = false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    QByteArray out;
    char buffer[65536];
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    int status = Z_OK;
    while (status == Z_OK)
    {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    }
    inflateEnd(&stream);
    ok = status == Z_STREAM_END;
    return out;
}

QByteArray utf16Hex(const QString &text)
{
    // Writes a PDF hex string in UTF-16BE with a byte-order mark: "ab" gives <FEFF00610062>. A
    // character outside the BMP is written as its two surrogate units.
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// The objects of a PDF as Qt writes it: numbered objects one after the other, one classic
// cross-reference table, one trailer.
class PdfObjects
{
public:
    // Expects "startxref" followed by an offset pointing at "xref\n", and a single subsection "0
    // count" of fixed 20-byte entries. Each in-use object is taken to run from its offset to the
    // next object's offset, or to the table for the last one.
    bool read(const QByteArray &pdf)
    {
        m_pdf = pdf;
        const qsizetype startXref = pdf.lastIndexOf("startxref");
        if (startXref < 0)
            return false;
        bool ok = false;
        // +9 skips the keyword "startxref"; the offset is the first line after it.
        m_xref = pdf.mid(startXref + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
        if (!ok || !pdf.mid(m_xref).startsWith("xref\n"))
            return false;
        const qsizetype headerEnd = pdf.indexOf('\n', m_xref + 5);
        const QList<QByteArray> header = pdf.mid(m_xref + 5, headerEnd - m_xref - 5).trimmed().split(' ');
        if (header.size() != 2 || header[0] != "0")
            return false;
        const qsizetype count = header[1].toLongLong(&ok);
        // Every entry is exactly 20 bytes including its line end, so the table's end and the
        // trailer's start can be computed.
        if (!ok || count <= 0 || headerEnd + 1 + count * 20 > pdf.size())
            return false;
        m_trailer = pdf.mid(headerEnd + 1 + count * 20);
        for (qsizetype i = 0; i < count; ++i)
        {
            const QByteArray entry = pdf.mid(headerEnd + 1 + i * 20, 20);
            // Byte 17 of "oooooooooo ggggg n \n" is the type letter. Free entries ('f') are
            // skipped.
            if (entry.at(17) != 'n')
                continue;
            const qsizetype offset = entry.left(10).toLongLong(&ok);
            if (!ok || offset >= m_xref)
                return false;
            // Keyed by offset, so iterating m_offsets follows file order.
            m_offsets.emplace(offset, int(i));
        }
        m_count = count;
        for (auto it = m_offsets.begin(); it != m_offsets.end(); ++it)
        {
            const auto next = std::next(it);
            const qsizetype end = next == m_offsets.end() ? m_xref : next->first;
            m_objects[it->second] = pdf.mid(it->first, end - it->first);
        }
        return true;
    }

    QByteArray object(int number) const { return m_objects.count(number) ? m_objects.at(number) : QByteArray(); }
    void replace(int number, const QByteArray &bytes) { m_objects[number] = bytes; }

    // The objects in their old order at their new offsets, with a new table and trailer.
    QByteArray write() const
    {
        // Everything before the first object, such as the header, is copied unchanged.
        QByteArray out = m_pdf.left(m_offsets.empty() ? 0 : m_offsets.begin()->first);
        std::map<int, qsizetype> newOffsets;
        for (const auto &[offset, number] : m_offsets)
        {
            newOffsets[number] = out.size();
            out += m_objects.at(number);
        }
        const qsizetype xref = out.size();
        out += "xref\n0 " + QByteArray::number(m_count) + '\n';
        for (qsizetype i = 0; i < m_count; ++i)
        {
            const auto it = newOffsets.find(int(i));
            if (it == newOffsets.end())
                out += i == 0 ? QByteArray("0000000000 65535 f \n") : QByteArray("0000000000 00000 f \n");
            else
                out += QByteArray::number(it->second).rightJustified(10, '0') + " 00000 n \n";
        }
        const qsizetype startXref = m_trailer.lastIndexOf("startxref");
        // The trailer dictionary is kept up to its old startxref, and the new table offset and
        // %%EOF are appended. The object count is unchanged, so the trailer's size stays valid.
        out += m_trailer.left(startXref) + "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return out;
    }

    // Only the first object, by number, containing "/Type /Pages" is read, and its direct Kids are
    // returned in order. "/Type /Page" does not match because the text must include the final 's'.
    QList<int> pageObjects() const
    {
        static const QRegularExpression kids(u"/Kids\\s*\\[([^\\]]*)\\]"_s);
        static const QRegularExpression reference(u"(\\d+)\\s+0\\s+R"_s);
        for (const auto &[number, bytes] : m_objects)
        {
            if (!bytes.contains("/Type /Pages"))
                continue;
            const QRegularExpressionMatch match = kids.match(QString::fromLatin1(bytes));
            QList<int> pages;
            for (auto it = reference.globalMatch(match.captured(1)); it.hasNext();)
                pages << it.next().captured(1).toInt();
            return pages;
        }
        return {};
    }

private:
    QByteArray m_pdf;
    qsizetype m_xref = 0;
    qsizetype m_count = 0;
    QByteArray m_trailer;
    std::map<qsizetype, int> m_offsets;
    std::map<int, QByteArray> m_objects;
};

// The object number of the first "KEY n 0 R" in a dictionary, or -1. Read by hand: a pattern
// made for every key and object cost more than the rest of the text layer's reading.
int referencedObject(const QByteArray &dictionary, const QByteArray &key)
{
    const qsizetype size = dictionary.size();
    // Moves at past one or more characters the test takes; false when there is none.
    const auto pass = [&](qsizetype &at, bool (*takes)(char)) {
        const qsizetype start = at;
        while (at < size && takes(dictionary.at(at)))
            ++at;
        return at > start;
    };
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (qsizetype found = dictionary.indexOf(key); found >= 0; found = dictionary.indexOf(key, found + 1))
    {
        qsizetype at = found + key.size();
        // "/Contents 12 0 R" gives 12. An occurrence followed by something other than whitespace
        // and digits, such as "/Font <<", is passed over and the next occurrence is tried.
        const qsizetype digits = pass(at, space) ? at : -1;
        if (digits < 0 || !pass(at, digit))
            continue;
        const qsizetype digitsEnd = at;
        // The generation must be the single digit 0, surrounded by whitespace and followed by R.
        if (pass(at, space) && at < size && dictionary.at(at) == '0' && pass(++at, space) && at < size
            && dictionary.at(at) == 'R')
            return dictionary.mid(digits, digitsEnd - digits).toInt();
    }
    return -1;
}

QByteArray streamOf(const QByteArray &object, bool &ok)
{
    ok = false;
    // The data runs from the first "stream\n" to the last "endstream", less one trailing newline.
    const qsizetype start = object.indexOf("stream\n");
    const qsizetype end = object.lastIndexOf("endstream");
    if (start < 0 || end < start)
        return {};
    QByteArray data = object.mid(start + 7, end - start - 7);
    if (data.endsWith('\n'))
        data.chop(1);
    // Only FlateDecode is decoded; a stream without that filter name is returned raw with ok set.
    if (!object.left(start).contains("/FlateDecode"))
    {
        ok = true;
        return data;
    }
    return inflated(data, ok);
}

using Glyphs = QList<quint16>;
using CharacterMap = std::map<quint16, QString>;

// One drawn text object: the font it selects and its glyph ids in drawing order, which for
// the writer's glyph runs is the order of the text (also right to left).
struct TextObject
{
    int font = -1;
    Glyphs glyphs;
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Scans the content stream line by line. Each BT opens a new TextObject, and lines outside BT…ET
// are ignored. A "… Tf" line sets the font through the page's resource names, and a "<hex> Tj"
// line appends its four-digit glyph ids.
std::vector<TextObject> textObjects(const QByteArray &content, const QHash<QByteArray, int> &fonts)
{
    std::vector<TextObject> objects;
    TextObject *current = nullptr;
    const char *data = content.constData();
    const qsizetype size = content.size();
    qsizetype from = 0;
    while (from < size)
    {
        const char *newline = static_cast<const char *>(memchr(data + from, '\n', std::size_t(size - from)));
        const qsizetype end = newline ? newline - data : size;
        const QByteArrayView line(data + from, end - from);
        from = end + 1;
        if (line == "BT")
        {
            objects.emplace_back();
            current = &objects.back();
        }
        else if (line == "ET")
            current = nullptr;
        else if (!current || line.isEmpty())
            continue;
        else if (line.endsWith("> Tj"))
        {
            const qsizetype open = line.lastIndexOf('<');
            // The bound stops before the closing "> Tj". For example, "<00410042> Tj" (13
            // characters) reads i = 1 and i = 5, giving glyphs 0x0041 and 0x0042.
            for (qsizetype i = open + 1; i + 4 <= line.size() - 4; i += 4)
            {
                int glyph = 0;
                for (qsizetype k = 0; k < 4; ++k)
                    glyph = glyph * 16 + std::max(0, hexValue(line.at(i + k)));
                current->glyphs << quint16(glyph);
            }
        }
        else if (line.front() == '/' && line.indexOf(" Tf") > 0)
            current->font = fonts.value(line.sliced(1, line.indexOf(' ') - 1).toByteArray(), -1);
    }
    return objects;
}

QString fromUtf16Hex(const QByteArray &hex)
{
    QString text;
    // Each four hex digits give one UTF-16 unit; fewer than four leftover digits are ignored.
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
    return text;
}

// The bfchar and bfrange entries of a ToUnicode map, as the writer makes them.
CharacterMap parseCharacterMap(const QByteArray &cmap)
{
    CharacterMap map;
    static const QRegularExpression hexString(u"<([0-9A-Fa-f]*)>"_s);
    const QString text = QString::fromLatin1(cmap);
    qsizetype at = 0;
    // Only beginbfchar and beginbfrange sections are read. Any other "begin" is stepped past by
    // its 5 characters.
    while ((at = text.indexOf(u"begin"_s, at)) >= 0)
    {
        const bool range = text.mid(at).startsWith(u"beginbfrange"_s);
        const bool single = text.mid(at).startsWith(u"beginbfchar"_s);
        const qsizetype end = text.indexOf(u"endbf"_s, at);
        if ((!range && !single) || end < 0)
        {
            at += 5;
            continue;
        }
        // The first line holds the keyword itself, so only the lines after it carry entries.
        const QStringList lines = text.mid(at, end - at).split(u'\n');
        for (const QString &line : lines.mid(1))
        {
            QStringList parts;
            for (auto it = hexString.globalMatch(line); it.hasNext();)
                parts << it.next().captured(1);
            if (single && parts.size() == 2)
                map[quint16(parts[0].toUInt(nullptr, 16))] = fromUtf16Hex(parts[1].toLatin1());
            else if (range && parts.size() >= 3)
            {
                const uint first = parts[0].toUInt(nullptr, 16);
                const uint last = parts[1].toUInt(nullptr, 16);
                if (line.contains(u'['))
                {
                    // Array form: each glyph takes its own string, and the loop stops where the
                    // array runs out.
                    for (uint glyph = first; glyph <= last && int(glyph - first) + 2 < parts.size(); ++glyph)
                        map[quint16(glyph)] = fromUtf16Hex(parts[int(glyph - first) + 2].toLatin1());
                }
                else
                {
                    const QString base = fromUtf16Hex(parts[2].toLatin1());
                    for (uint glyph = first; glyph <= last && !base.isEmpty(); ++glyph)
                    {
                        QString value = base;
                        // Base form: the last unit counts up with the glyph. For example, <0010>
                        // <0012> <0627> maps 0x10, 0x11 and 0x12 to U+0627, U+0628 and U+0629.
                        value.back() = QChar(char16_t(value.back().unicode() + (glyph - first)));
                        map[quint16(glyph)] = value;
                    }
                }
            }
        }
        at = end;
    }
    return map;
}

// Presentation forms become the letters they show; control characters (a font mapping its
// space glyph to the tab) say nothing and are learnt again from the runs.
QString baseLetters(const QString &mapped)
{
    QString result;
    for (const QChar c : mapped)
    {
        const char16_t u = c.unicode();
        // The two Arabic presentation-form blocks are folded by NFKC. For example, the isolated
        // lam-alef ligature U+FEFB becomes U+0644 U+0627.
        if ((u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF))
            result += QString(c).normalized(QString::NormalizationForm_KC);
        else if (u >= 0x20 || u == 0)
            result += c;
    }
    return result;
}

// Counts, for every glyph of a font, which text the runs that drew it put in its place.
class GlyphTexts
{
public:
    // Aligns the glyphs of one run with its text: a glyph whose text is known takes that text,
    // unknown glyphs between two known ones share the text between them, one letter each when
    // the numbers agree, all of it when there is one glyph (a ligature).
    void learn(const CharacterMap &known, const Glyphs &glyphs, const QString &text)
    {
        // Example: with known {1:"a", 3:"c"}, glyphs [1,2,3] and text "abc", glyph 1 matches "a"
        // and moves pos to 1. Glyph 2 is unknown, and the next known text "c" is found at 2, so
        // glyph 2 gets one vote for "b". Glyph 3 then matches "c", and pos reaches 3.
        qsizetype pos = 0;
        qsizetype i = 0;
        std::vector<std::pair<quint16, QString>> found;
        while (i < glyphs.size())
        {
            const QString mapped = knownText(known, glyphs[i]);
            if (!mapped.isEmpty())
            {
                if (QStringView(text).mid(pos).startsWith(mapped))
                {
                    pos += mapped.size();
                    ++i;
                    continue;
                }
                // Any disagreement drops the whole run. Votes are counted only once the entire run
                // lines up.
                return;
            }
            qsizetype j = i;
            while (j < glyphs.size() && knownText(known, glyphs[j]).isEmpty())
                ++j;
            qsizetype stop = text.size();
            if (j < glyphs.size())
            {
                // Searching from pos + 1 gives the unknown stretch at least one character.
                stop = text.indexOf(knownText(known, glyphs[j]), pos + 1);
                if (stop < 0)
                    return;
            }
            const qsizetype unknown = j - i;
            const QString between = text.mid(pos, stop - pos);
            // A single unknown glyph takes the whole stretch. Several unknown glyphs take one
            // character each only when the counts are equal.
            if (unknown == 1 && !between.isEmpty())
                found.emplace_back(glyphs[i], between);
            else if (between.size() == unknown)
            {
                for (qsizetype k = 0; k < unknown; ++k)
                    found.emplace_back(glyphs[i + k], between.mid(k, 1));
            }
            else
                return;
            pos = stop;
            i = j;
        }
        // A run whose glyphs end before its text does also casts no votes.
        if (pos != text.size())
            return;
        for (const auto &[glyph, value] : found)
            ++m_votes[glyph][value];
    }

    // The value with the most votes wins. On a tie, the earlier value in QString order stays,
    // because only a strictly greater count replaces it. A glyph with no votes gives an empty
    // text.
    QString best(quint16 glyph) const
    {
        const auto it = m_votes.find(glyph);
        if (it == m_votes.end())
            return QString();
        QString winner;
        int most = 0;
        for (const auto &[value, count] : it->second)
        {
            if (count > most)
            {
                winner = value;
                most = count;
            }
        }
        return winner;
    }

    std::vector<quint16> glyphs() const
    {
        std::vector<quint16> result;
        for (const auto &entry : m_votes)
            result.push_back(entry.first);
        return result;
    }

private:
    static QString knownText(const CharacterMap &known, quint16 glyph)
    {
        const auto it = known.find(glyph);
        return it == known.end() ? QString() : it->second;
    }

    std::map<quint16, std::map<QString, int>> m_votes;
};

// Readers lay the letters of one glyph out along its advance and then read a right-to-left line
// from the right, so the letters of a right-to-left ligature (lam with alef) are written in the
// order they stand on the page.
QString inGlyphOrder(const QString &letters)
{
    // Only a text that starts with a right-to-left character is reversed. For example, lam-alef is
    // written as alef then lam, while "fi" keeps its order.
    if (letters.size() < 2)
        return letters;
    const QChar::Direction direction = letters.front().direction();
    if (direction != QChar::DirR && direction != QChar::DirAL)
        return letters;
    QString reversed;
    for (auto it = letters.crbegin(); it != letters.crend(); ++it)
        reversed += *it;
    return reversed;
}

QByteArray characterMapStream(const CharacterMap &map)
{
    QByteArray body;
    std::vector<std::pair<quint16, QString>> entries(map.begin(), map.end());
    // Entries are written in blocks of at most 100, the CMap format's limit per bfchar section.
    for (std::size_t start = 0; start < entries.size(); start += 100)
    {
        const std::size_t end = std::min(entries.size(), start + 100);
        body += QByteArray::number(qulonglong(end - start)) + " beginbfchar\n";
        for (std::size_t i = start; i < end; ++i)
            body += "<" + QByteArray::number(entries[i].first, 16).rightJustified(4, '0').toUpper() + "> "
                    + utf16Hex(inGlyphOrder(entries[i].second)).replace("<FEFF", "<") + "\n";
        body += "endbfchar\n";
    }
    // A fixed CMap header declares a two-byte code space from 0000 to FFFF.
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
           + body + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The fonts a page's resources name, by resource name.
QHash<QByteArray, int> pageFonts(const PdfObjects &objects, int page)
{
    QHash<QByteArray, int> fonts;
    QByteArray resources = objects.object(page);
    if (const int number = referencedObject(resources, "/Resources"); number >= 0)
        resources = objects.object(number);
    // Only an inline "/Font << … >>" dictionary is read, up to its first ">>". A font dictionary
    // given by reference yields no fonts.
    const qsizetype start = resources.indexOf("/Font <<");
    const qsizetype end = resources.indexOf(">>", start);
    if (start < 0 || end < 0)
        return fonts;
    static const QRegularExpression entry(u"/(\\w+)\\s+(\\d+)\\s+0\\s+R"_s);
    for (auto it = entry.globalMatch(QString::fromLatin1(resources.mid(start + 8, end - start - 8))); it.hasNext();)
    {
        const QRegularExpressionMatch match = it.next();
        fonts.insert(match.captured(1).toLatin1(), match.captured(2).toInt());
    }
    return fonts;
}
} // namespace

QByteArray withBaseLetters(const QByteArray &pdf, const std::vector<QStringList> &pageRuns)
{
    PdfObjects objects;
    if (!objects.read(pdf))
    {
        qCWarning(lcReport) << "the PDF's text layer is left as written: unexpected file structure";
        return pdf;
    }
    const QList<int> pages = objects.pageObjects();
    std::map<int, CharacterMap> known; // by font object
    std::map<int, GlyphTexts> learnt;
    // Parses each font's ToUnicode map once and caches it. Entries whose text becomes empty after
    // baseLetters are erased, so those glyphs count as unknown and are learnt from the runs. A
    // font without a ToUnicode map starts empty.
    const auto mapOf = [&](int font) -> CharacterMap & {
        auto it = known.find(font);
        if (it != known.end())
            return it->second;
        CharacterMap map;
        if (const int cmap = referencedObject(objects.object(font), "/ToUnicode"); cmap >= 0)
        {
            bool ok = false;
            map = parseCharacterMap(streamOf(objects.object(cmap), ok));
            for (auto entry = map.begin(); entry != map.end();)
            {
                entry->second = baseLetters(entry->second);
                entry = entry->second.isEmpty() ? map.erase(entry) : std::next(entry);
            }
        }
        return known.emplace(font, std::move(map)).first->second;
    };
    // Pages and recorded runs are paired by index; extra entries on either side are ignored.
    for (qsizetype i = 0; i < pages.size() && std::size_t(i) < pageRuns.size(); ++i)
    {
        bool ok = false;
        // A page without /Contents asks for object -1, whose empty bytes make streamOf fail, so
        // the page is skipped.
        const QByteArray content =
            streamOf(objects.object(referencedObject(objects.object(pages.at(i)), "/Contents")), ok);
        if (!ok)
            continue;
        const std::vector<TextObject> drawn = textObjects(content, pageFonts(objects, pages.at(i)));
        const QStringList &runs = pageRuns[std::size_t(i)];
        // The one-to-one pairing holds only if the recorder dropped exactly the runs the writer
        // dropped.
        if (qsizetype(drawn.size()) != runs.size())
        {
            qCWarning(lcReport) << "PDF page" << i + 1 << "draws" << drawn.size() << "text objects for" << runs.size()
                                << "runs; its glyphs keep their font's letters";
            continue;
        }
        for (std::size_t k = 0; k < drawn.size(); ++k)
        {
            if (drawn[k].font >= 0)
                learnt[drawn[k].font].learn(mapOf(drawn[k].font), drawn[k].glyphs, runs.at(qsizetype(k)));
        }
    }
    // Only fonts reached through mapOf are rewritten. Each learnt glyph's best text replaces
    // whatever its map held.
    for (auto &[font, map] : known)
    {
        for (const quint16 glyph : learnt[font].glyphs())
            map[glyph] = learnt[font].best(glyph);
        const int cmap = referencedObject(objects.object(font), "/ToUnicode");
        // A font without a ToUnicode map is not given one, so what was learnt for it is not used.
        if (cmap < 0)
            continue;
        const QByteArray stream = characterMapStream(map);
        const QByteArray object = objects.object(cmap);
        // The "N 0 obj" header is kept and the dictionary is replaced by /Length alone, so the new
        // stream is stored uncompressed.
        const qsizetype header = object.indexOf("obj\n");
        objects.replace(cmap, object.left(header + 4) + "<< /Length " + QByteArray::number(stream.size())
                                  + " >>\nstream\n" + stream + "\nendstream\nendobj\n");
    }
    // Every object is laid out again, because the replaced streams change their sizes and so every
    // later offset.
    return objects.write();
}
} // namespace Durvan::Report
