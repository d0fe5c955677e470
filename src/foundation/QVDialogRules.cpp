/*
 * Pure layout and input rules for the program's own message, input and choice boxes and for its
 * colour button and check-box groups. None of it touches a widget: each function takes plain
 * numbers, points or lists and returns captions, rectangles or flags for the widget code to apply.
 * MessageDialogButtons supplies the button sets and LayoutDialog places the label, the optional
 * control and those buttons. The button, mask and filter helpers are independent of one another
 * and need no call order.
 */
#include "foundation/QVDialogRules.h"

#include <algorithm>

#include <QMargins>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
const QString OK_TEXT = u"تایید"_s;
const QString CANCEL_TEXT = u"انصراف"_s;
const QString ABORT_TEXT = u"بیخیال"_s;
const QString RETRY_TEXT = u"تلاش مجدد"_s;
const QString IGNORE_TEXT = u"مهم نیست"_s;
const QString YES_TEXT = u"بله"_s;
const QString NO_TEXT = u"خیر"_s;
} // namespace

// Chooses the set by number: 0 gives one button, 1 and 4 give two, 2, 3 and 5 give other pairs and
// triples. Any other value, negative ones included, gives an empty list.
QList<DialogButton> MessageDialogButtons(int buttons)
{
    switch (buttons)
    {
    case 0:
        return {{OK_TEXT, mrOk}};
    case 1:
        return {{OK_TEXT, mrOk}, {CANCEL_TEXT, mrCancel}};
    case 2:
        return {{ABORT_TEXT, mrAbort}, {RETRY_TEXT, mrRetry}, {IGNORE_TEXT, mrIgnore}};
    case 3:
        return {{YES_TEXT, mrYes}, {NO_TEXT, mrNo}, {CANCEL_TEXT, mrCancel}};
    case 4:
        return {{YES_TEXT, mrYes}, {NO_TEXT, mrNo}};
    case 5:
        return {{RETRY_TEXT, mrRetry}, {CANCEL_TEXT, mrCancel}};
    default:
        return {};
    }
}

QList<DialogButton> OkCancelButtons()
{
    return MessageDialogButtons(1);
}

QString DefaultDialogCaption()
{
    return u"Quarvelton Durvan"_s;
}

// Pairs are read two parts at a time, and a trailing name with no patterns is dropped. For example
// "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*.*)". The pattern part is copied
// before replace() because that call changes its string in place.
QString QtFileFilter(const QString &pairs)
{
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(parts.at(i) + u" ("_s + QString(parts.at(i + 1)).replace(u';', u' ') + u')');
    return filters.join(u";;"_s);
}

// Worked example: labelWidth 300 is clamped to 400, so clientWidth is 460 and labelTop is 58. The
// label then stands at x 30, and a control stands at x 50 with width 360. Without a control and
// with a label height of 40, buttonTop is 158 and clientHeight is 203.
DialogGeometry LayoutDialog(int labelWidth, int labelHeight, int controlHeight, int buttonCount)
{
    DialogGeometry g;
    const int width = std::clamp(labelWidth, DialogLabelMinWidth, DialogLabelMaxWidth);
    g.clientWidth = width + 60;
    const int labelTop = DialogTitleHeight + 30;
    g.label = QRect(g.clientWidth - width - 30, labelTop, width, labelHeight);
    if (controlHeight > 0)
    {
        g.control = QRect(50, labelTop + labelHeight + 30, g.clientWidth - 100, controlHeight);
        g.buttonTop = g.control.top() + controlHeight + 30;
    }
    else
    {
        g.buttonTop = labelTop + labelHeight + 60;
    }
    // One button is centred; two and three stand as a centred group 107 pixels apart.
    int first = g.clientWidth / 2 - 50;
    // With clientWidth 460, two buttons start at 127 and 234, and three start at 73, 180 and 287.
    // Counts above three keep the three-button start, so the group runs on to the right.
    if (buttonCount == 2)
        first = g.clientWidth / 2 - 103;
    else if (buttonCount >= 3)
        first = g.clientWidth / 2 - 157;
    for (int i = 0; i < buttonCount; ++i)
        g.buttonLefts.append(first + i * 107);
    g.clientHeight = g.buttonTop + 45;
    return g;
}

// The edges themselves do not count: a release at x 0 or x equal to the width is outside. A
// command-link style never clicks on release. A split button of width 80 clicks only for x below
// 65.
bool ColorButtonReleaseClicks(QPoint release, QSize size, bool pressed, bool dropDownOpened, ColorButtonStyle style)
{
    const bool inside = release.x() > 0 && release.x() < size.width() && release.y() > 0 && release.y() < size.height();
    if (!inside || !pressed || dropDownOpened)
        return false;
    if (style == ColorButtonStyle::bsPushButton)
        return true;
    return style == ColorButtonStyle::bsSplitButton && release.x() < size.width() - SplitButtonPartWidth;
}

// With width 80 a press opens the drop-down only for x above 65. A press at exactly 65 neither
// opens it nor counts as a release click.
bool ColorButtonPressOpensDropDown(QPoint press, int width, ColorButtonStyle style)
{
    return style == ColorButtonStyle::bsSplitButton && press.x() > width - SplitButtonPartWidth;
}

ImagePlacement PlaceButtonImage(const QRect &content, QSize image, ImageAlignment alignment, const QMargins &margins)
{
    const int w = image.width();
    const int h = image.height();
    const int ml = margins.left();
    const int mt = margins.top();
    const int mr = margins.right();
    const int mb = margins.bottom();
    // Exclusive right and bottom edges, as the drawing code measures them.
    int left = content.left();
    int top = content.top();
    int right = content.left() + content.width();
    int bottom = content.top() + content.height();
    // The centre lines are shifted by the difference of the opposite margins, so equal top and
    // bottom margins leave the picture exactly centred.
    const int middleY = (content.height() - h) / 2 + top + mt - mb;
    const int middleX = (content.width() - w) / 2 + left + ml - mr;
    QPoint at;
    switch (alignment)
    {
    case ImageAlignment::iaLeft:
        at = QPoint(left + ml + 2, middleY);
        left += at.x() + w + mr;
        break;
    case ImageAlignment::iaRight:
        // Example: content (0,0) with size 100x40 and a 16x16 image with no margins gives the
        // picture at (82,12). The caption area is then reduced to (0,0)-(81,39).
        at = QPoint(right - w - mr - ml - 2, middleY);
        right = at.x();
        break;
    case ImageAlignment::iaTop:
        at = QPoint(middleX, top + mt + 2);
        top += at.y() + h + mb;
        break;
    case ImageAlignment::iaBottom:
        at = QPoint(middleX, bottom - h - mb - mt - 2);
        bottom = at.y();
        break;
    case ImageAlignment::iaCenter:
        // The centred picture leaves the caption area whole, so caption and picture overlap.
        at = QPoint((left + right) / 2 - w / 2, middleY);
        break;
    }
    return {at, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))};
}

// Items past the sixteenth are ignored. For example {true, false, true} gives the mask 5.
quint16 CheckedItemsMask(const QList<bool> &checked)
{
    quint16 mask = 0;
    for (int i = 0; i < std::min<qsizetype>(checked.size(), 16); ++i)
    {
        if (checked.at(i))
            mask = static_cast<quint16>(mask | (1u << i));
    }
    return mask;
}

// Item 17 takes bit 17, which lies past the 16 bits, so it reads false. Item 33 takes bit 1 again.
QList<bool> CheckedItemsFromMask(quint16 mask, int count)
{
    QList<bool> states;
    for (int i = 0; i < count; ++i)
    {
        const int bit = i % 32;
        states.append(bit < 16 && (mask & (1u << bit)) != 0);
    }
    return states;
}

// The filter is lowered once and each text is lowered before the substring test.
bool ListEntryMatches(const QString &filter, const QStringList &texts)
{
    if (filter.isEmpty())
        return true;
    const QString wanted = filter.toLower();
    return std::any_of(texts.cbegin(), texts.cend(),
                       [&wanted](const QString &text) { return text.toLower().contains(wanted); });
}
} // namespace Durvan
