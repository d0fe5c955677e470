#pragma once

#include <QList>
#include <QRect>
#include <QString>

// The button sets and the geometry of the program's own message, input and choice boxes, and
// the small rules of its own buttons and check-box groups: kept free of widgets so they can be
// checked without a screen.
namespace Durvan
{
// Modal results, with the values callers compare against.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

struct DialogButton
{
    QString caption;
    int modalResult = mrNone;
};

// The buttons of a message box, left to right; none for a set above 5.
QList<DialogButton> MessageDialogButtons(int buttons);
// The two buttons of the input and choice boxes.
QList<DialogButton> OkCancelButtons();
// The caption a box shows when the caller gives none.
QString DefaultDialogCaption();
// A file dialog's filter written "name|patterns|name|patterns" (patterns split by ";"), in the
// form the platform's file dialog reads: "name (patterns);;...".
QString QtFileFilter(const QString &pairs);

constexpr int DialogTitleHeight = 28;
constexpr int DialogLabelMinWidth = 400;
constexpr int DialogLabelMaxWidth = 500;
constexpr int DialogButtonWidth = 100;
constexpr int DialogButtonHeight = 30;
constexpr int DialogFooterHeight = 60;

// Where the parts of a box stand, from the size of its wrapped text and of its input control
// (0 for a message box, which has none).
struct DialogGeometry
{
    int clientWidth = 0;
    int clientHeight = 0;
    QRect label;
    QRect control;
    int buttonTop = 0;
    QList<int> buttonLefts;
};
DialogGeometry LayoutDialog(int labelWidth, int labelHeight, int controlHeight, int buttonCount);

// A release of the colour button counts as a click only strictly inside it, after a press on
// the face, and not on the drop-down part of a split button.
enum class ColorButtonStyle
{
    bsPushButton,
    bsCommandLink,
    bsSplitButton
};
constexpr int SplitButtonPartWidth = 15;
bool ColorButtonReleaseClicks(QPoint release, QSize size, bool pressed, bool dropDownOpened, ColorButtonStyle style);
bool ColorButtonPressOpensDropDown(QPoint press, int width, ColorButtonStyle style);

// Where a button's picture goes inside its content area, and what is left for the caption.
enum class ImageAlignment
{
    iaLeft,
    iaRight,
    iaTop,
    iaBottom,
    iaCenter
};
struct ImagePlacement
{
    QPoint image;
    QRect content;
};
// Margins as left, top, right, bottom.
ImagePlacement PlaceButtonImage(const QRect &content, QSize image, ImageAlignment alignment, const QMargins &margins);

// Bit i stands for item i; only the first 16 items fit in the mask.
quint16 CheckedItemsMask(const QList<bool> &checked);
// The check states a mask gives to `count` items: item i takes bit (i mod 32) of the 16-bit mask.
QList<bool> CheckedItemsFromMask(quint16 mask, int count);

// Whether a list entry shows under a search text: an empty filter shows everything, else the
// text must occur, without regard to case, in one of the entry's texts.
bool ListEntryMatches(const QString &filter, const QStringList &texts);
} // namespace Durvan
