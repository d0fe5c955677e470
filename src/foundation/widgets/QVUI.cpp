#include "foundation/widgets/QVUI.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTextEdit>
#include <QToolTip>

#include "foundation/widgets/QVHelpButton.h"
#include "foundation/widgets/QVOverlay.h"
#include "foundation/widgets/QVStdCtrls.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
const QString BORDER_SHAPE_NAME = u"shpFormBorder"_s;

// The grey frame that outlines a borderless form in the dark theme. It follows the form's size
// and lets every click through.
class FormBorderShape final : public QVOverlay
{
public:
    explicit FormBorderShape(QWidget *form) : QVOverlay(form)
    {
        setObjectName(BORDER_SHAPE_NAME);
        follow();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(colorFromTColor(0x777777));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    void follow() override
    {
        // One pixel higher than the form, starting above it, behind every control.
        const QRect area = parentWidget()->rect();
        setGeometry(0, -1, area.width(), area.height() + 1);
        lower();
    }
};

template <typename T>
bool isExactly(const QObject *object)
{
    return object->metaObject() == &T::staticMetaObject;
}

bool isPlainInput(const QWidget *w)
{
    return isExactly<QLineEdit>(w) || isExactly<QTextEdit>(w) || isExactly<QPlainTextEdit>(w)
           || isExactly<QListWidget>(w) || isExactly<QListView>(w) || isExactly<QSpinBox>(w)
           || isExactly<QDoubleSpinBox>(w) || isExactly<TQVRadioButton>(w);
}

bool isBorderedInput(const QWidget *w)
{
    return isExactly<TQVEdit>(w) || isExactly<TQVDBEdit>(w) || isExactly<TQVComboBox>(w) || isExactly<TQVMemo>(w)
           || isExactly<TQVDBMemo>(w) || isExactly<TQVButtonedEdit>(w)
           || QLatin1StringView(w->metaObject()->className()) == "TSolarDatePicker"_L1;
}
} // namespace

void SetStyleSheetIfChanged(QWidget *widget, const QString &sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

void SetWidgetColors(QWidget *widget, TColor background, TColor text)
{
    QPalette palette = widget->palette();
    const QColor back = colorFromTColor(background);
    const QColor fore = colorFromTColor(text);
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Button, back);
    palette.setColor(QPalette::WindowText, fore);
    palette.setColor(QPalette::Text, fore);
    palette.setColor(QPalette::ButtonText, fore);
    // Disabled text halfway between the two, so it reads as disabled in either theme.
    const QColor faded((back.red() + fore.red()) / 2, (back.green() + fore.green()) / 2,
                       (back.blue() + fore.blue()) / 2);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, faded);
    widget->setPalette(palette);
}

void ApplyThemeToControls(QWidget *container)
{
    if (!container)
        return;
    const QList<QWidget *> controls = container->findChildren<QWidget *>();
    for (QWidget *w : controls)
    {
        if (isPlainInput(w))
        {
            SetWidgetColors(w, ThemeColor(trInput), ThemeColor(trText));
        }
        else if (isBorderedInput(w))
        {
            SetWidgetColors(w, ThemeColor(trInput), ThemeColor(trText));
            w->setProperty("BorderColor", colorFromTColor(ThemeColor(trInputBorder)));
        }
        else if (auto *help = qobject_cast<TQVHelpButton *>(w))
        {
            help->UpdateImage();
        }
        else if (isExactly<QLabel>(w) && w->property("Tag").toInt() == SecondaryLabelTag)
        {
            QPalette palette = w->palette();
            palette.setColor(QPalette::WindowText, colorFromTColor(ThemeColor(trSecondaryText)));
            w->setPalette(palette);
        }
        else if (auto *splitter = qobject_cast<QSplitter *>(w))
        {
            QPalette palette = splitter->palette();
            palette.setColor(QPalette::Window, colorFromTColor(ThemeColor(trSplitter)));
            splitter->setPalette(palette);
        }
    }
    for (QWidget *w : controls)
    {
        if (auto *themed = dynamic_cast<IQVTheme *>(w))
            themed->ApplyTheme(CurrentTheme());
    }
}

void ApplyThemeToForm(QWidget *form)
{
    if (!form)
        return;
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, colorFromTColor(ThemeColor(trForm)));
    palette.setColor(QPalette::WindowText, colorFromTColor(ThemeColor(trText)));
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    ApplyThemeToControls(form);
    if (auto *themed = dynamic_cast<IQVTheme *>(form))
        themed->ApplyTheme(CurrentTheme());

    auto *shape = form->findChild<QWidget *>(BORDER_SHAPE_NAME);
    if (CurrentTheme() == TQVTheme::mtDark)
    {
        if (!shape && form->objectName() != u"frmDurvanMain"_s)
            new FormBorderShape(form);
    }
    else
    {
        delete shape;
    }
}

void ReapplyThemeToOpenForms()
{
    const QList<QWidget *> forms = QApplication::topLevelWidgets();
    for (QWidget *form : forms)
    {
        const QLatin1StringView cls(form->metaObject()->className());
        if (cls == "TfrmRequests"_L1 || cls == "TfrmCalculator"_L1)
            continue;
        if (form->parentWidget() || form->windowType() == Qt::Desktop)
            continue;
        // Menus, tool tips and the like are windows too, but not forms.
        if (form->windowType() == Qt::Popup || form->windowType() == Qt::ToolTip)
            continue;
        ApplyThemeToForm(form);
    }
}

QPalette ApplicationPalette(TQVTheme theme)
{
    QPalette palette = QApplication::style()->standardPalette();
    if (theme != TQVTheme::mtDark)
        return palette;
    const auto role = [theme](int r) { return colorFromTColor(ThemeColorOf(r, theme)); };
    const QColor form = role(trForm);
    const QColor text = role(trText);
    const QColor secondary = role(trSecondaryText);
    const QColor input = role(trInput);
    palette.setColor(QPalette::Window, form);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, input);
    palette.setColor(QPalette::AlternateBase, role(trSelectedItem));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, secondary);
    // Buttons and header sections a step lighter than the inputs, so they stand out both from
    // the black form and from the lists and boxes they head or sit on.
    palette.setColor(QPalette::Button, role(trSplitter));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    // The bevel shades Fusion draws frames and separators with, lighter than the faces.
    palette.setColor(QPalette::Light, role(trInputBorder));
    palette.setColor(QPalette::Midlight, role(trSplitter));
    palette.setColor(QPalette::Mid, role(trSelectedItem));
    palette.setColor(QPalette::Dark, role(trPanel));
    palette.setColor(QPalette::Shadow, form);
    // The dark grid's active cell: a selection the light text reads on.
    palette.setColor(QPalette::Highlight, colorFromTColor(0x684D1A));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x7C, 0xC4, 0xF4));
    palette.setColor(QPalette::LinkVisited, QColor(0xB4, 0xA0, 0xF0));
    palette.setColor(QPalette::ToolTipBase, role(trPanel));
    palette.setColor(QPalette::ToolTipText, text);
    for (const QPalette::ColorRole disabled : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, disabled, secondary);
    palette.setColor(QPalette::Disabled, QPalette::Button, role(trPanel));
    palette.setColor(QPalette::Disabled, QPalette::Base, role(trPanel));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, role(trSplitter));
    return palette;
}

void SetApplicationTheme(TQVTheme theme)
{
    setCurrentTheme(theme);
    // Before the forms: their own routines then start from the theme's palette. A palette set
    // again unchanged still walks every widget, so the light one at start-up is skipped.
    const QPalette palette = ApplicationPalette(theme);
    if (palette != QApplication::palette())
        QApplication::setPalette(palette);
    // Hints keep a palette of their own, which a desktop's theme may have made light: the dark
    // theme's light text would stand on it, white on white over the ribbon.
    QToolTip::setPalette(palette);
    ReapplyThemeToOpenForms();
}
} // namespace Durvan
