/*
 * Resolves the names that sheets, formulas and reports read and write, choosing the target by the
 * name's first character. Backquoted literals are answered first and the host's field list next,
 * for any sigil. After that, '@' reaches named controls of the main window and then of the options
 * window, '#' and '$' reach grid columns by number or by the sheet's column name, and anything
 * else goes to the base resolver's answerEngineName and finally to the template variables.
 * GetSetValueByName wraps getSet and records in m_writeTaken whether the last write landed. The
 * template variables are built on first use and kept for the resolver's lifetime.
 */
#include "sheet/NameResolver.h"

#include <algorithm>
#include <array>
#include <limits>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/QVStringTools.h"
#include "sheet/DurvanDocument.h"
#include "sheet/EndCalcFieldList.h"
#include "sheet/QVGrideModel.h"
#include "sheet/TemplateVariables.h"
#include "sheet/UnitCalculations.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Tried in this order; the bare name first, so a control named exactly so wins.
const std::array<QString, 9> CONTROL_PREFIXES = {u""_s,    u"edt"_s, u"txt"_s, u"mmo"_s, u"cmb"_s,
                                                 u"chk"_s, u"spn"_s, u"act"_s, u"lbl"_s};
// Compared with the part after the dot: getSet lowercases that part first, while the control path
// compares ignoring letter case.
const QString CAPTION_KEY = u"cap"_s;
// Controls holding secrets, without their prefix: the seller's private key, the SMS gateway's
// password and the web account's token. No sheet, formula, report or document reaches them.
const std::array<QString, 3> SECRET_NAMES = {u"ComTaxSendPKey"_s, u"SMSParamPass"_s, u"Token"_s};

// A name is secret when, for some prefix it starts with, the rest equals a secret name ignoring
// case. The empty prefix is tried too, so "Token" and "edtToken" both match, and
// "mmoComTaxSendPKey" matches through "mmo". A longer name such as "TokenX" matches nothing.
bool isSecretName(const QString &name)
{
    for (const QString &prefix : CONTROL_PREFIXES)
    {
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString bare = name.mid(prefix.size());
        for (const QString &secret : SECRET_NAMES)
        {
            if (bare.compare(secret, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// With no window behind the resolver, every answer of the window keeps its default.
const TemplateHost NO_WINDOW;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "#2_Price" and "#12_Price" name a column of another table; the prefix comes off the name.
int takeTablePrefix(QString &part1)
{
    // Two digits and an underscore with at least one character after: "12_Price" gives table 12
    // and leaves "Price". "12_" alone is too short and stays as it is; with no prefix the result
    // is table 0.
    if (part1.size() >= 4 && isAsciiDigit(part1.at(0)) && isAsciiDigit(part1.at(1)) && part1.at(2) == u'_')
    {
        const int table = part1.left(2).toInt();
        part1 = part1.mid(3);
        return table;
    }
    if (part1.size() >= 3 && isAsciiDigit(part1.at(0)) && part1.at(1) == u'_')
    {
        const int table = part1.at(0).unicode() - u'0';
        part1 = part1.mid(2);
        return table;
    }
    return 0;
}

// A column number, or -1 when the text is none.
int columnOfText(const QString &text)
{
    bool ok = false;
    const int column = Durvan::TrimText(text).toInt(&ok);
    return ok ? column : -1;
}

// Picks line lineKey, counted from zero, and drops a trailing carriage return so CRLF texts read
// the same: "a\r\nb" with key "1" gives "b". A key read as negative, or one past the last line,
// gives the empty text.
QString lineOf(const QString &text, const QString &lineKey)
{
    const QStringList lines = text.split(u'\n');
    const int n = Durvan::StrToIntLoose(lineKey, -1);
    if (n < 0 || n >= lines.size())
        return {};
    QString line = lines.at(n);
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}
} // namespace

NameResolver::~NameResolver() = default;

// Built on the first call and not in the constructor. It receives this resolver, so template
// variables can resolve names back through it, and NO_WINDOW stands in when the host has no window
// part.
TemplateVariables &NameResolver::templates()
{
    if (!m_templates)
    {
        const TemplateHost *window = m_host.Templates();
        m_templates = std::make_unique<TemplateVariables>(*this, &m_host, window ? *window : NO_WINDOW);
    }
    return *m_templates;
}

// The Flag argument is not used. A read never touches m_writeTaken, so LastWriteTaken keeps
// describing the most recent write.
void NameResolver::GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result, int)
{
    const bool taken = getSet(Name, Get, Value, Result);
    if (Get)
        return;
    m_writeTaken = taken;
    // The value is left out of the log: it may be anything a document or sheet carries.
    if (!taken)
        qCInfo(lcSheet) << "a write by name was refused:" << Durvan::TrimText(Name);
}

// True when a write reached a target; a read gives true as well.
bool NameResolver::getSet(const QString &Name, bool Get, const QString &Value, QString &Result)
{
    const QString name = Durvan::TrimText(Name);
    const QString value = Durvan::TrimText(Value);
    Result = value;
    // An empty name echoes the trimmed value; it counts as a read that succeeds but as a write
    // that is refused.
    if (name.isEmpty())
        return Get;

    const QChar sigil = name.at(0);
    QString rest = name.mid(1);
    // A trailing underscore is removed and makes the grid access pass move as false to
    // AccessIndex: "#Price_" and "#Price" name the same column.
    const bool move = !rest.endsWith(u'_');
    if (!move)
        rest.chop(1);
    QString part1;
    QString part2;
    Durvan::SplitAtDot(rest, part1, part2);
    // Lowercased so that the comparison with CAPTION_KEY ignores letter case.
    part2 = part2.toLower();

    int table = 0;
    // Only a column named by text can carry a table prefix; a numeric part1 is a column of table
    // 0.
    if ((sigil == u'#' || sigil == u'$') && !Durvan::IsDigitText(part1))
        table = takeTablePrefix(part1);

    // The whole name is tested, sigil included, so "`abc`" yields "abc" after escapes, for reads
    // and refused writes alike.
    if (Durvan::IsBackquotedText(name))
    {
        Result = Durvan::ApplyTextEscapes(name.mid(1, name.size() - 2));
        return Get;
    }

    if (EndCalcFieldList *fields = m_host.FieldList())
    {
        // The field list sees the full trimmed name before any sigil is handled. When it does not
        // take the name, Result goes back to the value, because the call may have changed it.
        if (fields->GetSetValues(name, Result, Get, value))
            return true;
        Result = value;
    }

    if (sigil == u'@')
    {
        bool taken = false;
        Durvan::GetSetControlValueByName(m_host.MainControls(), rest, Get, Result, value, &taken);
        // The options window is tried only when Result is still blank. For a read, that means the
        // main window had no such control, or an empty one. A write always clears Result, so the
        // options window gets the write too.
        if (Durvan::TrimText(Result).isEmpty())
        {
            bool optionsTaken = false;
            Durvan::GetSetControlValueByName(m_host.OptionsControls(), rest, Get, Result, value, &optionsTaken);
            taken = taken || optionsTaken;
        }
        return Get || taken;
    }

    if (sigil == u'#' || sigil == u'$')
    {
        // A name whose table has no grid reads as empty and writes nothing.
        TQVGrideModel *grid = m_host.GridOfTable(table);
        // The column is either a number or the position of a case-insensitive match among the
        // sheet's column names; -1 when neither applies.
        int column = -1;
        if (Durvan::IsDigitText(part1))
            column = columnOfText(part1);
        else
        {
            const QStringList names = m_host.ColumnNames(table);
            const auto found = std::find_if(names.begin(), names.end(), [&](const QString &columnName) {
                return columnName.compare(part1, Qt::CaseInsensitive) == 0;
            });
            column = found == names.end() ? -1 : static_cast<int>(found - names.begin());
        }
        // Cleared so that a miss reads as empty rather than echoing the value.
        Result.clear();
        if (!grid || column < 0)
            return Get;

        if (sigil == u'$')
        {
            // "$" always reads the last row and ignores the cursor. It returns Get, so a write
            // through "$" is never reported as taken.
            if (column < grid->ColCount() && grid->RowCount() > 0)
                Result = grid->Cell(column, grid->RowCount() - 1);
            return Get;
        }
        // A caption lives in row 0 of the column. Writing it also tells the host, which may show
        // captions elsewhere.
        if (part2 == CAPTION_KEY)
        {
            if (column >= grid->ColCount())
                return Get;
            if (Get)
                Result = grid->Cell(column, 0);
            else
            {
                grid->SetCell(column, 0, value);
                m_host.ColumnCaptionChanged(table, column, value);
            }
            return true;
        }
        // Only columns below CursorCount have an access cursor; any other column reads as empty
        // and takes no write.
        if (column >= TTableAccess::CursorCount)
            return Get;
        const int row = grid->TableAccess.AccessIndex(column, move);
        if (row < 0)
            return Get;
        if (Get)
        {
            Result = grid->Cell(column, row);
            return true;
        }
        // The grid grows until the row exists: row 5 on a grid of 3 rows leaves 6 rows.
        if (grid->RowCount() < row + 1)
            grid->setRowCount(row + 1);
        grid->SetCell(column, row, value);
        return true;
    }

    // A write answered by the engine counts as taken only for a memory slot name.
    if (answerEngineName(name, Get, value, Result))
        return Get || Durvan::IsMemorySlotName(name);
    // A template variable's value, or the name as it was written.
    Result = templates().ResolveTemplateVariable(name);
    return Get;
}

namespace Durvan
{
bool IsSecretValueName(const QString &Name)
{
    const QString name = TrimText(Name);
    // Only '@' names can be secret. The part before the dot is checked, so a suffix such as
    // ".Text" does not hide a secret.
    if (!name.startsWith(u'@'))
        return false;
    QString control;
    QString part2;
    SplitAtDot(name.mid(1), control, part2);
    return isSecretName(control);
}

void GetSetControlValueByName(NamedControls *controls, const QString &Name, bool Get, QString &Result,
                              const QString &Value, bool *taken)
{
    // Stays false for every read, for a write no control takes, and for a write to a read-only
    // control.
    bool reached = false;
    // Tells the caller on the way out, whichever way that is.
    struct Report
    {
        bool *out;
        const bool &reached;
        ~Report()
        {
            if (out)
                *out = reached;
        }
    } report{taken, reached};
    // With no controls, Result is left as it came and taken reports false.
    if (!controls)
        return;
    QString name;
    QString part2;
    SplitAtDot(TrimText(Name), name, part2);
    QString value = Value;
    // "<Hide>" becomes "Hide" and is marked, which turns the write into a label instruction
    // further down.
    const bool marked = StripAngleBrackets(value);

    if (isSecretName(name))
    {
        // Checked before any prefix is tried, so no prefixed form of a secret control is ever read
        // or written.
        Result.clear();
        return;
    }

    // The tax system's answers kept in the document are read, never written.
    if (name.startsWith(u"qtax"_s, Qt::CaseInsensitive))
    {
        const bool caption = part2.compare(CAPTION_KEY, Qt::CaseInsensitive) == 0;
        // The four letters "qtax" are cut off: "qtaxTaxid.cap" asks for the caption of field
        // "Taxid". A write also only fills Result, and reached stays false.
        if (!controls->TaxResult(name.mid(4), caption, Result))
            Result.clear();
        return;
    }
    // This name is taken here only when the controls have seller profiles; otherwise it falls
    // through to the control lookup. A write whose value is not a number selects profile 1.
    if (name.compare(u"selectedcom"_s, Qt::CaseInsensitive) == 0 && controls->HasSellerProfiles())
    {
        if (Get)
            Result = QString::number(controls->SelectedCom());
        else
            controls->SelectCom(StrToIntDef(value, 1));
        reached = !Get;
        return;
    }
    // Prefixes are tried in order and the first existing control wins: "@Number" checks "Number",
    // then "edtNumber", and so on. When no control exists, Result is left as it came.
    for (const QString &prefix : CONTROL_PREFIXES)
    {
        const QString control = prefix + name;
        if (!controls->HasControl(control))
            continue;
        // A bracketed value can only hide the label. Any other bracketed value does nothing, and
        // the control's text is not written.
        if (marked)
        {
            if (value == u"Hide"_s)
            {
                controls->HideLabel(control);
                reached = !Get;
            }
            return;
        }
        if (part2.compare(CAPTION_KEY, Qt::CaseInsensitive) == 0)
        {
            Result = controls->GetSetLabelCaption(control, Get, value);
            reached = !Get;
            return;
        }
        if (!Get)
        {
            // A write leaves nothing to read back, so the options window gets its turn too.
            reached = controls->CanWrite(control);
            if (reached)
                controls->GetSetControlText(control, false, Result, value);
            Result.clear();
            return;
        }
        controls->GetSetControlText(control, true, Result, value);
        // A suffix made only of digits picks one line of a multi-line text, counted from zero:
        // "@Notes.2" gives the third line.
        if (!part2.isEmpty() && IsDigitsOnly(part2))
            Result = lineOf(Result, part2);
        return;
    }
}

bool IsBackquotedText(const QString &Text)
{
    return Text.size() > 1 && Text.startsWith(u'`') && Text.endsWith(u'`');
}

bool StripAngleBrackets(QString &Text)
{
    if (Text.size() > 2 && Text.startsWith(u'<') && Text.endsWith(u'>'))
    {
        Text = Text.mid(1, Text.size() - 2);
        return true;
    }
    return false;
}

bool SplitAtDot(const QString &Text, QString &Part1, QString &Part2)
{
    const qsizetype dot = Text.indexOf(u'.');
    // In this case Part1 keeps the text untrimmed, trailing dot included: "abc." stays "abc.".
    if (dot < 0 || dot == Text.size() - 1)
    {
        Part1 = Text;
        Part2.clear();
        return false;
    }
    Part1 = TrimText(Text.left(dot));
    Part2 = TrimText(Text.mid(dot + 1));
    return true;
}

QString ColumnIndexToLetters(quint16 Index)
{
    return ColumnLetters(Index);
}

int LettersToColumnIndex(const QString &Letters)
{
    // The letters are read right to left in base 26, counting A as 1. For "AB", B adds 2×1 and A
    // adds 1×26, which makes 28; the final minus 1 gives index 27. The empty text sums to 0 and so
    // gives -1.
    const QString upper = Letters.toUpper();
    constexpr qint64 limit = std::numeric_limits<int>::max();
    qint64 sum = 0;
    qint64 power = 1;
    for (qsizetype i = upper.size() - 1; i >= 0; --i)
    {
        sum += (static_cast<qint64>(upper.at(i).unicode()) - 64) * power;
        // A sum past the int range in either direction stops the loop and is clamped, because a
        // digit or symbol counts negatively (for example '0' adds -16 times its power).
        if (sum > limit || sum < -limit)
            return static_cast<int>(std::clamp<qint64>(sum, -limit, limit));
        // With letters still to read and the next power past the int range, the result can only be
        // out of range, so it saturates before multiplying.
        if (i > 0 && power > limit / 26)
            return static_cast<int>(limit); // the next letter alone would pass any column
        power *= 26;
    }
    return static_cast<int>(sum - 1);
}

QString CellName(int Column, int Row)
{
    return ColumnLetters(Column) + QString::number(Row);
}

void SplitCellName(const QString &Text, quint16 &Column, int &Row)
{
    QString letters;
    QString digits;
    // Digits and non-digits are collected wherever they stand: "A1B" gives letters "AB" and row 1.
    for (const QChar c : Text)
        (isAsciiDigit(c) ? digits : letters).append(c);
    // No letters give -1, which the 16-bit cast turns into 65535.
    Column = static_cast<quint16>(LettersToColumnIndex(letters));
    bool ok = false;
    // No digits, or more digits than an int holds, give row 0.
    Row = digits.toInt(&ok);
    if (!ok)
        Row = 0;
}
} // namespace Durvan
