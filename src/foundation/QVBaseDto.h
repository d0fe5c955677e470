#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaEnum>
#include <QString>
#include <QStringView>

class TQVBaseDto;
class TQVDtoFields;

// A member that holds any JSON value: one of several kinds of data object, a list of them, a text
// or null. It keeps the text the value was written as beside the value itself, so the members of
// a data object inside keep the order that object declares (a QJsonObject would sort them).
class TQVAnyJson
{
public:
    TQVAnyJson() = default;
    // A plain value; an object given this way is written in the order QJsonObject keeps.
    TQVAnyJson(const QJsonValue &value);
    TQVAnyJson(const QJsonObject &value) : TQVAnyJson(QJsonValue(value)) {}
    TQVAnyJson(const QJsonArray &value);

    static TQVAnyJson Of(const TQVBaseDto &object);
    // A text: the same as the QJsonValue of it, written without reading the text back out of it.
    static TQVAnyJson Text(const QString &text);
    template <typename T>
    static TQVAnyJson ListOf(const QList<T> &objects)
    {
        QList<const TQVBaseDto *> items;
        for (const T &object : objects)
            items.append(&object);
        return listOf(items);
    }

    const QJsonValue &value() const { return m_value; }
    // The compact JSON text, as the data object writer puts it.
    const QString &text() const { return m_text; }

    friend bool operator==(const TQVAnyJson &a, const TQVAnyJson &b) { return a.m_text == b.m_text; }

private:
    static TQVAnyJson listOf(const QList<const TQVBaseDto *> &objects);

    QJsonValue m_value;
    QString m_text = QStringLiteral("null");
};

// Base of every data object that travels as JSON: tax packets and their parts, the send-queue
// record, the document's options record, answers of web services.
//
// C++ has no reflection, so each data object names its own fields once, in DeclareFields, in the
// order they are to appear in the JSON text:
//
//     struct TMyItemDto : TQVBaseDto
//     {
//         QString code;
//         std::optional<qint64> amount;
//         QList<TMyLineDto> lines;          // TMyLineDto is another TQVBaseDto
//
//         void DeclareFields(TQVDtoFields &f) override
//         {
//             TQVBaseDto::DeclareFields(f); // or the direct base, when it has fields of its own
//             f.field(u"code", code);
//             f.field(u"amount", amount);
//             f.field(u"lines", lines);
//         }
//     };
//
// The same table drives writing and reading, so a name cannot differ between the two. The rules:
// - every declared field is always written, in declaration order; an optional without value is
//   JSON null, an empty string an empty JSON string;
// - strings, 32/64-bit integers, doubles and Booleans, each also as std::optional; nested data
//   objects; QList of data objects or of plain values; enums registered with Q_ENUM (written and
//   read by their value names); a raw QJsonValue for a member that holds any object;
// - reading leaves fields whose key is absent untouched, turns null into "no value" (or the
//   type's empty value for a plain field), ignores unknown keys, and fails on a value of the
//   wrong type;
// - the text is compact; in strings '"', '\' and '/' get a backslash, and every character below
//   32 and above 127 is written as \u with four upper-case hexadecimal digits, so the text is
//   plain ASCII whatever the data holds.
//
// Data objects are plain values: copy them, compare their fields, keep them in lists.
class TQVBaseDto
{
public:
    TQVBaseDto() = default;
    TQVBaseDto(const TQVBaseDto &) = default;
    TQVBaseDto(TQVBaseDto &&) = default;
    TQVBaseDto &operator=(const TQVBaseDto &) = default;
    TQVBaseDto &operator=(TQVBaseDto &&) = default;
    virtual ~TQVBaseDto() = default;

    // The field table; a derived object calls its base's first.
    virtual void DeclareFields(TQVDtoFields &fields);

    QString AsJson() const;
    QJsonObject AsJsonObject() const;
    // False when the text is not a JSON object or a member has the wrong type; the object may
    // then be partly filled.
    bool FromJson(const QString &text);
    bool FromJsonObject(const QJsonObject &object);

    // The text parsed as a JSON object; nothing when it does not parse or is not an object.
    static std::optional<QJsonObject> JsonObjectFromJson(const QString &text);
    static QString ObjectToJson(const TQVBaseDto &object);
    static QJsonObject ObjectToJsonObject(const TQVBaseDto &object);
    // The JSON writer on its own: a value as compact, ASCII-only text by the rules above.
    static QString JsonValueToText(const QJsonValue &value);
    // A double field as the writer puts it: the shortest digits, null for what JSON cannot hold.
    static QString DoubleToJsonText(double value);

    // A new object of type T filled from the text or object; nothing on any failure.
    template <typename T>
    static std::optional<T> ParseJson(const QString &text)
    {
        const std::optional<QJsonObject> json = JsonObjectFromJson(text);
        return json ? ParseJson<T>(*json) : std::nullopt;
    }
    template <typename T>
    static std::optional<T> ParseJson(const QJsonObject &json)
    {
        T object;
        if (!object.FromJsonObject(json))
            return std::nullopt;
        return object;
    }
};

// The visitor a data object's DeclareFields feeds. One implementation writes text, one builds a
// QJsonObject, one reads; the data object does not know which it meets.
class TQVDtoFields
{
public:
    virtual ~TQVDtoFields() = default;

    void field(QStringView name, QString &value) { stringField(name, &value, nullptr); }
    void field(QStringView name, std::optional<QString> &value) { stringField(name, nullptr, &value); }
    void field(QStringView name, qint32 &value);
    void field(QStringView name, std::optional<qint32> &value);
    void field(QStringView name, qint64 &value) { integerField(name, &value, nullptr); }
    void field(QStringView name, std::optional<qint64> &value) { integerField(name, nullptr, &value); }
    void field(QStringView name, double &value) { doubleField(name, &value, nullptr); }
    void field(QStringView name, std::optional<double> &value) { doubleField(name, nullptr, &value); }
    void field(QStringView name, bool &value) { boolField(name, &value, nullptr); }
    void field(QStringView name, std::optional<bool> &value) { boolField(name, nullptr, &value); }
    void field(QStringView name, TQVBaseDto &value) { objectField(name, value, nullptr); }
    // A nested object that may be missing: null in the text.
    template <typename T>
    void field(QStringView name, std::optional<T> &value) requires std::derived_from<T, TQVBaseDto>
    {
        T scratch;
        TQVBaseDto *present = value ? &*value : &scratch;
        bool isPresent = value.has_value();
        objectField(name, *present, &isPresent);
        if (isPresent && !value)
            value = std::move(scratch);
        else if (!isPresent)
            value.reset();
    }
    void field(QStringView name, QJsonValue &value) { rawField(name, value); }
    void field(QStringView name, TQVAnyJson &value) { anyField(name, value); }

    template <typename E>
    void field(QStringView name, E &value) requires std::is_enum_v<E>
    {
        int number = static_cast<int>(value);
        enumField(name, QMetaEnum::fromType<E>(), number);
        value = static_cast<E>(number);
    }

    // A list of data objects or of plain values (QString, integers, doubles, Booleans).
    template <typename T>
    void field(QStringView name, QList<T> &list)
    {
        ListAccess access;
        access.count = [&list] { return list.size(); };
        access.clear = [&list] { list.clear(); };
        access.visitItem = [this, &list](qsizetype index, QStringView itemName) {
            if (index == list.size())
                list.append(T());
            field(itemName, list[index]);
        };
        listField(name, access);
    }

protected:
    // How a list is walked without knowing its item type: visitItem(i) visits item i, appending
    // a fresh one when i equals the count.
    struct ListAccess
    {
        std::function<qsizetype()> count;
        std::function<void()> clear;
        std::function<void(qsizetype, QStringView)> visitItem;
    };

    virtual void stringField(QStringView name, QString *plain, std::optional<QString> *optional) = 0;
    virtual void integerField(QStringView name, qint64 *plain, std::optional<qint64> *optional) = 0;
    virtual void doubleField(QStringView name, double *plain, std::optional<double> *optional) = 0;
    virtual void boolField(QStringView name, bool *plain, std::optional<bool> *optional) = 0;
    // isPresent is null for an object that is always there.
    virtual void objectField(QStringView name, TQVBaseDto &object, bool *isPresent) = 0;
    virtual void rawField(QStringView name, QJsonValue &value) = 0;
    // By default the value alone; the text writer writes the kept text instead.
    virtual void anyField(QStringView name, TQVAnyJson &value);
    virtual void enumField(QStringView name, const QMetaEnum &meta, int &value) = 0;
    virtual void listField(QStringView name, const ListAccess &access) = 0;
    // A value was found but cannot be held by the field.
    virtual void markInvalid() {}
};
