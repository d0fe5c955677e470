/*
 * Tests the text markup helpers. AdvTextToHTML turns bold, italic, caption, line-break and colour
 * marks into HTML. EscapeHtmlText escapes HTML characters, and FormatStrings is a formatter that
 * takes only %s placeholders. `markup` passes a lookup that wraps each caption in square brackets,
 * so the output shows exactly which text was taken as a caption.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sheet/TextMarkup.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
QString markup(const QString &text, bool plain = false)
{
    return Durvan::AdvTextToHTML(text, plain, [](const QString &caption) -> QString { return u"[" + caption + u"]"; });
}
} // namespace

TEST(TextMarkup, EachMarkBecomesItsHtml)
{
    struct Case
    {
        QString text;
        QString html;
    };
    // A colour becomes "#00" and then red, green and blue in hex, so 255:0:0 gives "#00FF0000". A
    // break needs text on both sides, so a leading, trailing or triple colon stays. Bold cannot
    // span a newline, and "%" passes through untouched.
    const std::vector<Case> cases = {
        {u"**x** a::b #255:0:0#t##"_s, u"<b>x</b> a\r\nb <font color=\"#00FF0000\">t</font>"_s},
        {u"__it__"_s, u"<i>it</i>"_s},
        {u"==Sum== and ==a=b=="_s, u"[Sum] and [a=b]"_s},
        // Each break keeps its neighbours, so two breaks one letter apart both turn.
        {u"a::b::c"_s, u"a\r\nb\r\nc"_s},
        {u"::a"_s, u"::a"_s},
        {u"a::"_s, u"a::"_s},
        {u"a:::b"_s, u"a:::b"_s},
        // Parts keep their low byte only.
        {u"#256:1:513#t##"_s, u"<font color=\"#00000101\">t</font>"_s},
        {u"#0:128:255#a#b##"_s, u"<font color=\"#000080FF\">a#b</font>"_s},
        {u"**a\nb**"_s, u"**a\nb**"_s},
        {u"50% **off**"_s, u"50% <b>off</b>"_s},
        {u"**%s**"_s, u"<b>%s</b>"_s},
        // Text without marks stays as it is, lone mark characters too.
        {u"12,000,000 <a & b> (x-y)"_s, u"12,000,000 <a & b> (x-y)"_s},
        {u"a*b_c=d:e#f"_s, u"a*b_c=d:e#f"_s},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(markup(c.text), c.html) << c.text.toStdString();
}

TEST(TextMarkup, PlainTextReplacesOnlyCaptions)
{
    EXPECT_EQ(markup(u"==Sum== **b** a::b"_s, true), u"[Sum] **b** a::b"_s);
    // With no caption lookup, text holding a caption gives an empty string rather than the text.
    EXPECT_EQ(Durvan::AdvTextToHTML(u"==x=="_s, false, nullptr), QString());
}

TEST(TextMarkup, EscapingKeepsTextAsWritten)
{
    EXPECT_EQ(Durvan::EscapeHtmlText(u"A<B & <Vahed>"_s), u"A&lt;B &amp; &lt;Vahed&gt;"_s);
    EXPECT_EQ(Durvan::EscapeHtmlText(u"plain"_s), u"plain"_s);
}

TEST(TextMarkup, OwnFormatterTakesOnlyStringPlaceholders)
{
    struct Case
    {
        QString pattern;
        QStringList arguments;
        bool ok;
        QString result;
    };
    // Only %s, with an optional width and "-" for left alignment, and %% are accepted. Any other
    // conversion, a precision, an indexed form, a missing argument or a trailing lone % fails.
    // Width 5 pads "ab" with three spaces, width 1 never cuts "abc", and an unused argument is
    // ignored.
    const std::vector<Case> cases = {
        {u"%s"_s, {u"x"_s}, true, u"x"_s},
        {u"<%s> 100%%"_s, {u"x"_s}, true, u"<x> 100%"_s},
        {u"[%5s]"_s, {u"ab"_s}, true, u"[   ab]"_s},
        {u"[%-5s]"_s, {u"ab"_s}, true, u"[ab   ]"_s},
        {u"[%1s]"_s, {u"abc"_s}, true, u"[abc]"_s},
        {u"%s : %s"_s, {u"a"_s, u"b"_s}, true, u"a : b"_s},
        {u"no placeholder"_s, {u"x"_s}, true, u"no placeholder"_s},
        {u"%d"_s, {u"1"_s}, false, QString()},
        {u"%x"_s, {u"1"_s}, false, QString()},
        {u"%n"_s, {u"1"_s}, false, QString()},
        {u"%0:s"_s, {u"1"_s}, false, QString()},
        {u"%.3s"_s, {u"abcdef"_s}, false, QString()},
        {u"%s %s"_s, {u"1"_s}, false, QString()},
        {u"100%"_s, {u"1"_s}, false, QString()},
        // A width that would only make the value huge.
        {u"%99999999s"_s, {u"1"_s}, false, QString()},
    };
    for (const Case &c : cases)
    {
        QString result;
        EXPECT_EQ(Durvan::FormatStrings(c.pattern, c.arguments, result), c.ok) << c.pattern.toStdString();
        // The result is compared only on success; after a failure its content is not checked.
        if (c.ok)
        {
            EXPECT_EQ(result, c.result) << c.pattern.toStdString();
        }
    }
}
