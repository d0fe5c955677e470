#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QScopeGuard>

#include "foundation/widgets/FileDialogPaths.h"

using namespace Qt::Literals::StringLiterals;

TEST(FileDialogPaths, TheFolderBoxReadsLeftToRightTheRestStaysRightToLeft)
{
    const Qt::LayoutDirection before = QApplication::layoutDirection();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    const auto restore = qScopeGuard([before] { QApplication::setLayoutDirection(before); });
    Durvan::InstallFileDialogPaths(*qApp);
    Durvan::InstallFileDialogPaths(*qApp);
    EXPECT_EQ(qApp->findChildren<Durvan::FileDialogPaths *>(Qt::FindDirectChildrenOnly).size(), 1);

    QFileDialog dialog(nullptr, u"ذخیره"_s, QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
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
    box->setProperty("durvanLeftToRightPath", false);
    const QImage qts = box->grab().toImage();
    EXPECT_NE(ours, qts);
}
