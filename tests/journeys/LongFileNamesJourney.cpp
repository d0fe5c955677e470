// Long file names on the shipped sheet and a fresh profile. A customer's name of 140 letters gives
// the invoice a name at the longest a save can take; its pictures' later pages ("<name>_2.jpg") were
// too long for the temporary written beside them, so a second JPG export wrote its first page and
// then failed, leaving the last export's later pages beside it. A file named at 249 to 255 bytes
// elsewhere could not be saved over (only «خطا در ذخیره فایل»), and a name typed too long in an
// export's dialog got the system's "File name too long".

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "JourneyHarness.h"
#include "foundation/FileFunctions.h"
#include "report/OutputTexts.h"
#include "sheet/Invoice.h"
#include "sheet/SheetTexts.h"
#include "shell/ShellDocument.h"
#include "shell/exchange/widgets/UnitfrmCustExportSCV.h"
#include "shell/output/widgets/OutputWiring.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

class LongFileNamesJourney : public JourneyTest
{
protected:
    ~LongFileNamesJourney() override
    {
        OutputDialogs::ChooseFile = m_chooseFile;
        TExportDialogs::ChooseFile = m_chooseSpreadsheet;
    }

    // The invoice's customer and `rows` goods lines.
    void fillInvoice(const QString &customer, int rows)
    {
        invoice().SetHeaderValue(u"CustName"_s, customer);
        QList<QStringList> lines;
        for (int i = 0; i < rows; ++i)
            lines.append({u"کالای شماره "_s + QString::number(i + 1), u"2"_s, QString(), u"15000"_s});
        invoice().AppendRows(0, lines);
        settle();
    }

    // Saved as the user who takes the name the save dialog offers.
    QString saveUnderTheOfferedName()
    {
        dialogs.saveNames.clear();
        trigger(actions().acSave); // the first dialog is cancelled: it shows what is offered
        if (dialogs.proposals.isEmpty() || dialogs.saveFolders.isEmpty())
            return {};
        const QString path = QDir(dialogs.saveFolders.last()).filePath(dialogs.proposals.last());
        dialogs.saveNames = {path};
        trigger(actions().acSave);
        return window().document().FileName();
    }

    static bool isOld(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll() == "old";
    }

    QStringList exportFailures() const
    {
        QStringList failures = boxes();
        failures.removeIf([](const QString &box) { return !box.startsWith(Durvan::OutputTexts::ExportFailed); });
        return failures;
    }

private:
    decltype(OutputDialogs::ChooseFile) m_chooseFile = OutputDialogs::ChooseFile;
    decltype(TExportDialogs::ChooseFile) m_chooseSpreadsheet = TExportDialogs::ChooseFile;
};

TEST_F(LongFileNamesJourney, PicturesOfALongNamedInvoiceReplaceTheLastExportWhole)
{
    ASSERT_FALSE(startProgram());
    const QString customer = u"شرکت "_s + QString(135, QChar(u'ب'));
    fillInvoice(customer, 60);
    const QString document = saveUnderTheOfferedName();
    ASSERT_FALSE(document.isEmpty()) << dialogs.messages.join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(document));

    // The export's dialog offers the document's name; Return takes it.
    QString offered;
    OutputDialogs::ChooseFile = [&offered](QWidget *, const QString &proposed, const QString &) {
        offered = proposed;
        return proposed;
    };
    QStringList pages;
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round + 1);
        trigger(actions().actJPG);
        settle();
        ASSERT_FALSE(offered.isEmpty());
        EXPECT_EQ(exportFailures(), QStringList());
        const QString stem = QFileInfo(offered).completeBaseName();
        EXPECT_EQ(QFileInfo(offered).path(), QFileInfo(document).path());
        pages = {offered};
        for (int page = 2;
             QFile::exists(QFileInfo(offered).path() + u'/' + Durvan::FitFileName(stem, u"_%1.jpg"_s.arg(page)));
             ++page)
            pages << QFileInfo(offered).path() + u'/' + Durvan::FitFileName(stem, u"_%1.jpg"_s.arg(page));
        ASSERT_EQ(pages.size(), 3) << "60 lines take three pages";
        for (const QString &page : pages)
        {
            EXPECT_LE(QFile::encodeName(QFileInfo(page).fileName()).size(), Durvan::SAVED_NAME_MAX_BYTES);
            EXPECT_FALSE(isOld(page)) << "an old page stayed: " << page.toStdString();
            EXPECT_FALSE(QImage(page).isNull()) << page.toStdString();
            // What the next round finds is plainly this round's.
            QFile file(page);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("old");
        }
    }
    // Nothing but the document and its pictures in the folder: no temporary left behind.
    const QStringList left = QDir(QFileInfo(document).path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left.size(), 4) << left.join(u'\n').toStdString();
}

// A name typed too long in the dialog of each export and of the screen picture: said once, in the
// save road's words, with the file's name; nothing written and no number taken.
TEST_F(LongFileNamesJourney, ANameTypedTooLongInAnExportsDialogIsToldInOurWords)
{
    ASSERT_FALSE(startProgram());
    fillInvoice(u"فروشگاه نمونه"_s, 2);
    const QString number = invoice().HeaderValue(u"Number"_s);
    const QString stem = homeFile(QString(125, QChar(u'ک')));
    QString typed;
    OutputDialogs::ChooseFile = [&typed](QWidget *, const QString &, const QString &) { return typed; };
    TExportDialogs::ChooseFile = [&typed](QWidget *, const QString &, int &filterIndex) {
        filterIndex = 1;
        return typed;
    };
    const std::pair<TAction *, QString> exports[] = {
        {actions().actPDF, u".pdf"_s},   {actions().actJPG, u".jpg"_s},
        {actions().actHTML, u".html"_s}, {actions().actDOC, u".rtf"_s},
        {actions().actXLS, u".xlsx"_s},  {window().findChild<TAction *>(u"actScreenShot"_s), u".jpg"_s}};
    for (const auto &[action, extension] : exports)
    {
        SCOPED_TRACE(extension.toStdString());
        ASSERT_NE(action, nullptr);
        const qsizetype before = boxes().size();
        typed = stem + extension;
        trigger(action);
        settle();
        EXPECT_EQ(boxes().mid(before),
                  QStringList{Durvan::OutputTexts::ExportFailed + u'\n' + Durvan::PathForReading(typed) + u'\n'
                              + Durvan::SheetTexts::FileNameTooLong});
    }
    EXPECT_EQ(QDir(homePath()).entryList({u"ککک*"_s}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(invoice().HeaderValue(u"Number"_s), number);
}

// An invoice file named at 254 bytes elsewhere, opened, changed and saved: the change is kept, the
// file is whole, and nothing else is said.
TEST_F(LongFileNamesJourney, AnInvoiceNamedAt254BytesIsSavedOver)
{
    ASSERT_FALSE(startProgram());
    fillInvoice(u"فروشگاه نمونه"_s, 3);
    const QString shortName = homeFile(u"Documents/short.qkf"_s);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(shortName).path()));
    dialogs.saveNames = {shortName};
    trigger(actions().acSave);
    ASSERT_TRUE(QFile::exists(shortName)) << dialogs.messages.join(u'\n').toStdString();
    stopProgram();
    const QString longName = homeFile(u"Documents/"_s + QString(125, QChar(u'ف')) + u".qkf"_s);
    ASSERT_EQ(QFile::encodeName(QFileInfo(longName).fileName()).size(), 254);
    ASSERT_TRUE(QFile::rename(shortName, longName));

    ASSERT_FALSE(startProgram({longName}));
    ASSERT_EQ(window().document().FileName(), longName);
    ASSERT_EQ(invoice().HeaderValue(u"CustName"_s), u"فروشگاه نمونه"_s);
    invoice().SetHeaderValue(u"CustName"_s, u"فروشگاه دوم"_s);
    settle();
    ASSERT_TRUE(window().document().Changed());
    dialogs.messages.clear();
    trigger(actions().acSave);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'\n').toStdString();
    EXPECT_FALSE(window().document().Changed());
    const Journey::DocumentReadBack saved = readDocument(longName);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_EQ(saved.value(u"@CustName"_s), u"فروشگاه دوم"_s);
    EXPECT_EQ(QDir(QFileInfo(longName).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(longName).fileName()});
}
} // namespace
