#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>

#include "../sheet/SheetPackTestSupport.h"
#include "BrowserTestSupport.h"
#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "app/MainWindowWiring.h"
#include "books/WebServiceTexts.h"
#include "documents/DocumentTexts.h"
#include "documents/Numbering.h"
#include "foundation/CappedFileRead.h"
#include "foundation/FileFunctions.h"
#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingSwitch.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVDForm.h"
#include "sheet/DurvanDocument.h"
#include "sheet/Invoice.h"
#include "sheet/widgets/QVECEditors.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/MainSettings.h"
#include "shell/OptionsChoices.h"
#include "shell/OptionsTexts.h"
#include "shell/OptionsValues.h"
#include "shell/commands/widgets/MainWindowDocument.h"
#include "shell/commands/widgets/OptionsWindowHost.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/OptionsNumberingPage.h"
#include "shell/widgets/OptionsSmsPage.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/widgets/UnitfrmOptions.h"
#include "shell/window_api/TAction.h"
#include "support/ScriptedDocumentUi.h"
#include "support/UrlOpeners.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;
namespace T = Durvan::OptionsTexts;

namespace
{
// Secrets in memory; a failing store refuses every write.
class MemorySecrets final : public ISecretStore
{
public:
    Durvan::Result<QString> store(const QString &name, const QByteArray &secret) override
    {
        if (failing)
            return Durvan::makeError(int(Durvan::SecretError::StoreFailed), u"locked"_s);
        secrets.insert(name, secret);
        return Durvan::SecretReference(name);
    }
    Durvan::Result<QByteArray> fetch(const QString &reference) override
    {
        const QString name = Durvan::SecretNameOfReference(reference);
        if (!secrets.contains(name))
            return Durvan::makeError(int(Durvan::SecretError::NotFound), name);
        return secrets.value(name);
    }
    Durvan::Result<void> remove(const QString &reference) override
    {
        secrets.remove(Durvan::SecretNameOfReference(reference));
        return {};
    }
    QString backendName() const override { return u"memory"_s; }

    QHash<QString, QByteArray> secrets;
    bool failing = false;
};

QString settingsText()
{
    QFile file(Durvan::OptionsIniPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The options window over a main window of in-memory parts, as the program wires them.
class OptionsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreshSettingsFolder();
        open();
    }
    // The options and the window as the program makes them on the profile's files.
    void open()
    {
        options = std::make_unique<TfrmOptions>(prompts, &secrets);
        ASSERT_TRUE(options->LoadStored());
        TShellServices services;
        services.Options = options.get();
        services.DocumentUi = &dialogs;
        MadeMainWindow made = MakeMainWindow(std::move(services), invoice, state, prompts);
        window = std::move(made.window);
        helpers = made.helpers;
        host = MakeOptionsWindowHost(
            *window, helpers,
            [] {
                return QStringList{u"عدد"_s, u"کیلوگرم"_s};
            },
            nullptr, [this](const QString &sheetId) { return sheetNames.value(sheetId); });
        options->FormCreate(*host);
    }
    // Ends the run and starts another on the same profile.
    void restart()
    {
        host.reset();
        window.reset();
        options.reset();
        open();
    }
    template <class W>
    W *find(const QString &name) const
    {
        // The window makes its controls when first needed; asking for its pages makes them.
        options->pageStack();
        W *widget = options->findChild<W *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    Durvan::Numbering &numbering() const { return helpers.documentCommands->numbering(); }

    ProgramLook look;
    Durvan::TStartupState state;
    FakePrompts prompts;
    Invoice invoice;
    MemorySecrets secrets;
    DurvanTest::ScriptedDocumentUi dialogs;
    std::unique_ptr<TfrmOptions> options;
    std::unique_ptr<TfrmDurvanMain> window;
    MainWindowHelpers helpers;
    std::unique_ptr<OptionsWindowHost> host;
    // The installed sheets' names by id.
    QHash<QString, QString> sheetNames;
};

TEST_F(OptionsWindowTest, TheLanguageBoxShowsTheLanguageTheProgramRunsIn)
{
    // A fresh profile has chosen no language file; one chosen earlier may since have gone.
    for (const QString &stored : {QString(), u"/gone/English.qvl"_s})
    {
        // The window reads the choice when it makes its pages, at the first look below.
        host.reset();
        window.reset();
        options.reset();
        SetUp();
        window->settings().SelectedLanguage = stored;
        auto *language = find<QComboBox>(u"cmbLanguage"_s);
        ASSERT_GE(language->count(), 1);
        EXPECT_EQ(language->currentIndex(), 0) << stored.toStdString();
        EXPECT_FALSE(language->currentText().isEmpty());
        EXPECT_TRUE(language->currentData().toString().isEmpty()) << "the program's own language needs no file";
    }
}

TEST_F(OptionsWindowTest, NinePagesBehindTheListAndChecksThatAreTheWindowsActions)
{
    const QStringList captions{T::PageGeneral,    T::PageDefaults,     T::PageSaveOpen,
                               T::PageCalculates, T::PagePrintPreview, T::PageUI,
                               T::PageNumbering,  T::PageExport,       T::PageSMS};
    const QStringList names{u"tsGeneral"_s, u"tsDefaults"_s,  u"tsSaveOpen"_s, u"tsCalculates"_s, u"tsPrintPreview"_s,
                            u"tsUI"_s,      u"tsNumbering"_s, u"tsExport"_s,   u"tsSMS"_s};
    ASSERT_EQ(options->pageList()->count(), 9);
    for (int page = 0; page < 9; ++page)
    {
        EXPECT_EQ(options->pageList()->item(page)->text(), captions.at(page));
        options->pageList()->setCurrentRow(page);
        EXPECT_EQ(options->pageStack()->currentWidget()->objectName(), names.at(page));
    }

    // Either side changes the other, and the action's own handlers run.
    QAction *miladi = window->actions().actMiladiDate;
    auto *check = find<QCheckBox>(u"chk_actMiladiDate"_s);
    const bool before = miladi->isChecked();
    check->click();
    EXPECT_EQ(miladi->isChecked(), !before);
    miladi->setChecked(before);
    EXPECT_EQ(check->isChecked(), before);
    EXPECT_EQ(find<QCheckBox>(u"chk_actNewNumberConfirm"_s)->text(), window->actions().actNewNumberConfirm->text());
}

TEST_F(OptionsWindowTest, TheDefaultSheetBoxShowsTheStoredSheetByNameAndForgetsItOnClear)
{
    // An id no installed sheet carries is shown as it is.
    window->SetDefaultFGID(u"QVGONE0001"_s);
    options->show();
    auto *box = find<QLineEdit>(u"edtDefaultFGID"_s);
    EXPECT_EQ(box->text(), u"QVGONE0001"_s);
    options->hide();
    sheetNames.insert(u"QVSALES0001"_s, u"فاکتور فروش"_s);
    window->SetDefaultFGID(u"QVSALES0001"_s);
    options->show();
    EXPECT_EQ(box->text(), u"فاکتور فروش"_s);
    find<QPushButton>(u"btnClearDefaultFGID"_s)->click();
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(window->settings().DefaultFGID, QString());
    options->hide();
}

// A setting with a box on two pages (the column widths on the general and the look page): a
// click on either box changes it, and both show it.
TEST_F(OptionsWindowTest, EveryBoxOfAToggleShowsItAndChangesItOnEveryPage)
{
    options->show();
    QHash<QString, QList<QCheckBox *>> boxes;
    for (QCheckBox *check : options->pageStack()->findChildren<QCheckBox *>())
    {
        if (check->objectName().startsWith(u"chk_act"_s))
            boxes[check->objectName()].append(check);
    }
    ASSERT_EQ(boxes.value(u"chk_actAutoSizeCols"_s).size(), 2);
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it)
    {
        if (it.value().size() < 2)
            continue;
        QAction *action = window->actions().named(it.key().mid(4));
        ASSERT_TRUE(action) << it.key().toStdString();
        for (QCheckBox *clicked : it.value())
        {
            options->pageList()->setCurrentRow(options->pageStack()->indexOf(clicked->parentWidget()));
            QApplication::processEvents();
            ASSERT_TRUE(clicked->isVisible());
            const bool before = action->isChecked();
            // On the box's indicator, wherever the reading direction puts it.
            QStyleOptionButton option;
            option.initFrom(clicked);
            const QRect indicator = clicked->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, clicked);
            QTest::mouseClick(clicked, Qt::LeftButton, {}, indicator.center());
            EXPECT_EQ(action->isChecked(), !before) << it.key().toStdString();
            for (const QCheckBox *shown : it.value())
                EXPECT_EQ(shown->isChecked(), action->isChecked()) << it.key().toStdString();
        }
        action->trigger();
        for (const QCheckBox *shown : it.value())
            EXPECT_EQ(shown->isChecked(), action->isChecked()) << it.key().toStdString();
    }
    options->hide();
}

// Each box names the window's action it is bound to; the name it goes by must be that action's,
// or the box would show and change another switch than its caption says.
TEST_F(OptionsWindowTest, EveryActionBoxChangesTheActionItIsNamedAfter)
{
    options->show();
    int bound = 0;
    for (QCheckBox *check : options->pageStack()->findChildren<QCheckBox *>())
    {
        if (!check->objectName().startsWith(u"chk_act"_s))
            continue;
        QAction *action = window->actions().named(check->objectName().mid(4));
        if (!action)
            continue;
        ++bound;
        const bool before = action->isChecked();
        check->click();
        EXPECT_EQ(action->isChecked(), !before) << check->objectName().toStdString();
        check->click();
        EXPECT_EQ(action->isChecked(), before) << check->objectName().toStdString();
    }
    EXPECT_GT(bound, 20);
    options->hide();
}

TEST_F(OptionsWindowTest, TheColourBoxesNameTheDefaultInPersian)
{
    options->show();
    for (const QString &name : {u"cbNumberColor"_s, u"cbSumAllColor"_s})
    {
        auto *box = find<QComboBox>(name);
        EXPECT_EQ(box->itemText(0), u"پیشفرض"_s) << name.toStdString();
        for (int item = 0; item < box->count(); ++item)
            EXPECT_NE(box->itemText(item), u"Default"_s);
    }
    options->hide();
}

// The two colour boxes of the print page read right to left, their arrow at the left as on
// every box of the window, and their black is seen on the dark theme's black list.
TEST_F(OptionsWindowTest, TheColourBoxesReadRightToLeftAndShowBlackInTheDark)
{
    for (const bool dark : {false, true})
    {
        SCOPED_TRACE(dark ? "dark" : "light");
        if (dark != window->actions().actDarkMode->isChecked())
            window->actions().actDarkMode->trigger();
        options->show();
        options->pageList()->setCurrentRow(options->pageStack()->indexOf(find<QWidget>(u"tsPrintPreview"_s)));
        for (const QString &name : {u"cbNumberColor"_s, u"cbSumAllColor"_s})
        {
            SCOPED_TRACE(name.toStdString());
            auto *box = find<QComboBox>(name);
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.subControls = QStyle::SC_All;
            const QPoint nearLeft(6, box->height() / 2);
            EXPECT_EQ(box->style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, nearLeft, box),
                      QStyle::SC_ComboBoxArrow);
            // The black entry's swatch stands out from the ground of the list it drops.
            const int black = box->findText(u"مشکی"_s);
            ASSERT_GE(black, 0);
            box->showPopup();
            QApplication::processEvents();
            const QRect entry = box->view()->visualRect(box->model()->index(black, 0));
            const QColor ground = box->view()->viewport()->grab(entry).toImage().pixelColor(2, entry.height() / 2);
            box->hidePopup();
            const QImage swatch = box->itemIcon(black).pixmap(16, 12).toImage();
            int farthest = 0;
            for (int y = 0; y < swatch.height(); ++y)
                for (int x = 0; x < swatch.width(); ++x)
                    farthest = std::max(farthest, std::abs(swatch.pixelColor(x, y).lightness() - ground.lightness()));
            EXPECT_GT(farthest, 60);
        }
        options->btnCancelClick();
    }
}

TEST_F(OptionsWindowTest, CancelForgetsPerSheetAndNumberingChangesForGood)
{
    QTemporaryDir sheetFolder;
    const QString sheetFile = sheetFolder.filePath(u"sheet.ini"_s);
    ASSERT_TRUE(options->LoadSheetOptions(sheetFile));
    options->show();
    auto *decimals = find<QComboBox>(u"cmbDecimalPlaces"_s);
    OptionsNumberingPage *page = options->numberingPage();
    decimals->setCurrentIndex(4);
    page->cmbNG[0]->setCurrentIndex(int(Durvan::TNumbering::ntText));
    page->edtNG[0]->setText(u"INV"_s);
    EXPECT_EQ(page->edtNGPreview->text(), u"INV"_s);
    options->btnCancelClick();

    EXPECT_EQ(options->DecimalPlaces(), 2);
    EXPECT_EQ(numbering().parts()[0].kind, int(Durvan::TNumbering::ntNone));
    // Unloading the sheet later writes what the file held, not the cancelled change.
    ASSERT_TRUE(options->SaveSheetOptions());
    TQVIniFiles sheet;
    ASSERT_TRUE(sheet.LoadFromFile(sheetFile));
    qint32 stored = -1;
    sheet.ReadInteger(Durvan::SheetFormSection(), u"cmbDecimalPlaces.ItemIndex"_s, -1, stored);
    EXPECT_EQ(stored, 2);
    EXPECT_FALSE(settingsText().contains(u"INV"_s));

    // The same changes with OK are kept, in the sheet's file and the profile's section.
    options->show();
    EXPECT_EQ(decimals->currentIndex(), 2);
    EXPECT_EQ(page->cmbNG[0]->currentIndex(), int(Durvan::TNumbering::ntNone));
    decimals->setCurrentIndex(4);
    page->cmbNG[0]->setCurrentIndex(int(Durvan::TNumbering::ntText));
    page->edtNG[0]->setText(u"INV"_s);
    options->btnOKClick();
    EXPECT_EQ(options->DecimalPlaces(), 4);
    ASSERT_TRUE(sheet.LoadFromFile(sheetFile));
    sheet.ReadInteger(Durvan::SheetFormSection(), u"cmbDecimalPlaces.ItemIndex"_s, -1, stored);
    EXPECT_EQ(stored, 4);
    TQVIniFiles settings;
    ASSERT_TRUE(settings.LoadFromFile(Durvan::OptionsIniPath()));
    EXPECT_EQ(Durvan::ReadNumberingParts(settings, 0)[0], (Durvan::NumberingPart{18, u"INV"_s}));
}

// An unsaved invoice kept the number it showed when the numbering was changed in the options: one
// showing 103 with the counter set to 200 was saved as 201, and one exported before numbering
// was set up at all went out without a number. OK shows the number the new numbering gives.
TEST_F(OptionsWindowTest, OkShowsTheNumberTheChangedNumberingGives)
{
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    if (!window->actions().actNewNumberSaveAs->isChecked())
        window->actions().actNewNumberSaveAs->trigger();
    window->actions().acNew->trigger();
    ASSERT_TRUE(invoice.Number().isEmpty()) << "a fresh profile numbers nothing";
    OptionsNumberingPage *page = options->numberingPage();
    struct Case
    {
        QString counter;
        QString shown;
    };
    for (const Case &c : {Case{u"102"_s, u"103"_s}, Case{u"200"_s, u"201"_s}})
    {
        options->show();
        page->cmbNG[0]->setCurrentIndex(int(Durvan::TNumbering::ntIncrement));
        page->edtNG[0]->setText(c.counter);
        options->btnOKClick();
        EXPECT_EQ(invoice.Number(), c.shown);
        EXPECT_FALSE(window->document().Changed());
        TQVIniFiles settings;
        ASSERT_TRUE(settings.LoadFromFile(Durvan::OptionsIniPath()));
        EXPECT_EQ(Durvan::ReadNumberingParts(settings, 0)[0].text, c.counter) << "shown, not drawn";
    }
}

// An invoice saved as 105 took the counter on the options' OK, 400 when it was set there, and
// the next Ctrl+S wrote that: nothing told the user the number had moved.
TEST_F(OptionsWindowTest, OkNeverRenumbersASavedInvoice)
{
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    OptionsNumberingPage *page = options->numberingPage();
    options->show();
    page->cmbNG[0]->setCurrentIndex(int(Durvan::TNumbering::ntIncrement));
    page->edtNG[0]->setText(u"104"_s);
    if (!window->actions().actNewNumberSaveAs->isChecked())
        window->actions().actNewNumberSaveAs->trigger();
    options->btnOKClick();
    window->actions().acNew->trigger();
    invoice.SetCell(0, 1, 1, u"دفتر"_s);
    const QString file = QDir(Durvan::GetDocumentsPath()).filePath(u"kept.qkf"_s);
    dialogs.saveNames = {file};
    window->actions().acSave->trigger();
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_EQ(invoice.Number(), u"105"_s);

    for (const QString &counter : {QString(), u"400"_s})
    {
        options->show();
        if (!counter.isEmpty())
            page->edtNG[0]->setText(counter);
        options->btnOKClick();
        EXPECT_EQ(invoice.Number(), u"105"_s) << counter.toStdString();
        EXPECT_FALSE(window->document().Changed());
    }
    invoice.SetCell(0, 1, 1, u"دفتر ۲"_s);
    window->actions().acSave->trigger();
    const Durvan::Result<QByteArray> bytes = Durvan::ReadFileCapped(file, Durvan::DOCUMENT_SIZE_LIMIT);
    ASSERT_TRUE(bytes.ok());
    const Durvan::Result<TDurvanDocumentContent> read =
        Durvan::ReadDurvanDocument(bytes.value(), Durvan::PasswordProvider());
    ASSERT_TRUE(read.ok());
    QString stored;
    for (const TDurvanField &field : read.value().Fields)
        if (field.Key == u"@Number"_s)
            stored = field.Value;
    EXPECT_EQ(stored, u"105"_s);

    window->actions().acNew->trigger();
    EXPECT_EQ(invoice.Number(), u"401"_s) << "the next invoice follows the counter";
}

// The options' default file name was offered as it was typed: "==فاکتور.شماره== ==مشتری.نام==.qkf".
// Each caption between doubled equals signs is the value the window shows under it.
TEST_F(OptionsWindowTest, TheDefaultFileNameIsOfferedFilledIn)
{
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    OptionsNumberingPage *page = options->numberingPage();
    auto *pattern = find<QComboBox>(u"cmbDefSaveFileName"_s);
    if (!window->actions().actNewNumberSaveAs->isChecked())
        window->actions().actNewNumberSaveAs->trigger();
    const QString date = [this] {
        window->actions().acNew->trigger();
        return invoice.HeaderValue(u"Date"_s).replace(u'/', u'-');
    }();
    ASSERT_FALSE(date.isEmpty());
    struct Case
    {
        QString pattern;
        QString name;
        QString code;
        QString offered;
    };
    const QStringList offeredPatterns = Durvan::DefaultFileNameItems();
    const Case cases[] = {
        // A "/" in a value cannot stand in a file name.
        {offeredPatterns.at(1), u"شرکت الف/ب"_s, QString(), u"100 شرکت الف-ب.qkf"_s},
        {offeredPatterns.at(5), QString(), u"C-7"_s, date + u" C-7.qkf"_s},
        // Nothing to fill in: the sheet's own name, never the hidden ".qkf".
        {u" ==مشتری.نام== "_s, QString(), QString(), date + u"-.qkf"_s},
    };
    for (const Case &c : cases)
    {
        options->show();
        page->cmbNG[0]->setCurrentIndex(int(Durvan::TNumbering::ntIncrement));
        page->edtNG[0]->setText(u"99"_s);
        pattern->setCurrentText(c.pattern);
        options->btnOKClick();
        window->actions().acNew->trigger();
        invoice.SetHeaderValue(u"CustName"_s, c.name);
        invoice.SetHeaderValue(u"CustCode"_s, c.code);
        invoice.SetCell(0, 1, 1, u"دفتر"_s);
        dialogs.saveNames = {QString()};
        window->actions().acSave->trigger();
        ASSERT_FALSE(dialogs.proposals.isEmpty());
        EXPECT_EQ(dialogs.proposals.last(), c.offered) << c.pattern.toStdString();
    }
}

TEST_F(OptionsWindowTest, NumberingPageDrawsTheNextNumberPerProfile)
{
    options->show();
    OptionsNumberingPage *page = options->numberingPage();
    EXPECT_EQ(page->cmbNGProfile->count(), 7);
    page->cmbNG[0]->setCurrentIndex(int(Durvan::TNumbering::ntText));
    page->edtNG[0]->setText(u"A"_s);
    page->cmbNG[1]->setCurrentIndex(int(Durvan::TNumbering::ntDash));
    page->cmbNG[2]->setCurrentIndex(int(Durvan::TNumbering::ntIncrement));
    page->edtNG[2]->setText(u"41"_s);
    EXPECT_FALSE(page->edtNG[1]->isVisibleTo(page));
    EXPECT_TRUE(page->edtNG[2]->isVisibleTo(page));
    EXPECT_EQ(page->edtNGPreview->text(), u"A-41"_s);
    // The counter takes digits only.
    page->edtNG[2]->clear();
    QTest::keyClicks(page->edtNG[2], u"4x1"_s);
    EXPECT_EQ(page->edtNG[2]->text(), u"41"_s);
    page->btnNextNumber->click();
    EXPECT_EQ(page->edtNGPreview->text(), u"A-42"_s);
    EXPECT_EQ(page->edtNG[2]->text(), u"42"_s);
    TQVIniFiles settings;
    ASSERT_TRUE(settings.LoadFromFile(Durvan::OptionsIniPath()));
    EXPECT_EQ(Durvan::ReadNumberingParts(settings, 0)[2].text, u"42"_s);

    // Another profile has parts of its own: none yet.
    page->cmbNGProfile->setCurrentIndex(1);
    page->profileChosen(1);
    EXPECT_EQ(page->cmbNG[0]->currentIndex(), int(Durvan::TNumbering::ntNone));
    EXPECT_EQ(page->edtNGPreview->text(), QString());
    page->cmbNG[0]->setCurrentIndex(int(Durvan::TNumbering::ntSlash));
    page->btnSaveNumber->click();
    ASSERT_TRUE(settings.LoadFromFile(Durvan::OptionsIniPath()));
    EXPECT_EQ(Durvan::ReadNumberingParts(settings, 1)[0].kind, int(Durvan::TNumbering::ntSlash));
    EXPECT_EQ(Durvan::ReadNumberingParts(settings, 0)[0].text, u"A"_s);
}

// Numbering set on the first profile, the second chosen, Ctrl+N: the number box stayed empty and the
// numbering page showed nothing, without a word. The second profile is not lent the first one's
// parts (its first number would be raised from the first one's counter, and the first profile's
// next invoice would take the same number): the box and the page say it has none.
TEST_F(OptionsWindowTest, AProfileWithoutNumberingSaysSoInTheNumberBoxAndTheNumberingPage)
{
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    if (!window->actions().actNewNumberSaveAs->isChecked())
        window->actions().actNewNumberSaveAs->trigger();
    options->show();
    OptionsNumberingPage *page = options->numberingPage();
    EXPECT_TRUE(page->lblNGUnset->isVisibleTo(page)) << "a fresh profile numbers nothing";
    page->cmbNG[0]->setCurrentIndex(int(Durvan::TNumbering::ntIncrement));
    page->edtNG[0]->setText(u"41"_s);
    options->btnOKClick();
    EXPECT_FALSE(page->lblNGUnset->isVisibleTo(page));

    auto *number = window->findChild<QLineEdit *>(u"edtNumber"_s);
    ASSERT_NE(number, nullptr);
    window->actions().acNew->trigger();
    EXPECT_EQ(number->text(), u"42"_s);
    EXPECT_TRUE(number->placeholderText().isEmpty());

    auto *profiles = MadePageOf(*window, TfrmDurvanMain::tsShoper)->findChild<QComboBox *>(u"cmbComSelect"_s);
    ASSERT_NE(profiles, nullptr);
    profiles->setCurrentIndex(1);
    ASSERT_EQ(invoice.HeaderValue(u"SelectedCom"_s), u"2"_s);
    window->actions().acNew->trigger();
    EXPECT_TRUE(number->text().isEmpty());
    EXPECT_EQ(number->placeholderText(), Durvan::DocumentTexts::NumberingUnsetHint);
    EXPECT_TRUE(number->toolTip().contains(Durvan::DocumentTexts::NumberingUnsetWindow))
        << number->toolTip().toStdString();

    options->show();
    page->cmbNGProfile->setCurrentIndex(1);
    page->profileChosen(1);
    EXPECT_TRUE(page->lblNGUnset->isVisibleTo(page));
    EXPECT_EQ(page->lblNGUnset->text(), Durvan::DocumentTexts::NumberingUnsetOptions);
    page->profileChosen(0);
    EXPECT_FALSE(page->lblNGUnset->isVisibleTo(page));

    // Its own numbering saved, the second profile's invoices take numbers of their own.
    page->profileChosen(1);
    page->cmbNG[0]->setCurrentIndex(int(Durvan::TNumbering::ntText));
    page->edtNG[0]->setText(u"B-"_s);
    page->cmbNG[1]->setCurrentIndex(int(Durvan::TNumbering::ntIncrement));
    page->edtNG[1]->setText(u"7"_s);
    page->btnSaveNumber->click();
    EXPECT_FALSE(page->lblNGUnset->isVisibleTo(page));
    options->btnOKClick();
    window->actions().acNew->trigger();
    EXPECT_EQ(number->text(), u"B-8"_s);
    EXPECT_TRUE(number->placeholderText().isEmpty());
    EXPECT_TRUE(number->toolTip().isEmpty());
}

TEST_F(OptionsWindowTest, TheGatewayPasswordGoesOnlyToTheSecretStore)
{
    options->show();
    OptionsSmsPage *sms = options->smsPage();
    EXPECT_EQ(sms->edtSMSParamPass->placeholderText(), u"470815"_s);
    EXPECT_TRUE(sms->edtSMSParamPass->text().isEmpty());
    sms->edtSMSParamPass->setText(u"gw-pass-55"_s);
    options->btnOKClick();
    EXPECT_FALSE(options->isVisible());
    EXPECT_FALSE(settingsText().contains(u"gw-pass-55"_s));
    EXPECT_TRUE(settingsText().contains(u"edtSMSParamPass.Text=secret:"_s));
    EXPECT_EQ(options->RemoteSmsSettings().Password, u"gw-pass-55"_s);
    EXPECT_EQ(TStoredSmsGatewaySettings(Durvan::OptionsIniPath(), &secrets).RemoteSmsSettings().Password,
              u"gw-pass-55"_s);

    // A store that refuses: the window says so, stays open, and the old password is kept.
    options->show();
    EXPECT_NE(sms->edtSMSParamPass->placeholderText(), u"470815"_s);
    secrets.failing = true;
    sms->edtSMSParamPass->setText(u"gw-pass-66"_s);
    options->btnOKClick();
    EXPECT_TRUE(options->isVisible());
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_FALSE(prompts.messages.last().contains(u"gw-pass-66"_s));
    EXPECT_FALSE(settingsText().contains(u"gw-pass-66"_s));
    options->btnCancelClick();
    EXPECT_EQ(options->RemoteSmsSettings().Password, u"gw-pass-55"_s);
}

// A password an older build left in the clear is moved into the store the first time the options
// are read, and the settings keep only the reference; the gateway still gets the password.
TEST_F(OptionsWindowTest, AClearGatewayPasswordMovesIntoTheStoreWhenFirstRead)
{
    ASSERT_TRUE(WriteMainSetting(u"edtSMSParamPass.Text"_s, u"old-clear-pass-7"_s));
    TfrmOptions again(prompts, &secrets);
    ASSERT_TRUE(again.LoadStored());
    EXPECT_FALSE(settingsText().contains(u"old-clear-pass-7"_s));
    EXPECT_TRUE(settingsText().contains(u"edtSMSParamPass.Text=secret:"_s));
    EXPECT_EQ(again.RemoteSmsSettings().Password, u"old-clear-pass-7"_s);

    // A store that refuses leaves the file as it was: nothing is lost, and the next start tries again.
    ASSERT_TRUE(WriteMainSetting(u"edtSMSParamPass.Text"_s, u"old-clear-pass-8"_s));
    secrets.failing = true;
    TfrmOptions refused(prompts, &secrets);
    ASSERT_TRUE(refused.LoadStored());
    EXPECT_TRUE(settingsText().contains(u"old-clear-pass-8"_s));
}

TEST_F(OptionsWindowTest, AnAddressWithoutHttpsWarns)
{
    options->show();
    OptionsSmsPage *sms = options->smsPage();
    const QList<std::pair<QString, bool>> cases{{u"http://sms.example.ir/send"_s, true},
                                                {u"HTTPS://sms.example.ir/send"_s, false},
                                                {u"https://"_s, false},
                                                {u"http://127.0.0.1:9000/send"_s, false},
                                                {u"sms.example.ir/send"_s, true}};
    for (const auto &[url, warns] : cases)
    {
        sms->edtSMSURL->setText(url);
        EXPECT_EQ(sms->lblSMSURLWarning->isVisibleTo(sms), warns) << url.toStdString();
    }
}

// OK keeps no gateway address that would carry the password in the clear or has no host: the
// window stays on the SMS page and says why. With DURVAN_PICTURES set the page and the message
// are kept there as pictures.
TEST_F(OptionsWindowTest, AGatewayAddressThatWouldLeakThePasswordIsNotKept)
{
    const QByteArray folder = qgetenv("DURVAN_PICTURES");
    options->show();
    OptionsSmsPage *sms = options->smsPage();
    sms->rbSMSRemote->setChecked(true);
    struct Case
    {
        QString url;
        QString said;
    };
    const Case cases[] = {{u"http://sms.example.ir/send"_s, WebServiceTexts::GatewayAddressNotSecure},
                          {u"https://"_s, WebServiceTexts::GatewayAddressNoHost}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.url.toStdString());
        options->pageList()->setCurrentRow(0);
        sms->edtSMSURL->setText(c.url);
        prompts.messages.clear();
        options->btnOKClick();
        EXPECT_TRUE(options->isVisible());
        EXPECT_EQ(prompts.messages, QStringList{c.said});
        EXPECT_EQ(options->pageStack()->currentWidget(), sms->parentWidget());
        if (!folder.isEmpty())
        {
            const QString name = QString::fromLocal8Bit(folder) + u"/options-gateway-"_s + QString::number(&c - cases);
            options->grab().save(name + u"-window.png"_s);
            Durvan::setDialogAnswerer([&name](TQVDForm &box) { box.grab().save(name + u"-message.png"_s); });
            Durvan::ShowMessageDialog(c.said, QString(), 0);
            Durvan::setDialogAnswerer({});
        }
    }
    sms->edtSMSURL->setText(u"http://127.0.0.1:9000/send"_s);
    prompts.messages.clear();
    options->btnOKClick();
    EXPECT_FALSE(options->isVisible());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
    EXPECT_TRUE(settingsText().contains(u"edtSMSURL.Text=http://127.0.0.1:9000/send"_s));
}

TEST_F(OptionsWindowTest, ListsResetToTheTaxUnitsAndTheStandardTitles)
{
    options->show();
    auto *units = find<QListWidget>(u"lstVahed"_s);
    units->clear();
    find<QPushButton>(u"btnlstVahedReset"_s)->click();
    EXPECT_EQ(units->count(), 2);
    auto *titles = find<QListWidget>(u"lstSubject"_s);
    titles->clear();
    find<QPushButton>(u"btnlstSubjectReset"_s)->click();
    EXPECT_EQ(titles->count(), 3);
    // The title list is the window's at once.
    EXPECT_EQ(options->Titles().size(), 3);
    titles->setCurrentRow(2);
    find<QPushButton>(u"btnlstSubjectUp"_s)->click();
    EXPECT_EQ(options->Titles().at(1), titles->item(1)->text());
    options->btnOKClick();
    EXPECT_EQ(options->Units(), (QStringList{u"عدد"_s, u"کیلوگرم"_s}));
}

TEST_F(OptionsWindowTest, OkKeepsTheColoursForTheSheetAndSetsTheGridsColumnAndLookUp)
{
    // A table of the first group carries the automatic tax-code column.
    QTemporaryDir sheetFolder;
    const QString pack = sheetFolder.filePath(u"OPTSHEET01.qvd"_s);
    SheetPackTest::WriteFile(pack, SheetPackTest::PackBytes(uR"([Info]
Name=Options sheet
GID=OPTSHEET01
[Settings]
AppBuild=1007
[Table]
Cols=3
name0=radif
name1=sharh
name2=price
)"_s));
    ASSERT_TRUE(window->LoadDurvanInterface(pack));
    TQVGride *grid = window->gridTabs()->Gride(0);
    ASSERT_TRUE(grid->Model()->AutoAddTaxability());
    auto *numberColor = find<QVECColorBox>(u"cbNumberColor"_s);
    auto *sumAllColor = find<QVECColorBox>(u"cbSumAllColor"_s);

    // A sheet starts with no colours of its own; OK writes the boxes as eight digits into the
    // sheet's own settings file.
    options->show();
    EXPECT_EQ(numberColor->selectedColor(), Durvan::DEFAULT_COLOR_VALUE);
    numberColor->selectColor(0x0000FF);
    window->actions().actDisableTaxability->setChecked(true);
    window->actions().actAutoCorrect->setChecked(true);
    options->btnOKClick();
    EXPECT_EQ(window->settings().NumberColor, u"000000FF"_s);
    EXPECT_EQ(window->settings().SumAllColor, u"20000000"_s);
    TQVIniFiles sheet;
    ASSERT_TRUE(sheet.LoadFromFile(window->SheetSettingsPath()));
    QString stored;
    sheet.ReadString(Durvan::SheetFormSection(), u"actNumberColor.Caption"_s, QString(), stored);
    EXPECT_EQ(stored, u"000000FF"_s);
    EXPECT_FALSE(grid->Model()->ShowTaxCode());
    EXPECT_TRUE(grid->LookUp());

    // Cancel leaves the colours as they were; the boxes show them again.
    options->show();
    EXPECT_EQ(numberColor->selectedColor(), 0x0000FF);
    sumAllColor->selectColor(0x00FF00);
    options->btnCancelClick();
    EXPECT_EQ(window->settings().SumAllColor, u"20000000"_s);
    options->show();
    EXPECT_EQ(sumAllColor->selectedColor(), Durvan::DEFAULT_COLOR_VALUE);

    window->actions().actDisableTaxability->setChecked(false);
    window->actions().actAutoCorrect->setChecked(false);
    options->btnOKClick();
    EXPECT_TRUE(grid->Model()->ShowTaxCode());
    EXPECT_FALSE(grid->LookUp());
}

// The row-height option was kept and read by nothing: the grid menu's item of the same name
// started unchecked while rows grew, and what it was set to was forgotten at the next start. One
// setting now: the options' box, the menu's item and every grid follow it, a change in the menu
// is written at once, and the next start shows it.
TEST_F(OptionsWindowTest, RowHeightIsOneSettingOfTheOptionsTheGridMenuAndEveryGridAcrossStarts)
{
    QTemporaryDir sheetFolder;
    const QString pack = sheetFolder.filePath(u"ROWSHEET01.qvd"_s);
    SheetPackTest::WriteFile(pack, SheetPackTest::PackBytes(uR"([Info]
Name=Two tables
GID=ROWSHEET01
Groups=2
[Settings]
AppBuild=1007
[Table]
Cols=2
name0=radif
name1=sharh
[Table1]
Cols=2
name0=radif
name1=sharh
)"_s));
    // The item of the grid's row menu.
    const auto menuItem = [this]() -> QAction * {
        for (QAction *item : window->findChild<QMenu *>(u"pmGride"_s)->actions())
        {
            if (item->objectName() == u"actAutoHeightRows"_s)
                return item;
        }
        return nullptr;
    };
    const auto expectEverywhere = [&](bool on) {
        ASSERT_NE(menuItem(), nullptr);
        EXPECT_EQ(menuItem()->isChecked(), on) << "the menu";
        options->show();
        EXPECT_EQ(find<QCheckBox>(u"chk_actAutoHeightRows"_s)->isChecked(), on) << "the options";
        options->hide();
        ASSERT_EQ(window->gridTabs()->Count(), 2);
        for (int g = 0; g < 2; ++g)
            EXPECT_EQ(window->gridTabs()->Gride(g)->AutoHeightRows(), on) << "grid " << g;
        TStoredOptions kept;
        ASSERT_TRUE(kept.Load());
        EXPECT_EQ(kept.values().AutoHeightRows, on) << "the file";
    };
    ASSERT_TRUE(window->LoadDurvanInterface(pack));
    // A fresh profile: on everywhere.
    {
        SCOPED_TRACE("fresh");
        expectEverywhere(true);
    }
    // Off in the options, with OK.
    options->show();
    find<QCheckBox>(u"chk_actAutoHeightRows"_s)->click();
    options->btnOKClick();
    {
        SCOPED_TRACE("off in the options");
        expectEverywhere(false);
    }
    // On from the grid's menu, and the next start.
    menuItem()->trigger();
    restart();
    ASSERT_TRUE(window->LoadDurvanInterface(pack));
    {
        SCOPED_TRACE("on in the menu, then a restart");
        expectEverywhere(true);
    }
    menuItem()->trigger();
    restart();
    ASSERT_TRUE(window->LoadDurvanInterface(pack));
    {
        SCOPED_TRACE("off in the menu, then a restart");
        expectEverywhere(false);
    }
}

// A stored toggle switched on the ribbon or in the grid's menu was only held in memory, so the
// options window's Cancel, which reads the files back, turned it back without a word.
TEST_F(OptionsWindowTest, ASwitchChangedOutsideTheOptionsOutlivesTheirCancel)
{
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    for (QAction *action : {static_cast<QAction *>(window->actions().actAutoHeightRows),
                            static_cast<QAction *>(window->actions().actShowEmptyCustMsg)})
    {
        SCOPED_TRACE(action->objectName().toStdString());
        const bool changed = !action->isChecked();
        action->trigger();
        options->show();
        options->btnCancelClick();
        EXPECT_EQ(action->isChecked(), changed);
    }
}

// The grids' rows grow by the stored option itself, however it is written (a load of the
// options' file, the options window, the grid menu's switch).
TEST_F(OptionsWindowTest, TheGridRowsFollowTheStoredOption)
{
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    ASSERT_GT(window->gridTabs()->Count(), 0);
    for (const bool on : {false, true})
    {
        Durvan::WriteSwitch(options->stored().values(), &StoredOptionValues::autoHeightRowsChanged, on);
        for (int g = 0; g < window->gridTabs()->Count(); ++g)
            EXPECT_EQ(window->gridTabs()->Gride(g)->AutoHeightRows(), on) << "grid " << g;
    }
}

TEST_F(OptionsWindowTest, ExampleSettingsOpenTheMakersPageTheSettingsName)
{
    BrowserTest::recordOpenedUrls();
    options->show();
    QPushButton *example = options->smsPage()->btnSMSExample;
    EXPECT_EQ(example->text(), T::ExampleSettings);
    example->click();
    ASSERT_TRUE(WriteMainSetting(u"ServiceAddresses.SmsGatewayExamples"_s, u"https://{domain}/help/gateway"_s));
    example->click();
    // Only https leaves this machine: an http page is not opened at all, and the user is told why.
    ASSERT_TRUE(WriteMainSetting(u"ServiceAddresses.SmsGatewayExamples"_s, u"http://example.org/gateway"_s));
    prompts.messages.clear();
    example->click();
    EXPECT_EQ(prompts.messages, QStringList{T::WebPageNotHttps + u"\nhttp://example.org/gateway"_s});
    EXPECT_EQ(BrowserTest::openedUrls(), (QList<QUrl>{QUrl(u"https://quarvelton.ir/product/durvan/sms-gateway"_s),
                                                      QUrl(u"https://quarvelton.ir/help/gateway"_s)}));
    // Without a browser the page is told, with its address to copy.
    QStringList said;
    Durvan::setDialogAnswerer([&said](TQVDForm &box) {
        const auto *label = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName));
        said.append(label ? label->text() : QString());
    });
    Durvan::setUrlOpener(&DurvanTest::NoBrowser);
    ASSERT_TRUE(WriteMainSetting(u"ServiceAddresses.SmsGatewayExamples"_s, u"https://{domain}/help/gateway"_s));
    example->click();
    Durvan::setDialogAnswerer({});
    EXPECT_EQ(said, QStringList{Durvan::WebPageNotOpenedMessage(u"https://quarvelton.ir/help/gateway"_s)});
    BrowserTest::stopRecording();
}

// "نمایش پوشه پشتیبان فایلها" shows the folder the saves keep their copies in, made when missing;
// with nothing to open it, it says where the folder is instead of doing nothing.
TEST_F(OptionsWindowTest, TheBackupFolderOpensOrIsToldWhereItIs)
{
    const QString folder = Durvan::GetBackupFolder();
    ASSERT_FALSE(QFileInfo::exists(folder)) << "a fresh profile has saved nothing yet";
    auto *button = find<QPushButton>(u"btnShowBackupFolder"_s);
    ASSERT_NE(button, nullptr);
    BrowserTest::recordOpenedUrls();
    button->click();
    EXPECT_EQ(BrowserTest::openedUrls(), QList<QUrl>{QUrl::fromLocalFile(folder)});
    EXPECT_TRUE(QFileInfo(folder).isDir());
    BrowserTest::stopRecording();
    EXPECT_TRUE(prompts.messages.isEmpty());

    Durvan::setUrlOpener(&DurvanTest::NoBrowser);
    button->click();
    Durvan::setUrlOpener(nullptr);
    EXPECT_EQ(prompts.messages, QStringList{T::BackupFolderNotOpened + u'\n' + QDir::toNativeSeparators(folder)});
}

// Every page in both themes, right to left, every control as wide as it asks to be. With
// DURVAN_PICTURES set the pictures are kept there.
TEST_F(OptionsWindowTest, EveryPageLightAndDarkWithNothingCut)
{
    const QByteArray folder = qgetenv("DURVAN_PICTURES");
    for (const bool dark : {false, true})
    {
        if (dark != window->actions().actDarkMode->isChecked())
            window->actions().actDarkMode->trigger();
        options->show();
        for (int page = 0; page < options->pageList()->count(); ++page)
        {
            options->pageList()->setCurrentRow(page);
            const QImage picture = options->grab().toImage();
            EXPECT_EQ(options->layoutDirection(), Qt::RightToLeft);
            for (const QWidget *widget : options->pageStack()->currentWidget()->findChildren<QWidget *>())
            {
                if (!widget->isVisibleTo(options.get())
                    || !(qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLabel *>(widget)))
                    continue;
                const auto *label = qobject_cast<const QLabel *>(widget);
                if (label && label->wordWrap())
                    continue;
                EXPECT_GE(widget->width(), widget->sizeHint().width()) << widget->objectName().toStdString();
            }
            if (!folder.isEmpty())
                picture.save(QString::fromLocal8Bit(folder)
                             + u"/options-%1-%2.png"_s.arg(page).arg(dark ? u"dark"_s : u"light"_s));
        }
        options->btnCancelClick();
    }
}
} // namespace
