/*
 * Builds a frameless, fixed-size about dialog placed by absolute geometry. A picture label fills
 * the dialog, a text column lies over its right part, and a row of link labels fills the bottom
 * STRIP_HEIGHT pixels. The decorative labels let mouse presses through, so a press reaches
 * mousePressEvent and closes the dialog. The link labels do not let presses through; the dialog
 * filters them, opens the maker-site page for each label's stored path and consumes the press, so
 * the dialog stays open.
 */
#include "shell/ads/widgets/UnitfrmAbout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/DurvanDefines.h"
#include "foundation/widgets/HelpLauncher.h"
#include "shell/ServiceAddresses.h"
#include "toolwindows/ToolWindowTexts.h"
#include "toolwindows/widgets/ToolWindowPictures.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The same height goes to the picture and to the link strip's geometry, so the picture's band
// lines up with the links.
constexpr int STRIP_HEIGHT = 64;
// This is the name of the dynamic property that carries each link's path from the constructor to
// eventFilter.
const char *const LINK_PATH = "linkPath";

QLabel *passiveLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Clicks go through to the window, which closes.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

// There is no title bar, so a click is the way to close the dialog.
TfrmAbout::TfrmAbout(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    using namespace Durvan::ToolWindowTexts;
    setObjectName(u"frmAbout"_s);
    setWindowTitle(AboutCaption());
    setLayoutDirection(Qt::RightToLeft);
    // The dialog is exactly the picture's size, and every child below is placed in those
    // coordinates.
    setFixedSize(PictureWidth, PictureHeight);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Durvan::colorFromTColor(0xF5F5F5));
    colours.setColor(QPalette::WindowText, QColor(0x33, 0x33, 0x33));
    setPalette(colours);

    auto *background = passiveLabel(QString(), this);
    background->setObjectName(u"imgBack"_s);
    background->setPixmap(Durvan::AboutPicture(QSize(PictureWidth, PictureHeight), STRIP_HEIGHT));
    background->setGeometry(0, 0, PictureWidth, PictureHeight);

    // The text sits on the right two thirds, clear of the pictured sheets on the left.
    auto *text = new QWidget(this);
    // This lets presses over the text area reach the dialog itself.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // This works out to x 360, y 24, width 900*3/5-32 = 508 and height 380-64-36 = 280, so the
    // column ends 32 pixels short of the right edge and 36 above the strip.
    text->setGeometry(PictureWidth * 2 / 5, 24, PictureWidth * 3 / 5 - 32, PictureHeight - STRIP_HEIGHT - 36);
    auto *column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    auto *name = passiveLabel(ProgramName(), text);
    name->setObjectName(u"lblName"_s);
    QFont big = name->font();
    big.setPointSize(28);
    big.setBold(true);
    name->setFont(big);
    name->setStyleSheet(u"color: #0188CC;"_s);
    auto *version = passiveLabel(Durvan::GetAppVersion(), text);
    version->setObjectName(u"lblVersion"_s);
    // Left to right, the version string keeps its own order inside the right-to-left dialog, and
    // it is aligned to the column's right edge under the name.
    version->setLayoutDirection(Qt::LeftToRight);
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Windows line endings become single breaks, and the trim drops blank lines at either end of
    // the wrapped text.
    auto *info = passiveLabel(QString(AboutInfo()).replace(u"\r\n"_s, u"\n"_s).trimmed(), text);
    info->setObjectName(u"lblInfo"_s);
    info->setWordWrap(true);
    auto *rights = passiveLabel(u"© Quarvelton"_s, text);
    rights->setObjectName(u"lblRights"_s);
    rights->setStyleSheet(u"color: #888888;"_s);
    rights->setLayoutDirection(Qt::LeftToRight);
    rights->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(name);
    column->addWidget(version);
    column->addSpacing(12);
    column->addWidget(info);
    // The stretch pushes the rights line to the bottom of the column.
    column->addStretch();
    column->addWidget(rights);

    auto *strip = new QWidget(this);
    strip->setObjectName(u"pnlLinks"_s);
    // The strip starts at y 316 (380-64) and spans the full width.
    strip->setGeometry(0, PictureHeight - STRIP_HEIGHT, PictureWidth, STRIP_HEIGHT);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(22);
    int number = 0;
    for (const AboutLink &link : AboutLinks())
    {
        auto *label = new QLabel(link.caption, strip);
        // The links are named lblLink1, lblLink2 and so on, in the order AboutLinks gives them.
        label->setObjectName(u"lblLink"_s + QString::number(++number));
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet(u"color: #E8F1FA;"_s);
        label->setProperty(LINK_PATH, link.path);
        // These labels stay open to the mouse, and their presses come to eventFilter first.
        label->installEventFilter(this);
        row->addWidget(label);
        m_links.append(label);
    }
    row->addStretch();
}

void TfrmAbout::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // This runs for any press that reaches the dialog, which is a press anywhere outside the link
    // labels.
    accept();
}

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    auto *link = qobject_cast<QLabel *>(watched);
    // m_links.contains limits the handling to this dialog's own link labels.
    if (event->type() == QEvent::MouseButtonPress && link && m_links.contains(link))
    {
        Durvan::ShowWebPage(Durvan::MakerSiteUrl(watched->property(LINK_PATH).toString()));
        // Returning true consumes the press, so it never goes on to the dialog's mousePressEvent
        // and close it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
