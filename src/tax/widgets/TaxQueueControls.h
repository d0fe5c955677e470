#pragma once

#include <QAbstractButton>
#include <QStyledItemDelegate>

// The sender's on/off switch: a rounded track with a thumb, green and at the leading end when
// on, grey and at the trailing end when off, the caption beside it.
class TaxToggleSwitch final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaxToggleSwitch)

public:
    explicit TaxToggleSwitch(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Draws the state and subject cells of the queue list from the ordinals they hold: the state in
// its colour with its text, the subject as its text.
class TaxQueueCellDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaxQueueCellDelegate)

public:
    enum class Kind
    {
        Status,
        Subject
    };

    // The room a cell keeps beside its text: a pixel off the column, three on either side.
    static constexpr int TextMargins = 7;

    TaxQueueCellDelegate(Kind kind, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The text the cell shows for the ordinal it holds.
    QString displayText(const QVariant &value, const QLocale &locale) const override;

private:
    Kind m_kind;
};
