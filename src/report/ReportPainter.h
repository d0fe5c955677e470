#pragma once

#include <memory>

#include <QHash>
#include <QString>

class QFont;
class QPainter;
class QPaintDevice;

namespace Durvan::Report
{
struct FontSpec;
struct PreparedPage;
struct ReportObject;

// Text is laid out for a 300 dpi device whatever the target is, and the painter is scaled to the
// target, so a page measures the same on screen, paper, PDF and picture.
constexpr double LAYOUT_DPI = 300;
constexpr double LAYOUT_PX_PER_MM = LAYOUT_DPI / 25.4;

class MemoText;

// Laid-out memo texts kept over the pages and passes of one output: an invoice repeats its
// texts from row to row, and the PDF paints every page twice.
class MemoTextCache
{
public:
    std::shared_ptr<const MemoText> find(const QString &key) const { return m_texts.value(key); }
    void insert(const QString &key, std::shared_ptr<const MemoText> text) { m_texts.insert(key, std::move(text)); }

private:
    QHash<QString, std::shared_ptr<const MemoText>> m_texts;
};

struct PaintOptions
{
    bool drawBackground = true;
    // Writes ASCII digits of right-to-left memos as Persian digits.
    bool persianDigitsInRtl = false;
    // Where laid-out texts are kept between memos; none: every memo is laid out anew.
    MemoTextCache *textCache = nullptr;
    // Only the memos' texts, for a pass that looks at nothing else.
    bool textOnly = false;
    // Nothing drawn see-through: pictures with an alpha channel and part-transparent fills are
    // laid on white paper first. A print system that turns a document for a PostScript printer
    // makes every page holding transparency one picture, its texts and lines included.
    bool opaque = false;
};

QFont makeFont(const FontSpec &fontSpec);
// The memo's text laid out at the memo's width as painting lays it out; kept in the cache when
// one is given.
std::shared_ptr<const MemoText> layOutMemoText(const ReportObject &memo, const QString &text,
                                               MemoTextCache *cache = nullptr);
// Height in millimetres that a memo needs for its laid-out text.
double memoTextHeight(const MemoText &text);
// Height in millimetres that the memo's text needs at the memo's width; the laid-out text is kept
// in the cache when one is given.
double memoTextHeight(const ReportObject &memo, const QString &text, MemoTextCache *cache = nullptr);
// The largest font size, in steps of half a point down to 2, at which the text fits the memo.
double fittingFontSize(const ReportObject &memo, const QString &text);
// The largest font size, in steps of half a point down to 2, at which the text stands on one
// line within the memo's width: an amount never breaks between its digits. The texts laid out
// on the way are kept in the cache when one is given; laidOut, when given, receives the text as
// painting will lay it out at that size (none when the size went down to 2).
double oneLineFontSize(const ReportObject &memo, const QString &text, MemoTextCache *cache = nullptr,
                       std::shared_ptr<const MemoText> *laidOut = nullptr);

// Draws a page; the painter's unit must be one layout pixel (LAYOUT_PX_PER_MM per millimetre).
void paintPage(QPainter &painter, const PreparedPage &page, const PaintOptions &options);
// Scales and draws a page onto a painter whose device has the given resolution.
void paintPageOnDevice(QPainter &painter, const PreparedPage &page, double deviceDpi, const PaintOptions &options);

// The colour form "#AARRGGBB" used in memo markup ignores its first byte: "#00FF0000" is red.
QString normaliseHtmlColours(const QString &html);
} // namespace Durvan::Report
