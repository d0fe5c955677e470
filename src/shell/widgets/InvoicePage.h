#pragma once

#include <QWidget>

#include "foundation/widgets/QVUI.h"

class FloatingPanels;
class Invoice;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QToolButton;
class SearchPanel;
class TQVECList;
class TQVGrideTab;
class TShellEdit;
class TShellLabel;
class TSolarDatePicker;
class QWheelEvent;

// The editing page of the main window: the invoice's header (title, number, date), its tables,
// the note, the end-calculation fields and the total with its words. It shows the Invoice it is
// given and writes what the user types back into it; it holds no invoice value of its own.
class InvoicePage final : public QWidget, public IQVTheme
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvoicePage)

public:
    // Without a field list in the warehouse-only mode.
    InvoicePage(Invoice &invoice, bool withFieldList, QWidget *parent = nullptr);
    ~InvoicePage() override;

    TQVGrideTab *gridTabs() const { return m_gride; }
    // The panels that float over the grids (the printers of the fast print, the month calendar):
    // they step aside when the user goes back to the grids or presses Escape.
    FloatingPanels &panelsOverGrids() const { return *m_panelsOverGrids; }
    TQVECList *fieldList() const { return m_ecControls; }
    TSolarDatePicker *dateBox() const { return m_txtDate; }
    QComboBox *titleBox() const { return m_cmbTittle; }
    TShellEdit *numberBox() const { return m_edtNumber; }
    QPlainTextEdit *noteMemo() const { return m_mmoNote; }
    QWidget *notePanel() const { return m_pnlNote; }
    QWidget *quickGoodsHost() const { return m_pnlCQSBankSlider; }
    QLabel *totalLabel() const { return m_lblSumAll; }
    TShellLabel *numberLabel() const { return m_lblNumber; }
    TShellLabel *dateLabel() const { return m_lblDate; }
    QToolButton *newNumberButton() const { return m_btnNewNumber; }
    QToolButton *numberSettingsButton() const { return m_btnSaveNumber; }
    QLabel *totalWordsLabel() const { return m_lblSumAllStr; }

    // One grid per table of the invoice, and the header and panels as its sheet sets them; the
    // note takes the sheet's share of windowWidth.
    void ShowSheet(int windowWidth);
    // Grids, fields and note go; the note panel hides.
    void ClearSheet();
    // The summary area's height: the fields it shows and the total, never taking the grid's
    // minimum room; without tables it fills the page.
    void SizeSummaryPanel(int spareHeight);
    // The search box lists the active table's columns.
    void FillSearchColumns();
    QComboBox *searchColumnBox() const { return m_cmbSearchColumn; }
    SearchPanel *searchPanel() const { return m_pnlSearch; }
    // The date box and its label.
    void SetDateShown(bool shown);
    // Today's date in the date box, in the invoice's calendar.
    void ShowToday();
    // The titles offered in the title box; the title shown stays.
    void SetTitles(const QStringList &titles);
    bool ApplyTheme(TQVTheme theme) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The summary panel at the height its fields want, as far as the rows leave room.
    void fitSummaryPanel(int limit);

private:
    void buildHeader();
    bool scrollFieldList(QWheelEvent &event);
    void buildBody(bool withFieldList);
    void bindHeader();
    void showTotals();
    // The note at the sheet's share of a window that wide, the fields beside it.
    void fitNote(int windowWidth);

    Invoice &m_invoice;
    TShellLabel *m_lblTittle = nullptr;
    QComboBox *m_cmbTittle = nullptr;
    QToolButton *m_btnNewNumber = nullptr;
    QToolButton *m_btnSaveNumber = nullptr;
    TShellLabel *m_lblNumber = nullptr;
    TShellEdit *m_edtNumber = nullptr;
    TShellLabel *m_lblDate = nullptr;
    TSolarDatePicker *m_txtDate = nullptr;
    QWidget *m_pnlEditTab = nullptr;
    SearchPanel *m_pnlSearch = nullptr;
    QComboBox *m_cmbSearchColumn = nullptr;
    TQVGrideTab *m_gride = nullptr;
    FloatingPanels *m_panelsOverGrids = nullptr;
    QWidget *m_pnlCQSBankSlider = nullptr;
    QSplitter *m_splEdit = nullptr;
    QWidget *m_pnlRows = nullptr;
    QSplitter *m_pnlSummaryHost = nullptr;
    int m_noteWidth = 0;
    // The sheet's share of the window for the note, in percent; the user may drag it otherwise.
    int m_notePercent = 0;
    bool m_noteSizedByUser = false;
    QWidget *m_pnlNote = nullptr;
    QPlainTextEdit *m_mmoNote = nullptr;
    QWidget *m_pnlSummary = nullptr;
    TQVECList *m_ecControls = nullptr;
    QWidget *m_pnlSumAll = nullptr;
    QLabel *m_lblSumAll = nullptr;
    QLabel *m_lblSumAllStr = nullptr;
    TQVTheme m_theme = TQVTheme::mtWhite;
    int m_fieldListWheel = 0; // wheel turn not yet a whole notch
    // The summary panel's height by its fields, kept while the window settles its size.
    int m_summaryWanted = 0;
    int m_summaryMinimum = 0;
    // The user dragged the border between rows and fields: the panel keeps what they chose.
    bool m_summarySizedByUser = false;
};
