#pragma once

#include <functional>

#include <QWidget>

// A place in the window's page stack whose page is made the first time it is shown or asked
// for. Most runs never open the pages beside the invoice, and making them at start delays the
// first painted invoice of every run. The page fills the place edge to edge, so it looks as it
// would standing in the stack itself; whatever it needs is given it by the maker, then.
class LazyPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LazyPage)

public:
    using Maker = std::function<QWidget *(QWidget *place)>;

    // The maker builds the page with the place as its parent and wires it.
    LazyPage(const QString &name, Maker maker, QWidget *parent = nullptr);

    // The page, made now if it was not yet.
    QWidget *page();
    bool isMade() const { return m_page != nullptr; }

    // Made before it shows, so it shows as it would had it been made with the window.
    void setVisible(bool visible) override;

private:
    Maker m_maker;
    QWidget *m_page = nullptr;
};
