#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "foundation/SettingSwitch.h"
#include "shell/window_api/MainWindowActions.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTimer;
class QToolButton;
class ICustomerFolder;
class IQVXFolderView;
class TDirectoryTree;

// The files tab: a tree of folders, the folder view, a preview pane and a tool row with the
// address, a search box and four buttons. It keeps the tree, the address, the view and the
// preview in step (the view loads a folder once, whoever chose it) and runs the tab's own
// commands: the customer's folder, a new folder, a new name.
class TExplorerPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TExplorerPage)

public:
    // The page binds the window's file-type filters, view modes, preview switch and the four
    // edit commands (those it is given; the actions outlive the page). New folder and rename are
    // the window's to bind, since they answer before the page is made; the view offers them.
    // showPreview is the program's setting the preview switch shows (ExpShowPreview); the page
    // follows it. An unbound one leaves the preview shown.
    explicit TExplorerPage(const MainWindowActions &actions, SettingSwitch showPreview = {}, QWidget *parent = nullptr);
    ~TExplorerPage() override;

    TDirectoryTree *directoryTree() const { return FExpDirectoryTree; }
    IQVXFolderView *folderView() const { return FFolderView; }
    // The view takes the place kept for it; the page follows its events from then on.
    void setFolderView(IQVXFolderView *view);
    void setCustomerFolder(std::unique_ptr<ICustomerFolder> folder);
    // The tab's root, the customers' folder: the tab opens there, its tree shows that folder's
    // branch while it stays within, and it goes there again when the options name another one.
    // Asked each time the tab is shown.
    void setRootFolder(std::function<QString()> folder) { m_rootFolder = std::move(folder); }

    void GoUpFolder();
    void RefreshFolder();
    void Search();
    void btnExpValidDirClick();
    // Colours the customer-folder button by whether the tree shows that folder.
    void CheckRootFlder();
    void actExpShowPreviewExecute();
    // Shows the selected file's thumbnail in the preview pane.
    void splExpRightMoved();
    void actExpNewFolderExecute();
    void actExpRenameExecute();

signals:
    // The tab came into view: the window shows the files ribbon page.
    void shown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildToolRow();
    void bindActions();
    void showChosenView();
    void treeFolderChanged(const QString &folder);
    void viewDirectoryChanged();
    void showMessage(const QString &text, const QString &caption);

    const MainWindowActions &m_actions;
    SettingSwitch m_showPreview;
    TDirectoryTree *FExpDirectoryTree = nullptr;
    QLineEdit *edtExpAddressBar = nullptr;
    QComboBox *cmbSearch = nullptr;
    QTimer *tmrExpSearch = nullptr;
    QToolButton *btnExpGoUpFolder = nullptr;
    QToolButton *btnExplorerRefresh = nullptr;
    QToolButton *btnExplorerSearch = nullptr;
    QToolButton *btnExpValidDir = nullptr;
    QSplitter *splExpRight = nullptr;
    QWidget *m_viewPlace = nullptr;
    QWidget *pnlExpRightBar = nullptr;
    QLabel *imgExpPreview = nullptr;
    IQVXFolderView *FFolderView = nullptr;
    std::unique_ptr<ICustomerFolder> m_customerFolder;
    std::function<QString()> m_rootFolder;
    bool FInFolderViewDoDirChange = false;
};

// The files ribbon's filters and view modes as two radio groups with their tags (every file and
// large icons chosen), and the edit commands' handlers. Once, whoever asks first: the window
// when it makes its actions, so a files page made later finds the choices made meanwhile.
void GroupFilesActions(const MainWindowActions &actions, QObject *owner);
