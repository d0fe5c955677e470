/*
 * Runs a modal window over a customer book that either manages the records or picks one for the
 * host, which it reaches only through the optional TCustWindowHost callbacks. The book is opened
 * by path, the CustomerListModel reloads its rows for a search text and sort order, and a
 * QDataWidgetMapper binds the field controls to the current row. Typing marks that row pending,
 * and moving away, choosing a customer or closing writes it, drops it or asks the user first.
 * FormCreate opens the book only long enough to prepare searches and then closes it.
 * ShowModalWithMode reopens the book, reloads the list, runs the modal loop or the installed
 * answerer, and closes the book again.
 */
#include "books/widgets/UnitfrmCust.h"

#include <QAction>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

#include "books/CustomerFields.h"
#include "books/CustomerListModel.h"
#include "books/widgets/BooksControls.h"
#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVDBCtrls.h"
#include "foundation/widgets/QVStdCtrls.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::CustomerListModel;

namespace
{
// One answerer is shared by every window in the process and lives in a function-local static built
// on first use. setModalAnswerer replaces it, and ShowModalWithMode passes it to ExecOrAnswer.
TfrmCust::ModalAnswerer &modalAnswerer()
{
    static TfrmCust::ModalAnswerer answerer;
    return answerer;
}

const QString ASK_SAVE = u"اطلاعات این مشتری/متقاضی تغییر کرده و هنوز ذخیره نشده است. آیا مایلید ذخیره شود؟"_s;
const QString ASK_SAVE_CAPTION = u"ذخیره تغییرات"_s;
} // namespace

void TfrmCust::setModalAnswerer(ModalAnswerer answerer)
{
    modalAnswerer() = std::move(answerer);
}

// m_model is built from m_book, and the class declares m_book first, so the book is already
// constructed when the model receives it.
TfrmCust::TfrmCust(TCustWindowHost host, const QString &databasePath, QWidget *parent)
    : TQVDForm(parent), m_host(std::move(host)), m_book(databasePath),
      m_model(std::make_unique<CustomerListModel>(m_book))
{
    setObjectName(u"frmCust"_s);
    setCaption(u"انتخاب مشتری/متقاضی/پروژه"_s);
    setProperty("HelpKeyword", u"window-cust.window-cust"_s);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    setMinimumSize(750, 600);
    resize(900, 680);
    buildControls();
    // The window sees keys before its fields: the field binding's own handler would otherwise
    // take Escape to undo the field, and the window would never close on it.
    for (QWidget *field : findChildren<QWidget *>())
    {
        // Only line edits, memos and combo boxes are filtered here; the grid installs its own
        // filter when it is built.
        if (qobject_cast<QLineEdit *>(field) || qobject_cast<QPlainTextEdit *>(field)
            || qobject_cast<QComboBox *>(field))
            field->installEventFilter(this);
    }
    connect(m_model.get(), &CustomerListModel::writeFailed, this, &TfrmCust::showWriteError);
    // Save and Cancel depend on hasPendingChanges, so every change in the pending state refreshes
    // the buttons.
    connect(m_model.get(), &CustomerListModel::pendingChanged, this, &TfrmCust::updateCommandStates);

    declareCaptions();
    // This needs btnSelect and dbgrd1, which exist only once buildControls has run.
    SetCustFormMode(TCustFormMode::cmManage);
    FormCreate();
}

TfrmCust::~TfrmCust() = default;

// Resets the window to a closed book with the list disabled. When the book opens, the window
// re-enables the list, starts the searches ahead of time and closes the book again, so the list is
// read only when the window is shown.
void TfrmCust::FormCreate()
{
    checkSortEntry();
    m_book.close();
    m_listEnabled = false;
    // No book before the run knows where it is.
    if (m_book.path().isEmpty())
        return;
    if (const Durvan::Result<void> opened = m_book.open(); !opened)
    {
        showDatabaseError(opened.error().message);
        (void)m_model->reload(QString(), currentSort());
        updateCommandStates();
        return;
    }
    m_listEnabled = true;
    // The window lists the book when it is shown: made with the main window, it only has the
    // book read ahead meanwhile, so a large book is read neither at start nor on the first key.
    // A damaged file that opened (its damage lies in the rows) is told once the read meets it.
    m_book.prepareSearches(currentSort(), this,
                           [this](const Durvan::Error &error) { showDatabaseError(error.message); });
    m_book.close();
    updateCommandStates();
}

void TfrmCust::CloseConnection()
{
    m_book.close();
    updateCommandStates();
}

void TfrmCust::SetCustFormMode(TCustFormMode mode)
{
    FCustFormMode = mode;
    btnSelect->setVisible(mode == TCustFormMode::cmSelect);
    // While picking, a double-click chooses the customer; F2 or typing still edits a cell.
    dbgrd1->setEditTriggers(mode == TCustFormMode::cmSelect
                                ? QAbstractItemView::EditKeyPressed
                                : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

Durvan::CustomerSort TfrmCust::currentSort() const
{
    // A host without orderIndex always gets tag 0.
    return Durvan::CustomerSortFromTag(m_host.orderIndex ? m_host.orderIndex() : 0);
}

// Checks only the entry whose position equals the current tag; for example, tag 2 checks the third
// entry and unchecks the other three.
void TfrmCust::checkSortEntry()
{
    const int tag = Durvan::CustomerSortTag(currentSort());
    for (int i = 0; i < m_sortEntries.size(); ++i)
        m_sortEntries.at(i)->setChecked(i == tag);
}

// Returns true at once if the book is already open. An empty path fails silently, and a failed
// open shows its error. m_listEnabled is never cleared here, so after one successful open it stays
// on until FormCreate resets it.
bool TfrmCust::openConnection()
{
    if (m_book.isOpen())
        return true;
    if (m_book.path().isEmpty())
        return false;
    if (const Durvan::Result<void> opened = m_book.open(); !opened)
    {
        showDatabaseError(opened.error().message);
        return false;
    }
    m_listEnabled = true;
    return true;
}

void TfrmCust::showDatabaseError(const QString &text)
{
    // The book's failures come worded: under its heading, or naming a damaged file.
    Durvan::ShowMessageDialog(text, QString(), 0);
}

void TfrmCust::showWriteError(const QString &text)
{
    Durvan::ShowMessageDialog(text, QString(), 0);
}

void TfrmCust::reopenList(const QString &searchText)
{
    if (const Durvan::Result<void> listed = m_model->reload(searchText, currentSort()); !listed)
        showDatabaseError(listed.error().message);
    // The first row becomes current after any reload, and an empty result selects none, which
    // clears the record's controls.
    setCurrentRow(m_model->rowCount() > 0 ? 0 : -1);
}

int TfrmCust::currentRow() const
{
    return m_mapper->currentIndex();
}

// The early return applies only to a valid row that is already current. A row of -1 always passes
// through, so the phone edits are cleared again each time.
void TfrmCust::setCurrentRow(int row)
{
    if (row == m_mapper->currentIndex() && row >= 0)
        return;
    if (!postBeforeMove())
    {
        // The grid goes back to the record that could not be written.
        dbgrd1->setCurrentIndex(m_model->index(m_mapper->currentIndex(), CustomerListModel::CustCode));
        return;
    }
    if (row < 0 || row >= m_model->rowCount())
    {
        m_mapper->setCurrentIndex(-1);
        // The shown phone edits are not mapped, so a mapper index of -1 does not reach them, and
        // they are cleared here by hand.
        for (QLineEdit *edit : {static_cast<QLineEdit *>(edtCustTell), static_cast<QLineEdit *>(edtCustMobile)})
            edit->clear();
        return;
    }
    m_mapper->setCurrentIndex(row);
}

// While the model is adding or removing rows, the move is allowed without writing anything.
// Otherwise the mapper first hands over the text typed so far, and then the pending record is
// posted.
bool TfrmCust::postBeforeMove()
{
    if (m_model->rowsChanging())
        return true;
    m_mapper->submit();
    return m_model->post().ok();
}

// Insert needs an open book with the list enabled. Post and Cancel also need pending changes, and
// Delete needs a current record. The menu entries copy the buttons, so F5 and F6 follow the same
// rules. The grid depends only on m_listEnabled, so it stays usable after the book is closed.
void TfrmCust::updateCommandStates()
{
    const bool open = m_book.isOpen() && m_listEnabled;
    FDBNavi->GetButtons(TNavigateBtn::nbInsert)->setEnabled(open);
    FDBNavi->GetButtons(TNavigateBtn::nbPost)->setEnabled(open && m_model->hasPendingChanges());
    FDBNavi->GetButtons(TNavigateBtn::nbCancel)->setEnabled(open && m_model->hasPendingChanges());
    FDBNavi->GetButtons(TNavigateBtn::nbDelete)->setEnabled(open && currentRow() >= 0);
    mnuNew->setEnabled(FDBNavi->GetButtons(TNavigateBtn::nbInsert)->isEnabled());
    mnuSave->setEnabled(FDBNavi->GetButtons(TNavigateBtn::nbPost)->isEnabled());
    dbgrd1->setEnabled(m_listEnabled);
}

void TfrmCust::onFieldEdited()
{
    // This does nothing without a current record or while rows are changing.
    if (currentRow() >= 0 && !m_model->rowsChanging())
        (void)m_model->edit(currentRow());
}

void TfrmCust::focusCode()
{
    if (auto *code = findChild<QWidget *>(u"dbedtCustCode"_s))
        code->setFocus();
}

// The flag stops the echo: when onPhoneTyped writes the stored edit, its textChanged comes back
// here and returns, so the number the user is typing is not rewritten under the cursor.
void TfrmCust::mirrorPhone(TQVEdit *shown, TQVEdit *bound)
{
    if (FOnProgramicalUpdate)
        return;
    FOnProgramicalUpdate = true;
    shown->setText(Durvan::ShownPhone(bound->text()));
    FOnProgramicalUpdate = false;
}

void TfrmCust::onPhoneTyped(TQVEdit *shown, TQVEdit *bound, const QString &text)
{
    Q_UNUSED(shown);
    if (FOnProgramicalUpdate || currentRow() < 0)
        return;
    FOnProgramicalUpdate = true;
    // The hidden edit never gets focus, so under AutoSubmit it would never be submitted on its
    // own, and the mapper is told to submit here.
    bound->setText(Durvan::StoredPhone(text));
    m_mapper->submit();
    FOnProgramicalUpdate = false;
}

void TfrmCust::btnSearchClick()
{
    const QString text = edtSearch->text();
    // Empty text does nothing; clearing the search is btnCancelSearchClick's job.
    if (text.isEmpty())
        return;
    if (!postBeforeMove())
        return;
    reopenList(text);
}

void TfrmCust::btnCancelSearchClick()
{
    edtSearch->clear();
    // The search box is cleared even when the pending record cannot be written; in that case the
    // list keeps its old filter.
    if (postBeforeMove())
        reopenList(QString());
    edtSearch->setFocus();
}

void TfrmCust::btnSelectClick()
{
    // Choosing works only in cmSelect with a current record that was written successfully. mrOk
    // then closes the window without dropping anything in done.
    if (FCustFormMode != TCustFormMode::cmSelect || currentRow() < 0 || !postBeforeMove())
        return;
    GetFieldsData();
    done(Durvan::mrOk);
}

void TfrmCust::mnuNewClick()
{
    // F5 also arrives here through keyPressEvent, so the enabled state is checked again rather
    // than trusted.
    if (!mnuNew->isEnabled())
        return;
    FDBNavi->BtnClick(TNavigateBtn::nbInsert);
    focusCode();
}

void TfrmCust::mnuSaveClick()
{
    // The post result is not checked here.
    m_mapper->submit();
    (void)m_model->post();
}

void TfrmCust::SetSortTag(int tag)
{
    if (m_host.setOrderIndex)
        m_host.setOrderIndex(tag);
    checkSortEntry();
    edtSearch->clear();
    // With the book closed, only the order is stored, and the next ShowModalWithMode reload
    // applies it.
    if (m_book.isOpen() && postBeforeMove())
        reopenList(QString());
}

int TfrmCust::ShowModalWithMode(TCustFormMode mode)
{
    SetCustFormMode(mode);
    const bool opened = openConnection();
    if (opened)
        reopenList(m_model->searchText());
    updateCommandStates();
    const int answer = Durvan::ExecOrAnswer(*this, modalAnswerer());
    CloseConnection();
    return answer;
}

void TfrmCust::reject()
{
    // If settleChanges returns false, the window stays open.
    if (settleChanges())
        done(Durvan::mrCancel);
}

bool TfrmCust::settleChanges()
{
    // Only a record the user changed holds anything to keep; the controls hand over what is
    // typed in them first, since the field being edited has not yet.
    if (!m_model->hasPendingChanges())
        return true;
    m_mapper->submit();
    if (!m_model->pendingDiffers())
        return true;
    // Any answer other than Yes or No, including a failed save under Yes, keeps the window open.
    switch (Durvan::ShowMessageDialog(ASK_SAVE, ASK_SAVE_CAPTION, 3))
    {
    case Durvan::mrYes:
        return m_model->post().ok();
    case Durvan::mrNo:
        return true;
    default:
        return false;
    }
}

void TfrmCust::done(int result)
{
    // A record left unsaved is dropped, as closing the list drops it.
    if (result != Durvan::mrOk)
        m_model->cancel();
    TQVDForm::done(result);
}

// No match returns false. Exactly one match is handed to the host without showing the window. Two
// or more matches open the picker, and the result is true only if the user chooses one. The book
// is closed afterwards only if this call opened it.
bool TfrmCust::AutoSreach(const QString &text)
{
    if (text.isEmpty())
        return false;
    const bool wasOpen = m_book.isOpen();
    if (!openConnection())
        return false;
    edtSearch->setText(text);
    btnSearchClick();
    bool handedOver = false;
    const int found = m_model->rowCount();
    if (found == 1)
    {
        setCurrentRow(0);
        GetFieldsData();
        handedOver = true;
    }
    else if (found > 1)
    {
        handedOver = ShowModalWithMode(TCustFormMode::cmSelect) == Durvan::mrOk;
    }
    if (!wasOpen)
        CloseConnection();
    return handedOver;
}

void TfrmCust::GetFieldsData()
{
    if (!m_host.takeCustomer || currentRow() < 0)
        return;
    // The mapper submits first, so the handed-over record includes the text typed into the field
    // that still has focus.
    m_mapper->submit();
    m_host.takeCustomer(Durvan::CustomerHandover(m_model->record(currentRow())));
}

void TfrmCust::GetAllMobileNumbers(QStringList &lines)
{
    const bool wasOpen = m_book.isOpen();
    if (!openConnection())
        return;
    // The list uses the model's current search text and sort order, and the numbers are appended
    // to the caller's list, not put in its place.
    const Durvan::Result<QStringList> mobiles = m_book.mobileList(m_model->searchText(), currentSort());
    if (mobiles)
        lines.append(mobiles.value());
    else
        showDatabaseError(mobiles.error().message);
    if (!wasOpen)
        CloseConnection();
}

void TfrmCust::ExportCustomers()
{
    if (!m_host.exportCustomers)
        return;
    // The grid is switched off during the export and then restored to m_listEnabled, not simply
    // turned back on.
    dbgrd1->setEnabled(false);
    m_host.exportCustomers(this, m_book.path(), Durvan::CustomerSortTag(currentSort()));
    dbgrd1->setEnabled(m_listEnabled);
}

void TfrmCust::mnuImportClick()
{
    if (!m_host.spreadsheetImport)
        return;
    QStringList targets = {u" "_s};
    for (const TFieldInfo &field : std::as_const(FFieldsInfo))
        targets.append(field.Caption);
    const std::optional<SpreadsheetImportRows> picked =
        m_host.spreadsheetImport->ImportRows(this, u"ورود اطلاعات از فایل اکسل"_s, targets);
    if (!picked || picked->mappedTargets.isEmpty())
        return;
    const bool wasOpen = m_book.isOpen();
    if (!openConnection() || !postBeforeMove())
        return;
    QStringList columns;
    // Each mapped target picks both the field in FFieldsInfo and the cell at the same position in
    // every row. For example, targets {0, 2} with a row {"a", "b"} give the cells {"a", ""},
    // because QStringList::value returns an empty string for a missing cell.
    for (const int target : picked->mappedTargets)
        columns.append(FFieldsInfo.at(target).FieldName);
    QList<QStringList> rows;
    rows.reserve(picked->rows.size());
    for (const QStringList &row : picked->rows)
    {
        QStringList cells;
        for (const int target : picked->mappedTargets)
            cells.append(row.value(target));
        rows.append(cells);
    }
    if (const Durvan::Result<int> imported = m_book.importRows(columns, rows); !imported)
        showWriteError(imported.error().message);
    reopenList(m_model->searchText());
    // The book stays open while the window is shown, because ShowModalWithMode closes it on the
    // way out.
    if (!wasOpen && !isVisible())
        CloseConnection();
}

void TfrmCust::mnuDeleteAllClick()
{
    const QString caption = u"حذف کامل مشتری/متقاضی ها"_s;
    if (Durvan::ShowMessageDialog(u"آیا از پاک کردن کل اطلاعات مشتری/متقاضی ها مطمئنید؟"_s, caption, 3)
        != Durvan::mrYes)
        return;
    if (Durvan::ShowMessageDialog(
            u"با انجام این کار کل اطلاعات مشتری/متقاضی ها پاک خواهد شد، آیا از پاک کردن کل اطلاعات مشتری/متقاضی ها مطمئنید؟"_s,
            caption, 3)
        != Durvan::mrYes)
        return;
    const bool wasOpen = m_book.isOpen();
    if (!openConnection())
        return;
    // The pending record is dropped before the delete, so nothing from it is written afterwards.
    m_model->cancel();
    if (const Durvan::Result<void> removed = m_book.deleteAll(); !removed)
        showWriteError(removed.error().message);
    reopenList(QString());
    if (!wasOpen && !isVisible())
        CloseConnection();
}

bool TfrmCust::ApplyTheme(TQVTheme theme)
{
    TQVDForm::ApplyTheme(theme);
    QPalette palette = dbgrd1->palette();
    palette.setColor(QPalette::Base, Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trInput)));
    palette.setColor(QPalette::Text, Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trText)));
    dbgrd1->setPalette(palette);
    // The header's face follows the theme, so its captions take the theme's text colour.
    QPalette header = dbgrd1->horizontalHeader()->palette();
    header.setColor(QPalette::ButtonText, Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trText)));
    dbgrd1->horizontalHeader()->setPalette(header);
    Durvan::ThemeToolButtons(this);
    // The base result is ignored, and this method always reports false.
    return false;
}

void TfrmCust::showEvent(QShowEvent *event)
{
    TQVDForm::showEvent(event);
    // The theme is applied again each time the window is shown.
    Durvan::ApplyThemeToForm(this);
    edtSearch->setFocus();
}

bool TfrmCust::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees Up and Down before the kind box and the list, so they always move between
    // records.
    if (event->type() == QEvent::KeyPress)
    {
        auto *key = static_cast<QKeyEvent *>(event);
        // Escape from any filtered field except the grid closes the window through reject, so
        // unsaved changes are still asked about.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && watched != dbgrd1)
        {
            reject();
            return true;
        }
        // Enter on a customer of the list chooses it while picking.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Keypad Enter counts as plain Enter; any other modifier does not.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (enter && plain && watched == dbgrd1 && FCustFormMode == TCustFormMode::cmSelect)
        {
            btnSelectClick();
            return true;
        }
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && key->modifiers() == Qt::NoModifier)
        {
            // An open kind list keeps its own arrows; otherwise the keys go to keyPressEvent and
            // move between records.
            if (auto *combo = qobject_cast<QComboBox *>(watched); !combo || !combo->view()->isVisible())
            {
                keyPressEvent(key);
                return true;
            }
        }
    }
    return TQVDForm::eventFilter(watched, event);
}

void TfrmCust::keyPressEvent(QKeyEvent *event)
{
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    switch (event->key())
    {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The step is ignored at either end of the list: Up on row 0 or Down on the last row
        // leaves the record where it is.
        if (plain && currentRow() >= 0)
        {
            const int step = event->key() == Qt::Key_Up ? -1 : 1;
            const int row = currentRow() + step;
            if (row >= 0 && row < m_model->rowCount())
                setCurrentRow(row);
            return;
        }
        break;
    case Qt::Key_F5:
        mnuNewClick();
        return;
    case Qt::Key_F6:
        mnuSaveClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & Qt::ControlModifier)
        {
            btnSelectClick();
            return;
        }
        // Enter in the search box searches; elsewhere it does not close the window.
        return;
    default:
        break;
    }
    TQVDForm::keyPressEvent(event);
}
