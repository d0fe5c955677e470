#include "report/ReportDocumentExport.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "foundation/SaveWhole.h"
#include "report/NumberIsolation.h"
#include "report/PreparedReport.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
int twips(double millimetres)
{
    return qRound(millimetres * 1440 / 25.4);
}

// RTF is 7-bit: control characters escaped, everything past ASCII as a signed 16-bit Unicode
// escape with "?" for readers that know none.
QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue;
        if (u == u'\n' || u == u'\r' || u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
            out += "\\line ";
        else if (u == u'\\' || u == u'{' || u == u'}')
            out += '\\' + QByteArray(1, char(u));
        else if (u == u'\t')
            out += "\\tab ";
        else if (u < 0x20)
            continue;
        else if (u < 0x80)
            out += char(u);
        else
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
    return out;
}

class RtfColours
{
public:
    int index(const QColor &colour)
    {
        const QRgb rgb = colour.rgb() & 0xFFFFFF;
        qsizetype at = m_colours.indexOf(rgb);
        if (at < 0)
        {
            m_colours << rgb;
            at = m_colours.size() - 1;
        }
        return int(at) + 1;
    }

    QByteArray table() const
    {
        QByteArray out = "{\\colortbl;";
        for (const QRgb rgb : m_colours)
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue"
                   + QByteArray::number(qBlue(rgb)) + ';';
        return out + "}\n";
    }

private:
    QList<QRgb> m_colours;
};

class RtfFonts
{
public:
    int index(const QString &family)
    {
        qsizetype at = m_families.indexOf(family);
        if (at < 0)
        {
            m_families << family;
            at = m_families.size() - 1;
        }
        return int(at);
    }

    QByteArray table() const
    {
        QByteArray out = "{\\fonttbl";
        for (qsizetype i = 0; i < m_families.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset178 " + rtfText(m_families.at(i)) + ";}";
        return out + "}\n";
    }

private:
    QStringList m_families;
};

QByteArray frame(const QRectF &bounds)
{
    return "\\pard\\plain\\phpg\\pvpg\\posx" + QByteArray::number(twips(bounds.left())) + "\\posy"
           + QByteArray::number(twips(bounds.top())) + "\\absw" + QByteArray::number(std::max(1, twips(bounds.width())))
           + "\\absh-" + QByteArray::number(std::max(1, twips(bounds.height()))) + "\\nowrap";
}

QByteArray borders(const ReportObject &object, RtfColours &colours)
{
    if (object.frameSides == FrameNone || object.frameWidth <= 0)
        return {};
    const QByteArray line = "\\brdrs\\brdrw" + QByteArray::number(std::clamp(twips(object.frameWidth), 1, 75))
                            + "\\brdrcf" + QByteArray::number(colours.index(object.frameColor));
    QByteArray out;
    if (object.frameSides & FrameLeft)
        out += "\\brdrl" + line;
    if (object.frameSides & FrameTop)
        out += "\\brdrt" + line;
    if (object.frameSides & FrameRight)
        out += "\\brdrr" + line;
    if (object.frameSides & FrameBottom)
        out += "\\brdrb" + line;
    return out;
}

// A stretch of a memo's text with one character format.
struct TextRun
{
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour;
};

// The runs of a memo: one for plain text; for an HTML memo, its formatted fragments with a line
// break between paragraphs, so bold, italic and coloured words stay so.
QList<TextRun> textRuns(const ReportObject &memo)
{
    const TextRun base{memo.text, memo.font.bold, memo.font.italic, memo.font.underline, memo.font.color};
    if (!memo.html)
        return {base};
    QTextDocument document;
    document.setHtml(memo.text);
    QList<TextRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    {
        if (block != document.begin())
            runs.append(TextRun{u"\n"_s, base.bold, base.italic, base.underline, base.colour});
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            TextRun run = base;
            run.text = fragment.text();
            run.bold = base.bold || format.fontWeight() >= QFont::Bold;
            run.italic = base.italic || format.fontItalic();
            run.underline = base.underline || format.fontUnderline();
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                run.colour = format.foreground().color();
            runs.append(run);
        }
    }
    return runs;
}

// The text split where an isolate mark (LRI, RLI, FSI ... PDI) sets a stretch apart, each part
// with its direction: a left-to-right number inside Persian text becomes a left-to-right run of
// its own, which memoRtf isolates again.
QList<std::pair<QString, bool>> directionRuns(const QString &text, bool rightToLeft)
{
    QList<std::pair<QString, bool>> parts;
    QString current;
    bool currentRtl = rightToLeft;
    int depth = 0;
    const auto flush = [&] {
        if (!current.isEmpty())
            parts.append({current, currentRtl});
        current.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const char16_t u = text.at(i).unicode();
        if (u == 0x2066 || u == 0x2067 || u == 0x2068) // LRI, RLI, FSI
        {
            if (depth++ == 0)
            {
                flush();
                currentRtl = u == 0x2067;
                if (u == 0x2068)
                {
                    const qsizetype end = text.indexOf(QChar(0x2069), i + 1);
                    currentRtl = text.mid(i + 1, end < 0 ? -1 : end - i - 1).isRightToLeft();
                }
            }
            continue;
        }
        if (u == 0x2069 && depth > 0) // PDI
        {
            if (--depth == 0)
            {
                flush();
                currentRtl = rightToLeft;
            }
            continue;
        }
        current += text.at(i);
    }
    flush();
    return parts;
}

// How wide figures are drawn, in thousandths of an em, in the widest of the faces a reader may
// draw them in: our Vazir, which no reader has unless the user installed it, and DejaVu Sans, the
// face LibreOffice Writer on a Linux desktop takes for a font it lacks (wider than Vazir, Arial,
// Tahoma or Noto Sans). Bold runs in the bold faces.
struct FigureWidth
{
    char16_t character;
    int regular;
    int bold;
};
constexpr FigureWidth FIGURE_WIDTHS[] = {
    {u',', 318, 380},  {u'.', 318, 380}, {u'-', 361, 415},      {u'+', 838, 838},      {u'/', 412, 374},
    {u'%', 950, 1002}, {u'(', 390, 457}, {u')', 390, 457},      {u' ', 318, 348},      {u':', 337, 400},
    {u'*', 500, 523},  {u'x', 592, 645}, {u'\u066B', 377, 377}, {u'\u066C', 318, 380},
};
constexpr int LATIN_DIGIT_WIDTH = 636;
constexpr int LATIN_DIGIT_BOLD_WIDTH = 696;
// Persian and Arabic-Indic digits, Vazir's widest.
constexpr int EASTERN_DIGIT_WIDTH = 689;
// Anything else a figure holds, taken as wide as a letter can be.
constexpr int OTHER_WIDTH = 1000;
// Room kept in a frame beyond its borders, in points, for the reader's rounding.
constexpr double FIGURE_ROOM_PT = 1.0;
// The smallest size a figure is shrunk to, as on our own paper.
constexpr double FIGURE_MIN_PT = 2.0;

int figureCharWidth(QChar c, bool bold)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return bold ? LATIN_DIGIT_BOLD_WIDTH : LATIN_DIGIT_WIDTH;
    if ((u >= 0x06F0 && u <= 0x06F9) || (u >= 0x0660 && u <= 0x0669))
        return EASTERN_DIGIT_WIDTH;
    // Direction marks and isolates take no room.
    if ((u >= 0x200B && u <= 0x200F) || (u >= 0x2066 && u <= 0x2069) || (u >= 0x202A && u <= 0x202E))
        return 0;
    for (const FigureWidth &width : FIGURE_WIDTHS)
        if (width.character == u)
            return bold ? width.bold : width.regular;
    return OTHER_WIDTH;
}

// The font size, in points, at which a figure stands whole on one line of its frame in whichever
// of those faces the reader draws it: our own paper shrinks a figure to fit in Vazir, a reader
// without it drew the same size wider, and cut the last digits ("1,712,146.3").
double figureFontSize(const ReportObject &memo, const QList<TextRun> &runs)
{
    double ems = 0;
    for (const TextRun &run : runs)
        for (const QChar c : run.text)
            ems += figureCharWidth(c, run.bold) / 1000.0;
    const double border = memo.frameWidth > 0 ? memo.frameWidth * 72 / 25.4 : 0;
    const int sides = ((memo.frameSides & FrameLeft) ? 1 : 0) + ((memo.frameSides & FrameRight) ? 1 : 0);
    const double room = memo.bounds.width() * 72 / 25.4 - sides * border - FIGURE_ROOM_PT;
    if (ems <= 0 || room <= 0)
        return memo.font.size;
    // Half points are the steps an RTF file sizes its text in.
    const double fitting = std::floor(room / ems * 2) / 2;
    return std::clamp(fitting, FIGURE_MIN_PT, memo.font.size);
}

QByteArray memoRtf(const ReportObject &memo, RtfFonts &fonts, RtfColours &colours)
{
    QByteArray out = "{" + frame(memo.bounds) + borders(memo, colours);
    if (memo.fill.isValid() && memo.fill.alpha() > 0)
        out += "\\cbpat" + QByteArray::number(colours.index(memo.fill));
    out += memo.rightToLeft ? "\\rtlpar" : "\\ltrpar";
    switch (memo.hAlign)
    {
    case HAlign::Left:
        out += "\\ql";
        break;
    case HAlign::Right:
        out += "\\qr";
        break;
    case HAlign::Center:
        out += "\\qc";
        break;
    case HAlign::Justify:
        out += "\\qj";
        break;
    }
    // One amount, count or code is one left-to-right run, whatever the paragraph's direction.
    const bool oneNumber = isOneNumberLike(memo.text, memo.html);
    const QList<TextRun> runs = textRuns(memo);
    const double size = oneNumber ? figureFontSize(memo, runs) : memo.font.size;
    const QByteArray font =
        "\\f" + QByteArray::number(fonts.index(memo.font.family)) + "\\fs" + QByteArray::number(qRound(size * 2));
    for (const TextRun &run : runs)
    {
        const QByteArray format = font + "\\cf" + QByteArray::number(colours.index(run.colour))
                                  + (run.bold ? "\\b" : "") + (run.italic ? "\\i" : "") + (run.underline ? "\\ul" : "");
        for (const auto &[text, rtl] : directionRuns(run.text, memo.rightToLeft && !oneNumber))
        {
            // A reader orders the characters of a run by their own direction, whatever the run
            // says: "2.5*2" would read "2*2.5" in a right-to-left paragraph. Left-to-right marks
            // around it are dropped by LibreOffice Writer as it reads the file; an isolate (LRI
            // ... PDI, written as characters of the text) is kept.
            const bool isolate = !rtl && memo.rightToLeft;
            const QString shown = isolate ? QChar(0x2066) + text + QChar(0x2069) : text;
            // The format is given for both directions' text: Writer sets the digits of a
            // right-to-left paragraph in the font of right-to-left text, whose size an amount
            // without it took from Writer's default (12 points), and broke in its cell.
            out += QByteArray(rtl ? "{\\ltrch" : "{\\rtlch") + format + (rtl ? "\\rtlch" : "\\ltrch") + format + ' '
                   + rtfText(shown) + '}';
        }
    }
    return out + "\\par}\n";
}

QByteArray pictureRtf(const ReportObject &object, RtfColours &colours)
{
    QImage image = object.pictureLink.isEmpty() ? object.picture : QImage(object.pictureLink);
    if (image.isNull())
        return {};
    QSizeF size = object.bounds.size();
    if (object.keepAspect)
        size = QSizeF(image.size()).scaled(size, Qt::KeepAspectRatio);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "{" + frame(object.bounds) + borders(object, colours) + (object.center ? "\\qc" : "")
           + "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
           + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(size.width())) + "\\pichgoal"
           + QByteArray::number(twips(size.height())) + "\n" + png.toHex() + "}\\par}\n";
}
} // namespace

Result<void> exportRtf(const PreparedReport &report, const QString &path)
{
    if (report.pages.empty())
        return makeError(1, u"the report has no pages"_s);
    RtfFonts fonts;
    RtfColours colours;
    fonts.index(u"Vazir"_s);
    colours.index(Qt::black);
    QByteArray body;
    for (std::size_t i = 0; i < report.pages.size(); ++i)
    {
        const PreparedPage &page = report.pages[i];
        body += (i == 0 ? "\\sectd" : "\\sect\\sectd") + QByteArray("\\pgwsxn")
                + QByteArray::number(twips(page.paperWidth)) + "\\pghsxn" + QByteArray::number(twips(page.paperHeight))
                + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0"
                + (page.paperWidth > page.paperHeight ? "\\lndscpsxn" : "") + "\n";
        for (const ReportObject &object : page.objects)
        {
            if (object.kind == ObjectKind::Memo)
                body += memoRtf(object, fonts, colours);
            else if (object.kind == ObjectKind::Picture)
                body += pictureRtf(object, colours);
        }
    }
    const QByteArray head = "{\\rtf1\\ansi\\ansicpg1256\\deff0\\uc1\n" + fonts.table() + colours.table()
                            + "{\\info{\\title " + rtfText(report.name) + "}{\\author " + rtfText(report.author)
                            + "}}\n\\paperw" + QByteArray::number(twips(report.pages.front().paperWidth)) + "\\paperh"
                            + QByteArray::number(twips(report.pages.front().paperHeight))
                            + "\\margl0\\margr0\\margt0\\margb0\n";
    const QByteArray rtf = head + body + "}\n";
    if (const Result<void> saved = Durvan::SaveFileWhole(path, rtf); !saved)
        return CannotWrite(path, saved.error());
    return {};
}
} // namespace Durvan::Report
