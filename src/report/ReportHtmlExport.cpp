/*
 * Writes a prepared report as one standalone HTML file. Each page becomes a box of the paper's
 * size in millimetres, and each object becomes an absolutely placed element inside it, written in
 * the order page.objects holds them. Memos become styled divs, pictures embedded PNG data URLs,
 * lines border boxes or small SVG drawings, and shapes framed, filled divs. The whole text is
 * built in memory and handed to SaveFileWhole once.
 */
#include "report/ReportDocumentExport.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTextDocument>

#include "foundation/SaveWhole.h"
#include "report/NumberIsolation.h"
#include "report/PreparedReport.h"
#include "report/ReportMarkup.h"
#include "report/ReportPainter.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// Two decimals and a unit, e.g. 12.5 gives "12.50mm"; every position and size in the output goes
// through it.
QString mm(double value)
{
    return QString::number(value, 'f', 2) + u"mm"_s;
}

// Gives #rrggbb with the alpha dropped, so a half-transparent colour is written opaque.
QString cssColour(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

// Encodes the picture as PNG in memory so the file needs no side files; the header's img-src rule
// admits only such data: URLs.
QString pngDataUrl(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64());
}

// Gives nothing when there is no side or no width; otherwise one CSS border per side set, e.g.
// left and bottom give two declarations of the same line.
QString borders(const ReportObject &object)
{
    if (object.frameSides == FrameNone || object.frameWidth <= 0)
        return QString();
    const QString line = mm(object.frameWidth) + u" solid "_s + cssColour(object.frameColor);
    QString css;
    if (object.frameSides & FrameLeft)
        css += u"border-left:"_s + line + u';';
    if (object.frameSides & FrameTop)
        css += u"border-top:"_s + line + u';';
    if (object.frameSides & FrameRight)
        css += u"border-right:"_s + line + u';';
    if (object.frameSides & FrameBottom)
        css += u"border-bottom:"_s + line + u';';
    return css;
}

QString place(const QRectF &bounds)
{
    return u"left:"_s + mm(bounds.left()) + u";top:"_s + mm(bounds.top()) + u";width:"_s + mm(bounds.width())
           + u";height:"_s + mm(bounds.height()) + u';';
}

// Markup of a memo goes through Qt's rich-text reader, which keeps formatting only: scripts,
// event attributes and unknown elements do not survive it.
QString cleanMarkup(const QString &html)
{
    // A memo nested past the markup depth limit is shown as its literal, escaped text instead of
    // being parsed.
    if (!checkMarkupDepth(html))
        return QString(html).toHtmlEscaped();
    QTextDocument document;
    document.setHtml(normaliseHtmlColours(html));
    const QString full = document.toHtml();
    // Only what lies between the body tags Qt writes is kept; if either tag cannot be found, the
    // memo comes out empty.
    const qsizetype bodyOpen = full.indexOf(u"<body"_s);
    const qsizetype bodyStart = full.indexOf(u'>', bodyOpen) + 1;
    const qsizetype bodyEnd = full.lastIndexOf(u"</body>"_s);
    return bodyOpen < 0 || bodyEnd < bodyStart ? QString() : full.mid(bodyStart, bodyEnd - bodyStart);
}

// A number set apart left to right (an amount, a count, a calculation, a code) stays one stretch
// that never breaks inside; a stretch holding markup keeps its isolate marks, which browsers
// honour as they are.
QString isolatedNumbers(const QString &html)
{
    // U+2066 and U+2069 are the Unicode left-to-right isolate and pop marks; the character class
    // excludes '<' and '>', so only a stretch of plain text becomes a span.
    static const QRegularExpression isolated(u"\u2066([^\u2066\u2069<>]*)\u2069"_s);
    QString result = html;
    result.replace(isolated, u"<span dir=\"ltr\" style=\"unicode-bidi:isolate;white-space:nowrap\">\\1</span>"_s);
    return result;
}

QString memoHtml(const ReportObject &memo)
{
    QString css = place(memo.bounds) + borders(memo);
    // A fill that is unset or fully transparent adds no background.
    if (memo.fill.isValid() && memo.fill.alpha() > 0)
        css += u"background:"_s + cssColour(memo.fill) + u';';
    // Quotes and '<' are removed from the family so it cannot end the quoted CSS name or the style
    // attribute.
    css += u"font-family:'"_s + QString(memo.font.family).remove(u'\'').remove(u'"').remove(u'<')
           + u"',Vazir,sans-serif;font-size:"_s + QString::number(memo.font.size) + u"pt;color:"_s
           + cssColour(memo.font.color) + u';';
    if (memo.font.bold)
        css += u"font-weight:bold;"_s;
    if (memo.font.italic)
        css += u"font-style:italic;"_s;
    if (memo.font.underline)
        css += u"text-decoration:underline;"_s;
    switch (memo.hAlign)
    {
    case HAlign::Left:
        css += u"text-align:left;"_s;
        break;
    case HAlign::Right:
        css += u"text-align:right;"_s;
        break;
    case HAlign::Center:
        css += u"text-align:center;"_s;
        break;
    case HAlign::Justify:
        css += u"text-align:justify;"_s;
        break;
    }
    // Top needs nothing; the other two make the div a column flexbox whose single child, the inner
    // span, is pushed to the middle or the bottom.
    switch (memo.vAlign)
    {
    case VAlign::Top:
        break;
    case VAlign::Center:
        css += u"display:flex;flex-direction:column;justify-content:center;"_s;
        break;
    case VAlign::Bottom:
        css += u"display:flex;flex-direction:column;justify-content:flex-end;"_s;
        break;
    }
    // One amount, count or code reads left to right on one line, as the other outputs lay it out.
    const bool oneNumber = isOneNumberLike(memo.text, memo.html);
    // A one-number memo gets nowrap, which still folds spaces; a memo without word wrap gets pre,
    // keeping its spaces and line breaks; otherwise the .m class's pre-wrap holds.
    if (!memo.wordWrap || oneNumber)
        css += oneNumber ? u"white-space:nowrap;"_s : u"white-space:pre;"_s;
    const QString body = isolatedNumbers(memo.html ? cleanMarkup(memo.text) : memo.text.toHtmlEscaped());
    // A one-number memo is always written ltr, even when the memo is right to left.
    return u"<div class=\"m\" dir=\""_s + (memo.rightToLeft && !oneNumber ? u"rtl"_s : u"ltr"_s) + u"\" style=\""_s
           + css + u"\"><span>"_s + body + u"</span></div>\n"_s;
}

QString pictureHtml(const ReportObject &object)
{
    // A link is read from its path at export time and replaces the embedded picture; a picture
    // that cannot be read leaves only the bordered box.
    const QImage image = object.pictureLink.isEmpty() ? object.picture : QImage(object.pictureLink);
    QString html = u"<div style=\""_s + place(object.bounds) + borders(object) + u"\">"_s;
    if (!image.isNull())
        html += u"<img alt=\"\" src=\""_s + pngDataUrl(image) + u"\" style=\"width:100%;height:100%;object-fit:"_s
                + (object.keepAspect ? u"contain"_s : u"fill"_s) + u"\">"_s;
    return html + u"</div>\n"_s;
}

QString lineHtml(const ReportObject &object)
{
    const QString stroke = mm(object.frameWidth) + u" solid "_s + cssColour(object.frameColor);
    const QRectF &b = object.bounds;
    // A level or upright line is the edge of an empty box.
    if (b.height() == 0 || b.width() == 0)
        return u"<div style=\""_s + place(b.normalized()) + (b.height() == 0 ? u"border-top:"_s : u"border-left:"_s)
               + stroke + u"\"></div>\n"_s;
    // The SVG spans the normalised box and the line's ends are measured from its top-left corner,
    // so the direction survives: left 10, top 20, width 30, height -10 gives a box at top 10 with
    // height 10, and a line from (0,10) to (30,0).
    const QRectF box = b.normalized();
    return u"<svg style=\""_s + place(box) + u"\" viewBox=\"0 0 "_s + QString::number(box.width()) + u' '
           + QString::number(box.height()) + u"\"><line x1=\""_s + QString::number(b.left() - box.left())
           + u"\" y1=\""_s + QString::number(b.top() - box.top()) + u"\" x2=\""_s
           + QString::number(b.right() - box.left()) + u"\" y2=\""_s + QString::number(b.bottom() - box.top())
           + u"\" stroke=\""_s + cssColour(object.frameColor) + u"\" stroke-width=\""_s
           + QString::number(object.frameWidth) + u"\"/></svg>\n"_s;
}

QString shapeHtml(const ReportObject &object)
{
    QString css = place(object.bounds);
    // Unlike memos and pictures, a shape with any side set is framed on all four sides.
    if (object.frameSides != FrameNone && object.frameWidth > 0)
        css += u"border:"_s + mm(object.frameWidth) + u" solid "_s + cssColour(object.frameColor) + u';';
    if (object.fill.isValid())
        css += u"background:"_s + cssColour(object.fill) + u';';
    if (object.shape == ShapeKind::RoundRectangle)
        css += u"border-radius:"_s + mm(object.cornerRadius) + u';';
    else if (object.shape == ShapeKind::Ellipse)
        css += u"border-radius:50%;"_s;
    return u"<div style=\""_s + css + u"\"></div>\n"_s;
}
} // namespace

Result<void> exportHtml(const PreparedReport &report, const QString &path)
{
    if (report.pages.empty())
        return makeError(1, u"the report has no pages"_s);
    // default-src 'none' blocks scripts and any outside fetch; only data: images and the inline
    // styles written here are allowed.
    QString html = u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                   "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
                   "style-src 'unsafe-inline'\">\n<title>"_s
                   + report.name.toHtmlEscaped()
                   + u"</title>\n<style>\nbody{margin:0;background:#fff}\n"
                     ".page{position:relative;overflow:hidden;margin:0 0 8mm 0;page-break-after:always}\n"
                     ".page>div,.page>svg{position:absolute;box-sizing:border-box;overflow:hidden}\n"
                     ".m{white-space:pre-wrap;line-height:1.35;padding:0.3mm 0.8mm}\n</style></head><body>\n"_s;
    for (const PreparedPage &page : report.pages)
    {
        html += u"<div class=\"page\" style=\"width:"_s + mm(page.paperWidth) + u";height:"_s + mm(page.paperHeight)
                + u"\">\n"_s;
        for (const ReportObject &object : page.objects)
        {
            switch (object.kind)
            {
            case ObjectKind::Memo:
                html += memoHtml(object);
                break;
            case ObjectKind::Picture:
                html += pictureHtml(object);
                break;
            case ObjectKind::Line:
                html += lineHtml(object);
                break;
            case ObjectKind::Shape:
                html += shapeHtml(object);
                break;
            }
        }
        html += u"</div>\n"_s;
    }
    html += u"</body></html>\n"_s;
    if (const Result<void> saved = Durvan::SaveFileWhole(path, html.toUtf8()); !saved)
        return CannotWrite(path, saved.error());
    return {};
}
} // namespace Durvan::Report
