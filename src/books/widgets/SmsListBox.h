#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>

#include "foundation/widgets/QVUI.h"

// A list of the SMS windows whose lines the user reorders by dragging one onto another; a drop
// outside any line moves nothing. The line's stored text (a JSON object, or "phone|name") is
// its LineRole; what it shows is its display text.
class TSmsListBox final : public QListWidget, public IQVTheme
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSmsListBox)
    // Set while the list's search box marks lines: highlighted lines then show the search colour.
    Q_PROPERTY(bool SearchMarked READ SearchMarked WRITE setSearchMarked)

public:
    static constexpr int LineRole = Qt::UserRole + 1;

    explicit TSmsListBox(QWidget *parent = nullptr);

    bool ApplyTheme(TQVTheme theme) override;

    bool SearchMarked() const { return m_searchMarked; }
    void setSearchMarked(bool marked);
    QStringList Lines() const;
    QString Line(int row) const;
    // Highlights exactly the lines the predicate accepts; gives their number.
    int MarkLines(const std::function<bool(const QString &line, const QString &shown)> &matches);
    QList<int> HighlightedRows() const;
    // Moves the line at from to the place of the line at to.
    void MoveLine(int from, int to);

signals:
    // A line was moved by dragging.
    void lineMoved(int from, int to);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool m_searchMarked = false;
    QPoint FDragItemStartPoint;
    int m_dragRow = -1;
};

// Number lines: the phone large (in three blocks when long) over the name small. Checked
// customer lines show green.
class TSmsNumberDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// Group and template names, right-aligned; the highlighted one bold with a notch cut into one
// edge (the left for groups, the right for templates).
class TSmsNameDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TSmsNameDelegate(bool notchRight, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_notchRight = false;
};
