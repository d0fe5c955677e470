#pragma once

#include <functional>

#include <QList>
#include <QStringList>

#include "exchange/Workbook.h"
#include "foundation/widgets/QVDForm.h"

class IShellPrompts;
class ImportPreviewModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QTabBar;
class QTableView;
class TQVColorButton;
class WorkbookLoader;

namespace Durvan
{
class IInvoiceExchange;
}

// Brings rows of a worksheet in: the caller gives the targets (`ColsList`, item 0 standing for
// "not imported"), the user picks a file, a sheet, the rows and, for each worksheet column, the
// target it fills; the caller then reads `MappedRows` (or `Choices` with the range). Shared by the
// invoice, the customer book, the warehouse and the tax queue.
class TfrmImportExcel final : public TQVDForm
{
    Q_OBJECT
    Q_PROPERTY(QString Map READ Map WRITE setMap)
    Q_PROPERTY(int ColsWidth READ ColsWidth WRITE setColsWidth)

public:
    TfrmImportExcel(IShellPrompts &prompts, QWidget *parent = nullptr);
    ~TfrmImportExcel() override;

    QStringList ColsList() const { return m_colsList; }
    void setColsList(const QStringList &items);
    QString Map() const;
    void setMap(const QString &map);
    int ColsWidth() const { return FColsWidth; }
    void setColsWidth(int width);
    bool LoadedFile() const { return m_loadedFile; }

    // Loads the workbook (its sheet names and the first sheet); waits, showing progress, until
    // it is read or cancelled. False, after telling the user why, when it cannot be read.
    bool OpenFile(const QString &iFile);
    // Shows another sheet of the loaded workbook.
    bool LoadSheet(int index);
    // The start-up switches of one import ("/iexcel:" and those after it), in order.
    void ApplySwitches(const QStringList &switches);

    QList<int> Choices() const;
    int From() const;
    int To() const;
    void setFrom(int row);
    void setTo(int row);
    const Durvan::Worksheet &worksheet() const;
    // Rows From..To as the texts of each target (ColsList item k fills target k − 1).
    QList<QStringList> MappedRows() const;

    void btnOpenExcelClick();
    void CancelReading();

    // Asks for a workbook to open; empty when none was chosen. Tests replace it.
    static std::function<QString(QWidget *parent, const QString &title, const QString &filter)> ChooseFile;

    QLineEdit *edtFileName;
    TQVColorButton *btnOpenExcel;
    QTabBar *tsSheets;
    QWidget *sbGride;
    QWidget *pnlCFields;
    QTableView *sgMain;
    QList<QComboBox *> cmbColsList;
    QSpinBox *seFrom;
    QSpinBox *seTo;
    QProgressBar *pbRead;
    TQVColorButton *btnImport;
    TQVColorButton *btnCancel;

protected:
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateMapCombos();
    void placeCombos();
    void placeCombosLater();
    void refreshPreview();
    bool read(int sheetIndex);
    void setLoaded(bool loaded);
    void showReadError(int code);

    IShellPrompts &m_prompts;
    QWidget *m_body = nullptr;
    ImportPreviewModel *m_preview;
    WorkbookLoader *m_loader;
    QStringList m_colsList;
    QString FMap;
    int FColsWidth = 110;
    bool m_loadedFile = false;
    QString m_file;
    int m_sheetIndex = 0;
    bool m_switchingSheet = false;
};

namespace Durvan
{
// The command "از فایل اکسل": with `switches` empty the dialog is shown, else one start-up
// import runs from them without it. Rows go into the invoice's active table in one step.
void ImportExcelIntoInvoice(IInvoiceExchange &invoice, IShellPrompts &prompts, QWidget *parent,
                            const QStringList &switches = {});
} // namespace Durvan
