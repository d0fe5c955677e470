#pragma once

#include <QMenu>

class ICardPayEngine;
class QActionGroup;

// The card readers the engine supports, one checkable item each, with the chosen one checked
// and made the engine's terminal. Rebuilt whenever a sheet is loaded, since each sheet keeps its
// own choice.
class CardPayMenu final : public QMenu
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardPayMenu)

public:
    explicit CardPayMenu(ICardPayEngine &engine, QWidget *parent = nullptr);

    // Lists the engine's terminals and selects the one of that key (a menu item's name works
    // too), or the first when no terminal has it. The key selected, empty without terminals.
    QString Rebuild(const QString &key);
    // Makes the terminal of that key the engine's and checks its item; false, and nothing
    // changes, for a key no terminal has.
    bool Select(const QString &key);

signals:
    // The user chose a terminal from the menu.
    void deviceChosen(const QString &key);

private:
    ICardPayEngine &m_engine;
    QActionGroup *m_group;
};
