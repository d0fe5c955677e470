#include "shell/widgets/LazyPage.h"

#include <QVBoxLayout>

LazyPage::LazyPage(const QString &name, Maker maker, QWidget *parent) : QWidget(parent), m_maker(std::move(maker))
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QWidget *LazyPage::page()
{
    if (!m_page && m_maker)
    {
        // Taken first: a maker that asks for its own page gets nothing rather than a second one.
        Maker maker = std::move(m_maker);
        m_maker = nullptr;
        m_page = maker(this);
        if (m_page)
            layout()->addWidget(m_page);
    }
    return m_page;
}

void LazyPage::setVisible(bool visible)
{
    if (visible)
        page();
    QWidget::setVisible(visible);
}
