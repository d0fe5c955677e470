#pragma once

#include <functional>

#include <QList>
#include <QWidget>

#include "foundation/widgets/QVUI.h"
#include "shell/startup/InstalledSheets.h"

class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class IShellPrompts;
class ISheetPackReader;
class TQVAdvListBox;
class TQVColorButton;
class TQVEdit;
class TSheetPreviewPanel;

// The installed sheets "برگه ها": the list with logos and a search box, the chosen sheet's
// details and preview picture, and the commands open, make default and uninstall. A widget of
// its own, so the start page can hold it as well as the modal chooser.
class TfrmOpenDurvanInterface final : public QWidget, public IQVTheme
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmOpenDurvanInterface)

public:
    // In the warehouse-only mode the details are left out and a plain OK button stands below.
    TfrmOpenDurvanInterface(ISheetPackReader &reader, IShellPrompts &prompts, bool warehouseOnlyMode,
                            QWidget *parent = nullptr);
    ~TfrmOpenDurvanInterface() override;

    // The chosen sheet file: the selected one, or the one SelectByGID found.
    QString FileName() const { return m_fileName; }
    // Reads the sheets folder again.
    void RefreshList();
    // The installed sheet with that id (without regard to case), without asking; true when found.
    bool SelectByGID(const QString &gid);
    // Where "انتخاب بعنوان برگه پیشفرض" stores the default sheet.
    void setDefaultSheetSetter(std::function<void(const QString &)> setter);

    // The commands of the buttons, the double-click and the list's menu.
    void OpenSelected();
    void SetSelectedAsDefault();
    void UninstallSelected();

    // The list's share of the width, kept until the next resize once the splitter is moved.
    double ListShare() const { return pListAcceptRatio; }

    // The colours of the panels; the form around it themes the rest.
    bool ApplyTheme(TQVTheme theme) override;

signals:
    // A sheet was chosen; FileName holds it.
    void OnSelect();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildListPanel();
    void buildInfoPanel(QWidget *parent);
    void showDetails(int index);
    void clearDetails();
    void onSplitterMoved();
    void onListMenuRequested(const QPoint &position);
    void placeListPanel();

    ISheetPackReader &m_reader;
    IShellPrompts &m_prompts;
    std::function<void(const QString &)> m_setDefault;
    bool m_warehouseOnly = false;
    QList<TInstalledSheetEntry> m_sheets;
    QString m_fileName;
    double pListAcceptRatio = 0.4;
    bool InFormResize = false;

    QSplitter *m_splitter = nullptr;
    QWidget *pnlCList = nullptr;
    TQVEdit *edtFilter = nullptr;
    TQVAdvListBox *lstDurvans = nullptr;
    QWidget *m_details = nullptr;
    QWidget *pnlInfo = nullptr;
    TSheetPreviewPanel *m_preview = nullptr;
    QList<QLabel *> m_values;
    TQVEdit *edtFGID = nullptr;
    TQVColorButton *btnOK = nullptr;
    QPushButton *m_plainOK = nullptr;
    QMenu *pmnDurvans = nullptr;
};
