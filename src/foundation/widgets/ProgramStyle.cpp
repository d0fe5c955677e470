#include "foundation/widgets/ProgramStyle.h"

#include <cstdlib>

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString PICTURES = u":/qt-project.org/styles/commonstyle/images/"_s;

struct PictureFiles
{
    QStyle::StandardPixmap picture;
    const char16_t *stem;
    std::initializer_list<int> sizes;
    const char16_t *rightToLeftStem = nullptr; // the stem in right-to-left, where it differs
    double heightPerWidth = 1.0;
};

// What Fusion reads for each picture, found by comparing its pictures with the files; the test of
// this style compares every entry again, so a Qt that reads others is noticed. The number in a
// file's name is the picture's width; its height follows from the picture's shape.
const PictureFiles FILES[] = {
    {QStyle::SP_TitleBarMaxButton, u"titlebar-max", {16, 32, 48}},
    {QStyle::SP_DesktopIcon, u"desktop", {16}},
    {QStyle::SP_TrashIcon, u"trash", {16, 32, 128}},
    {QStyle::SP_ComputerIcon, u"computer", {16}},
    {QStyle::SP_DriveFDIcon, u"floppy", {16}},
    {QStyle::SP_DriveHDIcon, u"harddrive", {16}},
    {QStyle::SP_DirOpenIcon, u"diropen", {16}},
    {QStyle::SP_FileIcon, u"file", {16, 32, 128}},
    {QStyle::SP_FileLinkIcon, u"filelink", {16, 32, 128}},
    {QStyle::SP_FileDialogToParent, u"up", {16, 32, 128}},
    {QStyle::SP_FileDialogNewFolder, u"newdirectory", {16, 32, 128}},
    {QStyle::SP_FileDialogDetailedView, u"viewdetailed", {16, 32, 128}},
    {QStyle::SP_FileDialogInfoView, u"fileinfo", {16, 32, 128}},
    {QStyle::SP_FileDialogContentsView, u"filecontents", {16, 32, 128}},
    {QStyle::SP_FileDialogListView, u"viewlist", {16, 32, 128}},
    {QStyle::SP_DirIcon, u"dirclosed", {16, 32, 128}},
    {QStyle::SP_DialogOkButton, u"standardbutton-ok", {16, 32, 128}},
    {QStyle::SP_DialogCancelButton, u"standardbutton-cancel", {16, 32, 128}},
    {QStyle::SP_DialogHelpButton, u"standardbutton-help", {16, 32, 128}},
    {QStyle::SP_DialogOpenButton, u"standardbutton-open", {16, 32, 128}},
    {QStyle::SP_DialogSaveButton, u"standardbutton-save", {16, 32, 128}},
    {QStyle::SP_DialogCloseButton, u"standardbutton-close", {16, 32, 128}},
    {QStyle::SP_DialogResetButton, u"standardbutton-clear", {16, 32, 128}},
    {QStyle::SP_DialogDiscardButton, u"standardbutton-delete", {16, 32, 128}},
    {QStyle::SP_ArrowUp, u"up", {16, 32, 128}},
    {QStyle::SP_ArrowDown, u"down", {16, 32, 128}},
    {QStyle::SP_DirHomeIcon, u"dirclosed", {16, 32, 128}},
    {QStyle::SP_BrowserReload, u"refresh", {24, 32}},
    {QStyle::SP_MediaPlay, u"media-play", {16, 32}},
    {QStyle::SP_MediaStop, u"media-stop", {16, 32}},
    {QStyle::SP_MediaPause, u"media-pause", {16, 32}},
    {QStyle::SP_MediaSkipForward, u"media-skip-forward", {16, 32}},
    {QStyle::SP_MediaSkipBackward, u"media-skip-backward", {16, 32}},
    {QStyle::SP_MediaSeekForward, u"media-seek-forward", {16, 32}},
    {QStyle::SP_MediaSeekBackward, u"media-seek-backward", {16, 32}},
    {QStyle::SP_MediaVolume, u"media-volume", {16}},
    {QStyle::SP_MediaVolumeMuted, u"media-volume-muted", {16}},
    {QStyle::SP_LineEditClearButton, u"cleartext", {16}},
    // Every tool bar makes its extension button, and with it this picture, when it is made.
    {QStyle::SP_ToolBarHorizontalExtensionButton, u"toolbar-ext-h", {8, 16, 32}, u"toolbar-ext-h-rtl", 5.0 / 8},
    {QStyle::SP_ToolBarVerticalExtensionButton, u"toolbar-ext-v", {5, 10, 20}, nullptr, 8.0 / 5},
};

int area(const QSize &size)
{
    return size.width() * size.height();
}

// Hands out the picture of the size asked for, reading its file on the first request; which
// file serves a size is the choice Qt's own icon makes among all of them (the smallest in area
// at least as large, else the largest), so the pictures drawn are the same.
class LazyPictureEngine final : public QIconEngine
{
public:
    explicit LazyPictureEngine(QList<std::pair<QSize, QString>> files) : m_files(std::move(files)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        read(rect.size() * scale).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return read(size).pixmap(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return read(size * scale).pixmap(size, scale, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return read(size).actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal || state != QIcon::Off)
            return {};
        QList<QSize> sizes;
        for (const auto &[size, file] : m_files)
            sizes.append(size);
        return sizes;
    }

    bool isNull() override { return m_files.isEmpty(); }

    QIconEngine *clone() const override { return new LazyPictureEngine(*this); }

    QString key() const override { return u"LazyPictureEngine"_s; }

private:
    const QIcon &read(const QSize &size)
    {
        const int wanted = area(size);
        qsizetype chosen = m_files.size() - 1;
        for (qsizetype i = 0; i < m_files.size(); ++i)
        {
            if (area(m_files.at(i).first) >= wanted)
            {
                chosen = i;
                break;
            }
        }
        if (chosen >= 0 && !m_read.contains(chosen))
        {
            const auto &[size, file] = m_files.at(chosen);
            m_icon.addFile(file, size);
            m_read.append(chosen);
        }
        return m_icon;
    }

    QList<std::pair<QSize, QString>> m_files; // smallest first
    QIcon m_icon;
    QList<qsizetype> m_read;
};
} // namespace

ProgramStyle::ProgramStyle(const QString &baseStyle) : QProxyStyle(QStyleFactory::create(baseStyle))
{
}

ProgramStyle::~ProgramStyle() = default;

QList<std::pair<QSize, QString>> ProgramStyle::PictureFiles(StandardPixmap picture, Qt::LayoutDirection direction)
{
    for (const ::PictureFiles &entry : FILES)
    {
        if (entry.picture != picture)
            continue;
        const QString stem =
            QString::fromUtf16(direction == Qt::RightToLeft && entry.rightToLeftStem ? entry.rightToLeftStem
                                                                                     : entry.stem);
        QList<std::pair<QSize, QString>> files;
        for (const int width : entry.sizes)
        {
            const QString file = PICTURES + stem + u'-' + QString::number(width) + u".png"_s;
            // A Qt without these files draws the picture its own way.
            if (!QFile::exists(file))
                return {};
            files.append({QSize(width, qRound(width * entry.heightPerWidth)), file});
        }
        return files;
    }
    return {};
}

QRect ProgramStyle::MenuCheckColumn(const QStyleOptionMenuItem &item)
{
    // Fusion's own measures: the column starts four pixels in and is as wide as the larger of
    // the widest picture and four fifths of the row's height, at least 21.
    const int offset = 4;
    const int width = qMax(qMax(qRound(item.rect.height() * 0.79), item.maxIconWidth), 21);
    const QRect column(item.rect.left() + offset, item.rect.top(), width, item.rect.height());
    return visualRect(item.direction, item.rect, column);
}

QColor ProgramStyle::FocusRingColor(const QPalette &palette)
{
    const QColor face = palette.color(QPalette::Button);
    QColor ring = palette.color(QPalette::Highlight);
    // Fusion's dark selection colour is too deep to show on a dark face, the light one too pale
    // on a light face: move it away from the face until the two stand clearly apart.
    const bool darkFace = face.lightness() < 128;
    for (int step = 0; step < 6 && std::abs(ring.lightness() - face.lightness()) < 110; ++step)
        ring = darkFace ? ring.lighter(140) : ring.darker(140);
    return ring;
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (element == PE_FrameFocusRect)
    {
        // Fusion's frame in a deepened selection colour vanished on the dark ground and was faint
        // on the light one; drawn only after a key moved the focus, as Fusion does.
        if (!(option->state & State_KeyboardFocusChange))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(FocusRingColor(option->palette), 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
        painter->restore();
        return;
    }
    const bool darkGround = option->palette.color(QPalette::Base).lightness() < 128;
    const bool mark = element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton;
    if (!mark || !darkGround || !(option->state & State_On))
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Fusion's frame first, then a box in the selection colour with a bold white tick, or a
    // circle with a white dot.
    QStyleOption unchecked(*option);
    unchecked.state &= ~State_On;
    unchecked.state |= State_Off;
    QProxyStyle::drawPrimitive(element, &unchecked, painter, widget);
    const QRectF box = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
    const bool enabled = option->state & State_Enabled;
    const QColor fill = option->palette.color(enabled ? QPalette::Highlight : QPalette::Mid);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    if (element == PE_IndicatorRadioButton)
    {
        painter->drawEllipse(box);
        painter->setBrush(enabled ? QColor(Qt::white) : option->palette.color(QPalette::Disabled, QPalette::Text));
        const qreal dot = box.width() * 0.22;
        painter->drawEllipse(box.adjusted(dot, dot, -dot, -dot));
        painter->restore();
        return;
    }
    painter->drawRoundedRect(box, 1.5, 1.5);
    const qreal side = box.height();
    QPainterPath tick;
    tick.moveTo(box.left() + side * 0.22, box.top() + side * 0.52);
    tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.72);
    tick.lineTo(box.left() + side * 0.80, box.top() + side * 0.28);
    painter->setPen(QPen(enabled ? QColor(Qt::white) : option->palette.color(QPalette::Disabled, QPalette::Text),
                         qMax<qreal>(2.0, side * 0.18), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(tick);
    painter->restore();
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange))
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(FocusRingColor(option->palette), 2));
        painter->setBrush(Qt::NoBrush);
        // Inside Fusion's own outline, which it already draws in the selection colour.
        painter->drawRoundedRect(QRectF(option->rect).adjusted(2, 2, -2, -2), 2, 2);
        painter->restore();
        return;
    }
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !item || item->menuItemType != QStyleOptionMenuItem::Normal
        || item->checkType == QStyleOptionMenuItem::NotCheckable || !item->checked || item->icon.isNull())
        return;
    const QPalette &palette = item->palette;
    const bool selected = item->state & State_Selected;
    QColor frame = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Highlight);
    // The dark theme's selection colour is too deep to show on its menus' ground.
    if (!selected && palette.color(QPalette::Window).lightness() < 128)
        frame = frame.lighter(220);
    QColor tint = frame;
    tint.setAlpha(60);
    const QRect column = MenuCheckColumn(*item);
    const int side = qMin(column.width(), column.height()) - 2;
    QRect box(0, 0, side, side);
    box.moveCenter(column.center());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(frame, 2));
    painter->setBrush(tint);
    painter->drawRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), 3, 3);
    painter->restore();
}

QIcon ProgramStyle::standardIcon(StandardPixmap picture, const QStyleOption *option, const QWidget *widget) const
{
    // An icon theme of the desktop takes over the pictures; so it does here.
    if (QIcon::themeName().isEmpty())
    {
        const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        if (QList<std::pair<QSize, QString>> files =
                PictureFiles(picture, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            !files.isEmpty())
            return QIcon(new LazyPictureEngine(std::move(files)));
    }
    return QProxyStyle::standardIcon(picture, option, widget);
}
