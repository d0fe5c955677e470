#pragma once

#include <functional>

#include <QDialog>

#include "books/IBooksServices.h"
#include "exchange/CsvWriter.h"
#include "shell/exchange/UnitExport.h"

class IShellPrompts;
class QLabel;
class QListWidget;
class TQVColorButton;

// The customer export's field chooser: the 15 fields, none checked at first.
class TfrmCustExportSCV final : public QDialog
{
    Q_OBJECT

public:
    TfrmCustExportSCV(IShellPrompts &prompts, QWidget *parent = nullptr);

    void FormCreate();
    void btnOKClick();
    void btnCancelClick();
    int SelectedCount() const;
    // The checked fields in list order.
    Durvan::TFieldCap FieldCap() const;

    QLabel *lblPrompt;
    QListWidget *chklstFields;
    TQVColorButton *btnOK;
    TQVColorButton *btnCancel;

private:
    IShellPrompts &m_prompts;
};

// The file dialog and messages of the exports.
class TExportDialogs final : public Durvan::IExportUi
{
public:
    TExportDialogs(IShellPrompts &prompts, QWidget *parent) : m_prompts(prompts), m_parent(parent) {}

    QString ChooseExportFile(const QString &filter, int &filterIndex) override;
    void ShowMessage(const QString &text) override;

    // The save dialog; tests replace it. Gives the file and sets the chosen filter's index.
    static std::function<QString(QWidget *parent, const QString &filter, int &filterIndex)> ChooseFile;

private:
    IShellPrompts &m_prompts;
    QWidget *m_parent;
};

// The customer window's export: the field chooser, then the file. The CSV settings come from
// the options.
class TCustomerExporter final : public ICustomerExport
{
public:
    TCustomerExporter(IShellPrompts &prompts, std::function<TCSVConfig()> csvConfig);
    bool ExportCustomers(QWidget *parent, const QString &databasePath, int orderTag) override;

private:
    IShellPrompts &m_prompts;
    std::function<TCSVConfig()> m_csvConfig;
};
