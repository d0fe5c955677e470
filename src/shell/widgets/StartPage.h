#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "foundation/widgets/QVUI.h"

class IShellPrompts;
class ISheetPackReader;
class QListWidget;
class TfrmOpenDurvanInterface;

// The start page: the recent files, newest first, in a side panel a quarter of the page wide,
// and the sheet chooser in the rest. The chooser exists only while the page is shown.
class StartPage final : public QWidget, public IQVTheme
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartPage)

public:
    StartPage(ISheetPackReader &reader, IShellPrompts &prompts, bool warehouseOnlyMode, QWidget *parent = nullptr);
    ~StartPage() override;

    // Fills the recent list (paths oldest first, as the recent store keeps them) and makes the
    // chooser when there is none.
    void ShowStart(const QStringList &recentsOldestFirst);
    // Lets the chooser go.
    void CloseStart();
    TfrmOpenDurvanInterface *chooser() const;
    QListWidget *recents() const { return lstRecentStart; }

    bool ApplyTheme(TQVTheme theme) override;

signals:
    // A recent entry was double-clicked.
    void recentChosen(const QString &path);
    // A sheet was picked in the chooser (the sheet file).
    void sheetChosen(const QString &fileName);

private:
    ISheetPackReader &m_reader;
    IShellPrompts &m_prompts;
    bool m_warehouseOnlyMode;
    QWidget *pnlRecentStart = nullptr;
    QListWidget *lstRecentStart = nullptr;
    QWidget *m_chooserArea = nullptr;
    QPointer<TfrmOpenDurvanInterface> m_chooser;
};
