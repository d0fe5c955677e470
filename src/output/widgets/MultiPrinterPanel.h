#pragma once

#include <functional>

#include <QFrame>

#include "report/MultiPrinterList.h"

class QLabel;
class QListWidget;

// The fast print's printers (object name "pnlMultiPrinter"): the chosen ones, in the order they
// print, beside the installed ones still free. It shows the list and forwards the two buttons.
class MultiPrinterPanel final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MultiPrinterPanel)

public:
    using InstalledPrinters = std::function<QStringList()>;
    using Message = std::function<void(const QString &)>;

    MultiPrinterPanel(InstalledPrinters installed, Message message, QWidget *parent = nullptr);

    void setChosen(const QStringList &chosen);
    QStringList chosen() const { return m_list.chosen(); }
    // Reads the installed printers again and fills both lists.
    void refresh();
    void applyTheme(bool dark);

signals:
    // The chosen printers changed; the window keeps them with the sheet's settings.
    void chosenChanged(const QStringList &chosen);

private:
    void onAdd();
    void showChosen();
    void onRemove();

    Durvan::Report::MultiPrinterList m_list;
    InstalledPrinters m_installed;
    Message m_message;
    QStringList m_installedNow;
    QListWidget *m_selected = nullptr;
    QListWidget *m_available = nullptr;
    QLabel *m_defaultItem = nullptr;
};
