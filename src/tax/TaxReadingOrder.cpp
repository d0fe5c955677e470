#include "tax/TaxReadingOrder.h"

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
} // namespace

QString IsolateLeftToRightRuns(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    qsizetype i = 0;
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
            out += QChar(LRI) + text.mid(i, last - i) + QChar(PDI);
        else
            out += text.mid(i, last - i);
        out += text.mid(last, end - last);
        i = end;
    }
    return out;
}
