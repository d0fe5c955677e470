#include "foundation/QVBaseDto.h"

#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace
{
#if defined(__SSE2__)
// Whether none of the eight characters at p needs an escape: all are printable ASCII other than
// '"', '\\' and '/'. (A character of 0x8000 or above compares below 0x20 here, as it should.)
bool plainEight(const char16_t *p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    __m128i escape = _mm_or_si128(_mm_cmplt_epi16(v, _mm_set1_epi16(0x20)), _mm_cmpgt_epi16(v, _mm_set1_epi16(0x7F)));
    escape = _mm_or_si128(escape, _mm_cmpeq_epi16(v, _mm_set1_epi16(u'"')));
    escape = _mm_or_si128(escape, _mm_cmpeq_epi16(v, _mm_set1_epi16(u'\\')));
    escape = _mm_or_si128(escape, _mm_cmpeq_epi16(v, _mm_set1_epi16(u'/')));
    return _mm_movemask_epi8(escape) == 0;
}
#endif

void appendEscaped(QString &out, QStringView text)
{
    static constexpr char16_t HEX[] = u"0123456789ABCDEF";
    out += u'"';
    // Runs of characters that need no escape go in whole: invoice packets carry long Base64 texts.
    const char16_t *const begin = text.utf16();
    const char16_t *const end = begin + text.size();
    const char16_t *run = begin;
    for (const char16_t *p = begin; p != end; ++p) {
#if defined(__SSE2__)
        // The long runs are passed over eight characters at a time.
        while (end - p >= 8 && plainEight(p))
            p += 8;
        if (p == end)
            break;
#endif
        const char16_t c = *p;
        const bool quoted = c == u'"' || c == u'\\' || c == u'/';
        if (!quoted && c >= 32 && c <= 127)
            continue;
        out += QStringView(run, p);
        run = p + 1;
        if (quoted) {
            const char16_t escaped[2] = {u'\\', c};
            out += QStringView(escaped, 2);
        } else {
            const char16_t escaped[6] = {u'\\', u'u', HEX[(c >> 12) & 0xF], HEX[(c >> 8) & 0xF], HEX[(c >> 4) & 0xF],
                                         HEX[c & 0xF]};
            out += QStringView(escaped, 6);
        }
    }
    out += QStringView(run, end);
    out += u'"';
}

QString doubleText(double value)
{
    if (!std::isfinite(value))
        return u"null"_s;
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void appendJsonValue(QString &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out += value.toBool() ? u"true"_s : u"false"_s;
        break;
    case QJsonValue::Double: {
        const QVariant number = value.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            out += QString::number(number.toLongLong());
        else
            out += doubleText(value.toDouble());
        break;
    }
    case QJsonValue::String:
        appendEscaped(out, value.toString());
        break;
    case QJsonValue::Array: {
        out += u'[';
        bool first = true;
        for (const QJsonValue item : value.toArray()) {
            if (!first)
                out += u',';
            first = false;
            appendJsonValue(out, item);
        }
        out += u']';
        break;
    }
    case QJsonValue::Object: {
        out += u'{';
        const QJsonObject object = value.toObject();
        bool first = true;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!first)
                out += u',';
            first = false;
            appendEscaped(out, it.key());
            out += u':';
            appendJsonValue(out, it.value());
        }
        out += u'}';
        break;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += u"null";
        break;
    }
}

// Writes the fields straight into text, so the members keep their declaration order (a
// QJsonObject would sort them).
class TextWriter final : public TQVDtoFields
{
public:
    QString text;

    void writeObject(TQVBaseDto &object)
    {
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
        writeScalar(name, plain, optional, [this](const QString &v) { appendEscaped(text, v); });
    }
    void integerField(QStringView name, qint64 *plain, std::optional<qint64> *optional) override
    {
        writeScalar(name, plain, optional, [this](qint64 v) { text += QString::number(v); });
    }
    void doubleField(QStringView name, double *plain, std::optional<double> *optional) override
    {
        writeScalar(name, plain, optional, [this](double v) { text += doubleText(v); });
    }
    void boolField(QStringView name, bool *plain, std::optional<bool> *optional) override
    {
        writeScalar(name, plain, optional, [this](bool v) { text += v ? u"true"_s : u"false"_s; });
    }
    void objectField(QStringView name, TQVBaseDto &object, bool *isPresent) override
    {
        beginMember(name);
        if (isPresent && !*isPresent)
            text += u"null";
        else
            writeObject(object);
    }
    void rawField(QStringView name, QJsonValue &value) override
    {
        beginMember(name);
        appendJsonValue(text, value);
    }
    void anyField(QStringView name, TQVAnyJson &value) override
    {
        beginMember(name);
        text += value.text();
    }
    void enumField(QStringView name, const QMetaEnum &meta, int &value) override
    {
        beginMember(name);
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
    template <typename V, typename Write>
    void writeScalar(QStringView name, const V *plain, const std::optional<V> *optional, Write write)
    {
        beginMember(name);
        if (plain)
            write(*plain);
        else if (optional->has_value())
            write(**optional);
        else
            text += u"null";
    }

    void beginMember(QStringView name)
    {
        if (!m_first)
            text += u',';
        m_first = false;
        if (!m_inArray) {
            appendEscaped(text, name);
            text += u':';
        }
    }

    bool m_first = true;
    bool m_inArray = false;
};

// Fills the fields from a parsed object. Inside a list the reader looks at one array item
// instead of looking members up by name.
class Reader final : public TQVDtoFields
{
public:
    bool ok = true;

    void markInvalid() override { ok = false; }

    void readObject(TQVBaseDto &object, const QJsonObject &json)
    {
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
        readScalar(name, plain, optional, [](const QJsonValue &v) {
            return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
        });
    }
    void objectField(QStringView name, TQVBaseDto &object, bool *isPresent) override
    {
        const std::optional<QJsonValue> value = lookup(name);
        if (!value)
            return;
        if (value->isNull()) {
            if (isPresent)
                *isPresent = false;
            return;
        }
        if (!value->isObject()) {
            ok = false;
            return;
        }
        if (isPresent)
            *isPresent = true;
        readObject(object, value->toObject());
    }
    void rawField(QStringView name, QJsonValue &target) override
    {
        if (const std::optional<QJsonValue> value = lookup(name))
            target = *value;
    }
    void enumField(QStringView name, const QMetaEnum &meta, int &target) override
    {
        const std::optional<QJsonValue> value = lookup(name);
        if (!value || value->isNull())
            return;
        if (value->isString()) {
            bool found = false;
            const int number = meta.keyToValue(value->toString().toLatin1().constData(), &found);
            found ? void(target = number) : void(ok = false);
        } else if (const std::optional<qint64> number = wholeNumber(*value)) {
            target = static_cast<int>(*number);
        } else {
            ok = false;
        }
    }
    void listField(QStringView name, const ListAccess &access) override
    {
        const std::optional<QJsonValue> value = lookup(name);
        if (!value)
            return;
        access.clear();
        if (value->isNull())
            return;
        if (!value->isArray()) {
            ok = false;
            return;
        }
        const std::optional<QJsonValue> outerItem = m_item;
        const QJsonArray array = value->toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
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
        if (value->isNull()) {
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
        if (number.typeId() == QMetaType::LongLong)
            return number.toLongLong();
        const double d = value.toDouble();
        // 2^63 is exactly representable, so the bounds below are exact.
        if (std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<qint64>(d);
    }

    QJsonObject m_object;
    std::optional<QJsonValue> m_item;
};
} // namespace

void TQVDtoFields::field(QStringView name, qint32 &value)
{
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
    if (json != value.value())
        value = TQVAnyJson(json);
}

TQVAnyJson::TQVAnyJson(const QJsonValue &value) : m_value(value), m_text(TQVBaseDto::JsonValueToText(value))
{
}

TQVAnyJson::TQVAnyJson(const QJsonArray &value) : TQVAnyJson(QJsonValue(value))
{
}

TQVAnyJson TQVAnyJson::Of(const TQVBaseDto &object)
{
    TQVAnyJson any;
    any.m_text = object.AsJson();
    any.m_value = QJsonDocument::fromJson(any.m_text.toLatin1()).object();
    return any;
}

TQVAnyJson TQVAnyJson::listOf(const QList<const TQVBaseDto *> &objects)
{
    TQVAnyJson any;
    QJsonArray array;
    any.m_text = u"["_s;
    for (const TQVBaseDto *object : objects) {
        const QString text = object->AsJson();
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
    return QJsonDocument::fromJson(AsJson().toLatin1()).object();
}

bool TQVBaseDto::FromJson(const QString &text)
{
    const std::optional<QJsonObject> object = JsonObjectFromJson(text);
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
