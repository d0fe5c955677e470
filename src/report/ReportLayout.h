#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include "foundation/Result.h"

// The report layout: pages of bands of objects, every length in millimetres, read from the XML
// that a sheet pack carries (docs/report-layout.md).
namespace Durvan::Report
{
class MemoText;

enum class BandType
{
    ReportTitle,
    PageHeader,
    Header,
    MasterData,
    Footer,
    Summary,
    PageFooter,
    Child,
};

enum class ObjectKind
{
    Memo,
    Picture,
    Line,
    Shape,
};

enum class ShapeKind
{
    Rectangle,
    RoundRectangle,
    Ellipse,
};

enum class DisplayFormat
{
    Text,
    Numeric,
    Date,
    Boolean,
};

enum class HAlign
{
    Left,
    Right,
    Center,
    Justify,
};

enum class VAlign
{
    Top,
    Center,
    Bottom,
};

// Frame sides, combinable.
enum FrameSide : unsigned
{
    FrameNone = 0,
    FrameLeft = 1,
    FrameTop = 2,
    FrameRight = 4,
    FrameBottom = 8,
    FrameAll = 15,
};

struct FontSpec
{
    QString family = QStringLiteral("Vazir");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    bool operator==(const FontSpec &) const = default;
};

struct Highlight
{
    QString condition; // a script expression; true paints the highlight
    QColor fill;       // invalid: the memo's own fill
    QColor fontColor;  // invalid: the memo's own font colour
    bool active = true;

    bool operator==(const Highlight &) const = default;
};

struct ReportObject
{
    ObjectKind kind = ObjectKind::Memo;
    QString name;
    QRectF bounds; // millimetres, relative to the band's top left corner
    bool visible = true;

    // memo
    QString text;
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool rightToLeft = false;
    bool wordWrap = true;
    bool html = false;
    DisplayFormat displayFormat = DisplayFormat::Text;
    QString formatString;
    bool stretch = false;
    bool shrinkToFit = false;
    std::vector<Highlight> highlights;

    // frame and fill: memo and shape; a line uses frameColor and frameWidth as its pen
    unsigned frameSides = FrameNone;
    double frameWidth = 0.2; // millimetres
    QColor frameColor = Qt::black;
    QColor fill; // invalid: transparent

    // picture
    QImage picture;      // embedded PNG
    QString pictureLink; // a file read at run time; wins over the embedded picture
    bool keepAspect = true;
    bool center = true;

    // shape
    ShapeKind shape = ShapeKind::Rectangle;
    double cornerRadius = 2; // millimetres, rounded rectangle

    // A prepared memo's text as the run laid it out at the memo's width to measure it: painting
    // draws it instead of laying the same text out again.
    std::shared_ptr<const MemoText> laidOut;
};

struct ReportBand
{
    BandType type = BandType::MasterData;
    QString name;
    double height = 10; // millimetres
    bool visible = true;
    bool stretch = false;
    QString dataSet;    // master data: the data set whose records it repeats for
    QString parentBand; // child: the band it follows
    std::vector<ReportObject> objects;
};

struct ReportPage
{
    QString name;
    double paperWidth = 210;
    double paperHeight = 297;
    int paperSize = 9; // the paper-size code (9 is A4), kept for the program's page settings
    bool landscape = false;
    double marginLeft = 10;
    double marginRight = 10;
    double marginTop = 10;
    double marginBottom = 10;
    QImage background;
    bool backgroundPrintable = false;
    bool visible = true;
    std::vector<ReportBand> bands;

    double clientWidth() const { return paperWidth - marginLeft - marginRight; }
    double clientHeight() const { return paperHeight - marginTop - marginBottom; }
    // Exchanges the paper sides and turns the margins a quarter with them: to landscape the top
    // margin becomes the left one, back to portrait the bottom margin does.
    void toggleOrientation();
};

struct ReportLayout
{
    QString name;
    QString author;
    std::vector<ReportPage> pages;

    ReportPage *page(const QString &name);
    // The objects in component order: pages, then bands, then objects, each in file order.
    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
    // The first memo whose trimmed text equals the text (or contains it), ignoring case.
    ReportObject *findMemoByText(const QString &text, bool partial);
    std::vector<ReportObject *> allObjects();
};

// Reads a layout from its XML bytes; a malformed file or an unknown band or object is refused.
Result<ReportLayout> readReportLayout(const QByteArray &xml);

QString bandTypeName(BandType type);
} // namespace Durvan::Report
