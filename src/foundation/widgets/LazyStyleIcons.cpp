#include "foundation/widgets/LazyStyleIcons.h"

#include <memory>

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace
{
// Copies of the engine share the icon they load, so each picture is read once.
class LazyStyleIconEngine final : public QIconEngine
{
public:
    explicit LazyStyleIconEngine(QStyle::StandardPixmap picture)
        : m_picture(picture), m_loaded(std::make_shared<QIcon>())
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return loaded().pixmap(size, scale, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().availableSizes(mode, state);
    }

    // Asked often and early (whether a button shows an icon at all); the style has a picture
    // for every name we use, so the answer needs no file.
    bool isNull() override { return false; }

    QIconEngine *clone() const override { return new LazyStyleIconEngine(*this); }

    QString key() const override { return u"LazyStyleIconEngine"_s; }

private:
    const QIcon &loaded()
    {
        if (m_loaded->isNull())
            *m_loaded = QApplication::style()->standardIcon(m_picture);
        return *m_loaded;
    }

    QStyle::StandardPixmap m_picture;
    std::shared_ptr<QIcon> m_loaded;
};
} // namespace

QIcon lazyStyleIcon(QStyle::StandardPixmap picture)
{
    return QIcon(new LazyStyleIconEngine(picture));
}

QIcon LazyStyleIcons::icon(QStyle::StandardPixmap picture)
{
    QIcon &made = m_icons[picture];
    if (made.isNull())
        made = lazyStyleIcon(picture);
    return made;
}
