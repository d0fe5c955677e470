/*
 * A frame showing two lists: the chosen printers in the left column, the installed printers still
 * free in the right one, and the add and remove buttons between them. A MultiPrinterList keeps the
 * choice and judges each add and remove; the panel only shows its state. The installed printers
 * are read through the callback only in refresh and are kept in m_installedNow, which each add is
 * checked against. An add or remove that fails hands its message to the message callback and
 * leaves both lists unchanged. One that succeeds refreshes and emits chosenChanged; setChosen does
 * not emit.
 */
#include "output/widgets/MultiPrinterPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "foundation/ColorUtils.h"
#include "foundation/QVTheme.h"
#include "report/OutputTexts.h"

using namespace Qt::Literals::StringLiterals;

MultiPrinterPanel::MultiPrinterPanel(InstalledPrinters installed, Message message, QWidget *parent)
    : QFrame(parent), m_installed(std::move(installed)), m_message(std::move(message))
{
    setObjectName(u"pnlMultiPrinter"_s);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *grid = new QGridLayout(this);
    m_selected = new QListWidget(this);
    m_selected->setObjectName(u"lstMultiPrinterSelected"_s);
    m_available = new QListWidget(this);
    m_available->setObjectName(u"lstMultiPrinterAvailablePrinters"_s);
    // The label lies on the chosen list's viewport rather than in the grid, so it shows over the
    // list's own area.
    m_defaultItem = new QLabel(Durvan::OutputTexts::DefaultPrinterItem, m_selected->viewport());
    m_defaultItem->setObjectName(u"pnlMultiPrinterDefaultItem"_s);
    m_defaultItem->setAlignment(Qt::AlignCenter);
    m_defaultItem->move(8, 8);
    auto *add = new QPushButton(u"افزودن ←"_s, this);
    add->setObjectName(u"btnMultiPrinterAdd"_s);
    auto *remove = new QPushButton(u"→ حذف"_s, this);
    remove->setObjectName(u"btnMultiPrinterRemove"_s);
    grid->addWidget(new QLabel(u"چاپگرهای چاپ سریع"_s, this), 0, 0);
    grid->addWidget(new QLabel(u"چاپگرهای نصب شده"_s, this), 0, 2);
    // The two lists span rows 1 to 3; the buttons sit in rows 1 and 2 of the middle column.
    grid->addWidget(m_selected, 1, 0, 3, 1);
    grid->addWidget(add, 1, 1);
    grid->addWidget(remove, 2, 1);
    grid->addWidget(m_available, 1, 2, 3, 1);
    connect(add, &QPushButton::clicked, this, &MultiPrinterPanel::onAdd);
    connect(remove, &QPushButton::clicked, this, &MultiPrinterPanel::onRemove);
    resize(520, 240);
}

void MultiPrinterPanel::setChosen(const QStringList &chosen)
{
    m_list = Durvan::Report::MultiPrinterList(chosen);
    // The installed printers are asked for when the panel is shown: asking wakes the printing
    // system, which the program's start should not wait for.
    if (isVisible())
        refresh();
    else
        showChosen();
}

void MultiPrinterPanel::refresh()
{
    // A null callback reads as no installed printers.
    m_installedNow = m_installed ? m_installed() : QStringList();
    m_available->clear();
    m_available->addItems(m_list.available(m_installedNow));
    showChosen();
}

void MultiPrinterPanel::showChosen()
{
    m_selected->clear();
    m_selected->addItems(m_list.chosen());
    m_defaultItem->setVisible(m_list.showsPlaceholder());
    // The label is in no layout, so it is sized to its text here.
    m_defaultItem->adjustSize();
}

void MultiPrinterPanel::onAdd()
{
    const QListWidgetItem *item = m_available->currentItem();
    // With no current item, empty text is passed on and the list's message explains the refusal.
    const QString message = m_list.add(item ? item->text() : QString(), m_installedNow);
    if (!message.isEmpty())
    {
        m_message(message);
        return;
    }
    // Reads the installed printers again, so the added one leaves the free list.
    refresh();
    emit chosenChanged(m_list.chosen());
}

void MultiPrinterPanel::onRemove()
{
    // currentRow() is -1 when nothing is selected; the list decides what that means.
    const QString message = m_list.remove(m_selected->currentRow());
    if (!message.isEmpty())
    {
        m_message(message);
        return;
    }
    refresh();
    emit chosenChanged(m_list.chosen());
}

void MultiPrinterPanel::applyTheme(bool dark)
{
    // %1 is the form colour, %2 the text colour, %3 the input colour and %4 the input border;
    // arg() fills them in that order.
    const auto colour = [dark](int role) {
        return Durvan::colorFromTColor(Durvan::ThemeColorOf(role, dark ? TQVTheme::mtDark : TQVTheme::mtWhite)).name();
    };
    setStyleSheet(uR"(
MultiPrinterPanel { background: %1; border: 1px solid %4; }
QLabel { color: %2; }
QListWidget { background: %3; color: %2; border: 1px solid %4; }
)"_s.arg(colour(Durvan::trForm), colour(Durvan::trText), colour(Durvan::trInput), colour(Durvan::trInputBorder)));
}
