#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QKeyEvent;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;
class TQVRibbon;

// The ribbon by keyboard, as office ribbons answer it.
//
// - Alt pressed and released alone shows key tips on the tabs, the application button and the
//   quick-access bar (digits); a tab's tip opens its page and shows the tips of its commands;
//   a command's tip runs it, drops down its menu or puts the focus in the control. Escape steps
//   back one level, then hides the tips; a click, the window losing the focus or changing its
//   size, or a key that is no tip letter hides them (that key, F1 or Ctrl+S, then does its own
//   work). The letters and the layouts they are typed on are RibbonTipLetters'.
// - Alt+F (the application button's tip) drops down the application menu.
// - F10 puts the focus on the current tab: the arrows change tabs, Down or Tab enter the page,
//   the arrows and Tab move through its commands (Tab stays in the ribbon), Enter or Space runs
//   the command, Escape gives the focus back to where it was.
//
// The commands are found when they are needed, as the page shows them: its visible tool buttons
// and the controls that take the focus, in reading order, so a group that folds into one button
// gets one tip and its commands are reached through that button's menu.
class RibbonKeyTips final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RibbonKeyTips)

public:
    enum class Level
    {
        Hidden,
        Tabs,
        Commands,
    };

    explicit RibbonKeyTips(TQVRibbon &ribbon);
    ~RibbonKeyTips() override;

    Level level() const { return m_level; }
    // The tip shown on a tab, the application button, a quick-access button or a command of the
    // current page; empty when it shows none.
    QString tabTip(int tab) const;
    QString tipOf(const QWidget *target) const;
    // The commands of the current page, in reading order.
    QList<QWidget *> pageCommands() const;

    void showTabTips();
    void showCommandTips();
    void hideTips();
    // As F10 does.
    void focusRibbon();
    void openApplicationMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Badge
    {
        QPointer<QWidget> target;
        int tab = -1;
        QString tip;
        QLabel *label = nullptr;
    };

    bool isOurs(const QObject *object) const;
    bool handleTipKey(QKeyEvent *event);
    bool handleFocusKey(QWidget *focus, QKeyEvent *event);
    void activateBadge(const Badge &badge);
    void activateCommand(QWidget *command);
    // The menu a button drops down rather than running an action, or null.
    static QMenu *dropDownOf(QToolButton *button);
    void popUp(QToolButton *button, QMenu *menu) const;
    void moveFocus(QWidget *from, int step);
    void giveFocusBack();
    void addBadge(QWidget *target, int tab, const QString &tip, bool enabled);
    void placeBadge(const Badge &badge) const;
    void clearBadges();
    void filterBadges();
    QList<QWidget *> focusRing() const;

    TQVRibbon &m_ribbon;
    Level m_level = Level::Hidden;
    QList<Badge> m_badges;
    // The letters typed so far of a two-letter tip.
    QString m_typed;
    bool m_altAlone = false;
    // Where F10 found the focus and the widgets that hold it, to give it back.
    QList<QPointer<QWidget>> m_focusBefore;
};
