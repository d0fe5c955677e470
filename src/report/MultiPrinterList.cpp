/*
 * Keeps the ordered list of chosen printers. Each add is checked against the installed printers
 * not yet chosen, and each remove is checked against the row range.
 */
#include "report/MultiPrinterList.h"

#include "report/OutputTexts.h"

namespace Durvan::Report
{
QStringList MultiPrinterList::available(const QStringList &installed) const
{
    QStringList free;
    for (const QString &printer : installed)
    {
        if (!m_chosen.contains(printer))
            free << printer;
    }
    return free;
}

QString MultiPrinterList::add(const QString &selectedAvailable, const QStringList &installed)
{
    // NoPrinterInstalled is shown only when nothing is chosen and nothing is free. If every
    // installed printer is already chosen, the answer is NothingSelected.
    if (m_chosen.isEmpty() && available(installed).isEmpty())
        return OutputTexts::NoPrinterInstalled;
    // A name that is already chosen or not installed is refused, so the chosen list never holds
    // duplicates.
    if (selectedAvailable.isEmpty() || !available(installed).contains(selectedAvailable))
        return OutputTexts::NothingSelected;
    m_chosen << selectedAvailable;
    return QString();
}

QString MultiPrinterList::remove(int chosenRow)
{
    if (chosenRow < 0 || chosenRow >= m_chosen.size())
        return OutputTexts::NothingSelected;
    m_chosen.removeAt(chosenRow);
    return QString();
}
} // namespace Durvan::Report
