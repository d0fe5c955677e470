/*
 * Checks TQVBaseDto, whose subclasses list their fields in DeclareFields so that one declaration
 * drives both writing and reading JSON. The tests pin the exact text AsJson writes, with fields in
 * declaration order and every character outside printable ASCII escaped. They also cover the round
 * trip through FromJson, how absent and null fields are read, which inputs are refused, and the
 * form in which doubles are written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QObject>

#include "foundation/QVBaseDto.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Q_GADGET with Q_ENUM gives the enum meta-object names, so a TKind field is written as kSecond.
class TestKind
{
    Q_GADGET
public:
    enum class TKind
    {
        kFirst,
        kSecond
    };
    Q_ENUM(TKind)
};

// A nested object whose optional integer is written as null when empty.
struct LineDto : TQVBaseDto
{
    QString name;
    std::optional<qint64> amount;

    void DeclareFields(TQVDtoFields &f) override
    {
        // Declaring the base's fields first keeps them ahead of this type's own.
        TQVBaseDto::DeclareFields(f);
        f.field(u"name", name);
        f.field(u"amount", amount);
    }
};

struct HeaderDto : TQVBaseDto
{
    QString text;
    QString empty;
    std::optional<QString> missing;
    qint32 small = 0;
    qint64 big = 0;
    double ratio = 0;
    bool flag = false;
    std::optional<bool> maybe;
    TestKind::TKind kind = TestKind::TKind::kFirst;
    LineDto head;
    // An optional nested object, written as null until it is set.
    std::optional<LineDto> tail;
    QList<LineDto> lines;
    QList<QString> tags;
    // Raw JSON carried as it is; its object keys come out sorted, a before b.
    QJsonValue extra;

    void DeclareFields(TQVDtoFields &f) override
    {
        f.field(u"text", text);
        f.field(u"empty", empty);
        f.field(u"missing", missing);
        f.field(u"small", small);
        f.field(u"big", big);
        f.field(u"ratio", ratio);
        f.field(u"flag", flag);
        f.field(u"maybe", maybe);
        f.field(u"kind", kind);
        f.field(u"head", head);
        f.field(u"tail", tail);
        f.field(u"lines", lines);
        f.field(u"tags", tags);
        f.field(u"extra", extra);
    }
};

// A derived object adds its own fields after its base's.
struct DerivedLineDto : LineDto
{
    bool done = false;
    void DeclareFields(TQVDtoFields &f) override
    {
        LineDto::DeclareFields(f);
        f.field(u"done", done);
    }
};

HeaderDto sample()
{
    HeaderDto dto;
    // Mixes characters that JSON must escape, control characters, 0x7F, Arabic-script letters and
    // a character beyond the BMP, which is written as a surrogate pair.
    dto.text = u"a/b\"c\\d\n\t\x01\x7F"_s + QString::fromUtf8("سلام ي ی") + QString::fromUtf8("\xF0\x9F\x98\x80");
    dto.small = -7;
    // 2^53 + 1: going through a double would print it as 9007199254740992, so the exact digits
    // prove it is written as an integer.
    dto.big = 9007199254740993LL; // not representable as a double
    dto.ratio = 0.1;
    dto.flag = true;
    dto.kind = TestKind::TKind::kSecond;
    dto.head.name = u"h"_s;
    LineDto line;
    line.name = u"l1"_s;
    line.amount = 5;
    dto.lines = {line, LineDto()};
    dto.tags = {u"x"_s, u"y"_s};
    dto.extra = QJsonObject{{u"b"_s, 1}, {u"a"_s, u"ü"_s}};
    return dto;
}

TEST(QVBaseDto, WritesEveryFieldInDeclarationOrderAsAsciiText)
{
    const QString expected =
        uR"({"text":"a\/b\"c\\d\u000A\u0009\u0001)"_s + QChar(0x7F)
        + uR"(\u0633\u0644\u0627\u0645 \u064A \u06CC\uD83D\uDE00","empty":"","missing":null,"small":-7,)"
          uR"("big":9007199254740993,"ratio":0.1,"flag":true,"maybe":null,"kind":"kSecond",)"
          uR"("head":{"name":"h","amount":null},"tail":null,)"
          uR"("lines":[{"name":"l1","amount":5},{"name":"","amount":null}],"tags":["x","y"],)"
          uR"("extra":{"a":"\u00FC","b":1}})"_s;
    EXPECT_EQ(sample().AsJson(), expected);
}

// Long texts are scanned several characters at a time: an escape is found wherever it stands in
// a run, and the characters at the edges of the printable range stay as they are.
TEST(QVBaseDto, EscapesAnywhereInALongText)
{
    // Each character is tried at every position of a 19-character text, paired with its expected
    // written form.
    const std::pair<char16_t, QString> cases[] = {
        {u'"', uR"(\")"_s},       {u'\\', uR"(\\)"_s},      {u'/', uR"(\/)"_s},           {0x1F, uR"(\u001F)"_s},
        {u' ', u" "_s},           {0x7E, u"~"_s},           {0x7F, QString(QChar(0x7F))}, {0x80, uR"(\u0080)"_s},
        {0x0633, uR"(\u0633)"_s}, {0xD83D, uR"(\uD83D)"_s}, {0xFFFF, uR"(\uFFFF)"_s},
    };
    for (const auto &[c, escaped] : cases)
    {
        for (int at = 0; at < 19; ++at)
        {
            LineDto dto;
            dto.name = QString(19, u'A');
            dto.name[at] = QChar(c);
            // With the character at index at, there are at A's before it and 18 - at after; at 0,
            // the text is the escape followed by 18 A's.
            const QString expected =
                u"{\"name\":\""_s + QString(at, u'A') + escaped + QString(18 - at, u'A') + u"\",\"amount\":null}"_s;
            EXPECT_EQ(dto.AsJson(), expected) << static_cast<int>(c) << " at " << at;
        }
    }
}

TEST(QVBaseDto, ReadsBackWhatItWrote)
{
    const HeaderDto original = sample();
    HeaderDto copy;
    ASSERT_TRUE(copy.FromJson(original.AsJson()));
    // Writing the copy must give the same text, which also shows that the large integer was read
    // back without rounding.
    EXPECT_EQ(copy.AsJson(), original.AsJson());
    EXPECT_EQ(copy.text, original.text);
    EXPECT_EQ(copy.big, 9007199254740993LL);
    EXPECT_EQ(copy.lines.size(), 2);
    EXPECT_EQ(copy.lines[0].amount, std::optional<qint64>(5));
    EXPECT_FALSE(copy.tail.has_value());

    // A second read into the same copy must fill tail, which was null before.
    HeaderDto withTail = original;
    withTail.tail = LineDto();
    withTail.tail->name = u"t"_s;
    ASSERT_TRUE(copy.FromJson(withTail.AsJson()));
    ASSERT_TRUE(copy.tail.has_value());
    EXPECT_EQ(copy.tail->name, u"t"_s);
}

TEST(QVBaseDto, DerivedObjectWritesBaseFieldsFirst)
{
    DerivedLineDto dto;
    dto.name = u"n"_s;
    dto.done = true;
    EXPECT_EQ(dto.AsJson(), uR"({"name":"n","amount":null,"done":true})"_s);
}

TEST(QVBaseDto, ReadingLeavesAbsentFieldsAndClearsNulls)
{
    HeaderDto dto;
    dto.text = u"kept"_s;
    dto.maybe = true;
    dto.small = 3;
    // The absent text stays as it was, a null maybe is cleared, a null small resets to 0, the
    // unknown key is ignored, and 12.0 is taken for an integer because it has no fraction.
    ASSERT_TRUE(dto.FromJson(uR"({"maybe":null,"unknown":[1,2],"small":null,"big":12.0})"_s));
    EXPECT_EQ(dto.text, u"kept"_s);
    EXPECT_FALSE(dto.maybe.has_value());
    EXPECT_EQ(dto.small, 0);
    EXPECT_EQ(dto.big, 12);
}

TEST(QVBaseDto, RefusesWhatItCannotRead)
{
    struct Case
    {
        const char *json;
        const char *why;
    };
    // Each input must make FromJson return false: wrong JSON types, a fraction and a value beyond
    // 32 bits are refused rather than converted.
    const Case cases[] = {
        {"", "empty text"},
        {"[]", "an array, not an object"},
        {"plain text", "not JSON"},
        {R"({"text":5})", "number for a string"},
        {R"({"small":1.5})", "fraction for an integer"},
        {R"({"small":4294967296})", "beyond 32 bits"},
        {R"({"flag":"true"})", "string for a Boolean"},
        {R"({"kind":"kThird"})", "unknown enum name"},
        {R"({"lines":{}})", "object for a list"},
        {R"({"head":[]})", "array for an object"},
    };
    for (const Case &c : cases)
    {
        HeaderDto dto;
        EXPECT_FALSE(dto.FromJson(QString::fromUtf8(c.json))) << c.why;
    }
    // JsonObjectFromJson accepts only an object; blanks around it are allowed.
    EXPECT_FALSE(TQVBaseDto::JsonObjectFromJson(u"[]"_s).has_value());
    EXPECT_TRUE(TQVBaseDto::JsonObjectFromJson(u" {} "_s).has_value());
}

TEST(QVBaseDto, ParseJsonGivesAFreshObjectOrNothing)
{
    const std::optional<LineDto> line = TQVBaseDto::ParseJson<LineDto>(uR"({"name":"z","amount":-2})"_s);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->name, u"z"_s);
    EXPECT_EQ(line->amount, std::optional<qint64>(-2));
    // A type mismatch gives no object at all.
    EXPECT_FALSE(TQVBaseDto::ParseJson<LineDto>(uR"({"name":1})"_s).has_value());
    EXPECT_EQ(TQVBaseDto::ObjectToJsonObject(*line).value(u"name"_s).toString(), u"z"_s);
}

TEST(QVBaseDto, WritesDoublesAsShortestPlainDecimalsAndNonFiniteAsNull)
{
    HeaderDto dto;
    // Doubles are written as the shortest plain decimal with no exponent, even for 1e21 and 1e-7;
    // NaN and infinity become null.
    const std::pair<double, QString> cases[] = {
        {100.0, u"100"_s},         {-2.5, u"-2.5"_s},
        {200000.0, u"200000"_s},   {1e21, u"1000000000000000000000"_s},
        {0.1, u"0.1"_s},           {1e-7, u"0.0000001"_s},
        {std::nan(""), u"null"_s}, {std::numeric_limits<double>::infinity(), u"null"_s}};
    for (const auto &[value, text] : cases)
    {
        dto.ratio = value;
        // Matching the trailing comma makes sure the whole number was compared and not just a
        // prefix of it.
        EXPECT_TRUE(dto.AsJson().contains(u"\"ratio\":"_s + text + u','));
    }
}
} // namespace

#include "QVBaseDtoTest.moc"
