#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class QFont;

// One delimited text and its delimiter. Items are found afresh in the text on every access;
// nothing is cached. A leading '#' (editable list) or '^' (fixed list) marks a list when
// FCheckIsList is on.
struct TQKStrings
{
    QString FText;
    bool FCheckIsList = false;
    QChar FDelimiter = u',';
    bool FSetedDelimiter = false;
    qint32 FTag = 0;
    bool FIsList = false;
    bool FIsConst = false;
    // 1-based position of the delimiter that ended the last item read; the text's length when
    // that item was the last one; 0 when none.
    qint32 LastDelimiterPos = 0;

    TQKStrings() = default;
    TQKStrings(const QString &text); // the implicit conversion from a string
    TQKStrings &operator=(const QString &text);

    void Init(QChar iDelimiter, bool iCheckIsList);
    void SetText(const QString &text);
    const QString &Text() const { return FText; }
    void CheckListMarker();
    void Clear();
    int GetCount() const;

    QString GetItem(int iIndex, const QString &iDefValue = QString(), bool iTrim = true);
    QString GetItem(int iIndex, const QString &iDefValue, QChar iDelimiter);
    double GetItem(int iIndex, double iDefValue);
    qint32 GetItem(int iIndex, qint32 iDefValue);
    double GetItem(int iIndex, double iDefValue, QChar iDelimiter);
    qint32 GetItem(int iIndex, qint32 iDefValue, QChar iDelimiter);

    void Add(const QString &iItem);
    void Add(const QString &iItem, QChar iDelimiter);
    bool Delete(int iIndex);
    int Contains(const QString &iItem, bool iMatchCase) const;
    QStringList GetArray() const;

    // The tag-aware split: delimiters inside open tags (quotes, brackets) do not split.
    QString GetItemSkipBetwenTags(int iIndex, const QStringList &iTags, bool iPriority, const QString &iDefValue,
                                  QChar iDelimiter);
    QString GetItemSkipBetwenTagsByDelimiters(int iIndex, const QList<QChar> &iDelimiters, const QStringList &iTags,
                                              bool iPriority, const QString &iDefValue);
    int GetCountSkipBetwenTagsByDelimiters(const QList<QChar> &iDelimiters, const QStringList &iTags, bool iPriority);
    // Every item of the tag-aware split in one pass (asking for each by index walks the text
    // from its start every time).
    QStringList GetItemsSkipBetwenTags(const QStringList &iTags, bool iPriority, QChar iDelimiter);
    int PosSkipBetwenTagsByDelimiters(const QList<QChar> &iSymbols, const QStringList &iTags, bool iPriority);

private:
    void settleDelimiter();
    QString splitSkippingTags(int wantedIndex, const QList<QChar> &delimiters, const QStringList &tags, bool priority,
                              const QString &defValue, int *count, QStringList *all = nullptr);
};

// A simple list that splits its text once into items.
class TQVStrings
{
public:
    TQVStrings() = default;
    TQVStrings(const QString &iText, QChar iDeleimiter);

    QString Text() const { return FText; }
    void setText(const QString &text);
    int Count() const { return static_cast<int>(FItems.size()); }
    QChar Delimiter() const { return FDelimiter; }
    void setDelimiter(QChar delimiter);

    void Add(const QString &iItem);
    void Clear();
    QString GetItem(int Index) const;
    QString GetItemDef(int Index, const QString &iDefValue) const;
    qint32 GetItemDef(int Index, qint32 iDefValue) const;
    double GetItemDef(int Index, double iDefValue) const;
    void SetItem(int Index, const QString &Value);
    bool Remove(const QString &iItem);
    bool RemoveIndex(int iIndex);
    const QStringList &Items() const { return FItems; }

private:
    void Split();

    QString FText;
    QStringList FItems;
    QChar FDelimiter = u',';
};

namespace Durvan
{
// Trims leading and trailing characters up to the space (code 32 and below), as every list
// and setting reader here does.
QString TrimText(const QString &text);
// The text set apart to read left to right within right-to-left text, whatever stands beside
// it: a number keeps its sign in front and a small calculation such as "2.5*2" its order.
QString IsolatedLeftToRight(const QString &text);
// The text set apart in the direction of its first letter, left to right when it has none: a
// Persian phrase reads as one ("۱۲ عدد"), a code or a sum as it was written ("(1+2)*2", "N/A").
QString IsolatedInItsOwnDirection(const QString &text);
// The platform's strict text-to-number conversions, with the default on failure.
double StrToFloatDef(const QString &text, double defValue);
qint32 StrToIntDef(const QString &text, qint32 defValue);

QString PersianDigitsToLatin(const QString &text);
bool TextInArray(const QString &text, const QStringList &items);
int TextPixelWidth(const QString &text, const QFont &font);
QString LineBreaksToLF(const QString &text);
QString LineBreaksToCRLF(const QString &text);
QString RemoveSpacesOutsideBackquotes(const QString &text);
QString ScrambleTextHex(const QString &text, quint16 key);
QString UnscrambleTextHex(const QString &hex, quint16 key);
} // namespace Durvan

namespace Durvan
{
// The keyed scrambler behind ScrambleTextHex, with the key step's multiplier and addend given.
QString ScrambleTextHexEx(const QString &text, quint16 key, quint16 multiplier, quint16 addend);
QString UnscrambleTextHexEx(const QString &hex, quint16 key, quint16 multiplier, quint16 addend);
} // namespace Durvan
