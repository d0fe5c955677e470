#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

class TQVApiStack;

// The request stack as rows of a list: one row per item, in stack order.
class TQVApiStackModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVApiStackModel)

public:
    enum Roles
    {
        CaptionRole = Qt::DisplayRole,
        DetailRole = Qt::UserRole + 1,
        TimeRole,
        StatusRole,
        StatusTextRole,
        StatusColorRole,
        MessageRole,
    };

    explicit TQVApiStackModel(TQVApiStack &stack, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    TQVApiStack &m_stack;
};

// One row of the request list, 50 pixels high: the time at the top left, the caption in bold,
// the detail on one line, and the state (with the message of an error) in its colour.
class TQVApiStackDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVApiStackDelegate)

public:
    static constexpr int RowHeight = 50;

    explicit TQVApiStackDelegate(QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
