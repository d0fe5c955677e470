/*
 * Resolves into text the names that a sheet's texts and print layout write in angle brackets, plus
 * dotted dynamic texts and '#'/'^' list definitions. ResolveTemplateVariable strips the brackets
 * and reads 'R.' resources. variable() then tries the fixed names, column totals, row counts,
 * table texts and finally the name resolver. ResolveDynamicTextEqual and FormatValueByKind route
 * the seller, customer, invoice, tax and format prefixes, and they call into one another and back
 * into ResolveTemplateVariable. m_depth, shared by all three through DepthGuard, caps that nesting
 * and answers an empty text beyond it.
 */
#include "sheet/TemplateVariables.h"

#include <QHash>
#include <QLocale>

#include "foundation/CurrencyFunctions.h"
#include "foundation/SolarCalendarPackage.h"
#include "foundation/UnitDate.h"
#include "foundation/UnitNumberToStr.h"
#include "sheet/EndCalcFieldList.h"
#include "sheet/NameResolver.h"
#include "sheet/QVGrideModel.h"
#include "sheet/TemplateTexts.h"
#include "sheet/TextMarkup.h"

using namespace Qt::Literals::StringLiterals;
namespace T = Durvan::TemplateTexts;

namespace
{
// The first call makes the depth 1, so the 33rd nested level answers an empty string.
constexpr int MAX_DEPTH = 32;
constexpr int PERSIAN = 0;

// Variables with one fixed name, reached through fixedNames by an English and a Persian name;
// variable() switches on them.
enum class Variable
{
    Date,
    DateStr,
    NowDate,
    NowDateStr,
    NowHour,
    NowMinute,
    NowSecond,
    NowTime,
    NowTimeFull,
    Space,
    Banks,
    Months,
    WeekDays,
    CRLF,
    PriceUnit,
    Number,
    Note,
    Total,
    TotalStr,
    Vahed,
    Page,
    TotalPages,
};

// Both names of every variable that is one fixed name; letter case counts.
const QHash<QString, Variable> &fixedNames()
{
    // Built once on first use. Lookup is exact, so "date" finds nothing here and goes on to the
    // later tests.
    static const QHash<QString, Variable> names{
        {u"Date"_s, Variable::Date},
        {T::FA_DATE, Variable::Date},
        {u"DateStr"_s, Variable::DateStr},
        {T::FA_DATESTR, Variable::DateStr},
        {u"NowDate"_s, Variable::NowDate},
        {T::FA_NOWDATE, Variable::NowDate},
        {u"NowDateStr"_s, Variable::NowDateStr},
        {T::FA_NOWDATESTR, Variable::NowDateStr},
        {u"NowHour"_s, Variable::NowHour},
        {T::FA_NOWHOUR, Variable::NowHour},
        {u"NowMinute"_s, Variable::NowMinute},
        {T::FA_NOWMINUTE, Variable::NowMinute},
        {u"NowSecond"_s, Variable::NowSecond},
        {T::FA_NOWSECOND, Variable::NowSecond},
        {u"NowTime"_s, Variable::NowTime},
        {T::FA_NOWTIME, Variable::NowTime},
        {u"NowTimeFull"_s, Variable::NowTimeFull},
        {T::FA_NOWTIMEFULL, Variable::NowTimeFull},
        {u"Space"_s, Variable::Space},
        {T::FA_SPACE, Variable::Space},
        {u"Banks"_s, Variable::Banks},
        {T::FA_BANKS, Variable::Banks},
        {u"Months"_s, Variable::Months},
        {T::FA_MONTHS, Variable::Months},
        {u"WeekDays"_s, Variable::WeekDays},
        {T::FA_WEEKDAYS, Variable::WeekDays},
        {u"CRLF"_s, Variable::CRLF},
        {T::FA_CRLF, Variable::CRLF},
        {u"PriceUnit"_s, Variable::PriceUnit},
        {T::FA_PRICEUNIT, Variable::PriceUnit},
        {u"Number"_s, Variable::Number},
        {T::FA_NUMBER, Variable::Number},
        {u"Note"_s, Variable::Note},
        {T::FA_NOTE, Variable::Note},
        {u"Total"_s, Variable::Total},
        {T::FA_TOTAL, Variable::Total},
        {u"TotalStr"_s, Variable::TotalStr},
        {T::FA_TOTALSTR, Variable::TotalStr},
        {u"Vahed"_s, Variable::Vahed},
        {T::FA_VAHED, Variable::Vahed},
        {u"Page"_s, Variable::Page},
        {T::FA_PAGE, Variable::Page},
        {u"TotalPages"_s, Variable::TotalPages},
        {T::FA_TOTALPAGES, Variable::TotalPages},
    };
    return names;
}

QString twoDigits(int value)
{
    // Pads with zeros to two digits: 7 gives "07", while 123 stays "123".
    return u"%1"_s.arg(value, 2, 10, QChar(u'0'));
}

QStringList trimmedItems(const QString &text, QChar separator)
{
    // Empty pieces are kept, so "TotalCol..Price" still gives three items with the middle one
    // empty.
    QStringList items = text.split(separator);
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

bool isColumnTotal(const QString &v)
{
    // The English prefix matches in any letter case, the Persian one only exactly.
    return v.startsWith(u"TotalCol."_s, Qt::CaseInsensitive) || v.startsWith(T::FA_TOTALCOL);
}

bool isRowCount(const QString &v)
{
    // A prefix with a space needs something after it; the bare word also counts, though it has no
    // table number after it.
    return (v.startsWith(u"Rows "_s) && v.size() > 5) || (v.startsWith(T::FA_ROWS_SPACE) && v.size() > 7)
           || v == u"Rows"_s || v == T::FA_ROWS;
}

bool isTableText(const QString &v)
{
    // The length test applies to both spaced prefixes; the dotted prefixes need nothing after
    // them, and "gride." matches in lower case only.
    return ((v.startsWith(u"Grid "_s) || v.startsWith(T::FA_GRID_SPACE)) && v.size() > 5) || v.startsWith(u"gride."_s)
           || v.startsWith(T::FA_GRID_DOT);
}

// Counts one level of the calls that may come round again; see m_depth.
class DepthGuard
{
public:
    // Counts up before tooDeep is asked, and the destructor counts down on every return, the early
    // ones included.
    explicit DepthGuard(int &depth) : m_depth(++depth) {}
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;
    bool tooDeep() const { return m_depth > MAX_DEPTH; }

private:
    int &m_depth;
};
} // namespace

QString TemplateVariables::ResolveTemplateVariable(const QString &Name)
{
    QString v = Name.trimmed();
    // A name that StripAngleBrackets refuses is given back as passed, untrimmed.
    if (!Durvan::StripAngleBrackets(v))
        return Name;
    // The guard is taken only for names that got past StripAngleBrackets.
    const DepthGuard guard(m_depth);
    if (guard.tooDeep())
        return QString();
    // "R." needs a name after it: "R.Title" reads resource "Title" and trims it, while "R." alone
    // goes on to variable().
    if (v.startsWith(u"R."_s) && v.size() > 2)
        return m_host.ResourceText(v.mid(2)).trimmed();
    return variable(v);
}

QString TemplateVariables::variable(const QString &v)
{
    if (const auto it = fixedNames().constFind(v); it != fixedNames().constEnd())
    {
        // One instant serves every time field, so NowTime's hour and minute come from the same
        // moment.
        const QDateTime now = m_host.Now();
        switch (*it)
        {
        case Variable::Date:
            return m_resolver.Read(u"@txtDate"_s);
        case Variable::DateStr:
        {
            // The date box writes Gregorian dates while the window shows them; in words they would
            // be read as solar ones. Written as shown, as today's date is then.
            const QString date = m_resolver.Read(u"@txtDate"_s);
            return m_host.ShowsGregorianDates() ? date : Durvan::DateToWords(date);
        }
        case Variable::NowDate:
            // Gregorian dates use the default locale's short format; otherwise today is converted
            // to a solar date.
            return m_host.ShowsGregorianDates() ? QLocale().toString(now.date(), QLocale::ShortFormat) : todaySolar();
        case Variable::NowDateStr:
            return m_host.ShowsGregorianDates() ? Durvan::DateTimeToDateText(true, now)
                                                : Durvan::DateToWords(todaySolar());
        case Variable::NowHour:
            return twoDigits(now.time().hour());
        case Variable::NowMinute:
            return twoDigits(now.time().minute());
        case Variable::NowSecond:
            return twoDigits(now.time().second());
        case Variable::NowTime:
            return twoDigits(now.time().hour()) + u':' + twoDigits(now.time().minute());
        case Variable::NowTimeFull:
            return twoDigits(now.time().hour()) + u':' + twoDigits(now.time().minute()) + u':'
                   + twoDigits(now.time().second());
        case Variable::Space:
            return u" "_s;
        case Variable::Banks:
            return T::BANKS_LIST;
        case Variable::Months:
            return T::MONTHS_LIST;
        case Variable::WeekDays:
            return T::WEEKDAYS_LIST;
        case Variable::CRLF:
            return u"\r\n"_s;
        case Variable::PriceUnit:
            return m_host.PriceUnit();
        case Variable::Number:
            return m_resolver.Read(u"@edtNumber"_s);
        case Variable::Note:
            return m_resolver.Read(u"@mmoNote"_s);
        case Variable::Total:
            return m_resolver.Read(u"@lblSumAll"_s);
        case Variable::TotalStr:
            return m_resolver.Read(u"@lblSumAllStr"_s);
        case Variable::Vahed:
            // Units become a '#' list: units kg and m give "#kg,m", the form ResolveListItems
            // splits again.
            return u'#' + m_host.Units().join(u',');
        case Variable::Page:
            // Page and total pages come back as placeholder texts, not numbers.
            return u"[Page#]"_s;
        case Variable::TotalPages:
            return u"[TotalPages#]"_s;
        }
    }
    // Only names that no fixed name matched reach these tests, and they are tried in this order;
    // the name resolver reads whatever is left.
    if (isColumnTotal(v))
        return columnTotal(v);
    if (isRowCount(v))
        return rowCount(v);
    if (isTableText(v))
        return tableText(v);
    return m_resolver.Read(v);
}

QString TemplateVariables::todaySolar() const
{
    return TPublicUtils::GregorianToSolar(m_host.Now().date());
}

QString TemplateVariables::columnTotal(const QString &v) const
{
    // "TotalCol.2.Price" gives table 2 and caption Price, and "TotalCol.Price" gives table 1. Any
    // other count of items leaves the caption empty, and the answer is empty.
    const QStringList items = trimmedItems(v, u'.');
    int table = 1;
    QString caption;
    if (items.size() == 3)
    {
        // 0 is the fallback; table numbers below 1 look up no grid.
        table = Durvan::StrToIntLoose(items.at(1), 0);
        caption = items.at(2);
    }
    else if (items.size() == 2)
        caption = items.at(1);
    // An unknown caption reads as empty: it must never fall back on the first column.
    const TQVGrideModel *grid = m_names && table >= 1 ? m_names->GridOfTable(table - 1) : nullptr;
    // Tables are numbered from 1 in the text and from 0 in GridOfTable; a grid without rows has no
    // last row to read.
    if (caption.isEmpty() || !grid || grid->RowCount() < 1)
        return QString();
    const int column = grid->GetColIndexByCaption(caption);
    if (column < 0)
        return QString();
    // The total is the cell of that column in the grid's last row.
    return grid->Cell(column, grid->RowCount() - 1);
}

QString TemplateVariables::rowCount(const QString &v) const
{
    // The table number follows the last space: "Rows 3" reads table 3. With no space the whole
    // text goes to StrToIntLoose with 1 as fallback.
    const int table = Durvan::StrToIntLoose(v.mid(v.lastIndexOf(u' ') + 1).trimmed(), 1);
    const TQVGrideModel *grid = m_names && table >= 1 ? m_names->GridOfTable(table - 1) : nullptr;
    // A missing table answers "0", not an empty text.
    return grid ? QString::number(grid->DataRowCount()) : u"0"_s;
}

QString TemplateVariables::tableText(const QString &v) const
{
    // "Grid 2.X.A.B" passes "X" to GetAsText with the captions A and B; fewer than three dotted
    // parts give an empty text.
    const QStringList items = v.split(u'.');
    if (items.size() < 3)
        return QString();
    const QString &first = items.at(0);
    const qsizetype space = first.lastIndexOf(u' ');
    // The number is read from v after the first part's last space, with 1 as fallback; with no
    // space, the whole v is passed.
    const int table = Durvan::StrToIntLoose(space < 0 ? v : v.mid(space + 1).trimmed(), 1);
    const TQVGrideModel *grid = m_names && table >= 1 ? m_names->GridOfTable(table - 1) : nullptr;
    // A missing table answers "0", while too few parts answer empty.
    if (!grid)
        return u"0"_s;
    QStringList captions;
    for (qsizetype i = 2; i < items.size(); ++i)
        captions << items.at(i).trimmed();
    return grid->GetAsText(items.at(1), captions);
}

QString TemplateVariables::ResolveListDefinition(const QString &Text)
{
    // Each list item goes through ResolveTemplateVariable; items that StripAngleBrackets refuses
    // come back as written.
    return Durvan::ResolveListItems(Text, [this](const QString &item) { return ResolveTemplateVariable(item); });
}

QString TemplateVariables::FormatValueByKind(const QString &Text)
{
    // Guarded because it calls itself and ResolveDynamicTextEqual, which may call it back.
    const DepthGuard guard(m_depth);
    if (guard.tooDeep())
        return QString();
    // "Money.Price" gives kind Money, ref Price and caption Price. With no dot the kind is empty
    // and ref is the whole text.
    const qsizetype dot = Text.indexOf(u'.');
    const QString kind = dot < 0 ? QString() : Text.left(dot).trimmed();
    const QString ref = dot < 0 ? Text : Text.mid(dot + 1).trimmed();
    const QString caption = Text.mid(Text.lastIndexOf(u'.') + 1).trimmed();
    // A ref that still holds a dot is formatted again, so "Number.Field.X" formats "X : value" as
    // a number. The value is worked out before the kind is known, even for a kind that matches
    // nothing.
    const QString value = ref.contains(u'.') ? FormatValueByKind(ref) : ResolveDynamicTextEqual(ref);
    // Decimal places come from the money definition; with no name source, nullptr is passed to
    // DecimalsOf.
    const int decimals = Durvan::DecimalsOf(m_names ? m_names->Money() : nullptr);
    if (kind == u"Number"_s || kind == T::FA_KIND_NUMBER)
        return Durvan::AutoFormatNumberText(value, decimals);
    if (kind == u"Money"_s || kind == T::FA_KIND_MONEY)
        return Durvan::AutoFormatNumberText(value, decimals) + u' ' + m_host.PriceUnit();
    if (kind == u"Text"_s || kind == T::FA_KIND_TEXT)
        return Durvan::NumberOrDateToWords(value, PERSIAN);
    // The caption is what follows the last dot: "Field.Price" gives "Price : " and the value.
    if (kind == u"Field"_s || kind == T::FA_KIND_FIELD)
        return caption + T::FIELD_SEPARATOR + value;
    // An empty or unknown kind resolves the whole text, dots included, as a dynamic text.
    return ResolveDynamicTextEqual(Text);
}

QString TemplateVariables::ResolveDynamicTextEqual(const QString &Exp)
{
    const DepthGuard guard(m_depth);
    if (guard.tooDeep())
        return QString();
    // Each prefix ends in a dot, so rest is what follows the first dot; with no dot, indexOf gives
    // -1 and rest is the whole text.
    const QString rest = Exp.mid(Exp.indexOf(u'.') + 1);
    if (Exp.startsWith(T::DYNAMIC_SELLER))
        return m_host.ValueByCaption(u"lblCom"_s, rest).trimmed();
    if (Exp.startsWith(T::DYNAMIC_CUSTOMER))
        return m_host.ValueByCaption(u"lblCust"_s, rest).trimmed();
    // "فاکتور.Total" resolves the template variable <Total>, which reads @lblSumAll.
    if (Exp.startsWith(T::DYNAMIC_INVOICE))
        return ResolveTemplateVariable(u'<' + rest + u'>');
    if (Exp.startsWith(T::DYNAMIC_TAX))
        return m_host.DocumentTaxValue(u'<' + rest + u'>');
    if (Exp.startsWith(T::DYNAMIC_FORMAT))
        return FormatValueByKind(rest);
    // Any other text is looked up whole as an end field's caption; with no name source or no field
    // list the answer is empty.
    const EndCalcFieldList *fields = m_names ? m_names->FieldList() : nullptr;
    return fields ? fields->GetValueByCaption(Exp) : QString();
}

QString TemplateVariables::AdvTextToHTML(const QString &Text, bool OnlyPlainText)
{
    // Captions found in the marked-up text are resolved as dynamic texts.
    return Durvan::AdvTextToHTML(Text, OnlyPlainText,
                                 [this](const QString &caption) { return ResolveDynamicTextEqual(caption); });
}

namespace Durvan
{
QString ResolveListItems(const QString &text, const std::function<QString(const QString &item)> &resolveItem)
{
    const QString t = text.trimmed();
    // Two characters or fewer are returned untrimmed, as given: "#a" stays "#a".
    if (t.size() <= 2)
        return text;
    // Without a '#' or '^' marker, the whole trimmed text is resolved as one item.
    if (!t.startsWith(u'#') && !t.startsWith(u'^'))
        return resolveItem(t);
    QString joined;
    for (const QString &item : t.mid(1).split(u','))
    {
        const QString value = resolveItem(item.trimmed());
        // A comma is written only once something non-empty has been joined, so empty results
        // before the first non-empty one leave no trace, while later empty ones keep their place.
        if (!joined.isEmpty())
            joined += u',';
        joined += value;
    }
    // The marker stays in front: "#a,b", with each item resolving to itself, gives "#a,b".
    return t.left(1) + joined;
}
} // namespace Durvan
