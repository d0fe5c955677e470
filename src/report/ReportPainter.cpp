#include "report/ReportPainter.h"

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextLayout>

#include "report/FrameLines.h"
#include "report/NumberIsolation.h"
#include "report/PreparedReport.h"
#include "report/ReportMarkup.h"
#include "sheet/NumberReading.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// Space between a memo's frame and its text.
constexpr double GAP_X_MM = 0.8;
constexpr double GAP_Y_MM = 0.3;

double px(double mm)
{
    return mm * LAYOUT_PX_PER_MM;
}

const QPaintDevice *measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(LAYOUT_DPI / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

bool isLatinLetter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

bool isWordPart(QChar c)
{
    return isLatinLetter(c) || (c >= u'0' && c <= u'9');
}

// Characters that join the parts of a code ("AB-12", "v2.0", "ISO_9001") when both sides are
// letters or digits.
bool isJoiner(QChar c)
{
    return c == u'-' || c == u'_' || c == u'.' || c == u'/';
}

QString withPersianDigits(const QString &text, bool insideHtml)
{
    // Digits inside markup ("#FF0000", "&#10;") are not text and stay as they are.
    const qsizetype size = text.size();
    std::vector<bool> isText(std::size_t(size), true);
    if (insideHtml)
    {
        QChar closing;
        for (qsizetype i = 0; i < size; ++i)
        {
            const QChar c = text.at(i);
            if (!closing.isNull())
            {
                isText[std::size_t(i)] = false;
                if (c == closing)
                    closing = QChar();
            }
            else if (c == u'<' || c == u'&')
            {
                isText[std::size_t(i)] = false;
                closing = c == u'<' ? u'>' : u';';
            }
        }
    }
    const auto textAt = [&](qsizetype i) { return i >= 0 && i < size && isText[std::size_t(i)]; };
    const auto partAt = [&](qsizetype i) { return textAt(i) && isWordPart(text.at(i)); };
    const auto persian = [](QChar c) { return c >= u'0' && c <= u'9' ? QChar(c.unicode() + 0x06F0 - u'0') : c; };

    QString result = text;
    // A text the grid works out as a calculation ("2*3x4/2", "2x1500") is one number whose "x" is
    // an operator, not a letter: all its digits take the Persian forms, as those of "2.5*2" do.
    QString shown;
    for (qsizetype i = 0; i < size; ++i)
    {
        if (textAt(i) && text.at(i) != LEFT_TO_RIGHT_ISOLATE && text.at(i) != POP_DIRECTIONAL_ISOLATE)
            shown += text.at(i);
    }
    if (IsCalculationText(shown))
    {
        for (qsizetype i = 0; i < size; ++i)
        {
            if (textAt(i))
                result[i] = persian(text.at(i));
        }
        return result;
    }

    // A word of Latin letters and digits is a name or a code ("A4", "B2B", "AB-12"): its digits
    // stay as typed. Digits standing alone are numbers and take the Persian forms.
    qsizetype i = 0;
    while (i < size)
    {
        if (!partAt(i))
        {
            ++i;
            continue;
        }
        qsizetype end = i;
        bool latin = false;
        while (partAt(end) || (textAt(end) && isJoiner(text.at(end)) && partAt(end - 1) && partAt(end + 1)))
        {
            latin = latin || isLatinLetter(text.at(end));
            ++end;
        }
        if (!latin)
        {
            for (qsizetype k = i; k < end; ++k)
                result[k] = persian(text.at(k));
        }
        i = end;
    }
    return result;
}

Qt::Alignment horizontalAlignment(HAlign align)
{
    switch (align)
    {
    case HAlign::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case HAlign::Center:
        return Qt::AlignHCenter;
    case HAlign::Justify:
        return Qt::AlignJustify;
    case HAlign::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

QTextOption textOption(const ReportObject &memo)
{
    QTextOption option(horizontalAlignment(memo.hAlign));
    option.setTextDirection(memo.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(memo.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    return option;
}

QString htmlOf(const QString &text)
{
    QString html = normaliseHtmlColours(text);
    html.replace(u"\r\n"_s, u"<br/>"_s);
    html.replace(u'\n', u"<br/>"_s);
    html.replace(u'\r', u"<br/>"_s);
    return html;
}

} // namespace

// A memo's text, laid out at its width in layout pixels.
class MemoText
{
public:
    MemoText(const ReportObject &memo, const QString &memoText, const QFont &font, double widthPx) : m_widthPx(widthPx)
    {
        // A memo that is one amount, count, calculation or code is laid out left to right as it
        // stands, without its isolate marks: a PDF would carry them as invisible letters of its
        // text, and readers then split or reorder the line.
        const bool oneNumber = isOneNumberLike(memoText, memo.html);
        QString text = memoText;
        if (oneNumber)
            text.remove(LEFT_TO_RIGHT_ISOLATE).remove(POP_DIRECTIONAL_ISOLATE);
        QTextOption option = textOption(memo);
        if (oneNumber)
            option.setTextDirection(Qt::LeftToRight);
        // Markup nested past the limits is shown as its plain text rather than laid out; the
        // engine has refused such a memo already, this keeps every other caller safe too.
        if (memo.html && checkMarkupDepth(text))
        {
            m_document = std::make_unique<QTextDocument>();
            m_document->documentLayout()->setPaintDevice(const_cast<QPaintDevice *>(measureDevice()));
            m_document->setDocumentMargin(0);
            m_document->setDefaultFont(font);
            m_document->setDefaultTextOption(option);
            m_document->setHtml(htmlOf(text));
            m_document->setTextWidth(memo.wordWrap ? widthPx : -1);
            m_height = m_document->size().height();
            m_width = m_document->idealWidth();
            return;
        }
        QString plain = text;
        plain.replace(u"\r\n"_s, QString(QChar::LineSeparator));
        plain.replace(u'\n', QChar::LineSeparator);
        plain.replace(u'\r', QChar::LineSeparator);
        m_layout = std::make_unique<QTextLayout>(plain, font, measureDevice());
        m_layout->setTextOption(option);
        m_layout->setCacheEnabled(true);
        m_layout->beginLayout();
        double y = 0;
        for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine())
        {
            line.setLineWidth(widthPx);
            line.setPosition(QPointF(0, y));
            y += line.height();
            m_width = std::max(m_width, line.naturalTextWidth());
        }
        m_layout->endLayout();
        m_height = y;
    }

    double height() const { return m_height; }
    double naturalWidth() const { return m_width; }
    double widthPx() const { return m_widthPx; }

    void draw(QPainter &painter, const QPointF &at, const QColor &color) const
    {
        if (m_document)
        {
            painter.save();
            painter.translate(at);
            QAbstractTextDocumentLayout::PaintContext context;
            context.palette.setColor(QPalette::Text, color);
            m_document->documentLayout()->draw(&painter, context);
            painter.restore();
            return;
        }
        painter.setPen(color);
        m_layout->draw(&painter, at);
    }

private:
    std::unique_ptr<QTextDocument> m_document;
    std::unique_ptr<QTextLayout> m_layout;
    double m_widthPx = 0;
    double m_height = 0;
    double m_width = 0;
};

namespace
{
void addFrame(FrameLines &frames, const ReportObject &object, const QRectF &rect)
{
    if (object.frameSides == FrameNone || object.frameWidth <= 0)
        return;
    const double width = px(object.frameWidth);
    if (object.frameSides & FrameLeft)
        frames.add(QLineF(rect.topLeft(), rect.bottomLeft()), object.frameColor, width);
    if (object.frameSides & FrameTop)
        frames.add(QLineF(rect.topLeft(), rect.topRight()), object.frameColor, width);
    if (object.frameSides & FrameRight)
        frames.add(QLineF(rect.topRight(), rect.bottomRight()), object.frameColor, width);
    if (object.frameSides & FrameBottom)
        frames.add(QLineF(rect.bottomLeft(), rect.bottomRight()), object.frameColor, width);
}

QRectF pxRect(const QRectF &mm)
{
    return QRectF(px(mm.left()), px(mm.top()), px(mm.width()), px(mm.height()));
}

// The width painting gives a memo's text, in layout pixels.
double textWidthPx(const ReportObject &memo)
{
    return px(memo.bounds.width()) - 2 * px(GAP_X_MM);
}

void appendBits(QString &key, quint64 bits)
{
    for (int shift = 0; shift < 64; shift += 16)
        key += QChar(char16_t(bits >> shift));
}

// What decides a laid-out text: the text, the font, the width to a hundredth of a pixel and the
// memo's switches. Numbers go in as their bits; formatting them cost more than many a lookup saved.
QString textKey(const ReportObject &memo, const FontSpec &font, const QString &text, double widthPx)
{
    QString key;
    key.reserve(text.size() + font.family.size() + 17);
    key += text;
    key += QChar(0x1F);
    key += font.family;
    key += QChar(0x1F);
    appendBits(key, std::bit_cast<quint64>(font.size));
    // A layout may give any width, far beyond what a whole number holds: the rounded width goes in
    // as its bits too.
    appendBits(key, std::bit_cast<quint64>(std::round(widthPx * 100)));
    key += QChar(u'0' + int(font.bold) + 2 * int(font.italic) + 4 * int(font.underline) + 8 * int(memo.rightToLeft)
                 + 16 * int(memo.wordWrap) + 32 * int(memo.html));
    key += QChar(u'0' + int(memo.hAlign));
    return key;
}

std::shared_ptr<const MemoText> laidOutText(const ReportObject &memo, const FontSpec &font, const QString &text,
                                            double widthPx, MemoTextCache *cache)
{
    if (!cache)
        return std::make_shared<const MemoText>(memo, text, makeFont(font), widthPx);
    const QString key = textKey(memo, font, text, widthPx);
    if (std::shared_ptr<const MemoText> found = cache->find(key))
        return found;
    auto made = std::make_shared<const MemoText>(memo, text, makeFont(font), widthPx);
    cache->insert(key, made);
    return made;
}

void paintMemoText(QPainter &painter, const ReportObject &memo, const PaintOptions &options)
{
    const QRectF rect = pxRect(memo.bounds);
    QString text = memo.text;
    const bool otherDigits = options.persianDigitsInRtl && memo.rightToLeft;
    if (otherDigits)
        text = withPersianDigits(text, memo.html);
    if (!text.isEmpty())
    {
        const QRectF inner = rect.adjusted(px(GAP_X_MM), px(GAP_Y_MM), -px(GAP_X_MM), -px(GAP_Y_MM));
        // The text the run measured is this very text at this width unless the digits changed.
        const bool asMeasured =
            !otherDigits && memo.laidOut && std::abs(memo.laidOut->widthPx() - inner.width()) < 1e-6;
        const std::shared_ptr<const MemoText> cached =
            asMeasured ? memo.laidOut : laidOutText(memo, memo.font, text, inner.width(), options.textCache);
        const MemoText &laidOut = *cached;
        double y = inner.top();
        if (memo.vAlign == VAlign::Center)
            y += (inner.height() - laidOut.height()) / 2;
        else if (memo.vAlign == VAlign::Bottom)
            y += inner.height() - laidOut.height();
        // Clipping costs every output a state change per memo; text that fits the memo needs none.
        const bool fits = laidOut.height() <= rect.height() && y >= rect.top()
                          && laidOut.naturalWidth() <= inner.width() + px(GAP_X_MM);
        if (fits)
            laidOut.draw(painter, QPointF(inner.left(), y), memo.font.color);
        else
        {
            painter.save();
            painter.setClipRect(rect, Qt::IntersectClip);
            laidOut.draw(painter, QPointF(inner.left(), y), memo.font.color);
            painter.restore();
        }
    }
}

// The colour as it shows on white paper, with no transparency left.
QColor onPaper(const QColor &color)
{
    const double a = color.alphaF();
    const auto mix = [a](int channel) { return qRound(channel * a + 255 * (1 - a)); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

// The picture as it shows over `under`, with no alpha channel left.
QImage flattened(const QImage &image, const QColor &under)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.setDevicePixelRatio(image.devicePixelRatio());
    flat.fill(under);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

void paintMemo(QPainter &painter, const ReportObject &memo, const PaintOptions &options, FrameLines &frames)
{
    const QRectF rect = pxRect(memo.bounds);
    if (memo.fill.isValid() && memo.fill.alpha() > 0)
        painter.fillRect(rect, options.opaque ? onPaper(memo.fill) : memo.fill);
    paintMemoText(painter, memo, options);
    addFrame(frames, memo, rect);
}

void paintPicture(QPainter &painter, const ReportObject &object, const PaintOptions &options, FrameLines &frames)
{
    const QRectF rect = pxRect(object.bounds);
    const bool filled = object.fill.isValid() && object.fill.alpha() > 0;
    if (filled)
        painter.fillRect(rect, options.opaque ? onPaper(object.fill) : object.fill);
    QImage image = object.picture;
    if (!object.pictureLink.isEmpty())
        image = QImage(object.pictureLink);
    if (options.opaque)
        image = flattened(image, filled ? onPaper(object.fill) : QColor(Qt::white));
    if (!image.isNull())
    {
        QRectF target = rect;
        if (object.keepAspect)
        {
            QSizeF size = image.size();
            size.scale(rect.size(), Qt::KeepAspectRatio);
            target.setSize(size);
            if (object.center)
                target.moveCenter(rect.center());
        }
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
        painter.restore();
    }
    addFrame(frames, object, rect);
}

void paintShape(QPainter &painter, const ReportObject &object, const PaintOptions &options)
{
    const QRectF rect = pxRect(object.bounds);
    if (object.frameSides != FrameNone && object.frameWidth > 0)
        painter.setPen(QPen(object.frameColor, px(object.frameWidth)));
    else
        painter.setPen(Qt::NoPen);
    if (!object.fill.isValid() || object.fill.alpha() == 0)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(options.opaque ? onPaper(object.fill) : object.fill);
    switch (object.shape)
    {
    case ShapeKind::Rectangle:
        painter.drawRect(rect);
        break;
    case ShapeKind::RoundRectangle:
        painter.drawRoundedRect(rect, px(object.cornerRadius), px(object.cornerRadius));
        break;
    case ShapeKind::Ellipse:
        painter.drawEllipse(rect);
        break;
    }
}
} // namespace

QFont makeFont(const FontSpec &fontSpec)
{
    QFont font(fontSpec.family);
    font.setPointSizeF(fontSpec.size);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

std::shared_ptr<const MemoText> layOutMemoText(const ReportObject &memo, const QString &text, MemoTextCache *cache)
{
    return laidOutText(memo, memo.font, text, textWidthPx(memo), cache);
}

double memoTextHeight(const MemoText &text)
{
    return text.height() / LAYOUT_PX_PER_MM + 2 * GAP_Y_MM;
}

double memoTextHeight(const ReportObject &memo, const QString &text, MemoTextCache *cache)
{
    return memoTextHeight(*layOutMemoText(memo, text, cache));
}

double fittingFontSize(const ReportObject &memo, const QString &text)
{
    const double widthPx = px(memo.bounds.width() - 2 * GAP_X_MM);
    const double heightPx = px(memo.bounds.height() - 2 * GAP_Y_MM);
    FontSpec fontSpec = memo.font;
    while (fontSpec.size > 2)
    {
        const MemoText laidOut(memo, text, makeFont(fontSpec), memo.wordWrap ? widthPx : 1e9);
        if (laidOut.naturalWidth() <= widthPx && laidOut.height() <= heightPx)
            break;
        fontSpec.size = std::max(2.0, fontSpec.size - 0.5);
    }
    return fontSpec.size;
}

double oneLineFontSize(const ReportObject &memo, const QString &text, MemoTextCache *cache,
                       std::shared_ptr<const MemoText> *laidOut)
{
    const double widthPx = px(memo.bounds.width() - 2 * GAP_X_MM);
    FontSpec fontSpec = memo.font;
    while (fontSpec.size > 2)
    {
        // Laid out at the memo's width as painting lays it out: no higher than the text that is
        // given all the room it wants, so on as many lines as the text has of its own. Text that
        // does not wrap has the same lines at any width, so one layout answers both. (A rich-text
        // document laid out a billion pixels wide breaks its lines anyway.)
        std::shared_ptr<const MemoText> atWidth;
        bool fits = false;
        if (!memo.wordWrap)
        {
            atWidth = laidOutText(memo, fontSpec, text, textWidthPx(memo), cache);
            fits = atWidth->naturalWidth() <= widthPx + 1;
        }
        else
        {
            const std::shared_ptr<const MemoText> unbroken = laidOutText(memo, fontSpec, text, px(1000), cache);
            if (unbroken->naturalWidth() <= widthPx + 1)
            {
                atWidth = laidOutText(memo, fontSpec, text, textWidthPx(memo), cache);
                fits = atWidth->height() <= unbroken->height() + 0.01;
            }
        }
        if (fits)
        {
            if (laidOut)
                *laidOut = atWidth;
            break;
        }
        fontSpec.size = std::max(2.0, fontSpec.size - 0.5);
    }
    return fontSpec.size;
}

QString normaliseHtmlColours(const QString &html)
{
    static const QRegularExpression eightDigits(u"(color\\s*=\\s*[\"']?#)[0-9A-Fa-f]{2}([0-9A-Fa-f]{6})"_s,
                                                QRegularExpression::CaseInsensitiveOption);
    QString result = html;
    result.replace(eightDigits, u"\\1\\2"_s);
    return result;
}

void paintPage(QPainter &painter, const PreparedPage &page, const PaintOptions &options)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (options.drawBackground && !page.background.isNull())
        painter.drawImage(QRectF(0, 0, px(page.paperWidth), px(page.paperHeight)),
                          options.opaque ? flattened(page.background, Qt::white) : page.background);
    FrameLines frames;
    for (const ReportObject &object : page.objects)
    {
        if (options.textOnly)
        {
            if (object.kind == ObjectKind::Memo)
                paintMemoText(painter, object, options);
            continue;
        }
        switch (object.kind)
        {
        case ObjectKind::Memo:
            paintMemo(painter, object, options, frames);
            break;
        case ObjectKind::Picture:
            paintPicture(painter, object, options, frames);
            break;
        case ObjectKind::Line:
            painter.setPen(QPen(object.frameColor, px(object.frameWidth)));
            painter.drawLine(QPointF(px(object.bounds.left()), px(object.bounds.top())),
                             QPointF(px(object.bounds.right()), px(object.bounds.bottom())));
            break;
        case ObjectKind::Shape:
            paintShape(painter, object, options);
            break;
        }
    }
    frames.draw(painter);
}

void paintPageOnDevice(QPainter &painter, const PreparedPage &page, double deviceDpi, const PaintOptions &options)
{
    painter.save();
    painter.scale(deviceDpi / LAYOUT_DPI, deviceDpi / LAYOUT_DPI);
    paintPage(painter, page, options);
    painter.restore();
}
} // namespace Durvan::Report
