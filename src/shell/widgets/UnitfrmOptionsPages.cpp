/*
 * Builds the options window's pages and wires their controls. Each build function registers a page
 * through addPage, lays it out as a form, and keeps the controls that show stored options in
 * m_boxes, while the switches that mirror the main window's actions come from actionCheck. Buttons
 * such as the invoice title list, the default sheet, the recent files and the language choice act
 * at once through the host, and each of them does nothing host-related while m_host is null. A
 * database folder change goes through moveDatabaseFolder, which keeps the new folder only once the
 * stored options have been saved.
 */
#include "shell/widgets/UnitfrmOptions.h"

#include <tuple>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/DurvanDefines.h"
#include "foundation/QVMultiLanguage.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "sheet/ShellPrompts.h"
#include "sheet/widgets/QVECEditors.h"
#include "shell/DataFolder.h"
#include "shell/IOptionsHost.h"
#include "shell/OptionsChoices.h"
#include "shell/OptionsTexts.h"
#include "shell/SettingsWrites.h"
#include "shell/ShellTexts.h"
#include "shell/window_api/MainWindowActions.h"

// The pages of the options window, built once; the values go in and out in UnitfrmOptions.cpp.

using namespace Qt::Literals::StringLiterals;
namespace T = Durvan::OptionsTexts;

namespace
{
QFormLayout *formOf(QWidget *page)
{
    // The layout is installed on the page itself, so comboRow can later find it through
    // page->layout(); a page must be given formOf before any comboRow call on it.
    auto *form = new QFormLayout(page);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

QStringList listItems(const QListWidget *list)
{
    // The texts are collected in row order; an empty list gives an empty QStringList.
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row)->text();
    return items;
}

// The box lists the lines, keeping the text it shows; its list opens on that line. The lines are
// read from the list's model: the model's last reset comes while the list widget is being taken
// apart, when it is no list any more.
void offerLines(QComboBox *box, const QAbstractItemModel *lines)
{
    // The text is saved before clear(), which would otherwise drop it. The blocker keeps the
    // refill from emitting index changes. If the text is no longer among the lines, findText gives
    // -1, so nothing is selected, and setEditText still restores what was shown: a box showing
    // "kg" stays "kg" after "kg" leaves the list.
    const QString text = box->currentText();
    const QSignalBlocker quiet(box);
    box->clear();
    for (int row = 0; row < lines->rowCount(); ++row)
        box->addItem(lines->index(row, 0).data().toString());
    box->setCurrentIndex(box->findText(text));
    box->setEditText(text);
}

QHBoxLayout *folderRow(QLineEdit *edit, QPushButton *button)
{
    auto *row = new QHBoxLayout;
    // Folder paths read left to right whatever direction the window is laid out in.
    edit->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
}
} // namespace

template <class W>
W *TfrmOptions::control(const QString &name, QWidget *parent)
{
    auto *widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}

QWidget *TfrmOptions::buildGeneralPage()
{
    QWidget *page = addPage(u"tsGeneral"_s, T::PageGeneral);
    QFormLayout *form = formOf(page);
    using A = MainWindowActions;
    // Each entry adds one box bound to its action member. actAutoSizeCols is also listed on the UI
    // page, so that setting gets a box on both pages.
    for (const ActionSwitch &option :
         {ActionSwitch{&A::actAutoCorrect, u"actAutoCorrect"_s}, ActionSwitch{&A::actPrintRemark, u"actPrintRemark"_s},
          ActionSwitch{&A::actMiladiDate, u"actMiladiDate"_s}, ActionSwitch{&A::actAutoSizeCols, u"actAutoSizeCols"_s},
          ActionSwitch{&A::actMute, u"actMute"_s}, ActionSwitch{&A::actQBank, u"actQBank"_s},
          ActionSwitch{&A::actShowEmptyCustMsg, u"actShowEmptyCustMsg"_s},
          ActionSwitch{&A::actClearCustInfoWithInterface, u"actClearCustInfoWithInterface"_s},
          ActionSwitch{&A::actDisableTaxability, u"actDisableTaxability"_s}})
        form->addRow(actionCheck(option, page));
    // The box is empty here and is filled by fillLanguages. activated fires only on a choice the
    // user makes, so filling or setting the box in code never reaches languageChosen.
    m_cmbLanguage = new TQVComboBox(page);
    m_cmbLanguage->setObjectName(u"cmbLanguage"_s);
    form->addRow(u"زبان برنامه:"_s, m_cmbLanguage);
    connect(m_cmbLanguage, &QComboBox::activated, this, &TfrmOptions::languageChosen);
    return page;
}

QWidget *TfrmOptions::buildListEditor(QListWidget *list, const QString &prompt,
                                      const std::function<QStringList()> &reset)
{
    // The box takes the list's parent, and adding the list to its layout moves the list inside the
    // box.
    auto *box = new QWidget(list->parentWidget());
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list, 1);
    auto *buttons = new QVBoxLayout;
    // Button names join the list's object name and a suffix, for example "btnlstVahedAdd".
    auto button = [box, buttons, list](const QString &suffix, const QString &text) {
        auto *b = new QPushButton(text, box);
        b->setObjectName(u"btn"_s + list->objectName() + suffix);
        buttons->addWidget(b);
        return b;
    };
    // Only the titles list is pushed to the host at once, and only when there is a host; edits to
    // the units list wait for OK like the other values.
    auto changed = [this, list] {
        if (list->objectName() == u"lstSubject"_s && m_host)
        {
            // The title box of the main window follows the list at once.
            SetTitles(listItems(list));
            m_host->ApplySettings();
        }
    };
    connect(button(u"Add"_s, u"افزودن"_s), &QPushButton::clicked, this, [list, prompt, changed] {
        QString value;
        // Cancelled or blank input adds nothing; the value is trimmed before it is added.
        if (Durvan::ShowInputDialog(prompt, value, QString()) == Durvan::mrOk && !value.trimmed().isEmpty())
        {
            list->addItem(value.trimmed());
            changed();
        }
    });
    connect(button(u"Delete"_s, u"حذف"_s), &QPushButton::clicked, this, [list, changed] {
        // takeItem hands back ownership of the removed item, so deleting it frees it.
        delete list->takeItem(list->currentRow());
        changed();
    });
    auto move = [list, changed](int step) {
        const int row = list->currentRow();
        // Moves that would leave the list are ignored. With 3 rows, row 2 and step +1 gives 3 >=
        // 3, so nothing happens; row 1 and step +1 takes the item out and inserts it at row 2.
        if (row < 0 || row + step < 0 || row + step >= list->count())
            return;
        list->insertItem(row + step, list->takeItem(row));
        list->setCurrentRow(row + step);
        changed();
    };
    connect(button(u"Up"_s, u"بالا"_s), &QPushButton::clicked, this, [move] { move(-1); });
    connect(button(u"Down"_s, u"پایین"_s), &QPushButton::clicked, this, [move] { move(1); });
    connect(button(u"Reset"_s, u"بازنشانی"_s), &QPushButton::clicked, this, [list, reset, changed] {
        // All entries are replaced by the defaults reset gives. For units these are the host's tax
        // unit names, or nothing when there is no host.
        list->clear();
        list->addItems(reset());
        changed();
    });
    buttons->addStretch();
    layout->addLayout(buttons);
    return box;
}

QWidget *TfrmOptions::buildDefaultsPage()
{
    QWidget *page = addPage(u"tsDefaults"_s, T::PageDefaults);
    QFormLayout *form = formOf(page);
    // The chained assignment keeps the list both in m_boxes and locally, for the editor and the
    // refill wiring below.
    auto *units = m_boxes.units = control<QListWidget>(u"lstVahed"_s, page);
    auto *titles = m_boxes.titles = control<QListWidget>(u"lstSubject"_s, page);
    form->addRow(u"واحدها:"_s, buildListEditor(units, T::NewUnitPrompt,
                                               [this] { return m_host ? m_host->TaxUnitNames() : QStringList(); }));
    form->addRow(u"عناوین فاکتور:"_s,
                 buildListEditor(titles, T::NewTitlePrompt, [] { return Durvan::ShellTexts::DefaultInvoiceTitles(); }));
    auto *defaultUnit = control<TQVComboBox>(u"cmbDefVahed"_s, page);
    auto *defaultTitle = control<TQVComboBox>(u"cmbDefSubject"_s, page);
    m_boxes.defaultUnit = defaultUnit;
    m_boxes.defaultTitle = defaultTitle;
    // Each default box is paired with the list whose entries it offers.
    for (auto [box, list] : {std::pair{defaultUnit, units}, std::pair{defaultTitle, titles}})
    {
        box->setEditable(true);
        // The boxes offer what the lists hold, refilled when a list changes. Never when the box is
        // entered: the focus comes back to it as its list closes, before the entry clicked there
        // is taken, and a refill then dropped the choice.
        QAbstractItemModel *lines = list->model();
        const auto refill = [box, lines] { offerLines(box, lines); };
        // The connections use box as their context, so they end when the box is destroyed.
        connect(lines, &QAbstractItemModel::rowsInserted, box, refill);
        connect(lines, &QAbstractItemModel::rowsRemoved, box, refill);
        connect(lines, &QAbstractItemModel::rowsMoved, box, refill);
        connect(lines, &QAbstractItemModel::dataChanged, box, refill);
        connect(lines, &QAbstractItemModel::modelReset, box, refill);
    }
    form->addRow(u"واحد پیشفرض:"_s, defaultUnit);
    form->addRow(u"عنوان پیشفرض:"_s, defaultTitle);
    auto *fileName = control<TQVComboBox>(u"cmbDefSaveFileName"_s, page);
    m_boxes.defaultFileName = fileName;
    fileName->setEditable(true);
    // The file name box gets a fixed set of items once and is not tied to any list.
    fileName->addItems(Durvan::DefaultFileNameItems());
    form->addRow(u"نام پیشفرض فایل جدید:"_s, fileName);
    m_defaultSheet = new QLineEdit(page);
    m_defaultSheet->setObjectName(u"edtDefaultFGID"_s);
    // The field cannot be typed into; it changes only through the clear button or when the host's
    // caption is shown.
    m_defaultSheet->setReadOnly(true);
    auto *clearSheet = new QPushButton(T::DeleteDefaultSheet, page);
    clearSheet->setObjectName(u"btnClearDefaultFGID"_s);
    form->addRow(u"فرم پیشفرض:"_s, folderRow(m_defaultSheet, clearSheet));
    connect(clearSheet, &QPushButton::clicked, this, [this] {
        if (m_host)
            m_host->ClearDefaultSheet();
        // The caption is read again from the host after clearing, and is empty when there is no
        // host.
        m_defaultSheet->setText(m_host ? m_host->DefaultSheetCaption() : QString());
    });
    return page;
}

QWidget *TfrmOptions::buildSaveOpenPage()
{
    QWidget *page = addPage(u"tsSaveOpen"_s, T::PageSaveOpen);
    QFormLayout *form = formOf(page);
    // Makes a folder edit with a browse button named "btn" plus the edit's name, for example
    // "btnedtDefSaveLocation".
    auto folderEdit = [this, page, form](const QString &name, const QString &label) {
        auto *edit = control<QLineEdit>(name, page);
        auto *browse = new QPushButton(u"..."_s, page);
        browse->setObjectName(u"btn"_s + name);
        form->addRow(label, folderRow(edit, browse));
        connect(browse, &QPushButton::clicked, this, [this, edit] {
            const QString folder = ChooseFolder(this, T::SaveFolderTitle, edit->text());
            // An empty result means the choice was cancelled, so the current text stays.
            if (!folder.isEmpty())
                edit->setText(folder);
        });
        return edit;
    };
    m_boxes.defaultSaveFolder = folderEdit(u"edtDefSaveLocation"_s, u"پوشه پیشفرض ذخیره:"_s);
    m_boxes.customersRootFolder = folderEdit(u"edtCustsRootPath"_s, u"پوشه اصلی مشتریان:"_s);

    auto *database = m_boxes.databaseFolder = control<QLineEdit>(u"edtDefDatabaseLocation"_s, page);
    // Read-only because the folder may change only through choose or reset, which move the files.
    // The placeholder, shown while the edit is empty, is the application data folder.
    database->setReadOnly(true);
    database->setPlaceholderText(Durvan::GetAppDataFolder());
    auto *choose = new QPushButton(u"تغییر..."_s, page);
    choose->setObjectName(u"btnDefDatabaseLocation"_s);
    auto *reset = new QPushButton(u"پیشفرض"_s, page);
    reset->setObjectName(u"btnDefDatabaseLocationReset"_s);
    QHBoxLayout *databaseRow = folderRow(database, choose);
    databaseRow->addWidget(reset);
    form->addRow(u"پوشه دیتابیس ها:"_s, databaseRow);
    connect(choose, &QPushButton::clicked, this, &TfrmOptions::chooseDatabaseFolder);
    connect(reset, &QPushButton::clicked, this, &TfrmOptions::resetDatabaseFolder);

    auto *clearRecents = new QPushButton(u"پاک کردن لیست آخرین پرونده ها"_s, page);
    clearRecents->setObjectName(u"btnClearRecents"_s);
    auto *backup = new QPushButton(u"نمایش پوشه پشتیبان فایلها"_s, page);
    backup->setObjectName(u"btnShowBackupFolder"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(clearRecents);
    buttons->addWidget(backup);
    buttons->addStretch();
    form->addRow(buttons);
    // Without a host nothing is cleared. A failed write is reported through tellOne with the given
    // message.
    connect(clearRecents, &QPushButton::clicked, this, [this] {
        if (!m_host)
            return;
        Durvan::SettingsWrites::tellOne(m_prompts,
                                        "clearing the recent files in the settings failed:", m_host->ClearRecents());
    });
    connect(backup, &QPushButton::clicked, this, [this] { showBackupFolder(); });
    return page;
}

QComboBox *TfrmOptions::comboRow(QWidget *page, const QString &name, const QString &label, const QStringList &items,
                                 bool editable)
{
    auto *box = control<TQVComboBox>(name, page);
    box->setEditable(editable);
    box->addItems(items);
    // qobject_cast gives null if the page's layout is not a QFormLayout, so formOf has to come
    // first, as it does in buildCalculatesPage and buildExportPage.
    qobject_cast<QFormLayout *>(page->layout())->addRow(label, box);
    return box;
}

QWidget *TfrmOptions::buildCalculatesPage()
{
    QWidget *page = addPage(u"tsCalculates"_s, T::PageCalculates);
    QFormLayout *form = formOf(page);
    m_boxes.decimalPlaces =
        comboRow(page, u"cmbDecimalPlaces"_s, u"تعداد ارقام اعشار:"_s, Durvan::DecimalPlacesItems(), false);
    m_boxes.priceUnit = comboRow(page, u"cmbPriceUnit"_s, u"واحد پول:"_s, T::PriceUnits, true);
    m_boxes.roundUnit = comboRow(page, u"cmbRound"_s, u"گرد کردن مبلغ نهایی:"_s, Durvan::RoundItems(), true);
    form->addRow(actionCheck({&MainWindowActions::actRoundSums, u"actRoundSums"_s}, page));
    return page;
}

QWidget *TfrmOptions::buildPrintPreviewPage()
{
    QWidget *page = addPage(u"tsPrintPreview"_s, T::PagePrintPreview);
    QFormLayout *form = formOf(page);
    using A = MainWindowActions;
    for (const ActionSwitch &option :
         {ActionSwitch{&A::actPrinterEx, u"actPrinterEx"_s}, ActionSwitch{&A::actShowBackRow, u"actShowBackRow"_s},
          ActionSwitch{&A::actHideCountSum, u"actHideCountSum"_s}})
        form->addRow(actionCheck(option, page));
    // Each colour box starts on its default entry; showColors later shows the window's colours.
    auto colorBox = [page](const QString &name) {
        auto *box = new QVECColorBox(page);
        box->setObjectName(name);
        box->addDefaultEntry(Durvan::DEFAULT_COLOR_VALUE, u"پیشفرض"_s);
        box->setCurrentIndex(0);
        return box;
    };
    m_cbNumberColor = colorBox(u"cbNumberColor"_s);
    m_cbSumAllColor = colorBox(u"cbSumAllColor"_s);
    form->addRow(u"رنگ شماره فاکتور در چاپ:"_s, m_cbNumberColor);
    form->addRow(u"رنگ جمع کل در چاپ:"_s, m_cbSumAllColor);
    return page;
}

QWidget *TfrmOptions::buildUIPage()
{
    QWidget *page = addPage(u"tsUI"_s, T::PageUI);
    QFormLayout *form = formOf(page);
    // The rows' height follows the grid's own menu command, which the window keeps no action for.
    using A = MainWindowActions;
    for (const ActionSwitch &option : {ActionSwitch{&A::actShowECBBorder, u"actShowECBBorder"_s},
                                       ActionSwitch{&A::actAutoHeightRows, u"actAutoHeightRows"_s},
                                       ActionSwitch{&A::actAutoSizeCols, u"actAutoSizeCols"_s},
                                       ActionSwitch{&A::actHideTopCustInfo, u"actHideTopCustInfo"_s},
                                       ActionSwitch{&A::actDarkMode, u"actDarkMode"_s}})
        form->addRow(actionCheck(option, page));
    return page;
}

QWidget *TfrmOptions::buildExportPage()
{
    QWidget *page = addPage(u"tsExport"_s, T::PageExport);
    QFormLayout *form = formOf(page);
    m_boxes.csvDelimiter =
        comboRow(page, u"cmbExportCSVDelimiter"_s, u"جدا کننده ستون ها (CSV):"_s, Durvan::CsvDelimiterItems(), false);
    m_boxes.csvTextIdent =
        comboRow(page, u"cmbExportCSVTextIdent"_s, u"علامت متن:"_s, Durvan::CsvTextIdentItems(), false);
    m_boxes.csvLineEnd = comboRow(page, u"cmbExportCSVCRLF"_s, u"پایان سطر:"_s, Durvan::CsvLineEndItems(), false);
    // Each tuple holds the address of its m_boxes member, so the loop can store each new box where
    // valuesToControls and controlsToValues look for it.
    const QList<std::tuple<QCheckBox **, QString, QString>> checks{
        {&m_boxes.csvOnlyTable, u"chkExportCSVOnlyTable"_s, u"فقط جدول"_s},
        {&m_boxes.csvAllIsText, u"chkExportCSVAllIsText"_s, u"همه مقادیر به صورت متن"_s},
        {&m_boxes.csvHeaderFooter, u"chkExportCSVHeaderFooter"_s, u"همراه با سربرگ و پاورقی"_s}};
    for (const auto &[kept, name, text] : checks)
    {
        auto *check = *kept = control<QCheckBox>(name, page);
        check->setText(text);
        form->addRow(check);
    }
    form->addRow(actionCheck({&MainWindowActions::actForcePersianNumberInPDF, u"actForcePersianNumberInPDF"_s}, page));
    return page;
}

bool TfrmOptions::keepFileAtTarget(const QString &file)
{
    // The answer decides, for one file that already exists in the target folder, whether the move
    // uses that file; it is handed to the move as its KeepFileAtTarget callback.
    return m_prompts.AskYesNo(
        u"فایل «%1» در پوشه انتخاب شده از قبل وجود دارد و روی آن نوشته نمی‌شود.\r\n"
        u"آیا همین فایل موجود از این پس استفاده شود؟ (خیر: تغییر پوشه انجام نمی‌شود)"_s
            .arg(file));
}

void TfrmOptions::chooseDatabaseFolder()
{
    // The dialog opens on the current folder; an empty result means no folder was chosen, and
    // nothing moves.
    const QString folder = ChooseFolder(this, T::DatabaseFolderTitle, DatabaseFolder());
    if (folder.isEmpty())
        return;
    moveDatabaseFolder([this, folder](const Durvan::KeepFileAtTarget &keep) {
        // DatabaseFolder() is read when the move runs, which is before the stored value changes.
        return Durvan::MoveDataFolder(DatabaseFolder(), folder, keep);
    });
}

void TfrmOptions::resetDatabaseFolder()
{
    if (DatabaseFolder().trimmed().size() <= 3)
        return;
    moveDatabaseFolder([this](const Durvan::KeepFileAtTarget &keep) {
        return Durvan::ResetDataFolder(DatabaseFolder(), keep);
    });
}

void TfrmOptions::moveDatabaseFolder(
    const std::function<Durvan::DataFolderMoveResult(const Durvan::KeepFileAtTarget &)> &move)
{
    // The customer book lets go of its file, so that the copy sees everything it wrote.
    if (m_host)
        m_host->CloseDatabases();
    // The move calls keepFileAtTarget once for each file that clashes in the target, and the
    // user's answers decide the outcome.
    const Durvan::DataFolderMoveResult moved = move([this](const QString &file) { return keepFileAtTarget(file); });
    if (!moved.changed)
    {
        // When nothing changed, the move's own message is shown and the stored folder stays as it
        // was.
        m_prompts.ShowMessage(moved.message);
        return;
    }
    // The old value is kept so that it can be restored if the save fails.
    const QString before = m_stored.values().DatabaseFolder;
    m_stored.values().DatabaseFolder = moved.newSetting;
    Durvan::SettingsWrites writes;
    writes.note("saving the moved data folder failed:", m_stored.Save());
    if (!writes.allKept())
    {
        // The next start reads the folder from the file, which still names the old one: the move
        // is not done, and the user hears only that (the copies made stay where they are).
        m_stored.values().DatabaseFolder = before;
        writes.tell(m_prompts);
        return;
    }
    // The edit shows the new folder only after the save has succeeded.
    m_boxes.databaseFolder->setText(moved.newSetting);
    m_prompts.ShowMessage(moved.message);
}

template <class W>
W *TfrmOptions::made(W *const &control) const
{
    // ensurePages builds the controls on first use. The control is taken by reference, so the
    // member is read after it has been set; a copy taken before the call would still be null.
    ensurePages();
    return control;
}

OptionsNumberingPage *TfrmOptions::numberingPage() const
{
    return made(m_numbering);
}
OptionsSmsPage *TfrmOptions::smsPage() const
{
    return made(m_sms);
}
QListWidget *TfrmOptions::pageList() const
{
    return made(lstPages);
}
QStackedWidget *TfrmOptions::pageStack() const
{
    return made(m_pages);
}

void TfrmOptions::showBackupFolder()
{
    const QString folder = Durvan::GetBackupFolder();
    // A profile that has saved nothing yet has none: made here, so there is a folder to show.
    QDir().mkpath(folder);
    // If no file manager opens it, the path is shown with native separators so the user can find
    // it.
    if (!Durvan::openUrl(QUrl::fromLocalFile(folder)))
        m_prompts.ShowMessage(Durvan::OptionsTexts::BackupFolderNotOpened + u'\n' + QDir::toNativeSeparators(folder));
}

void TfrmOptions::fillLanguages()
{
    // The language list is read again from the language folder each time the box is filled.
    TQVMultiLanguage languages;
    languages.LoadLanguageList(Durvan::GetLanguageFolder());
    // The blocker keeps clear() and addItem from emitting index changes while the box is refilled.
    const QSignalBlocker quiet(m_cmbLanguage);
    m_cmbLanguage->clear();
    // The program's own language needs no file: it is the first entry, and the one shown while
    // no file is chosen (a fresh profile) or the chosen file is gone.
    m_cmbLanguage->addItem(u"فارسی"_s, QString());
    for (const TQVLANGFileInfo &file : languages.LangList)
        m_cmbLanguage->addItem(file.DisplayName, file.FileName);
}

void TfrmOptions::languageChosen(int index)
{
    // Choices made before startup is done, without a host, or with no entry (index -1) are
    // ignored.
    if (!m_startupDone || !m_host || index < 0)
        return;
    // The item data is the language file's name, or an empty string for the built-in language.
    m_host->SetSelectedLanguage(m_cmbLanguage->itemData(index).toString());
    // The language is taken at the next start from the file: a choice it could not keep is
    // never promised for then.
    Durvan::SettingsWrites writes;
    writes.note("saving the chosen language failed:", m_host->SaveMainSettings());
    if (!writes.allKept())
    {
        writes.tell(m_prompts);
        return;
    }
    m_prompts.ShowMessage(
        u"زبان انتخاب شده پس از اجرای دوباره برنامه اعمال می‌شود."_s);
}
