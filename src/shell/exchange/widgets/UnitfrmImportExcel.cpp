/*
 * Provides a dialog that reads one worksheet of a workbook, previews its rows and maps each
 * worksheet column to a target column. The mapping uses combo boxes kept aligned over the table's
 * header sections. read() waits on WorkbookLoader in a local event loop, then rebuilds the sheet
 * tabs, the row range, the combos and the stored mapping in that order. ImportExcelIntoInvoice
 * drives the dialog: it needs a loaded sheet with an active table, and it can apply switches
 * instead of showing the dialog. It shows the dialog again while the user refuses rows that have
 * negative amounts.
 */
#include "shell/exchange/widgets/UnitfrmImportExcel.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "exchange/WorkbookLoader.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/QVDialogRules.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/QVUI.h"
#include "foundation/widgets/ShellControls.h"
#include "sheet/ShellPrompts.h"
#include "shell/exchange/ExcelImport.h"
#include "shell/exchange/ExchangeTexts.h"
#include "shell/exchange/ImportPreviewModel.h"
#include "shell/exchange/InvoiceExchange.h"

using namespace Qt::Literals::StringLiterals;
namespace T = Durvan::ImportTexts;

namespace
{
constexpr int FORM_WIDTH = 900;
constexpr int FORM_HEIGHT = 600;
constexpr int ROW_NUMBER_WIDTH = 60;
constexpr int ROW_HEIGHT = 25;
constexpr int VISIBLE_ITEMS = 20;
} // namespace

// This is the replaceable open dialog; a cancel returns an empty name, which btnOpenExcelClick
// ignores.
std::function<QString(QWidget *, const QString &, const QString &)> TfrmImportExcel::ChooseFile =
    [](QWidget *parent, const QString &title, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, title, Durvan::DialogFolder(), filter);
    };

TfrmImportExcel::TfrmImportExcel(IShellPrompts &prompts, QWidget *parent)
    : TQVDForm(parent), m_prompts(prompts), m_preview(new ImportPreviewModel(this)), m_loader(new WorkbookLoader(this))
{
    setObjectName(u"frmImportExcel"_s);
    setCaption(T::Caption);
    setLayoutDirection(Qt::RightToLeft);
    resize(FORM_WIDTH, FORM_HEIGHT);

    // The body's geometry is set by hand here and again in resizeEvent, leaving the TitleHeight
    // strip at the top for the form's title.
    auto *body = m_body = new QWidget(this);
    body->setObjectName(u"pnlBody"_s);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(12, 8, 12, 10);

    auto *fileRow = new QHBoxLayout;
    btnOpenExcel = MakeDialogButton(u"btnOpenExcel"_s, T::OpenFile, 110, body);
    edtFileName = new TQVEdit(body);
    edtFileName->setObjectName(u"edtFileName"_s);
    // The field is read-only and is filled only by OpenFile.
    edtFileName->setReadOnly(true);
    edtFileName->setLayoutDirection(Qt::LeftToRight);
    fileRow->addWidget(btnOpenExcel);
    fileRow->addWidget(edtFileName, 1);
    layout->addLayout(fileRow);

    tsSheets = new QTabBar(body);
    tsSheets->setObjectName(u"tsSheets"_s);
    tsSheets->setExpanding(false);
    tsSheets->setDrawBase(false);
    layout->addWidget(tsSheets);

    sbGride = new QWidget(body);
    sbGride->setObjectName(u"sbGride"_s);
    auto *grid = new QVBoxLayout(sbGride);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    auto *caption = new QLabel(T::TableColumn, sbGride);
    caption->setObjectName(u"lblCFields"_s);
    pnlCFields = new QWidget(sbGride);
    pnlCFields->setObjectName(u"pnlCFields"_s);
    pnlCFields->setFixedHeight(30);
    sgMain = new QTableView(sbGride);
    sgMain->setObjectName(u"sgMain"_s);
    sgMain->setModel(m_preview);
    sgMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgMain->setSelectionMode(QAbstractItemView::NoSelection);
    // FColsWidth is also the width of each mapping combo, so a section and its combo start out the
    // same width.
    sgMain->horizontalHeader()->setDefaultSectionSize(FColsWidth);
    sgMain->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgMain->verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
    sgMain->verticalHeader()->setFixedWidth(ROW_NUMBER_WIDTH);
    sgMain->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->addWidget(caption);
    grid->addWidget(pnlCFields);
    grid->addWidget(sgMain, 1);
    layout->addWidget(sbGride, 1);

    auto *bottom = new QHBoxLayout;
    seFrom = new QSpinBox(body);
    seFrom->setObjectName(u"seFrom"_s);
    seTo = new QSpinBox(body);
    seTo->setObjectName(u"seTo"_s);
    for (QSpinBox *spin : {seFrom, seTo})
    {
        // The range stays 1..1 until a sheet is read; read() widens it to the sheet's row count.
        spin->setRange(1, 1);
        spin->setFixedWidth(100);
    }
    pbRead = new QProgressBar(body);
    pbRead->setObjectName(u"pbRead"_s);
    pbRead->setRange(0, 100);
    pbRead->setTextVisible(false);
    pbRead->setMaximumHeight(8);
    // The bar is shown only while read() is waiting on the loader.
    pbRead->hide();
    btnImport = MakeDialogButton(u"btnImport"_s, T::Import, 100, body);
    btnCancel = MakeDialogButton(u"btnCancel"_s, T::Cancel, 100, body);
    bottom->addWidget(new QLabel(T::FromRow, body));
    bottom->addWidget(seFrom);
    bottom->addSpacing(12);
    bottom->addWidget(new QLabel(T::ToRow, body));
    bottom->addWidget(seTo);
    bottom->addSpacing(12);
    bottom->addWidget(pbRead, 1);
    bottom->addStretch();
    bottom->addWidget(btnImport);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);
    body->setGeometry(rect().adjusted(0, TitleHeight, 0, 0));

    connect(btnOpenExcel, &TQVColorButton::OnClick, this, &TfrmImportExcel::btnOpenExcelClick);
    // Import accepts directly; the rows are checked by the caller after exec returns.
    connect(btnImport, &TQVColorButton::OnClick, this, [this] { done(QDialog::Accepted); });
    connect(btnCancel, &TQVColorButton::OnClick, this, &TfrmImportExcel::reject);
    // m_switchingSheet is set while read() rebuilds the tabs, so removing and adding tabs does not
    // start more reads; index -1 (no tabs) is ignored.
    connect(tsSheets, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_switchingSheet && index >= 0)
            LoadSheet(index);
    });
    // Spin edits go through setFrom and setTo, which keep From at or below To.
    connect(seFrom, &QSpinBox::valueChanged, this, [this] { setFrom(seFrom->value()); });
    connect(seTo, &QSpinBox::valueChanged, this, [this] { setTo(seTo->value()); });
    // Scrolling or resizing a section moves the combos so that each stays over its column.
    connect(sgMain->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TfrmImportExcel::placeCombos);
    connect(sgMain->horizontalHeader(), &QHeaderView::sectionResized, this, &TfrmImportExcel::placeCombos);
    connect(m_loader, &WorkbookLoader::progressChanged, pbRead, &QProgressBar::setValue);
    // The dialog starts unloaded, with import disabled and the grid hidden.
    setLoaded(false);
    Durvan::ApplyThemeToForm(this);
    // The cells keep their own colours; around them and in the headers the theme's show.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    colours.setColor(QPalette::Button, colours.color(QPalette::Window));
    colours.setColor(QPalette::ButtonText, colours.color(QPalette::WindowText));
    sgMain->setPalette(colours);
}

TfrmImportExcel::~TfrmImportExcel() = default;

void TfrmImportExcel::resizeEvent(QResizeEvent *event)
{
    TQVDForm::resizeEvent(event);
    // The body follows the form's size, and the combos are placed again once the new layout has
    // run.
    m_body->setGeometry(rect().adjusted(0, TitleHeight, 0, 0));
    placeCombosLater();
}

void TfrmImportExcel::showEvent(QShowEvent *event)
{
    TQVDForm::showEvent(event);
    placeCombosLater();
}

void TfrmImportExcel::placeCombosLater()
{
    // The header knows where its sections stand only once the layout has run.
    QTimer::singleShot(0, this, &TfrmImportExcel::placeCombos);
}

void TfrmImportExcel::setColsList(const QStringList &items)
{
    // Before a file is loaded, the list is only stored; the first successful read() builds the
    // combos from it.
    m_colsList = items;
    if (m_loadedFile)
        CreateMapCombos();
}

QString TfrmImportExcel::Map() const
{
    return Durvan::MapText(Choices());
}

void TfrmImportExcel::setMap(const QString &map)
{
    // FMap is kept so that every later read() applies it again. A choice at or past a combo's item
    // count clears that combo: choice 5 on a combo with 4 items gives index -1.
    FMap = map;
    const QList<int> choices = Durvan::MapChoices(map, static_cast<int>(cmbColsList.size()));
    for (qsizetype i = 0; i < choices.size(); ++i)
        cmbColsList.at(i)->setCurrentIndex(choices.at(i) < cmbColsList.at(i)->count() ? choices.at(i) : -1);
    refreshPreview();
}

void TfrmImportExcel::setColsWidth(int width)
{
    // placeCombos then sets each combo to its header section's actual size.
    FColsWidth = width;
    sgMain->horizontalHeader()->setDefaultSectionSize(width);
    for (QComboBox *combo : std::as_const(cmbColsList))
        combo->setFixedWidth(width);
    placeCombos();
}

QList<int> TfrmImportExcel::Choices() const
{
    QList<int> choices;
    // A combo with no choice contributes -1.
    for (const QComboBox *combo : cmbColsList)
        choices.append(combo->currentIndex());
    return choices;
}

int TfrmImportExcel::From() const
{
    return seFrom->value();
}

int TfrmImportExcel::To() const
{
    return seTo->value();
}

void TfrmImportExcel::setFrom(int row)
{
    // From is clamped to To: with To at 10, setFrom(15) sets 10. The blocker stops valueChanged
    // from calling setFrom again.
    const QSignalBlocker block(seFrom);
    seFrom->setValue(std::min(row, seTo->value()));
    refreshPreview();
}

void TfrmImportExcel::setTo(int row)
{
    {
        const QSignalBlocker block(seTo);
        // Lowering To may leave From above it, so setFrom clamps From again: with From 8, setTo(5)
        // leaves both at 5.
        seTo->setValue(std::min(row, seTo->maximum()));
    }
    setFrom(seFrom->value());
}

const Durvan::Worksheet &TfrmImportExcel::worksheet() const
{
    return m_preview->worksheet();
}

QList<QStringList> TfrmImportExcel::MappedRows() const
{
    // The last argument is the number of targets minus one, never below 0: four targets give 3.
    return Durvan::MappedRows(worksheet(), From(), To(), Choices(), std::max<int>(0, int(m_colsList.size()) - 1));
}

void TfrmImportExcel::btnOpenExcelClick()
{
    const QString chosen = ChooseFile(this, T::OpenFile, Durvan::QtFileFilter(T::Filter));
    // An empty name from a cancelled dialog leaves the current file and preview as they were.
    if (!chosen.isEmpty())
        OpenFile(chosen);
}

bool TfrmImportExcel::OpenFile(const QString &iFile)
{
    edtFileName->setText(iFile);
    m_file = iFile;
    // read() resets m_loadedFile through setLoaded on both success and failure.
    m_loadedFile = true;
    // A newly opened file is always read from its first sheet, and that read also rebuilds the
    // tabs.
    return read(0);
}

bool TfrmImportExcel::LoadSheet(int index)
{
    // A tab change before any file is open does nothing.
    if (m_file.isEmpty())
        return false;
    return read(index);
}

bool TfrmImportExcel::read(int sheetIndex)
{
    // Import stays disabled after the read and is enabled again only by setLoaded(true) on
    // success.
    pbRead->setValue(0);
    pbRead->show();
    btnImport->setEnabled(false);
    btnOpenExcel->setEnabled(false);
    tsSheets->setEnabled(false);
    // The handlers below use &loop as their context, so Qt drops them when loop goes out of scope;
    // a later read cannot call them with these dead locals.
    QEventLoop loop;
    bool ok = false;
    QStringList names;
    Durvan::Worksheet sheet;
    int errorCode = 0;
    connect(m_loader, &WorkbookLoader::loaded, &loop, [&](const QStringList &n, const Durvan::Worksheet &s) {
        ok = true;
        names = n;
        sheet = s;
        loop.quit();
    });
    connect(m_loader, &WorkbookLoader::failed, &loop, [&](int code, const QString &) {
        errorCode = code;
        loop.quit();
    });
    // The dialog stays live, so that its cancel can stop a long reading.
    if (m_loader->load(m_file, sheetIndex))
        loop.exec();
    pbRead->hide();
    btnOpenExcel->setEnabled(true);
    tsSheets->setEnabled(true);
    if (!ok)
    {
        setLoaded(false);
        showReadError(errorCode);
        return false;
    }
    // The tabs are rebuilt for the first sheet or when the count changes; switching to another
    // sheet of the same workbook keeps them.
    if (sheetIndex == 0 || tsSheets->count() != names.size())
    {
        m_switchingSheet = true;
        while (tsSheets->count() > 0)
            tsSheets->removeTab(0);
        for (const QString &name : std::as_const(names))
            tsSheets->addTab(name);
        tsSheets->setCurrentIndex(sheetIndex);
        m_switchingSheet = false;
    }
    m_sheetIndex = sheetIndex;
    // The row count is taken before the sheet is moved into the preview.
    const int rows = sheet.rowCount;
    m_preview->setWorksheet(std::move(sheet));
    {
        // Both spin boxes are blocked, so refreshPreview runs once later through CreateMapCombos
        // rather than on each setter.
        const QSignalBlocker blockFrom(seFrom);
        const QSignalBlocker blockTo(seTo);
        // The range is at least 1 even for an empty sheet. To goes to the last row and From to row
        // 2, skipping the first row: 50 rows give 2..50, while one row or none gives 1..1.
        seFrom->setRange(1, std::max(rows, 1));
        seTo->setRange(1, std::max(rows, 1));
        seTo->setValue(std::max(rows, 1));
        seFrom->setValue(std::min(2, std::max(rows, 1)));
    }
    // The scroll is reset so the combos are placed starting from the first column.
    sgMain->horizontalScrollBar()->setValue(0);
    CreateMapCombos();
    // A stored mapping overrides the guesses.
    setMap(FMap);
    setLoaded(true);
    return true;
}

void TfrmImportExcel::setLoaded(bool loaded)
{
    m_loadedFile = loaded;
    btnImport->setEnabled(loaded);
    sbGride->setVisible(loaded);
}

void TfrmImportExcel::showReadError(int code)
{
    // A cancelled read shows no message.
    if (code == Durvan::ExchangeErrorCode(Durvan::ExchangeError::Cancelled))
        return;
    using Durvan::ExchangeError;
    using Durvan::ExchangeErrorCode;
    if (code == ExchangeErrorCode(ExchangeError::FileAccess))
        m_prompts.ShowMessage(T::FileAccessError);
    else if (code == ExchangeErrorCode(ExchangeError::TooLarge))
        m_prompts.ShowMessage(T::FileReadError + u'\n' + T::TooLargeDetail);
    else if (code == ExchangeErrorCode(ExchangeError::CellTooLong))
        m_prompts.ShowMessage(T::FileReadError + u'\n' + T::CellTooLongDetail);
    else if (code == ExchangeErrorCode(ExchangeError::ReaderStopped))
        m_prompts.ShowMessage(T::FileReadError + u'\n' + T::ReaderStoppedDetail);
    else
        m_prompts.ShowMessage(T::FileReadError);
}

void TfrmImportExcel::CreateMapCombos()
{
    // The old combos are deleted, and their connections go with them.
    qDeleteAll(cmbColsList);
    cmbColsList.clear();
    const Durvan::Worksheet &sheet = worksheet();
    // Each worksheet column gets one combo over pnlCFields.
    for (int c = 0; c < sheet.colCount; ++c)
    {
        auto *combo = new QComboBox(pnlCFields);
        combo->setObjectName(u"cmbColsList%1"_s.arg(c));
        combo->setEditable(false);
        combo->setMaxVisibleItems(VISIBLE_ITEMS);
        combo->addItems(m_colsList);
        combo->setFixedWidth(FColsWidth);
        // Worksheet column k (from 1) is guessed only while k is below the number of targets.
        combo->setCurrentIndex(c + 1 < m_colsList.size() ? Durvan::GuessTargetColumn(sheet.cell(0, c), m_colsList)
                                                         : -1);
        // Changing any mapping refreshes the preview.
        connect(combo, &QComboBox::currentIndexChanged, this, &TfrmImportExcel::refreshPreview);
        combo->show();
        cmbColsList.append(combo);
    }
    placeCombosLater();
    refreshPreview();
}

void TfrmImportExcel::placeCombos()
{
    const QHeaderView *header = sgMain->horizontalHeader();
    for (qsizetype c = 0; c < cmbColsList.size(); ++c)
    {
        // The section's viewport position is mapped through the form into pnlCFields, so the
        // combos follow horizontal scrolling and match their section's width.
        const int position = header->sectionViewportPosition(static_cast<int>(c));
        const QPoint at = pnlCFields->mapFrom(this, header->viewport()->mapTo(this, QPoint(position, 0)));
        cmbColsList.at(c)->move(at.x(), 0);
        cmbColsList.at(c)->setFixedWidth(header->sectionSize(static_cast<int>(c)));
    }
}

void TfrmImportExcel::refreshPreview()
{
    // The preview always receives the current row range and the current mapping together.
    m_preview->setRange(seFrom->value(), seTo->value());
    m_preview->setChoices(Choices());
}

void TfrmImportExcel::ApplySwitches(const QStringList &switches)
{
    using Kind = Durvan::ExcelSwitch::Kind;
    // Switches take effect in the order given: From and To are clamped to the sheet that File
    // reads, and Order needs the combos that reading builds.
    for (const QString &argument : switches)
    {
        const Durvan::ExcelSwitch option = Durvan::ReadExcelSwitch(argument);
        switch (option.kind)
        {
        case Kind::File:
            // A file that fails to read stops the remaining switches; the read error has already
            // been shown.
            if (!OpenFile(option.value))
                return;
            break;
        case Kind::From:
            // An unreadable number counts as 1.
            setFrom(Durvan::StrToIntLoose(option.value, 1));
            break;
        case Kind::To:
            setTo(Durvan::StrToIntLoose(option.value, 1));
            break;
        case Kind::Order:
        {
            // Unlike setMap, this does not store FMap; the preview is refreshed through each combo
            // whose index changes.
            const QList<int> choices = Durvan::OrderChoices(option.value, static_cast<int>(cmbColsList.size()));
            for (qsizetype i = 0; i < choices.size(); ++i)
                cmbColsList.at(i)->setCurrentIndex(choices.at(i) < cmbColsList.at(i)->count() ? choices.at(i) : -1);
            break;
        }
        case Kind::None:
            break;
        }
    }
}

void TfrmImportExcel::CancelReading()
{
    m_loader->cancel();
}

void TfrmImportExcel::reject()
{
    // While a workbook is read, cancel stops the reading and keeps the dialog.
    if (m_loader->isLoading())
    {
        CancelReading();
        return;
    }
    TQVDForm::reject();
}

namespace Durvan
{
void ImportExcelIntoInvoice(IInvoiceExchange &invoice, IShellPrompts &prompts, QWidget *parent,
                            const QStringList &switches)
{
    // The rows come in after the last one holding anything: a line still being typed counts.
    invoice.TakePendingEdit();
    // Without a loaded sheet and an active table, only the message is shown and no dialog opens.
    if (!invoice.SheetLoaded() || !invoice.ActiveTable())
    {
        prompts.ShowMessage(ImportTexts::NoSheetLoaded);
        return;
    }
    TfrmImportExcel dialog(prompts, parent);
    // The targets are set before the switches, so the read that File triggers builds its combos
    // with them.
    dialog.setColsList(InvoiceTargetList(*invoice.ActiveTable()));
    if (!switches.isEmpty())
    {
        dialog.ApplySwitches(switches);
        // With switches, a missing or failed file ends the import here without showing the dialog.
        if (!dialog.LoadedFile())
            return;
    }
    bool refused = false;
    // The callback receives the row numbers, joins them with an Arabic comma into the question,
    // and records a refusal; returning false means those rows are not kept.
    const KeepNegativeRows keepNegative = [&prompts, &refused](const QList<int> &rows) {
        QStringList numbers;
        for (const int row : rows)
            numbers.append(QString::number(row));
        refused = !prompts.AskYesNo(ImportTexts::NegativeRowsQuestion.arg(numbers.join(u"، "_s)), ImportTexts::Caption);
        return !refused;
    };
    // Rows refused for their negative amounts take the user back to the columns to mend them.
    RowsImport import;
    do
    {
        // With switches the dialog is never shown, and the import runs once with the values the
        // switches set.
        if (switches.isEmpty() && dialog.exec() != QDialog::Accepted)
            return;
        // The flag is reset before each attempt, so an earlier refusal does not repeat the loop by
        // itself.
        refused = false;
        import = ImportRowsIntoInvoice(invoice, dialog.worksheet(), dialog.From(), dialog.To(), dialog.Choices(),
                                       keepNegative);
    } while (refused && switches.isEmpty());
    // Once the rows are in: the cells a number column did not take, all in one word.
    if (!import.leftOut.isEmpty())
        prompts.ShowMessage(LeftOutCellsMessage(import.leftOut), ImportTexts::Caption);
}
} // namespace Durvan
