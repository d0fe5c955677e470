#include "tax/TaxReadingOrder.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr char16_t LRI = 0x2066;
constexpr char16_t PDI = 0x2069;

bool rightToLeft(QChar c)
{
    const QChar::Direction d = c.direction();
    return d == QChar::DirR || d == QChar::DirAL;
}

// A mark that ends a line or sets stretches apart already: the line's own end and the isolates.
bool boundary(QChar c)
{
    return c == u'\n' || c == u'\r' || c.unicode() == LRI || c.unicode() == PDI || c.unicode() == 0x2067
           || c.unicode() == 0x2068;
}

bool startsRun(QChar c)
{
    return c.direction() == QChar::DirL || c.isDigit();
}

// A mark that opens what follows it: a bracket or a quote written right before an English word
// belongs to the word ("(tadis)"), or the word's closing bracket is left alone in the piece.
bool opensRun(QChar c)
{
    return c == u'(' || c == u'[' || c == u'{' || c == u'"' || c == u'\'';
}
} // namespace

QString IsolateLeftToRightRuns(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    qsizetype i = 0;
    qsizetype pieceEnd = 0; // where the text after the last piece set apart begins
    while (i < text.size())
    {
        if (!startsRun(text.at(i)))
        {
            out += text.at(i++);
            continue;
        }
        // The stretch runs to the next Persian letter or line end; blanks at its end stay outside.
        qsizetype end = i;
        bool latin = false;
        for (; end < text.size() && !rightToLeft(text.at(end)) && !boundary(text.at(end)); ++end)
            latin = latin || text.at(end).direction() == QChar::DirL;
        qsizetype last = end;
        while (last > i && text.at(last - 1).isSpace())
            --last;
        if (latin)
        {
            qsizetype first = i;
            while (first > pieceEnd && opensRun(text.at(first - 1)))
                --first;
            out.chop(i - first);
            out += QChar(LRI) + text.mid(first, last - first) + QChar(PDI);
            pieceEnd = last;
        }
        else
        {
            out += text.mid(i, last - i);
        }
        out += text.mid(last, end - last);
        i = end;
    }
    return out;
}

QString RightToLeftLinesHtml(const QString &text)
{
    QString html;
    for (QString line : text.split(u'\n'))
    {
        if (line.endsWith(u'\r'))
            line.chop(1);
        html += u"<p dir=\"rtl\" style=\"margin:0\">"_s + IsolateLeftToRightRuns(line).toHtmlEscaped() + u"</p>"_s;
    }
    return html;
}
