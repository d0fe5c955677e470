/*
 * Provides the customer export's field chooser and the dialogs the exports use. TfrmCustExportSCV
 * lists the captions from CustomerExportFields as unchecked checkable items. FieldCap matches the
 * checked items by position against CustomerFieldCaps. TExportDialogs sends the file choice
 * through the replaceable static ChooseFile and sends messages through the prompts.
 * TCustomerExporter runs the chooser, reads the records from the customer book in the requested
 * order and closes the book, then hands the records to Durvan::ExportCustomers.
 */
#include "shell/exchange/widgets/UnitfrmCustExportSCV.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "books/CustomerBook.h"
#include "foundation/QVDialogRules.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVUI.h"
#include "foundation/widgets/ShellControls.h"
#include "sheet/ShellPrompts.h"
#include "shell/exchange/CustomerExport.h"
#include "shell/exchange/ExchangeTexts.h"

using namespace Qt::Literals::StringLiterals;
namespace T = Durvan::ExportTexts;

TfrmCustExportSCV::TfrmCustExportSCV(IShellPrompts &prompts, QWidget *parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(u"frmCustExportSCV"_s);
    setWindowTitle(T::FieldsCaption);
    // The dialog is laid out right to left, so the buttons added first stand at the right.
    setLayoutDirection(Qt::RightToLeft);
    resize(380, 470);
    auto *layout = new QVBoxLayout(this);
    lblPrompt = new QLabel(T::FieldsPrompt, this);
    lblPrompt->setObjectName(u"lblPrompt"_s);
    lblPrompt->setWordWrap(true);
    chklstFields = new QListWidget(this);
    chklstFields->setObjectName(u"chklstFields"_s);
    chklstFields->setFont(QFont(u"Vazir"_s, font().pointSize()));
    auto *buttons = new QHBoxLayout;
    btnOK = MakeDialogButton(u"btnOK"_s, T::Ok, 90, this);
    btnCancel = MakeDialogButton(u"btnCancel"_s, T::Cancel, 90, this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    layout->addWidget(lblPrompt);
    layout->addWidget(chklstFields, 1);
    layout->addLayout(buttons);
    connect(btnOK, &TQVColorButton::OnClick, this, &TfrmCustExportSCV::btnOKClick);
    connect(btnCancel, &TQVColorButton::OnClick, this, &TfrmCustExportSCV::btnCancelClick);
    // FormCreate runs only after chklstFields exists, because it fills that list.
    FormCreate();
    Durvan::ApplyThemeToForm(this);
}

void TfrmCustExportSCV::FormCreate()
{
    // Clearing first means a second call to FormCreate rebuilds the list instead of appending
    // duplicates.
    chklstFields->clear();
    for (const Durvan::CustomerColumn &column : Durvan::CustomerExportFields())
    {
        auto *item = new QListWidgetItem(column.caption, chklstFields);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

int TfrmCustExportSCV::SelectedCount() const
{
    int count = 0;
    for (int i = 0; i < chklstFields->count(); ++i)
        count += chklstFields->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return count;
}

Durvan::TFieldCap TfrmCustExportSCV::FieldCap() const
{
    // Items and offered fields are matched by position, so both lists must keep the same order;
    // the loop stops at the shorter one, and a checked item with no offered field is dropped.
    const Durvan::TFieldCap offered = Durvan::CustomerFieldCaps();
    Durvan::TFieldCap fields;
    for (int i = 0; i < chklstFields->count() && i < offered.size(); ++i)
    {
        if (chklstFields->item(i)->checkState() == Qt::Checked)
            fields.append(offered.at(i));
    }
    return fields;
}

void TfrmCustExportSCV::btnOKClick()
{
    // OK with nothing checked keeps the dialog open after the message, so FieldCap is never empty
    // once the dialog is accepted.
    if (SelectedCount() == 0)
    {
        m_prompts.ShowMessage(T::NothingChosen);
        return;
    }
    accept();
}

void TfrmCustExportSCV::btnCancelClick()
{
    reject();
}

std::function<QString(QWidget *, const QString &, int &)> TExportDialogs::ChooseFile = [](QWidget *parent,
                                                                                          const QString &filter,
                                                                                          int &filterIndex) {
    // filterIndex counts from 1. For "A;;B" with index 2, "B" is preselected; index 0 or one past
    // the end gives an empty selection through value().
    const QStringList filters = filter.split(u";;"_s);
    QString selected = filters.value(filterIndex - 1);
    // A cancelled dialog returns an empty name, which IExportUi callers read as cancel.
    const QString chosen = QFileDialog::getSaveFileName(parent, QString(), Durvan::DialogFolder(), filter, &selected);
    // If the selected filter is not found in the list, indexOf gives -1 and filterIndex becomes 0.
    // Picking "A" gives 0 + 1 = 1.
    filterIndex = static_cast<int>(filters.indexOf(selected)) + 1;
    return chosen;
};

QString TExportDialogs::ChooseExportFile(const QString &filter, int &filterIndex)
{
    // The filter goes through Durvan::QtFileFilter before ChooseFile splits it on ";;".
    return ChooseFile(m_parent, Durvan::QtFileFilter(filter), filterIndex);
}

void TExportDialogs::ShowMessage(const QString &text)
{
    m_prompts.ShowMessage(text);
}

TCustomerExporter::TCustomerExporter(IShellPrompts &prompts, std::function<TCSVConfig()> csvConfig)
    : m_prompts(prompts), m_csvConfig(std::move(csvConfig))
{
}

bool TCustomerExporter::ExportCustomers(QWidget *parent, const QString &databasePath, int orderTag)
{
    TfrmCustExportSCV chooser(m_prompts, parent);
    // On cancel nothing is read and the customer book is never opened.
    if (chooser.exec() != QDialog::Accepted)
        return false;
    const Durvan::TFieldCap fields = chooser.FieldCap();
    Durvan::CustomerBook book(databasePath);
    const Durvan::Result<QList<QStringList>> records =
        Durvan::CustomerExportRecords(book, fields, Durvan::CustomerSortFromTag(orderTag));
    // The book is closed before the error check and before the save dialog, so it is not held open
    // while the user picks a file.
    book.close();
    if (!records)
    {
        m_prompts.ShowMessage(records.error().message);
        return false;
    }
    TExportDialogs ui(m_prompts, parent);
    // With no csvConfig function, a default TCSVConfig is used.
    return Durvan::ExportCustomers(records.value(), fields, m_csvConfig ? m_csvConfig() : TCSVConfig(), ui);
}
