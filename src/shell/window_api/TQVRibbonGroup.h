#pragma once

#include <array>

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;
class QWidgetAction;

// One titled group of tool buttons on a ribbon page: large buttons (picture over text) stand
// alone, small ones (picture beside text) stack three to a column.
//
// A caption is never cut. Where the page is too narrow for its groups, a group steps down as
// office ribbons do: first its large buttons become small ones, then the whole group becomes one
// drop-down button that holds its commands, with its other controls (spin boxes, combo boxes)
// on a panel at the end of the drop-down, as they stood in the group.
class TQVRibbonGroup final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVRibbonGroup)

public:
    enum class Size
    {
        Large,
        Small,
        Collapsed,
    };
    static constexpr int SIZE_COUNT = 3;
    // A group's width at each size, from Large to Collapsed.
    using Widths = std::array<int, SIZE_COUNT>;

    explicit TQVRibbonGroup(const QString &caption, QWidget *parent = nullptr);

    QToolButton *addLargeButton(QAction *action);
    QToolButton *addSmallButton(QAction *action);
    // Any other control, standing alone.
    void addControl(QWidget *control);
    // A large button that drops down the menu it gives.
    QMenu *addMenuButton(const QString &caption, const QIcon &icon);
    QString caption() const;

    Size fitSize() const { return m_size; }
    void setFitSize(Size size);
    // The room the group asks for at each size. A size that saves nothing over the one before it
    // is given that one's width, so a fit never takes such a step.
    Widths widths();
    // The drop-down that stands for the group while it is collapsed.
    QToolButton *collapsedButton() const { return m_collapsed; }

    // The sizes that fit groups of these widths into `room`: the groups step down one at a time
    // from the end of the row, all to small buttons first, then to drop-downs, until the row fits
    // or nothing is left to save.
    static QList<Size> sizesToFit(const QList<Widths> &widths, int room);
    // The lines a ribbon button shows its caption on.
    static QStringList captionLines(const QToolButton *button);

protected:
    bool event(QEvent *event) override;

private:
    enum class Kind
    {
        Large,
        Small,
        Control,
    };
    struct Item
    {
        QPointer<QWidget> widget;
        Kind kind;
    };

    QToolButton *makeButton(bool large);
    void addItem(QWidget *widget, Kind kind);
    // Lays the items out anew for a size.
    void arrange(Size size);
    // Lays the items out if one came since the last arrangement.
    void ensureArranged();
    void clearRow();
    void styleButton(QToolButton *button, bool large) const;
    void fillCollapsedMenu();
    void forgetWidths();

    QHBoxLayout *m_row = nullptr;
    QLabel *m_caption = nullptr;
    QToolButton *m_collapsed = nullptr;
    QMenu *m_collapsedMenu = nullptr;
    // The controls while the group is collapsed; the drop-down shows it through its action.
    QWidget *m_panel = nullptr;
    QHBoxLayout *m_panelRow = nullptr;
    QWidgetAction *m_panelAction = nullptr;
    QList<Item> m_items;
    Size m_size = Size::Large;
    bool m_arrangePending = false;
    bool m_widthsKnown = false;
    Widths m_widths{};
};
