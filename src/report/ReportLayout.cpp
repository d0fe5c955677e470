/*
 * Reads a report layout from XML into pages, bands and objects, and answers lookups on the result.
 * Reader walks the elements in one forward pass, and each read method consumes exactly its own
 * element, so the caller's next readNextStartElement lands on the following sibling. Attribute
 * helpers turn text into numbers, flags, colours and table values, and any bad value or unknown
 * element throws LayoutError through fail, which readReportLayout turns into an error result. One
 * element count and one decoded-picture byte count run over the whole file against the
 * LayoutBudget, alongside fixed per-page and per-band limits.
 */
#include "report/ReportLayout.h"
#include "report/ReportLayoutBudget.h"

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>

#include "report/ReportExpression.h"
#include "report/ReportMarkup.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// Thrown inside the reader only; readReportLayout turns it into an error.
struct LayoutError
{
    QString message;
    // The budget failures set their own codes here; every other failure keeps 1, and
    // readReportLayout passes the code on in its error.
    int code = 1;
};

struct NameToValue
{
    const char16_t *name;
    int value;
};

// Each table maps an attribute's spelling to an enum value; choice reads them, and bandTypeName
// reads BAND_TYPES back the other way, so a spelling here is both what the reader accepts and what
// names a band type.
constexpr NameToValue BAND_TYPES[] = {
    {u"reportTitle", int(BandType::ReportTitle)}, {u"pageHeader", int(BandType::PageHeader)},
    {u"header", int(BandType::Header)},           {u"masterData", int(BandType::MasterData)},
    {u"footer", int(BandType::Footer)},           {u"summary", int(BandType::Summary)},
    {u"pageFooter", int(BandType::PageFooter)},   {u"child", int(BandType::Child)},
};

constexpr NameToValue H_ALIGNS[] = {
    {u"left", int(HAlign::Left)},
    {u"right", int(HAlign::Right)},
    {u"center", int(HAlign::Center)},
    {u"justify", int(HAlign::Justify)},
};

constexpr NameToValue V_ALIGNS[] = {
    {u"top", int(VAlign::Top)},
    {u"center", int(VAlign::Center)},
    {u"bottom", int(VAlign::Bottom)},
};

constexpr NameToValue FORMATS[] = {
    {u"text", int(DisplayFormat::Text)},
    {u"numeric", int(DisplayFormat::Numeric)},
    {u"date", int(DisplayFormat::Date)},
    {u"boolean", int(DisplayFormat::Boolean)},
};

constexpr NameToValue SHAPES[] = {
    {u"rectangle", int(ShapeKind::Rectangle)},
    {u"roundRectangle", int(ShapeKind::RoundRectangle)},
    {u"ellipse", int(ShapeKind::Ellipse)},
};

// A sheet's layout has a page or two of a few dozen bands and objects; every page, band and
// object is walked on each print, so a layout far past these is refused when it is read.
constexpr std::size_t MAX_PAGES = 100;
constexpr std::size_t MAX_BANDS = 1000;
constexpr std::size_t MAX_OBJECTS = 5000;

class Reader
{
public:
    // The budget is held by value, so the caller's object need not outlive the reader.
    Reader(const QByteArray &xml, const LayoutBudget &budget) : m_xml(xml), m_budget(budget) {}

    ReportLayout read()
    {
        ReportLayout layout;
        // The report's own name and author are read from its attributes before the loop moves past
        // them.
        if (!m_xml.readNextStartElement() || m_xml.name() != u"report"_s)
            fail(u"the layout does not begin with <report>"_s);
        layout.name = text(u"name"_s);
        layout.author = text(u"author"_s);
        while (m_xml.readNextStartElement())
        {
            if (m_xml.name() == u"page"_s)
            {
                if (layout.pages.size() >= MAX_PAGES)
                    fail(u"more than %1 pages"_s.arg(MAX_PAGES));
                countElement();
                layout.pages.push_back(readPage());
            }
            else
                fail(u"unknown element <%1> in <report>"_s.arg(m_xml.name()));
        }
        // readNextStartElement stops on a parse error as well as at the end, so the reader's error
        // is checked here rather than taken for a short layout.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return layout;
    }

private:
    [[noreturn]] void fail(const QString &message, int code = 1) const
    {
        // The line number is that of the reader's current position.
        throw LayoutError{u"line %1: %2"_s.arg(m_xml.lineNumber()).arg(message), code};
    }

    // Counted as each element starts, so a layout past the budget is left at once.
    void countElement()
    {
        // Pages, bands, objects and highlights share one count over the whole file, unlike the
        // per-page and per-band limits.
        if (++m_elements > m_budget.maxElements)
            fail(u"more than %1 pages, bands, objects and highlights"_s.arg(m_budget.maxElements),
                 LAYOUT_TOO_MANY_ELEMENTS);
    }

    void check(const Result<void> &result) const
    {
        if (!result)
            fail(result.error().message);
    }

    // Reads attributes of the current start element only; once its content has been read they are
    // no longer there, which fixes the order of reads in readPage and for pictures.
    QString text(const QString &name, const QString &fallback = QString()) const
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        return attributes.hasAttribute(name) ? attributes.value(name).toString() : fallback;
    }

    double number(const QString &name, double fallback) const
    {
        // An absent or empty attribute gives the fallback; any other text must parse whole as a
        // number, so "12mm" fails.
        const QString value = text(name);
        if (value.isEmpty())
            return fallback;
        bool ok = false;
        const double result = value.toDouble(&ok);
        if (!ok)
            fail(u"%1=\"%2\" is not a number"_s.arg(name, value));
        return result;
    }

    bool flag(const QString &name, bool fallback) const
    {
        // Case and surrounding spaces are ignored: " TRUE " reads as true, and "yes" fails.
        const QString value = text(name).trimmed().toLower();
        if (value.isEmpty())
            return fallback;
        if (value == u"true"_s || value == u"1"_s)
            return true;
        if (value == u"false"_s || value == u"0"_s)
            return false;
        fail(u"%1=\"%2\" is neither true nor false"_s.arg(name, value));
    }

    QColor color(const QString &name, const QColor &fallback) const
    {
        const QString value = text(name).trimmed();
        if (value.isEmpty())
            return fallback;
        // "none" gives an invalid, unset colour, unlike an empty attribute, which keeps the
        // fallback; anything QColor::fromString rejects fails.
        if (value == u"none"_s)
            return QColor();
        const QColor result = QColor::fromString(value);
        if (!result.isValid())
            fail(u"%1=\"%2\" is not a colour"_s.arg(name, value));
        return result;
    }

    template <typename Enum, std::size_t N>
    Enum choice(const QString &name, const NameToValue (&table)[N], Enum fallback) const
    {
        // The match is exact and case-sensitive, so "Left" is refused where "left" is accepted.
        const QString value = text(name).trimmed();
        if (value.isEmpty())
            return fallback;
        for (const NameToValue &entry : table)
        {
            if (value == QStringView(entry.name))
                return static_cast<Enum>(entry.value);
        }
        fail(u"%1=\"%2\" is not a known value"_s.arg(name, value));
    }

    QImage image()
    {
        // readElementText consumes the element through its end tag, so the caller needs no skip
        // afterwards; empty content gives a null image without any error.
        QByteArray data = QByteArray::fromBase64(m_xml.readElementText().trimmed().toLatin1());
        QImage result;
        if (data.isEmpty())
            return result;
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        // The size is in the picture's header: a few kilobytes of file may stand for a picture
        // of hundreds of megabytes, which is refused before it is drawn.
        const QSize size = reader.size();
        if (size.isValid())
        {
            // Counts four bytes per pixel, summed over every picture and background in the file: a
            // 2000 by 1500 picture adds 12,000,000 bytes. A header that gives no size is not
            // counted.
            m_pictureBytes += qint64(size.width()) * size.height() * 4;
            if (m_pictureBytes > m_budget.maxPictureBytes)
                fail(u"the pictures take more than %1 MB once drawn"_s.arg(m_budget.maxPictureBytes >> 20),
                     LAYOUT_PICTURES_TOO_LARGE);
        }
        if (!reader.read(&result))
            fail(u"an embedded picture cannot be read"_s);
        return result;
    }

    QRectF bounds() const
    {
        // Missing position or size attributes default to zero.
        return QRectF(number(u"left"_s, 0), number(u"top"_s, 0), number(u"width"_s, 0), number(u"height"_s, 0));
    }

    ReportPage readPage()
    {
        ReportPage page;
        page.name = text(u"name"_s);
        page.paperWidth = number(u"width"_s, page.paperWidth);
        page.paperHeight = number(u"height"_s, page.paperHeight);
        page.paperSize = int(number(u"paperSize"_s, page.paperSize));
        // The orientation text must be exactly "portrait" or "landscape"; only the flag is set,
        // with no margin rotation or paper swap as toggleOrientation does.
        const QString orientation = text(u"orientation"_s, u"portrait"_s);
        if (orientation != u"portrait"_s && orientation != u"landscape"_s)
            fail(u"orientation=\"%1\" is neither portrait nor landscape"_s.arg(orientation));
        page.landscape = orientation == u"landscape"_s;
        page.marginLeft = number(u"marginLeft"_s, page.marginLeft);
        page.marginRight = number(u"marginRight"_s, page.marginRight);
        page.marginTop = number(u"marginTop"_s, page.marginTop);
        page.marginBottom = number(u"marginBottom"_s, page.marginBottom);
        page.visible = flag(u"visible"_s, true);
        while (m_xml.readNextStartElement())
        {
            if (m_xml.name() == u"background"_s)
            {
                // printable is read before image(), which leaves the start element and with it the
                // attributes.
                page.backgroundPrintable = flag(u"printable"_s, false);
                page.background = image();
            }
            else if (m_xml.name() == u"band"_s)
            {
                if (page.bands.size() >= MAX_BANDS)
                    fail(u"more than %1 bands on a page"_s.arg(MAX_BANDS));
                countElement();
                page.bands.push_back(readBand());
            }
            else
                fail(u"unknown element <%1> in <page>"_s.arg(m_xml.name()));
        }
        return page;
    }

    ReportBand readBand()
    {
        ReportBand band;
        // choice would fall back to MasterData on an absent type, so the empty test after it makes
        // type required; an unknown spelling has already failed inside choice.
        band.type = choice(u"type"_s, BAND_TYPES, BandType::MasterData);
        if (text(u"type"_s).isEmpty())
            fail(u"a band needs a type"_s);
        band.name = text(u"name"_s);
        band.height = number(u"height"_s, band.height);
        band.visible = flag(u"visible"_s, true);
        band.stretch = flag(u"stretch"_s, false);
        band.dataSet = text(u"dataSet"_s);
        band.parentBand = text(u"parentBand"_s);
        // Every child of a band is an object; readObject refuses names it does not know.
        while (m_xml.readNextStartElement())
        {
            if (band.objects.size() >= MAX_OBJECTS)
                fail(u"more than %1 objects in a band"_s.arg(MAX_OBJECTS));
            countElement();
            band.objects.push_back(readObject());
        }
        return band;
    }

    void readFrameAndFill(ReportObject &object) const
    {
        // A comma list such as "left, bottom" ORs the sides together; "none" adds nothing, and any
        // other word fails.
        const QString sides = text(u"frame"_s).trimmed();
        for (const QString &side : sides.split(u',', Qt::SkipEmptyParts))
        {
            const QString s = side.trimmed();
            if (s == u"all"_s)
                object.frameSides |= FrameAll;
            else if (s == u"left"_s)
                object.frameSides |= FrameLeft;
            else if (s == u"top"_s)
                object.frameSides |= FrameTop;
            else if (s == u"right"_s)
                object.frameSides |= FrameRight;
            else if (s == u"bottom"_s)
                object.frameSides |= FrameBottom;
            else if (s != u"none"_s)
                fail(u"frame side \"%1\" is not known"_s.arg(s));
        }
        object.frameWidth = number(u"frameWidth"_s, object.frameWidth);
        object.frameColor = color(u"frameColor"_s, object.frameColor);
        // Fill has no inherited default: an absent fill means an invalid colour, that is, no fill.
        object.fill = color(u"fill"_s, QColor());
    }

    ReportObject readObject()
    {
        ReportObject object;
        const QStringView element = m_xml.name();
        object.name = text(u"name"_s);
        object.bounds = bounds();
        object.visible = flag(u"visible"_s, true);
        if (element == u"memo"_s)
        {
            object.kind = ObjectKind::Memo;
            object.text = text(u"text"_s);
            object.font.family = text(u"font"_s, object.font.family);
            object.font.size = number(u"size"_s, object.font.size);
            object.font.bold = flag(u"bold"_s, false);
            object.font.italic = flag(u"italic"_s, false);
            object.font.underline = flag(u"underline"_s, false);
            object.font.color = color(u"color"_s, object.font.color);
            object.hAlign = choice(u"align"_s, H_ALIGNS, HAlign::Left);
            object.vAlign = choice(u"valign"_s, V_ALIGNS, VAlign::Top);
            object.rightToLeft = flag(u"rtl"_s, false);
            object.wordWrap = flag(u"wordWrap"_s, true);
            object.html = flag(u"html"_s, false);
            object.displayFormat = choice(u"format"_s, FORMATS, DisplayFormat::Text);
            object.formatString = text(u"formatString"_s);
            object.stretch = flag(u"stretch"_s, false);
            object.shrinkToFit = flag(u"shrinkToFit"_s, false);
            readFrameAndFill(object);
            // A memo nested past the limits could never be printed: the layout is refused now,
            // when its sheet is read, not later in the middle of a print.
            check(checkTextDepth(object.text));
            if (object.html)
                check(checkMarkupDepth(object.text));
            while (m_xml.readNextStartElement())
            {
                // A memo may hold only highlight children; each is counted against the budget and
                // has its condition depth-checked as it is read.
                if (m_xml.name() != u"highlight"_s)
                    fail(u"unknown element <%1> in <memo>"_s.arg(m_xml.name()));
                countElement();
                Highlight highlight;
                highlight.condition = text(u"condition"_s);
                check(checkScriptDepth(highlight.condition));
                highlight.fill = color(u"fill"_s, QColor());
                highlight.fontColor = color(u"fontColor"_s, QColor());
                highlight.active = flag(u"active"_s, true);
                object.highlights.push_back(highlight);
                // Consumes the highlight's end tag so the loop's next read sees its sibling.
                m_xml.skipCurrentElement();
            }
        }
        else if (element == u"picture"_s)
        {
            object.kind = ObjectKind::Picture;
            object.pictureLink = text(u"link"_s);
            object.keepAspect = flag(u"keepAspect"_s, true);
            object.center = flag(u"center"_s, true);
            readFrameAndFill(object);
            // The frame attributes are read before image(), which moves past the start element.
            object.picture = image();
        }
        else if (element == u"line"_s)
        {
            object.kind = ObjectKind::Line;
            // A line stores its stroke width and colour in the frame fields, read here from
            // lineWidth and color.
            object.frameWidth = number(u"lineWidth"_s, object.frameWidth);
            object.frameColor = color(u"color"_s, object.frameColor);
            // Line and shape have no children; skipping to the end tag keeps the band's loop in
            // step and ignores anything inside.
            m_xml.skipCurrentElement();
        }
        else if (element == u"shape"_s)
        {
            object.kind = ObjectKind::Shape;
            object.shape = choice(u"shape"_s, SHAPES, ShapeKind::Rectangle);
            object.cornerRadius = number(u"cornerRadius"_s, object.cornerRadius);
            readFrameAndFill(object);
            // With no frame attribute a shape is framed all round; an explicit "none" keeps it
            // unframed.
            if (object.frameSides == FrameNone && text(u"frame"_s).isEmpty())
                object.frameSides = FrameAll;
            m_xml.skipCurrentElement();
        }
        else
            fail(u"unknown object <%1>"_s.arg(element));
        return object;
    }

    QXmlStreamReader m_xml;
    const LayoutBudget m_budget;
    qint64 m_elements = 0;
    qint64 m_pictureBytes = 0;
};
} // namespace

// E.g. margins left 10, top 20, right 30, bottom 40 turn into 20, 30, 40, 10 and return to 10, 20,
// 30, 40 on the next toggle; width and height swap each time.
void ReportPage::toggleOrientation()
{
    // Turning to landscape rotates the margins one way and turning back the other way, so two
    // toggles give the page back as it was.
    const double left = marginLeft;
    if (!landscape)
    {
        marginLeft = marginTop;
        marginTop = marginRight;
        marginRight = marginBottom;
        marginBottom = left;
    }
    else
    {
        marginLeft = marginBottom;
        marginBottom = marginRight;
        marginRight = marginTop;
        marginTop = left;
    }
    landscape = !landscape;
    std::swap(paperWidth, paperHeight);
}

// Returns the first page whose name matches, case ignored; null when none does.
ReportPage *ReportLayout::page(const QString &name)
{
    for (ReportPage &p : pages)
    {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

// Lists objects in page, band and object order; the pointers hold while no band's object list
// changes.
std::vector<ReportObject *> ReportLayout::allObjects()
{
    std::vector<ReportObject *> result;
    for (ReportPage &p : pages)
        for (ReportBand &band : p.bands)
            for (ReportObject &object : band.objects)
                result.push_back(&object);
    return result;
}

// The match ignores case; the first match in allObjects order wins when names repeat.
ReportObject *ReportLayout::findObject(const QString &name)
{
    for (ReportObject *object : allObjects())
    {
        if (object->name.compare(name, Qt::CaseInsensitive) == 0)
            return object;
    }
    return nullptr;
}

const ReportObject *ReportLayout::findObject(const QString &name) const
{
    // The non-const overload changes nothing, so the cast only lets the const overload reuse it.
    return const_cast<ReportLayout *>(this)->findObject(name);
}

ReportObject *ReportLayout::findMemoByText(const QString &text, bool partial)
{
    // Both sides are trimmed and lowered; with partial set, an empty wanted text matches the first
    // memo, since every string contains it.
    const QString wanted = text.trimmed().toLower();
    for (ReportObject *object : allObjects())
    {
        if (object->kind != ObjectKind::Memo)
            continue;
        const QString own = object->text.trimmed().toLower();
        if (partial ? own.contains(wanted) : own == wanted)
            return object;
    }
    return nullptr;
}

Result<ReportLayout> readReportLayout(const QByteArray &xml)
{
    // Reads under the LayoutBudget's default limits.
    return readReportLayout(xml, LayoutBudget{});
}

Result<ReportLayout> readReportLayout(const QByteArray &xml, const LayoutBudget &budget)
{
    try
    {
        // Every failure inside the reader arrives as LayoutError and leaves with its code and a
        // line-numbered message.
        return Reader(xml, budget).read();
    }
    catch (const LayoutError &error)
    {
        return makeError(error.code, u"report layout: "_s + error.message);
    }
}

// Gives the spelling the layout reader accepts; a type missing from BAND_TYPES gives an empty
// string.
QString bandTypeName(BandType type)
{
    for (const NameToValue &entry : BAND_TYPES)
    {
        if (entry.value == int(type))
            return QString::fromUtf16(entry.name);
    }
    return QString();
}
} // namespace Durvan::Report
