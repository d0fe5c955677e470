/*
 * Builds an offscreen picture of a TQVECList for a theme. It reads the sheet's fields from its
 * configuration file, appends the demo fields, runs one calculation, sizes the list to its content
 * and grabs it. If a field named discount exists, its operator menu is popped up and grabbed. The
 * menu is then composed to the left of the list at the height of the selector's bottom, joined to
 * it by a dashed line.
 */
#include "sheet/widgets/QVECGallery.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>

#include "foundation/QVIniFile.h"
#include "foundation/widgets/QVUI.h"
#include "sheet/widgets/QVEC.h"
#include "sheet/widgets/QVECCheckOpr.h"
#include "sheet/widgets/QVECList.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// name and attrib are UTF-16 literals turned into QStrings when the field is added.
struct DemoField
{
    const char16_t *name;
    QString caption;
    QString value;
    const char16_t *attrib;
};

// Sample captions and values of the gallery, one field per editor kind the sheet does not show.
QList<DemoField> demoFields()
{
    return {
        {u"discount", u"\u062a\u062e\u0641\u06cc\u0641 \u0648\u06cc\u0698\u0647"_s, u"9"_s, u"-%"},
        {u"shipping", u"\u0647\u0632\u06cc\u0646\u0647 \u0627\u0631\u0633\u0627\u0644"_s, u"250000"_s, u"+"},
        {u"paid", u"\u067e\u0631\u062f\u0627\u062e\u062a \u0634\u062f\u0647"_s, u"true"_s, u"gx"},
        {u"kind", u"\u0646\u0648\u0639 \u067e\u0631\u062f\u0627\u062e\u062a"_s,
         u"^\u0646\u0642\u062f\u06cc~,\u06a9\u0627\u0631\u062a\u06cc,\u0686\u06a9"_s, u"gnl"},
        {u"days", u"\u0631\u0648\u0632\u0647\u0627\u06cc \u06a9\u0627\u0631\u06cc"_s,
         u"#\u0634\u0646\u0628\u0647~,\u06cc\u06a9\u0634\u0646\u0628\u0647,\u062f\u0648\u0634\u0646\u0628\u0647~"_s,
         u"c"},
        {u"date", u"\u062a\u0627\u0631\u06cc\u062e \u062a\u062d\u0648\u06cc\u0644"_s, u"1403/05/20"_s, u"t"},
        {u"time", u"\u0633\u0627\u0639\u062a \u062a\u062d\u0648\u06cc\u0644"_s, u"14:30"_s, u"s"},
        {u"colour", u"\u0631\u0646\u06af"_s, u"16711680"_s, u"r"},
        {u"font", u"\u0642\u0644\u0645"_s, u"Vazir"_s, u"k"},
        {u"folder", u"\u067e\u0648\u0634\u0647"_s, u"/home/user/invoices"_s, u"p"},
        {u"image", u"\u062a\u0635\u0648\u06cc\u0631"_s, u"/home/user/logo.png"_s, u"i"},
        {u"note", u"\u06cc\u0627\u062f\u062f\u0627\u0634\u062a"_s,
         u"\u0628\u0627 \u062a\u0634\u06a9\u0631 \u0627\u0632 \u062e\u0631\u06cc\u062f \u0634\u0645\u0627"_s, u"m"},
    };
}

// A missing key reads as an empty string.
QString readKey(const TQVIniFiles &ini, const QString &key)
{
    QString value;
    ini.ReadString(u"EndCalcs"_s, key, QString(), value);
    return value;
}

void addSheetFields(TQVECList &list, const QString &sheetConfig)
{
    const TQVIniFiles ini(sheetConfig);
    // With no Count key the sheet adds no fields of its own and only the demo fields appear; the
    // caption width defaults to 130.
    qint32 count = 0;
    qint32 capWidth = 130;
    ini.ReadInteger(u"EndCalcs"_s, u"Count"_s, 0, count);
    ini.ReadInteger(u"EndCalcs"_s, u"CapWidth"_s, 130, capWidth);
    const QStringList attribs = readKey(ini, u"Attrib"_s).split(u',');
    // Sample values go to the first four sheet fields only; QStringList::value returns an empty
    // string past the end, as it does for missing attributes.
    const QStringList sample{u"12500000"_s, u"500000"_s, u"1080000"_s, QString()};
    for (int i = 0; i < count; ++i)
        list.AddItem(readKey(ini, u"name%1"_s.arg(i)), readKey(ini, u"cap%1"_s.arg(i)), sample.value(i),
                     attribs.value(i), QString(), capWidth, 0);
    for (const DemoField &demo : demoFields())
        list.AddItem(QString::fromUtf16(demo.name), demo.caption, demo.value, QString::fromUtf16(demo.attrib),
                     QString(), capWidth, 0);
    // The sheet's result field shows the total folded over every operator field.
    list.Fields().FIS = list.ResolveName(readKey(ini, u"IS"_s));
}
} // namespace

QImage RenderECGallery(TQVTheme theme, const QString &sheetConfig)
{
    // The application theme is set before any widget is built, so every widget starts in it.
    SetApplicationTheme(theme);
    EndCalcFieldList fields;
    TQVECList list(fields);
    list.resize(720, 400);
    addSheetFields(list, sheetConfig);
    list.ApplyTheme(theme);
    (void)list.CalculateAll(ECAmount::fromFloatRounded(12500000), ECAmount());
    // The list is sized to its content before showing and again after layout has run, when field
    // heights have settled; 8 px of margin is added.
    list.resize(720, list.ItemsHeight() + 8);
    list.show();
    QApplication::processEvents();
    list.resize(720, list.ItemsHeight() + 8);
    QApplication::processEvents();
    QImage image = list.grab().toImage();

    TQVECCheckOpr *selector = nullptr;
    // Stops at the first field named discount; without one no menu is drawn and the plain list
    // image is returned.
    for (int i = 0; i < list.Count() && !selector; ++i)
        selector = list.Item(i)->Field().FieldName == u"discount"_s ? list.Item(i)->CheckOpr() : nullptr;
    if (selector)
    {
        QMenu *menu = selector->OprMenu();
        // The selector's bottom-left corner in list coordinates, used to place the menu and the
        // connector.
        const QPoint corner = selector->mapTo(&list, QPoint(0, selector->height()));
        // The menu must be shown before it can be grabbed.
        menu->popup(selector->mapToGlobal(QPoint(0, selector->height())));
        QApplication::processEvents();
        const QImage menuImage = menu->grab().toImage();
        menu->close();
        // The menu stands beside the list, at the height where it opens, so no field hides.
        constexpr int gap = 16;
        // The width holds gap, menu, gap and list. The height covers the list and the menu placed
        // at the corner's y plus 4 px.
        QImage composed(image.width() + menuImage.width() + 2 * gap,
                        std::max(image.height(), corner.y() + menuImage.height() + 4), QImage::Format_ARGB32);
        composed.fill(colorFromTColor(ThemeColorOf(trForm, theme)));
        QPainter painter(&composed);
        // For a 150 px menu the list starts at x = 182, and the menu at x = 16.
        const int listLeft = menuImage.width() + 2 * gap;
        painter.drawImage(listLeft, 0, image);
        painter.drawImage(gap, corner.y(), menuImage);
        painter.setPen(Qt::gray);
        painter.drawRect(QRect(QPoint(gap, corner.y()), menuImage.size()).adjusted(0, 0, -1, -1));
        painter.setPen(QPen(colorFromTColor(0xFF5B21), 2, Qt::DashLine));
        // The dashed line runs from the menu's right edge to the selector's corner inside the
        // list.
        painter.drawLine(gap + menuImage.width(), corner.y(), listLeft + corner.x(), corner.y());
        painter.end();
        image = composed;
    }
    return image;
}
} // namespace Durvan
