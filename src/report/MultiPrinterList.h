#pragma once

#include <QString>
#include <QStringList>

namespace Durvan::Report
{
// The printers chosen for the fast print, kept per sheet, and the installed ones still free.
class MultiPrinterList
{
public:
    explicit MultiPrinterList(QStringList chosen = {}) : m_chosen(std::move(chosen)) {}

    const QStringList &chosen() const { return m_chosen; }
    // The installed printers not chosen yet.
    QStringList available(const QStringList &installed) const;
    // The "default printer" placeholder stands in the chosen list while it is empty.
    bool showsPlaceholder() const { return m_chosen.isEmpty(); }

    // Each gives the message to show, or nothing when the list changed.
    QString add(const QString &selectedAvailable, const QStringList &installed);
    QString remove(int chosenRow);

private:
    QStringList m_chosen;
};
} // namespace Durvan::Report
