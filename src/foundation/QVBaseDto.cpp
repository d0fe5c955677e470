/*
 * Turns data objects into compact ASCII JSON text and fills them back from parsed JSON, both
 * driven by the one DeclareFields table. AsJson runs a TextWriter that writes each declared field
 * straight into one growing string, so declaration order is kept, while FromJsonObject runs a
 * Reader that looks each name up in a QJsonObject and converts the value into the field. Both
 * visitors keep state for the current nesting level (the first-member flag and list mode, or the
 * current object and array item), and they save and restore it around every nested object and
 * list. String escaping, double formatting and raw QJsonValue writing are shared helpers that the
 * writer and TQVAnyJson both use.
 */
#include "foundation/QVBaseDto.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QVarLengthArray>

using namespace Qt::Literals::StringLiterals;

namespace
{
#if defined(__SSE2__)
// Whether none of the eight characters at p needs an escape: all are printable ASCII other than
// '"', '\\' and '/'. (A character of 0x8000 or above compares below 0x20 here, as it should.)
bool plainEight(const char16_t *p)
{
    // The eight UTF-16 units are loaded unaligned. Each comparison sets a 16-bit lane to all ones
    // where that unit needs an escape, so any set byte in the final mask means at least one escape
    // in the block.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    __m128i escape = _mm_or_si128(_mm_cmplt_epi16(v, _mm_set1_epi16(0x20)), _mm_cmpgt_epi16(v, _mm_set1_epi16(0x7F)));
    escape = _mm_or_si128(escape, _mm_cmpeq_epi16(v, _mm_set1_epi16(u'"')));
    escape = _mm_or_si128(escape, _mm_cmpeq_epi16(v, _mm_set1_epi16(u'\\')));
    escape = _mm_or_si128(escape, _mm_cmpeq_epi16(v, _mm_set1_epi16(u'/')));
    return _mm_movemask_epi8(escape) == 0;
}
#endif

bool isQuoted(char16_t c)
{
    return c == u'"' || c == u'\\' || c == u'/';
}

// Printable ASCII but the three characters written after a backslash.
bool isPlain(char16_t c)
{
    // Tests the same set as plainEight, one character at a time, so the vector path and the scalar
    // path agree on where each escape is.
    return c >= 32 && c <= 127 && !isQuoted(c);
}

// The next character at or after p that needs an escape, or end.
inline const char16_t *nextEscape(const char16_t *p, const char16_t *end)
{
#if defined(__SSE2__)
    // Only whole blocks of eight plain characters are skipped here. The block that holds the
    // escape, and any tail shorter than eight, fall to the scalar loop, which stops exactly on the
    // escaped character.
    while (end - p >= 8 && plainEight(p))
        p += 8;
#endif
    while (p != end && isPlain(*p))
        ++p;
    return p;
}

// Room for n more characters at the end of out. A text grows once per piece instead of once per
// character: writing an invoice is mostly short pieces.
char16_t *grow(QString &out, qsizetype n)
{
    const qsizetype at = out.size();
    // resize may reallocate, so the returned pointer is valid only until out changes again. The
    // caller must write all n new characters, because resize leaves their contents undefined.
    out.resize(at + n);
    return reinterpret_cast<char16_t *>(out.data()) + at;
}

char16_t *copyRun(char16_t *out, const char16_t *from, const char16_t *to)
{
    // Names and numbers are a few characters: copied in place rather than through a call.
    if (to - from <= 16)
    {
        while (from != to)
            *out++ = *from++;
        return out;
    }
    // Longer runs, such as Base64 bodies, go through std::copy, which can use a bulk copy.
    return std::copy(from, to, out);
}

void appendEscaped(QString &out, QStringView text)
{
    static constexpr char16_t HEX[] = u"0123456789ABCDEF";
    const char16_t *const begin = text.utf16();
    const char16_t *const end = begin + text.size();
    // The escapes are found in one pass, passing over the long runs that need none (invoice
    // packets carry long Base64 texts), so that the text grows once and the runs go in whole.
    QVarLengthArray<const char16_t *, 64> escapes;
    qsizetype length = text.size() + 2;
    for (const char16_t *p = nextEscape(begin, end); p != end; p = nextEscape(p + 1, end))
    {
        // Up to 64 escape positions are held without a heap allocation.
        escapes.append(p);
        length += isQuoted(*p) ? 1 : 5;
    }
    // All room is taken at once. The loop below must fill exactly length characters, so the
    // closing quote lands in the last slot.
    char16_t *o = grow(out, length);
    *o++ = u'"';
    const char16_t *run = begin;
    for (const char16_t *p : escapes)
    {
        // Copies the plain run up to the escape; the next run starts just after the escaped
        // character.
        o = copyRun(o, run, p);
        run = p + 1;
        const char16_t c = *p;
        *o++ = u'\\';
        if (isQuoted(c))
        {
            *o++ = c;
        }
        else
        {
            *o++ = u'u';
            *o++ = HEX[(c >> 12) & 0xF];
            *o++ = HEX[(c >> 8) & 0xF];
            *o++ = HEX[(c >> 4) & 0xF];
            *o++ = HEX[c & 0xF];
        }
    }
    // The plain run after the last escape, or the whole text when there was none.
    o = copyRun(o, run, end);
    *o = u'"';
}

QString doubleText(double value)
{
    // NaN and the infinities have no JSON form, so they are written as null.
    if (!std::isfinite(value))
        return u"null"_s;
    // An invoice repeats its amounts, rates and zeros, and formatting a double costs many times
    // what finding its text again does.
    thread_local QHash<quint64, QString> texts;
    // Keyed by bit pattern, so 0.0 and -0.0 are separate entries, though both give "0".
    const quint64 bits = std::bit_cast<quint64>(value);
    if (const auto found = texts.constFind(bits); found != texts.cend())
        return *found;
    // The cache is emptied whole once it holds 512 entries, which bounds the memory each thread
    // keeps.
    if (texts.size() >= 512)
        texts.clear();
    // Plain decimal digits, never an exponent: a receiver that reads the number and writes it
    // again before checking a signature must arrive at the same text. The digits are the fewest
    // that read back as the same double, so 0.1 stays 0.1 and 200000.0 becomes 200000.
    char digits[400];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value == 0 ? 0.0 : value, std::chars_format::fixed);
    // When to_chars fails, the text is null; the result is cached either way.
    QString text = written.ec == std::errc() ? QString::fromLatin1(digits, written.ptr - digits) : u"null"_s;
    texts.insert(bits, text);
    return text;
}

void appendJsonValue(QString &out, const QJsonValue &value)
{
    switch (value.type())
    {
    case QJsonValue::Bool:
        out += value.toBool() ? u"true"_s : u"false"_s;
        break;
    case QJsonValue::Double:
    {
        const QVariant number = value.toVariant();
        // A QJsonValue that holds a whole number reports LongLong through toVariant and is written
        // by QString::number, so 5 stays 5 without going through double formatting.
        if (number.typeId() == QMetaType::LongLong)
            out += QString::number(number.toLongLong());
        else
            out += doubleText(value.toDouble());
        break;
    }
    case QJsonValue::String:
        appendEscaped(out, value.toString());
        break;
    case QJsonValue::Array:
    {
        out += u'[';
        bool first = true;
        for (const QJsonValue item : value.toArray())
        {
            if (!first)
                out += u',';
            first = false;
            appendJsonValue(out, item);
        }
        out += u']';
        break;
    }
    case QJsonValue::Object:
    {
        out += u'{';
        const QJsonObject object = value.toObject();
        bool first = true;
        // The members come out in QJsonObject's own sorted key order, not in the order they were
        // inserted.
        for (auto it = object.begin(); it != object.end(); ++it)
        {
            if (!first)
                out += u',';
            first = false;
            // Keys are escaped by the same rules as string values.
            appendEscaped(out, it.key());
            out += u':';
            appendJsonValue(out, it.value());
        }
        out += u'}';
        break;
    }
    case QJsonValue::Null:
    // Undefined is written as null too, so every value kind yields valid JSON.
    case QJsonValue::Undefined:
        out += u"null";
        break;
    }
}

// Shared fixed texts, so that beginMember takes them as views without building a string for each
// member.
const QString NULL_TEXT = u"null"_s;
const QString TRUE_TEXT = u"true"_s;
const QString FALSE_TEXT = u"false"_s;

// Writes the fields straight into text, so the members keep their declaration order (a
// QJsonObject would sort them).
class TextWriter final : public TQVDtoFields
{
public:
    // The output, which grows member by member; AsJson reserves room in it and returns it.
    QString text;

    void writeObject(TQVBaseDto &object)
    {
        // The enclosing level's flags are saved and restored, so its comma state carries on after
        // this object. Inside the object, members are named again even when the object is itself a
        // list item.
        const bool outerFirst = m_first;
        const bool outerInArray = m_inArray;
        m_first = true;
        m_inArray = false;
        text += u'{';
        object.DeclareFields(*this);
        text += u'}';
        m_first = outerFirst;
        m_inArray = outerInArray;
    }

protected:
    void stringField(QStringView name, QString *plain, std::optional<QString> *optional) override
    {
        // Exactly one of plain and optional is non-null. An optional without a value is written as
        // null; the other scalar fields below follow the same pattern.
        const QString *value = plain ? plain : optional->has_value() ? &**optional : nullptr;
        if (!value)
        {
            beginMember(name, NULL_TEXT);
            return;
        }
        beginMember(name);
        appendEscaped(text, *value);
    }
    void integerField(QStringView name, qint64 *plain, std::optional<qint64> *optional) override
    {
        const qint64 *value = plain ? plain : optional->has_value() ? &**optional : nullptr;
        if (value)
            beginMember(name, QString::number(*value));
        else
            beginMember(name, NULL_TEXT);
    }
    void doubleField(QStringView name, double *plain, std::optional<double> *optional) override
    {
        const double *value = plain ? plain : optional->has_value() ? &**optional : nullptr;
        if (value)
            beginMember(name, doubleText(*value));
        else
            beginMember(name, NULL_TEXT);
    }
    void boolField(QStringView name, bool *plain, std::optional<bool> *optional) override
    {
        const bool *value = plain ? plain : optional->has_value() ? &**optional : nullptr;
        beginMember(name, !value ? NULL_TEXT : *value ? TRUE_TEXT : FALSE_TEXT);
    }
    void objectField(QStringView name, TQVBaseDto &object, bool *isPresent) override
    {
        // A null isPresent marks an object that is always there, so it is always written in full.
        if (isPresent && !*isPresent)
        {
            beginMember(name, NULL_TEXT);
            return;
        }
        beginMember(name);
        writeObject(object);
    }
    void rawField(QStringView name, QJsonValue &value) override
    {
        beginMember(name);
        appendJsonValue(text, value);
    }
    // The kept text is already compact JSON in the writer's form, so it goes in unchanged.
    void anyField(QStringView name, TQVAnyJson &value) override { beginMember(name, value.text()); }
    void enumField(QStringView name, const QMetaEnum &meta, int &value) override
    {
        beginMember(name);
        // valueToKey gives null when no key matches the value; the bare number is written instead.
        const char *key = meta.valueToKey(value);
        if (key)
            appendEscaped(text, QString::fromLatin1(key));
        else
            text += QString::number(value);
    }
    void listField(QStringView name, const ListAccess &access) override
    {
        beginMember(name);
        const bool outerFirst = m_first;
        const bool outerInArray = m_inArray;
        m_first = true;
        // In list mode, beginMember writes only the separator and no name.
        m_inArray = true;
        text += u'[';
        const qsizetype count = access.count();
        for (qsizetype i = 0; i < count; ++i)
            access.visitItem(i, {});
        text += u']';
        m_first = outerFirst;
        m_inArray = outerInArray;
    }

private:
    // The separator and the member's name, and the value when its text is already known: a member
    // is written in one piece, as most are short.
    void beginMember(QStringView name, QStringView value = {})
    {
        // Puts a comma before every member at this level except the first.
        const bool comma = !m_first;
        m_first = false;
        const char16_t *const begin = name.utf16();
        const char16_t *const end = begin + name.size();
        const bool named = !m_inArray;
        // A name with characters that need escaping takes the slow path; any other name is copied
        // raw between quotes.
        if (named && nextEscape(begin, end) != end)
        {
            if (comma)
                text += u',';
            appendEscaped(text, name);
            text += u':';
            text += value;
            return;
        }
        // Example: a first member named code with value 12 takes 0 + 4 + 3 + 2 = 9 characters,
        // "code":12. When value is empty, the caller appends the value afterwards.
        char16_t *o = grow(text, (comma ? 1 : 0) + (named ? name.size() + 3 : 0) + value.size());
        if (comma)
            *o++ = u',';
        if (named)
        {
            *o++ = u'"';
            o = copyRun(o, begin, end);
            *o++ = u'"';
            *o++ = u':';
        }
        copyRun(o, value.utf16(), value.utf16() + value.size());
    }

    // Stays true until the first member at the current level is written.
    bool m_first = true;
    // True while the items of a list are written, so that members carry no name.
    bool m_inArray = false;
};

// Fills the fields from a parsed object. Inside a list the reader looks at one array item
// instead of looking members up by name.
class Reader final : public TQVDtoFields
{
public:
    // Cleared by any failure. Reading goes on with the remaining fields, so the object may end up
    // partly filled.
    bool ok = true;

    void markInvalid() override { ok = false; }

    void readObject(TQVBaseDto &object, const QJsonObject &json)
    {
        // m_item is reset for the nested object, so its members are looked up by name even when
        // the object is a list item.
        const QJsonObject outerObject = m_object;
        const std::optional<QJsonValue> outerItem = m_item;
        m_object = json;
        m_item.reset();
        object.DeclareFields(*this);
        m_object = outerObject;
        m_item = outerItem;
    }

protected:
    void stringField(QStringView name, QString *plain, std::optional<QString> *optional) override
    {
        readScalar(name, plain, optional, [](const QJsonValue &v) {
            return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
        });
    }
    void integerField(QStringView name, qint64 *plain, std::optional<qint64> *optional) override
    {
        readScalar(name, plain, optional, wholeNumber);
    }
    void doubleField(QStringView name, double *plain, std::optional<double> *optional) override
    {
        readScalar(name, plain, optional, [](const QJsonValue &v) {
            return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
        });
    }
    void boolField(QStringView name, bool *plain, std::optional<bool> *optional) override
    {
        readScalar(name, plain, optional,
                   [](const QJsonValue &v) { return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt; });
    }
    void objectField(QStringView name, TQVBaseDto &object, bool *isPresent) override
    {
        // An absent key leaves the object as it is, null marks it missing, and a value that is not
        // an object fails the reading.
        const std::optional<QJsonValue> value = lookup(name);
        if (!value)
            return;
        if (value->isNull())
        {
            if (isPresent)
                *isPresent = false;
            return;
        }
        if (!value->isObject())
        {
            ok = false;
            return;
        }
        if (isPresent)
            *isPresent = true;
        readObject(object, value->toObject());
    }
    void rawField(QStringView name, QJsonValue &target) override
    {
        // Any JSON value, null included, is taken with no type check.
        if (const std::optional<QJsonValue> value = lookup(name))
            target = *value;
    }
    void enumField(QStringView name, const QMetaEnum &meta, int &target) override
    {
        const std::optional<QJsonValue> value = lookup(name);
        if (!value || value->isNull())
            return;
        if (value->isString())
        {
            bool found = false;
            // Enum names are matched as Latin-1. An unknown name fails the reading and leaves
            // target as it was.
            const int number = meta.keyToValue(value->toString().toLatin1().constData(), &found);
            found ? void(target = number) : void(ok = false);
        }
        else if (const std::optional<qint64> number = wholeNumber(*value))
        {
            // A whole number is taken as the raw enum value.
            target = static_cast<int>(*number);
        }
        else
        {
            ok = false;
        }
    }
    void listField(QStringView name, const ListAccess &access) override
    {
        const std::optional<QJsonValue> value = lookup(name);
        if (!value)
            return;
        // A present key replaces the whole list; only an absent key leaves it untouched.
        access.clear();
        if (value->isNull())
            return;
        if (!value->isArray())
        {
            ok = false;
            return;
        }
        const std::optional<QJsonValue> outerItem = m_item;
        const QJsonArray array = value->toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
        {
            // Each item becomes m_item, so lookup returns it whatever name is asked. Because the
            // list was just cleared, visitItem appends a fresh item at each index.
            m_item = array.at(i);
            access.visitItem(i, {});
        }
        m_item = outerItem;
    }

private:
    // Null empties the field; a value of another type fails the reading and leaves the field.
    template <typename V, typename Convert>
    void readScalar(QStringView name, V *plain, std::optional<V> *optional, Convert convert)
    {
        const std::optional<QJsonValue> value = lookup(name);
        if (!value)
            return;
        if (value->isNull())
        {
            // Null sets a plain field to V{} (an empty string, 0, 0.0 or false) and leaves an
            // optional without a value.
            plain ? void(*plain = V{}) : optional->reset();
            return;
        }
        const std::optional<V> converted = convert(*value);
        if (!converted)
            ok = false;
        else if (plain)
            *plain = *converted;
        else
            *optional = *converted;
    }

    std::optional<QJsonValue> lookup(QStringView name) const
    {
        // Inside a list, the current item answers every name.
        if (m_item)
            return m_item;
        const auto it = m_object.constFind(name);
        if (it == m_object.constEnd())
            return std::nullopt;
        return it.value();
    }

    static std::optional<qint64> wholeNumber(const QJsonValue &value)
    {
        if (!value.isDouble())
            return std::nullopt;
        const QVariant number = value.toVariant();
        // An integer stored exactly is taken as it is, with no trip through double.
        if (number.typeId() == QMetaType::LongLong)
            return number.toLongLong();
        const double d = value.toDouble();
        // 2^63 is exactly representable, so the bounds below are exact.
        if (std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<qint64>(d);
    }

    // The object whose members are being read at the current level.
    QJsonObject m_object;
    // Set only while list items are visited; it holds the current array item.
    std::optional<QJsonValue> m_item;
};
} // namespace

void TQVDtoFields::field(QStringView name, qint32 &value)
{
    // Widened to 64 bits for the visitor. The writer leaves the wide value unchanged, and the
    // reader may overwrite it.
    qint64 wide = value;
    integerField(name, &wide, nullptr);
    // A number outside 32 bits cannot be read into the field; it stays as it was.
    if (wide >= std::numeric_limits<qint32>::min() && wide <= std::numeric_limits<qint32>::max())
        value = static_cast<qint32>(wide);
    else
        markInvalid();
}

void TQVDtoFields::field(QStringView name, std::optional<qint32> &value)
{
    std::optional<qint64> wide = value;
    integerField(name, nullptr, &wide);
    // Null from the reader clears the field. Example: reading 3000000000 marks the reading invalid
    // and keeps the old value.
    if (!wide)
        value.reset();
    else if (*wide >= std::numeric_limits<qint32>::min() && *wide <= std::numeric_limits<qint32>::max())
        value = static_cast<qint32>(*wide);
    else
        markInvalid();
}

void TQVDtoFields::anyField(QStringView name, TQVAnyJson &value)
{
    QJsonValue json = value.value();
    rawField(name, json);
    // The value is replaced only when the visitor changed the JSON, so the kept text, with its
    // declaration order, survives an absent key. A replacement rebuilds the text through
    // JsonValueToText.
    if (json != value.value())
        value = TQVAnyJson(json);
}

// The text is written once, at construction, by the writer's rules.
TQVAnyJson::TQVAnyJson(const QJsonValue &value) : m_value(value), m_text(TQVBaseDto::JsonValueToText(value))
{
}

TQVAnyJson::TQVAnyJson(const QJsonArray &value) : TQVAnyJson(QJsonValue(value))
{
}

TQVAnyJson TQVAnyJson::Text(const QString &text)
{
    TQVAnyJson any;
    any.m_value = QJsonValue(text);
    // Cleared first, because the default text is "null".
    any.m_text.clear();
    appendEscaped(any.m_text, text);
    return any;
}

TQVAnyJson TQVAnyJson::Of(const TQVBaseDto &object)
{
    TQVAnyJson any;
    any.m_text = object.AsJson();
    // The value is rebuilt by parsing the ASCII text back. m_text keeps the declaration order,
    // while the parsed QJsonObject sorts its keys.
    any.m_value = QJsonDocument::fromJson(any.m_text.toLatin1()).object();
    return any;
}

TQVAnyJson TQVAnyJson::listOf(const QList<const TQVBaseDto *> &objects)
{
    TQVAnyJson any;
    QJsonArray array;
    any.m_text = u"["_s;
    for (const TQVBaseDto *object : objects)
    {
        const QString text = object->AsJson();
        // A size above 1 means something already follows "[", so a comma is needed before the next
        // object.
        if (any.m_text.size() > 1)
            any.m_text += u',';
        any.m_text += text;
        array.append(QJsonDocument::fromJson(text.toLatin1()).object());
    }
    any.m_text += u']';
    any.m_value = array;
    return any;
}

void TQVBaseDto::DeclareFields(TQVDtoFields &)
{
}

QString TQVBaseDto::AsJson() const
{
    TextWriter writer;
    // Room for a tax invoice without growing the text step by step.
    writer.text.reserve(4096);
    // The writer only reads the fields; DeclareFields takes them by reference for the reader.
    writer.writeObject(const_cast<TQVBaseDto &>(*this));
    return writer.text;
}

QJsonObject TQVBaseDto::AsJsonObject() const
{
    // A round trip through text; Latin-1 conversion is enough because the writer's output is
    // ASCII.
    return QJsonDocument::fromJson(AsJson().toLatin1()).object();
}

bool TQVBaseDto::FromJson(const QString &text)
{
    const std::optional<QJsonObject> object = JsonObjectFromJson(text);
    // When parsing fails, the object is never touched.
    return object && FromJsonObject(*object);
}

bool TQVBaseDto::FromJsonObject(const QJsonObject &object)
{
    Reader reader;
    reader.readObject(*this, object);
    return reader.ok;
}

std::optional<QJsonObject> TQVBaseDto::JsonObjectFromJson(const QString &text)
{
    QJsonParseError error;
    // The text is parsed as UTF-8. A top-level array or scalar gives nothing, just like a parse
    // error.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString TQVBaseDto::ObjectToJson(const TQVBaseDto &object)
{
    return object.AsJson();
}

QJsonObject TQVBaseDto::ObjectToJsonObject(const TQVBaseDto &object)
{
    return object.AsJsonObject();
}

QString TQVBaseDto::DoubleToJsonText(double value)
{
    return doubleText(value);
}

QString TQVBaseDto::JsonValueToText(const QJsonValue &value)
{
    QString out;
    appendJsonValue(out, value);
    return out;
}
