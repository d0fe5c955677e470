#include "shell/RibbonTipLetters.h"

#include <QHash>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int ALPHABET = 26;

// The Latin letters in order, and on the next line the Persian letter on the same key.
const QString LATIN_KEYS = u"QWERTYUIOPASDFGHJKLZXCVBNM"_s;
const QString PERSIAN_KEYS = u"ضصثقفغعهخحشسیبلاتنمظطزرذدپ"_s;

// X11 key codes of the three letter rows and of the digits, as the keyboard's places.
constexpr quint32 X11_ROW_Q = 24;
constexpr quint32 X11_ROW_A = 38;
constexpr quint32 X11_ROW_Z = 52;
constexpr quint32 X11_DIGIT_1 = 10;
constexpr quint32 X11_DIGIT_0 = 19;

QChar letterOfPlace(quint32 code)
{
    const auto inRow = [code](quint32 first, int start, int length) -> QChar {
        if (code >= first && code < first + static_cast<quint32>(length))
            return LATIN_KEYS.at(start + static_cast<int>(code - first));
        return {};
    };
    if (QChar c = inRow(X11_ROW_Q, 0, 10); !c.isNull())
        return c;
    if (QChar c = inRow(X11_ROW_A, 10, 9); !c.isNull())
        return c;
    if (QChar c = inRow(X11_ROW_Z, 19, 7); !c.isNull())
        return c;
    if (code >= X11_DIGIT_1 && code < X11_DIGIT_0)
        return QChar(u'1' + static_cast<char16_t>(code - X11_DIGIT_1));
    if (code == X11_DIGIT_0)
        return u'0';
    return {};
}

// The letters a name offers, best first: its capitals after the lower-case kind prefix
// ("act", "cmb"), then its other letters.
QString candidatesOf(const QString &name)
{
    qsizetype start = 0;
    while (start < name.size() && name.at(start).isLower())
        ++start;
    if (start == name.size())
        start = 0;
    QString capitals;
    QString others;
    for (qsizetype i = start; i < name.size(); ++i)
    {
        const QChar c = name.at(i).toUpper();
        if (c < u'A' || c > u'Z')
            continue;
        (name.at(i).isUpper() ? capitals : others).append(c);
    }
    return capitals + others;
}
} // namespace

namespace Durvan
{
QStringList AssignKeyTips(const QStringList &names, const QStringList &taken)
{
    QString free;
    for (int i = 0; i < ALPHABET; ++i)
    {
        const QChar c(u'A' + i);
        if (!taken.contains(QString(c)))
            free.append(c);
    }
    const auto count = names.size();
    // As few two-letter prefixes as make room, taken from the end of the alphabet.
    qsizetype prefixes = 0;
    while (count > (free.size() - prefixes) + prefixes * ALPHABET && prefixes < free.size())
        ++prefixes;
    const QString singles = free.left(free.size() - prefixes);
    const QString prefixLetters = free.right(prefixes);

    QStringList tips(count);
    QSet<QChar> used;
    for (qsizetype i = 0; i < count; ++i)
    {
        for (const QChar c : candidatesOf(names.at(i)))
        {
            if (singles.contains(c) && !used.contains(c))
            {
                tips[i] = QString(c);
                used.insert(c);
                break;
            }
        }
    }
    qsizetype next = 0;
    qsizetype second = 0;
    for (qsizetype i = 0; i < count; ++i)
    {
        if (!tips.at(i).isEmpty())
            continue;
        while (next < singles.size() && used.contains(singles.at(next)))
            ++next;
        if (next < singles.size())
        {
            tips[i] = QString(singles.at(next));
            used.insert(singles.at(next));
            continue;
        }
        tips[i] = QString(prefixLetters.at(second / ALPHABET)) + QChar(u'A' + static_cast<int>(second % ALPHABET));
        ++second;
    }
    return tips;
}

QChar KeyTipLetter(int key, const QString &text, quint32 x11KeyCode)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(static_cast<char16_t>(key));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QChar(static_cast<char16_t>(key));
    if (text.size() == 1)
    {
        const QChar c = text.at(0);
        if (c.toUpper() >= u'A' && c.toUpper() <= u'Z')
            return c.toUpper();
        if (const int digit = c.digitValue(); digit >= 0 && digit <= 9)
            return QChar(u'0' + static_cast<char16_t>(digit));
        if (const qsizetype at = PERSIAN_KEYS.indexOf(c); at >= 0)
            return LATIN_KEYS.at(at);
        // Arabic yeh: the same key shifted, and the unshifted letter of older layouts.
        if (c == QChar(char16_t(0x064A)))
            return u'D';
    }
    return letterOfPlace(x11KeyCode);
}
} // namespace Durvan
