/*
 * Renders the program's controls off screen into one image. The controls page, built from stateRow
 * rows and sample widgets, is themed, shown, left to settle and grabbed. renderCalendars grabs a
 * calendar strip and pastes in the dropped date calendar. grabDialog captures each message, input
 * and choice box through the dialog answerer hook while the box is open. RenderGallery then stacks
 * the three parts: controls on top, the dialogs side by side, and calendars below.
 */
#include "foundation/widgets/QVGallery.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMetaEnum>
#include <QPainter>

#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVAdvListBox.h"
#include "foundation/widgets/QVAlert.h"
#include "foundation/widgets/QVCheckBoxGroup.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVDForm.h"
#include "foundation/widgets/QVHelpButton.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Sample texts of the gallery: a customer's name and notes as the forms show them.
const QString SAMPLE_NAME = u"\u0634\u0631\u06a9\u062a \u0646\u0645\u0648\u0646\u0647"_s;
const QString SAMPLE_NOTE =
    u"\u0627\u06cc\u0646 \u06cc\u06a9 \u0645\u062a\u0646 \u0646\u0645\u0648\u0646\u0647 \u0627\u0633\u062a"_s;
const QString SAMPLE_NUMBER = u"\u06f1\u06f2\u06f3\u06f4\u06f5"_s;

// Builds one row: a label plus an edit, combo, date picker and memo, all with the same status and
// enabled state.
QWidget *stateRow(QWidget *parent, TQVStateStatus status, bool enabled)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The label is the enum key, such as "ssError", with " (disabled)" added for disabled rows.
    auto *name = new QLabel(QString::fromLatin1(QMetaEnum::fromType<TQVStateStatus>().valueToKey(int(status)))
                                + (enabled ? QString() : u" (disabled)"_s),
                            row);
    name->setMinimumWidth(130);
    auto *edit = new TQVEdit(row);
    edit->setText(SAMPLE_NAME);
    edit->setStateStatus(status);
    auto *combo = new TQVComboBox(row);
    combo->addItems({SAMPLE_NAME, SAMPLE_NOTE});
    combo->setStateStatus(status);
    auto *date = new TQVDateTimePicker(row);
    date->setDisplayFormat(u"yyyy/MM/dd"_s);
    // A fixed date keeps the picture the same on every run.
    date->setDate(QDate(2026, 12, 13));
    date->setStateStatus(status);
    auto *memo = new TQVMemo(row);
    memo->setPlainText(SAMPLE_NOTE);
    memo->setFixedHeight(44);
    memo->setStateStatus(status);
    for (QWidget *w : std::initializer_list<QWidget *>{edit, combo, date, memo})
    {
        // A fixed width of 170 lines the controls of all eight rows up into columns.
        w->setFixedWidth(170);
        w->setEnabled(enabled);
    }
    layout->addWidget(name);
    layout->addWidget(edit);
    layout->addWidget(combo);
    layout->addWidget(date);
    layout->addWidget(memo);
    layout->addStretch();
    return row;
}

QPixmap samplePicture(const QColor &color)
{
    QPixmap picture(80, 80);
    picture.fill(color);
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    // The outline covers pixels 10 to 69, leaving a 10-pixel margin on every side of the 80-pixel
    // square.
    painter.drawRect(10, 10, 59, 59);
    return picture;
}

// The month calendar in both calendars and a date field with its calendar dropped down.
QImage renderCalendars(const QFont &font)
{
    // The strip lives on the stack, so it and every child are destroyed on return.
    QWidget strip;
    strip.setObjectName(u"frmCalendars"_s);
    strip.setLayoutDirection(Qt::RightToLeft);
    strip.setFont(font);
    auto *layout = new QHBoxLayout(&strip);
    auto *solar = new TSolarMonthCalendar(&strip);
    auto *gregorian = new TSolarMonthCalendar(&strip);
    // The second calendar shows the Gregorian kind, with another colour style and a combo box for
    // the month.
    gregorian->setDateKind(TDateKind::dkGregorian);
    gregorian->setColorStyle(TColorStyle::csBlueBlue);
    gregorian->setMonthObject(TMonthObject::moComboBox);
    auto *pickerHost = new QWidget(&strip);
    pickerHost->setFixedSize(240, 30);
    auto *picker = new TSolarDatePicker(pickerHost);
    picker->setGeometry(10, 2, 220, 26);
    picker->setText(TPublicUtils::FillDate(TDateKind::dkSolar));
    layout->addWidget(pickerHost, 0, Qt::AlignTop);
    layout->addWidget(gregorian, 0, Qt::AlignTop);
    layout->addWidget(solar, 0, Qt::AlignTop);
    ApplyThemeToForm(&strip);
    strip.show();
    // Events are processed once so the strip is laid out and painted before the drop, and once
    // more so the dropped calendar appears before grabbing.
    QApplication::processEvents();
    picker->Drop();
    QApplication::processEvents();
    QImage image = strip.grab().toImage();
    if (QWidget *drop = picker->DropDownWindow())
    {
        // The dropped calendar is grabbed on its own and pasted into the strip's image.
        const QImage dropped = drop->grab().toImage();
        // The drop's right edge lands 2 pixels right of the field's right edge, one pixel below
        // its bottom. For example, a field corner at (240, 38) and a drop 200 wide give (42, 39).
        const QPoint at = pickerHost->mapTo(&strip, picker->geometry().bottomRight()) - QPoint(dropped.width() - 2, -1);
        // The image grows taller only when the pasted drop, plus 4 pixels, reaches below the
        // strip.
        QImage tall(image.width(), std::max(image.height(), at.y() + dropped.height() + 4), image.format());
        tall.fill(strip.palette().color(QPalette::Window));
        QPainter painter(&tall);
        painter.drawImage(0, 0, image);
        // x is clamped at 0 so a drop wider than the space to its left is not cut off at the left
        // edge.
        painter.drawImage(std::max(at.x(), 0), at.y(), dropped);
        painter.setPen(QColor(0x99, 0x99, 0x99));
        // The grey outline is moved up and left by one pixel so it frames the pasted picture from
        // outside.
        painter.drawRect(QRect(QPoint(std::max(at.x(), 0), at.y()), dropped.size()).adjusted(-1, -1, 0, 0));
        image = tall;
        picker->Close();
    }
    strip.hide();
    return image;
}

// Installs an answerer, runs show(), then removes the answerer. When show opens a dialog box, the
// answerer shows and activates it, lets it paint, and grabs it. What the box returns is ignored.
QImage grabDialog(const std::function<void()> &show)
{
    QImage image;
    // image is captured by reference; this is sound because the answerer runs during show(), while
    // image still exists.
    setDialogAnswerer([&image](TQVDForm &box) {
        box.show();
        box.activateWindow();
        QApplication::processEvents();
        image = box.grab().toImage();
    });
    show();
    // Clearing the hook stops later dialogs from being grabbed.
    setDialogAnswerer({});
    return image;
}
} // namespace

QImage RenderGallery(TQVTheme theme)
{
    // The theme is set before anything is built, so every ThemeColor and ApplyThemeToForm call
    // below reads it.
    setCurrentTheme(theme);
    QWidget page;
    page.setObjectName(u"frmGallery"_s);
    page.setLayoutDirection(Qt::RightToLeft);
    QFont font(u"Vazir"_s);
    font.setPointSize(9);
    page.setFont(font);
    auto *layout = new QVBoxLayout(&page);
    // This makes eight rows: the four statuses enabled, then the same four disabled.
    for (const bool enabled : {true, false})
    {
        for (const TQVStateStatus status :
             {TQVStateStatus::ssNone, TQVStateStatus::ssError, TQVStateStatus::ssWarning, TQVStateStatus::ssInfo})
            layout->addWidget(stateRow(&page, status, enabled));
    }

    auto *buttons = new QWidget(&page);
    auto *buttonRow = new QHBoxLayout(buttons);
    auto *plain = new TQVColorButton(buttons);
    plain->setCaption(MessageDialogButtons(0).constFirst().caption);
    auto *curved = new TQVColorButton(buttons);
    curved->setCaption(MessageDialogButtons(5).constFirst().caption);
    // curved takes a curve of 10; plain keeps the default.
    curved->setCurve(10);
    auto *split = new TQVColorButton(buttons);
    split->setCaption(SAMPLE_NAME);
    split->setStyle(ColorButtonStyle::bsSplitButton);
    split->setMinimumWidth(140);
    auto *disabled = new TQVColorButton(buttons);
    disabled->setCaption(MessageDialogButtons(1).constLast().caption);
    disabled->setEnabled(false);
    auto *help = new TQVHelpButton(buttons);
    auto *smallHelp = new TQVHelpButton(buttons);
    smallHelp->setLayout(TQVHelpLayout::hlSmall);
    auto *check = new TQVCheckBox(buttons);
    check->setCaption(SAMPLE_NAME);
    check->setChecked(true);
    auto *radio = new TQVRadioButton(buttons);
    radio->setCaption(SAMPLE_NOTE);
    for (QWidget *w : std::initializer_list<QWidget *>{plain, curved, split, disabled, help, smallHelp, check, radio})
        buttonRow->addWidget(w);
    buttonRow->addStretch();
    layout->addWidget(buttons);

    auto *group = new TQVCheckBoxGroup(&page);
    group->setFixedSize(760, 27);
    group->Add(SAMPLE_NAME, true);
    group->Add(SAMPLE_NOTE, false);
    group->Add(SAMPLE_NUMBER, true);
    layout->addWidget(group);

    auto *list = new TQVAdvListBox(&page);
    list->setFixedSize(420, 210);
    // The first item's note is the sample note three times over, so a long text shows how it
    // wraps.
    list->AddItem(SAMPLE_NAME, u"1.0.2"_s, SAMPLE_NOTE + u" "_s + SAMPLE_NOTE + u" "_s + SAMPLE_NOTE, QString(),
                  u"100"_s, samplePicture(QColor(0x1E, 0x6F, 0xC8)));
    list->AddItem(SAMPLE_NOTE, u"2.3"_s, SAMPLE_NAME, QString(), u"200"_s, samplePicture(QColor(0xC8, 0x6F, 0x1E)));
    layout->addWidget(list);

    auto *alertHost = new QWidget(&page);
    alertHost->setFixedSize(760, 150);
    auto *alert = new TQVAlert(alertHost);
    // The alert is muted so building the gallery plays no sound.
    alert->setMute(true);
    alert->move(105, 0);
    alert->Alert(SAMPLE_NOTE, SAMPLE_NAME, TQVAlertType::atWarning, MessageDialogButtons(0).constFirst().caption, {},
                 0);
    layout->addWidget(alertHost);

    ApplyThemeToForm(&page);
    // What an owning form's own theme step does for the controls the routine leaves to it.
    for (QWidget *w : page.findChildren<QWidget *>())
    {
        if (qobject_cast<TQVDateTimePicker *>(w))
        {
            SetWidgetColors(w, ThemeColor(trInput), ThemeColor(trText));
            w->setProperty("BorderColor", colorFromTColor(ThemeColor(trInputBorder)));
        }
        else if (qobject_cast<TQVCheckBox *>(w) || qobject_cast<TQVRadioButton *>(w))
        {
            QPalette palette = w->palette();
            palette.setColor(QPalette::WindowText, colorFromTColor(ThemeColor(trText)));
            w->setPalette(palette);
        }
    }
    // The page is at least 900 pixels wide, or its natural width if that is larger.
    page.resize(page.sizeHint().expandedTo(QSize(900, 0)));
    page.show();
    QApplication::processEvents();
    // Selection happens after show, once the list has its real size.
    list->SelectItem(0);
    // The alert stands where it comes to rest.
    while (alert->queue().moveTimerActive())
        alert->queue().MoveStep();
    // Once its moves are done the alert is pinned at top 10, and syncToQueue places the widget
    // there.
    alert->queue().setTop(10);
    alert->syncToQueue();
    QApplication::processEvents();
    const QImage controls = page.grab().toImage();
    page.hide();
    // The calendars are rendered after the page is hidden, as a separate window.
    const QImage calendars = renderCalendars(font);

    const QImage message = grabDialog([] { ShowMessageDialog(SAMPLE_NOTE + u"\n"_s + SAMPLE_NAME, QString(), 3); });
    const QImage input = grabDialog([] {
        QString value = SAMPLE_NAME;
        ShowInputDialog(SAMPLE_NOTE, value, SAMPLE_NAME);
    });
    const QImage choice = grabDialog([] {
        int index = 1;
        ShowChoiceDialog(SAMPLE_NOTE, {SAMPLE_NAME, SAMPLE_NOTE}, index, QString());
    });

    // Dialogs start at x 10 with 10 pixels between them, so a+b+c+30 is used and 10 pixels are
    // spare.
    const int dialogsWidth = message.width() + input.width() + choice.width() + 40;
    const int width = std::max({controls.width(), dialogsWidth, calendars.width()});
    const int dialogsHeight = std::max({message.height(), input.height(), choice.height()});
    // There is 10 pixels under the controls, 10 under the dialogs and 10 at the bottom: 30 in all.
    QImage gallery(width, controls.height() + dialogsHeight + calendars.height() + 30, QImage::Format_ARGB32);
    // The background is a dark grey for the dark theme and a light grey otherwise.
    gallery.fill(theme == TQVTheme::mtDark ? QColor(0x30, 0x30, 0x30) : QColor(0xD8, 0xD8, 0xD8));
    QPainter painter(&gallery);
    painter.drawImage(0, 0, controls);
    int x = 10;
    for (const QImage *image : {&message, &input, &choice})
    {
        painter.drawImage(x, controls.height() + 10, *image);
        x += image->width() + 10;
    }
    painter.drawImage(0, controls.height() + dialogsHeight + 20, calendars);
    return gallery;
}
} // namespace Durvan
