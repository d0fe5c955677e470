/*
 * Checks that ProgramStyle, built over Fusion, gives the same standard pictures as a plain Fusion
 * style. Pictures listed in PictureFiles are compared pixel by pixel with Fusion's at many sizes,
 * in both icon modes and both layout directions. Pictures that have no files must pass through
 * unchanged. A picture painted into a rectangle must match what Fusion paints at that size.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMetaEnum>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "foundation/widgets/ProgramStyle.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Renders an icon as a square image in one premultiplied format. Two icons can then be compared
// pixel for pixel with ==, whatever format each pixmap came in.
QImage drawn(const QIcon &icon, int side, QIcon::Mode mode)
{
    return icon.pixmap(QSize(side, side), mode).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Every picture the style reads lazily looks exactly as Fusion draws it: in each size a button
// asks for, enabled and disabled, in both reading directions; a file naming slip shows here.
TEST(ProgramStyle, EveryPictureReadLazilyIsFusionsOwn)
{
    const ProgramStyle style(u"Fusion"_s);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    const QMetaEnum pictures = QMetaEnum::fromType<QStyle::StandardPixmap>();
    int lazy = 0;
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight})
    {
        QStyleOption option;
        option.direction = direction;
        for (int i = 0; i < pictures.keyCount(); ++i)
        {
            const auto picture = QStyle::StandardPixmap(pictures.value(i));
            // Values from SP_CustomBase up are not standard pictures, and pictures without files
            // are drawn by Fusion itself. Only the file-backed ones are counted and compared.
            if (picture >= QStyle::SP_CustomBase || ProgramStyle::PictureFiles(picture, direction).isEmpty())
                continue;
            ++lazy;
            const QIcon ours = style.standardIcon(picture, &option);
            const QIcon theirs = fusion->standardIcon(picture, &option);
            EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << pictures.key(i);
            // The sizes include off-grid ones such as 5, 22 and 100, so scaling between the stored
            // sizes must match Fusion too.
            for (const int side : {5, 8, 10, 16, 20, 22, 24, 32, 48, 64, 100})
            {
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                    EXPECT_EQ(drawn(ours, side, mode), drawn(theirs, side, mode)) << pictures.key(i) << " " << side;
            }
        }
    }
    // The pictures the window's buttons use are among them, and the tool bar's extension arrow.
    EXPECT_GT(lazy, 70);
    EXPECT_FALSE(ProgramStyle::PictureFiles(QStyle::SP_ToolBarHorizontalExtensionButton).isEmpty());
}

TEST(ProgramStyle, PicturesFusionDrawsItselfArePassedOn)
{
    const ProgramStyle style(u"Fusion"_s);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    for (const QStyle::StandardPixmap picture : {QStyle::SP_MessageBoxWarning, QStyle::SP_TitleBarNormalButton,
                                                 QStyle::SP_DialogAbortButton, QStyle::SP_DialogYesButton})
    {
        EXPECT_TRUE(ProgramStyle::PictureFiles(picture).isEmpty());
        // Nullness is compared first, because two null icons would also draw equal images below.
        EXPECT_EQ(style.standardIcon(picture).isNull(), fusion->standardIcon(picture).isNull());
        EXPECT_EQ(drawn(style.standardIcon(picture), 32, QIcon::Normal),
                  drawn(fusion->standardIcon(picture), 32, QIcon::Normal));
    }
}

// A picture painted straight into a rectangle (as an item view draws it) is the one of its size.
TEST(ProgramStyle, PaintedPictureIsTheOneOfTheRectanglesSize)
{
    const ProgramStyle style(u"Fusion"_s);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    for (const int side : {16, 32, 40})
    {
        QImage ours(side, side, QImage::Format_ARGB32_Premultiplied);
        // theirs shares ours's data at first. QImage copies on write, so each fill detaches its
        // image into its own buffer.
        QImage theirs = ours;
        ours.fill(Qt::transparent);
        theirs.fill(Qt::transparent);
        QPainter(&ours).drawPixmap(0, 0, style.standardIcon(QStyle::SP_DialogSaveButton).pixmap(side, side));
        {
            QPainter painter(&theirs);
            fusion->standardIcon(QStyle::SP_DialogSaveButton).paint(&painter, QRect(0, 0, side, side));
        }
        QImage painted(side, side, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            // Painting the icon into a side-by-side rectangle is the way an item view draws it.
            // The result must equal Fusion's painting at that side.
            style.standardIcon(QStyle::SP_DialogSaveButton).paint(&painter, QRect(0, 0, side, side));
        }
        EXPECT_EQ(painted, theirs) << side;
    }
}
} // namespace
