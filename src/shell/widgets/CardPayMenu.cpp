/*
 * Fills the menu with one checkable item per terminal of the card-pay engine and keeps the
 * engine's selected terminal and the checked item in step. Rebuild drops the old items, adds new
 * ones to an exclusive group and selects by key, falling back to the first item. A click goes
 * through Select before deviceChosen is emitted.
 */
#include "shell/widgets/CardPayMenu.h"

#include <QActionGroup>

#include "cardpay/ICardPayEngine.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A menu item is named after the terminal's key with this in front.
const QString ITEM_PREFIX = u"mnu_pcpos_"_s;
} // namespace

CardPayMenu::CardPayMenu(ICardPayEngine &engine, QWidget *parent)
    : QMenu(parent), m_engine(engine), m_group(new QActionGroup(this))
{
    setObjectName(u"pmCardPay"_s);
    m_group->setExclusive(true);
}

QString CardPayMenu::Rebuild(const QString &key)
{
    // Deleting each item also takes it off the menu, so old terminals do not pile up across
    // rebuilds.
    for (QAction *item : m_group->actions())
    {
        m_group->removeAction(item);
        delete item;
    }
    for (const TQVPCPosTerminalsItem &terminal : m_engine.Terminals())
    {
        QAction *item = addAction(terminal.Name);
        item->setObjectName(ITEM_PREFIX + terminal.Key);
        item->setData(terminal.Key);
        item->setCheckable(true);
        m_group->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] {
            const QString chosen = item->data().toString();
            if (Select(chosen))
                emit deviceChosen(chosen);
        });
    }
    if (Select(key))
        return m_engine.SelectedTerminal().Key;
    const QList<QAction *> items = m_group->actions();
    if (items.isEmpty() || !Select(items.first()->data().toString()))
        return {};
    return m_engine.SelectedTerminal().Key;
}

bool CardPayMenu::Select(const QString &key)
{
    // The item-name prefix is stripped, so "mnu_pcpos_A" and "A" pick the same terminal.
    const QString bare = key.startsWith(ITEM_PREFIX) ? key.mid(ITEM_PREFIX.size()) : key;
    const Durvan::Result<TQVPCPosTerminalsItem> terminal = m_engine.GetTerminal(bare);
    if (bare.isEmpty() || !terminal.ok())
        return false;
    m_engine.setSelectedTerminal(terminal.value());
    for (QAction *item : m_group->actions())
        item->setChecked(item->data().toString() == terminal.value().Key);
    return true;
}
