/*
 * Handles the number lines of SMS groups, each a phone optionally followed by "|name". It splits
 * such a line, formats a phone in blocks, and detects a phone already listed. It also splits
 * pasted text into lines and merges customer-book lines into a group, with a message summarising
 * the merge.
 */
#include "books/SmsNumbers.h"

#include <algorithm>

#include <QRegularExpression>

#include "books/WebServiceTexts.h"

using namespace Qt::Literals::StringLiterals;

TPairedNumerName TPairedNumerName::GetNamePhone(const QString &np)
{
    // Such a line yields an empty phone, which AddCustomerLines skips.
    if (np.size() <= 4)
        return {};
    const qsizetype bar = np.indexOf(u'|');
    if (bar < 0)
        return {QString(), np};
    // Everything before the first '|' is the phone; the rest, even if it holds further bars, is
    // the name.
    return {np.mid(bar + 1), np.left(bar)};
}

namespace SmsNumbers
{
QString PhoneBlocks(const QString &phone)
{
    if (phone.size() <= 9)
        return phone;
    // For example, "09121234567" becomes "0912 123 4567".
    return phone.left(phone.size() - 7) + u' ' + phone.mid(phone.size() - 7, 3) + u' ' + phone.right(4);
}

bool ContainsPhone(const QStringList &lines, const QString &phone)
{
    // This is a substring test, so a phone inside a longer line or number also counts as present.
    return std::any_of(lines.begin(), lines.end(), [&phone](const QString &line) { return line.contains(phone); });
}

QString DuplicateMessage(const QString &phone)
{
    return WebServiceTexts::NumberWord + u" \""_s + phone + u"\" "_s + WebServiceTexts::NumberExists;
}

QString Line(const QString &phone, const QString &name)
{
    return phone + u'|' + name;
}

TPaste SplitPasted(const QString &text)
{
    if (text.size() < 10)
        return {{}, WebServiceTexts::PasteTooShort};
    // About one separator per 12 characters, less one, at least one: a 60-character paste needs 4
    // line breaks, or else 4 commas.
    const qsizetype wanted = std::max<qsizetype>(1, text.size() / 12 - 1);
    // Any line break counts once, whichever system wrote it.
    static const QRegularExpression lineBreak(u"\\r\\n|\\n|\\r"_s);
    QStringList parts;
    if (text.count(lineBreak) >= wanted)
        parts = text.split(lineBreak);
    else if (text.count(u',') >= wanted)
        parts = text.split(u',');
    else if (text.size() > 12)
        return {{}, WebServiceTexts::PasteUnsplittable};
    else
        parts = {text};
    TPaste paste;
    for (QString part : parts)
    {
        // Tabs and remaining commas become bars, so "phone,name" or "phone<TAB>name" reads as a
        // phone and a name.
        part.replace(u'\t', u'|').replace(u',', u'|');
        part = part.trimmed();
        if (!part.isEmpty())
            paste.lines << part;
    }
    return paste;
}

TCustomerAdd AddCustomerLines(QStringList &groupLines, const QStringList &customerLines)
{
    TCustomerAdd result;
    for (const QString &customerLine : customerLines)
    {
        const TPairedNumerName customer = TPairedNumerName::GetNamePhone(customerLine);
        if (customer.Phone.isEmpty())
            continue;
        bool duplicate = false;
        for (QString &line : groupLines)
        {
            const TPairedNumerName held = TPairedNumerName::GetNamePhone(line);
            // Every group line with the same phone is checked, so each nameless copy receives the
            // name.
            if (held.Phone != customer.Phone)
                continue;
            duplicate = true;
            if (held.Name.isEmpty() && !customer.Name.isEmpty())
            {
                // The rewritten line keeps the held phone and replaces everything after it with
                // the customer's name.
                line = Line(held.Phone, customer.Name);
                result.changed = true;
            }
        }
        if (duplicate)
        {
            result.duplicates << customer.Phone;
            continue;
        }
        groupLines << customerLine;
        ++result.added;
        result.changed = true;
    }
    return result;
}

QString CustomerAddMessage(const TCustomerAdd &result)
{
    QString message;
    // The message is empty only when something was added and there were no duplicates.
    if (result.added == 0)
        message = WebServiceTexts::NothingToAdd + u'\n';
    if (!result.duplicates.isEmpty())
        message += WebServiceTexts::DuplicatesBelow + u'\n' + result.duplicates.join(u" ,"_s);
    return message;
}
} // namespace SmsNumbers
