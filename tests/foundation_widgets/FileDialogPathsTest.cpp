/*
 * Checks the object that InstallFileDialogPaths puts on the application for Qt's own file dialog
 * in a right-to-left application. The folder box is laid out left to right and paints paths left
 * to right, while the rest of the dialog stays right to left. The patterns of the file-type
 * filters are shown inside Unicode isolates, both in the box and in its list. Two dynamic
 * properties switch off the custom painting, and the tests compare the pictures with and without
 * them.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QStyledItemDelegate>

#include "foundation/widgets/FileDialogPaths.h"

using namespace Qt::Literals::StringLiterals;

TEST(FileDialogPaths, TheFolderBoxReadsLeftToRightTheRestStaysRightToLeft)
{
    // The application direction is global, so it is restored on every exit, failed assertions
    // included.
    const Qt::LayoutDirection before = QApplication::layoutDirection();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    const auto restore = qScopeGuard([before] { QApplication::setLayoutDirection(before); });
    // Installing twice must still leave a single FileDialogPaths child of the application.
    Durvan::InstallFileDialogPaths(*qApp);
    Durvan::InstallFileDialogPaths(*qApp);
    EXPECT_EQ(qApp->findChildren<Durvan::FileDialogPaths *>(Qt::FindDirectChildrenOnly).size(), 1);

    QFileDialog dialog(nullptr, u"ذخیره"_s, QDir::tempPath());
    // Only the non-native dialog has Qt widgets with the object names looked up below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    // Events are processed so the installed object can adjust the shown dialog before the checks.
    QCoreApplication::processEvents();
    const auto *folders = dialog.findChild<QComboBox *>(u"lookInCombo"_s);
    const auto *name = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
    ASSERT_TRUE(folders && name);
    EXPECT_EQ(folders->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(name->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(dialog.layoutDirection(), Qt::RightToLeft);
    // The path is painted left to right: "/tmp", not Qt's right-to-left "tmp/".
    auto *box = const_cast<QComboBox *>(folders);
    const QImage ours = box->grab().toImage();
    // With the property off the box paints the way Qt does, so a different picture shows that the
    // property drives the painting.
    box->setProperty("durvanLeftToRightPath", false);
    const QImage qts = box->grab().toImage();
    EXPECT_NE(ours, qts);
}

// "فایل پشتیبان (*.qvdb)" showed as "(qvdb.*)" beside its name: the patterns are drawn as one
// left-to-right run, in the box and its list, while the dialog still reads back the filter it
// was given.
TEST(FileDialogPaths, AFileTypesPatternsReadAsWritten)
{
    // Parenthesised patterns are wrapped in U+2066 and U+2069, the left-to-right isolate and its
    // closing mark. Text without patterns, or with an unclosed parenthesis, is left unchanged.
    const std::pair<QString, QString> cases[] = {
        {u"فایل پشتیبان (*.qvdb)"_s, u"فایل پشتیبان \u2066(*.qvdb)\u2069"_s},
        {u"تصاویر (*.png *.jpg)"_s, u"تصاویر \u2066(*.png *.jpg)\u2069"_s},
        {u"همه فایلها"_s, u"همه فایلها"_s},
        {u"(ناقص"_s, u"(ناقص"_s},
    };
    for (const auto &[filter, shown] : cases)
        EXPECT_EQ(Durvan::IsolatedFilterPatterns(filter), shown) << qPrintable(filter);

    const Qt::LayoutDirection before = QApplication::layoutDirection();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    const auto restore = qScopeGuard([before] { QApplication::setLayoutDirection(before); });
    Durvan::InstallFileDialogPaths(*qApp);
    const QString backups = u"فایل پشتیبان (*.qvdb)"_s;
    QFileDialog dialog(nullptr, u"ذخیره"_s, QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({u"همه فایلها (*)"_s, backups});
    dialog.selectNameFilter(backups);
    dialog.show();
    QCoreApplication::processEvents();
    auto *types = dialog.findChild<QComboBox *>(u"fileTypeCombo"_s);
    ASSERT_TRUE(types);
    // Only the drawing changes: the dialog and the box still report the filter exactly as it was
    // given.
    EXPECT_EQ(dialog.selectedNameFilter(), backups);
    EXPECT_EQ(types->currentText(), backups);
    // The list draws the entry as the box does: a plain delegate draws it otherwise.
    const auto drawn = [&](const QAbstractItemDelegate &delegate) {
        QImage image(300, 24, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(types->view());
        option.rect = image.rect();
        option.direction = Qt::RightToLeft;
        delegate.paint(&painter, option, types->model()->index(1, 0));
        return image;
    };
    ASSERT_TRUE(types->itemDelegate());
    EXPECT_NE(drawn(*types->itemDelegate()), drawn(QStyledItemDelegate()));
    const QImage ours = types->grab().toImage();
    types->setProperty("durvanIsolatedPatterns", false);
    EXPECT_NE(ours, types->grab().toImage()) << "the box draws the isolated text";
}
