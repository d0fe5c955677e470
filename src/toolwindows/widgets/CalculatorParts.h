#pragma once

#include <QColor>
#include <QWidget>

class CalculatorModel;

// A key of the calculator's pad: a coloured panel with its caption. Tag 1 types, tag 2 is a
// command. The window colours it; the panel only reports presses and hovering.
class TCalcKey final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCalcKey)
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(int Tag READ Tag)

public:
    static const QColor PressedColor;
    static const QColor HoverColor;

    TCalcKey(const QString &caption, int tag, QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    int Tag() const { return m_tag; }
    QColor NormalColor() const;
    QColor Color() const { return m_color; }
    void setColor(const QColor &color);

signals:
    void pressed(TCalcKey *key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_caption;
    int m_tag = 1;
    QColor m_color;
};

// The history list: one line per entry and the input line last, drawn from the model.
class TCalcHistoryList final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCalcHistoryList)

public:
    static constexpr int LineHeight = 30;

    explicit TCalcHistoryList(CalculatorModel &model, QWidget *parent = nullptr);
    int contentHeight() const;

signals:
    void lineSelected(int line);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    CalculatorModel &m_model;
};

// The thin thumb at the list's side; dragging it moves the list.
class TCalcScrollThumb final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCalcScrollThumb)

public:
    explicit TCalcScrollThumb(QWidget *parent = nullptr);

signals:
    // The thumb's new top inside its panel.
    void dragged(int top);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int vLastScrollY = 0;
    int m_startTop = 0;
};
