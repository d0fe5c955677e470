// The device dialog: what it shows, which ports it takes, and its look in both themes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>

#include "cardpay/CardPayTexts.h"
#include "cardpay/QVPCPOS.h"
#include "cardpay/widgets/UnitfrmCardPaySettings.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVHelpButton.h"
#include "foundation/widgets/QVUI.h"

using namespace Qt::Literals::StringLiterals;
namespace Texts = Durvan::CardPayTexts;

namespace
{
class CardPaySettingsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every message box the dialog raises has the text of its named label collected into
        // boxes, so tests can check what the user was told.
        Durvan::setDialogAnswerer([this](TQVDForm &box) {
            if (auto *label = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName)))
                boxes.append(label->text());
        });
    }
    void TearDown() override
    {
        // Both answerers are reset after each test, so a later test does not run a lambda that
        // captures this fixture.
        Durvan::setDialogAnswerer({});
        Durvan::setCardPaySettingsAnswerer({});
    }

    // Types port and ip into the dialog and presses OK (or Cancel).
    bool answer(const QString &port, const QString &ip, TQVPOSData &data, bool ok = true)
    {
        // The lambda captures by reference and runs inside Execute. It records what the dialog
        // showed before typing port and ip, then presses OK or Cancel.
        Durvan::setCardPaySettingsAnswerer([&](TfrmCardPaySettings &dialog) {
            shownPort = dialog.findChild<QLineEdit *>(u"edtPort"_s)->text();
            shownTitle = dialog.findChild<QLabel *>(u"lblName"_s)->text();
            dialog.findChild<QLineEdit *>(u"edtPort"_s)->setText(port);
            dialog.findChild<QLineEdit *>(u"edtIP"_s)->setText(ip);
            if (ok)
                dialog.btnOKClick();
            else
                dialog.btnCancelClick();
        });
        // Execute fills the dialog from data and returns true only when OK took the values. The
        // title passed here is what shownTitle must read back.
        return CardPayDeviceDialog().Execute(u"Parsian (direct)"_s, data);
    }

    QStringList boxes;
    QString shownPort;
    QString shownTitle;
};
} // namespace

TEST_F(CardPaySettingsDialog, ShowsTheDeviceAndItsNote)
{
    TfrmCardPaySettings dialog;
    dialog.setDeviceName(u"Parsian (direct)"_s);
    EXPECT_EQ(dialog.Caption(), Texts::SettingsCaption());
    EXPECT_EQ(dialog.findChild<QLabel *>(u"lblName"_s)->text(), u"Parsian (direct)"_s);
    EXPECT_EQ(dialog.findChild<QLabel *>(u"lblIP"_s)->text(), Texts::IpLabel());
    EXPECT_EQ(dialog.findChild<QLabel *>(u"Label1"_s)->text(), Texts::PortLabel());
    EXPECT_EQ(dialog.findChild<QLabel *>(u"lbl1"_s)->text(), Texts::SettingsNote());
    auto *ip = dialog.findChild<QLineEdit *>(u"edtIP"_s);
    EXPECT_EQ(ip->maxLength(), 15);
    EXPECT_EQ(ip->placeholderText(), u"192.168.1.10"_s);
    EXPECT_EQ(ip->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(dialog.findChild<TQVColorButton *>(u"btnOK"_s)->Caption(), Texts::OkCaption());
    EXPECT_EQ(dialog.findChild<TQVHelpButton *>(u"btnHelp"_s)->property("HelpKeyword").toString(),
              u"cardpay.cardpay-setting"_s);
    // No serial-port choice: only the network is used.
    EXPECT_EQ(dialog.findChild<QWidget *>(u"rgConectionType"_s), nullptr);
    EXPECT_EQ(dialog.findChild<QWidget *>(u"cmbCOM"_s), nullptr);
}

TEST_F(CardPaySettingsDialog, TakesOnlyPortsOneTo65535)
{
    struct Case
    {
        QString port;
        bool taken;
    };
    // Port 0, 65536 and an empty port are refused; 65535 is the highest accepted.
    for (const Case &c : {Case{u"0"_s, false}, Case{u"65535"_s, true}, Case{u"65536"_s, false}, Case{u""_s, false}})
    {
        SCOPED_TRACE(c.port.toStdString());
        boxes.clear();
        TQVPOSData data;
        data.Port = 1024;
        data.IP = u"10.0.0.1"_s;
        // The IP is typed with spaces inside and around it. When taken, it is saved with every
        // space removed.
        EXPECT_EQ(answer(c.port, u" 192.168. 1.10 "_s, data), c.taken);
        // The dialog shows the port already in data, whatever is typed next.
        EXPECT_EQ(shownPort, u"1024"_s);
        EXPECT_EQ(shownTitle, u"Parsian (direct)"_s);
        if (c.taken)
        {
            EXPECT_TRUE(boxes.isEmpty());
            EXPECT_EQ(data.Port, 65535);
            EXPECT_EQ(data.IP, u"192.168.1.10"_s);
        }
        else
        {
            // A refused port raises the port-range box once and leaves both Port and IP as they
            // were.
            EXPECT_EQ(boxes, QStringList{Texts::PortOutOfRange()});
            EXPECT_EQ(data.Port, 1024);
            EXPECT_EQ(data.IP, u"10.0.0.1"_s);
        }
    }
}

TEST_F(CardPaySettingsDialog, CancelChangesNothing)
{
    TQVPOSData data;
    data.Port = 1024;
    // Cancel returns false and writes neither the port nor the IP into data.
    EXPECT_FALSE(answer(u"2000"_s, u"10.0.0.2"_s, data, false));
    EXPECT_EQ(data.Port, 1024);
    EXPECT_TRUE(data.IP.isEmpty());
}

TEST_F(CardPaySettingsDialog, LooksRightInBothThemes)
{
    // The fonts come from the resource paths, and the application font is set before any dialog is
    // built. It is restored after the loop.
    QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
    QFontDatabase::addApplicationFont(u":/fonts/VAZIRBOLD"_s);
    const QFont previous = QApplication::font();
    QApplication::setFont(QFont(u"Vazir"_s, 10));
    for (const TQVTheme theme : {TQVTheme::mtWhite, TQVTheme::mtDark})
    {
        Durvan::setCurrentTheme(theme);
        TfrmCardPaySettings dialog;
        // The title is built as it is shown in use: the Parsian terminal's name, a space and the
        // direct-connection text.
        dialog.setDeviceName(TQVPCPOS().GetTerminal(u"parsian"_s).value().Name + u' ' + Texts::DirectConnection());
        dialog.setPort(1024);
        dialog.setIP(u"192.168.1.25"_s);
        dialog.show();
        // grab() needs the dialog shown so that its layout and sizes are final.
        const QImage picture = dialog.grab().toImage();
        auto *note = dialog.findChild<QLabel *>(u"lbl1"_s);
        // The whole note fits, and nothing runs off the dialog.
        EXPECT_LE(note->heightForWidth(note->width()), note->height());
        // The note's bottom must lie at or above the OK button's top.
        EXPECT_LE(note->geometry().bottom(), dialog.findChild<QWidget *>(u"btnOK"_s)->geometry().top());
        EXPECT_EQ(picture.size(), dialog.size());
        // Pictures are written only when DURVAN_PICTURES names a folder; otherwise nothing is
        // saved.
        if (const QByteArray folder = qgetenv("DURVAN_PICTURES"); !folder.isEmpty())
            picture.save(QDir(QString::fromLocal8Bit(folder))
                             .filePath(theme == TQVTheme::mtDark ? u"cardpay-settings-dark.png"_s
                                                                 : u"cardpay-settings-light.png"_s));
        dialog.hide();
    }
    // The light theme is set back after the loop, so later tests do not inherit the dark theme.
    Durvan::setCurrentTheme(TQVTheme::mtWhite);
    QApplication::setFont(previous);
}
