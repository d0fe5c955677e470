/*
 * In-memory fakes for the folder view, web service panel and quick goods panel, each a plain
 * QFrame that returns itself as its widget, plus a settings object and a font guard. Most setters
 * just store what the window passes in, in fields a test can read back. Each fake takes a pointer
 * to a QStringList log shared with the test. Handlers the window registers are kept so the test
 * can fire them later through helpers such as select, changeToken and reportState, or by calling a
 * public handler directly. ProgramLook cannot be copied, so one instance saves and puts back the
 * font.
 */
#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QStringList>

#include "books/IBooksServices.h"
#include "explorer/IQVXFolderView.h"

// In-memory stand-ins for the panels the main window places: each is a plain frame that
// records what the window asks of it in the shared log.

class FakeFolderView final : public QFrame, public IQVXFolderView
{
    Q_OBJECT

public:
    FakeFolderView(QStringList *log, QWidget *parent);

    // Returning this means the window places the fake frame itself where the real panel would go.
    QWidget *widget() override { return this; }
    QString Folder() const override { return m_folder; }
    void setFolder(const QString &folder) override;
    QStringList FilterExt() const override { return m_filterExt; }
    void setFilterExt(const QStringList &extensions) override { m_filterExt = extensions; }
    QString FilterSearch() const override { return m_filterSearch; }
    void setFilterSearch(const QString &text) override { m_filterSearch = text; }
    TQVXViewMode ViewMode() const override { return m_viewMode; }
    void setViewMode(TQVXViewMode mode) override { m_viewMode = mode; }
    bool Selected(TQVXSelectedTile &tile) const override;
    // Only counts the call in refreshes, so a test can check how often the window asked for a
    // refresh.
    void Refresh() override { ++refreshes; }
    void LoadPreview(const QString &filePath, QSize box, ThumbnailHandler onReady) override;
    // Drops the stored handler, so an empty previewHandler shows that the last preview was
    // cancelled.
    void CancelPreview() override { previewHandler = nullptr; }
    void SetFont(const QFont &value) override { m_font = value; }
    QFont GetFont() const override { return m_font; }
    void SetColorBack(const QColor &color) override { colorBack = color; }
    void SetColorBorder(const QColor &color) override { colorBorder = color; }
    void SetColorHot(const QColor &color) override { colorHot = color; }
    void SetColorBorderHot(const QColor &color) override { colorBorderHot = color; }
    void SetColorSelected(const QColor &color) override { colorSelected = color; }
    void SetColorBorderSelected(const QColor &color) override { colorBorderSelected = color; }
    // The folder, selection and content handlers are private, so a test reaches the selection
    // handler only through select.
    void setOnDirectoryChanged(NotifyHandler handler) override { m_onDirectoryChanged = std::move(handler); }
    void setOnSelectChanged(NotifyHandler handler) override { m_onSelectChanged = std::move(handler); }
    void setOnFolderContentChanged(NotifyHandler handler) override { m_onContentChanged = std::move(handler); }
    // Stored in a public field, unlike the three notify handlers, so a test can call it directly
    // as if a file had been opened.
    void setOnOpenFile(OpenHandler handler) override { onOpenFile = std::move(handler); }

    // The user picks a tile: the view says the selection changed.
    void select(const TQVXSelectedTile &tile);

    // Each colour holds the last value its Set call gave, so a test can compare it with the
    // theme's colours.
    QColor colorBack, colorBorder, colorHot, colorBorderHot, colorSelected, colorBorderSelected;
    int loads = 0; // folders loaded
    int refreshes = 0;
    // An optional, so having no tile selected stays distinct from a default-built tile.
    std::optional<TQVXSelectedTile> selected;
    QString previewPath;
    QSize previewBox;
    ThumbnailHandler previewHandler;
    // What the window takes of the files opened in the view.
    OpenHandler onOpenFile;

private:
    QStringList *m_log;
    QString m_folder;
    QStringList m_filterExt;
    QString m_filterSearch;
    // The view mode stays large until setViewMode is called.
    TQVXViewMode m_viewMode = TQVXViewMode::mvmLarge;
    QFont m_font;
    NotifyHandler m_onDirectoryChanged;
    NotifyHandler m_onSelectChanged;
    NotifyHandler m_onContentChanged;
};

// The panel's settings: the two properties the "Service" store keeps.
class FakeServiceSettings final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString SToken MEMBER SToken)
    Q_PROPERTY(QString DisplayName MEMBER DisplayName)

public:
    using QObject::QObject;

    // Both fields are exposed as Q_PROPERTY MEMBER, so code given settingsObject() can read and
    // write them by property name.
    QString SToken;
    QString DisplayName;
};

class FakeWebServicePanel final : public QFrame, public IWebServicePanel
{
    Q_OBJECT

public:
    FakeWebServicePanel(QStringList *log, QWidget *parent);

    QWidget *widget() override { return this; }
    QObject *settingsObject() override { return &settings; }
    // Only records the mode, which starts as asmRemote when no call is made.
    void SetMode(TQVApiServiceMode value) override { mode = value; }
    void SelectDomain() override;
    bool SendPatternSMS(const QString &phone, quint32, const QStringList &) override;
    bool SendSMSAd(const QString &phones, const QString &, TSendSMSMode) override;
    void setOnTokenChanged(TokenChangedHandler handler) override { m_onTokenChanged = std::move(handler); }
    void setOnStateChanged(StateChangedHandler handler) override { m_onStateChanged = std::move(handler); }
    // Public, unlike the token and state handlers, which tests fire through changeToken and
    // reportState.
    void setOnDomainChanged(DomainChangedHandler handler) override { onDomainChanged = std::move(handler); }

    // What the panel's own requests would report.
    void changeToken(const QString &token);
    void reportState(TQVApiStackItemStatus state);

    FakeServiceSettings settings;
    TQVApiServiceMode mode = TQVApiServiceMode::asmRemote;
    QStringList sent;
    DomainChangedHandler onDomainChanged;

private:
    QStringList *m_log;
    TokenChangedHandler m_onTokenChanged;
    StateChangedHandler m_onStateChanged;
};

class FakeQuickGoods final : public QFrame, public IQuickGoods
{
    Q_OBJECT

public:
    FakeQuickGoods(QStringList *log, QWidget *parent);

    QWidget *widget() override { return this; }
    // Loading and saving hand back the same list unchanged, so a round trip through the bank keeps
    // every line.
    void LoadQSBankMem(const QStringList &lines) override { m_lines = lines; }
    QStringList SaveQSBankList() const override { return m_lines; }
    void FillQSBankSlider() override {}
    bool QSBankHasCode(const QString &code) const override;
    void ClearItems() override { m_lines.clear(); }
    // Always returns 0 and adds nothing.
    int AddOrderedGoods(int) override { return 0; }
    // These four handlers are thrown away, so this fake never reports picks, list changes, add
    // requests or close requests.
    void setOnInsert(std::function<void(const QuickGoodsPick &)>) override {}
    void setOnListChanged(std::function<void(const QStringList &)>) override {}
    void setOnAddRequested(std::function<void()>) override {}
    void setOnCloseRequested(std::function<void()>) override {}

private:
    QStringList *m_log;
    QStringList m_lines;
};

// The program's own font and right-to-left direction while it lives, as the pictures are taken;
// the previous font comes back afterwards.
class ProgramLook
{
public:
    ProgramLook();
    ~ProgramLook();
    // Copying is deleted, so only one destructor puts back the saved font.
    ProgramLook(const ProgramLook &) = delete;
    ProgramLook &operator=(const ProgramLook &) = delete;

private:
    QFont m_previous;
};
