#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class TCustomSolarCalendar;

// The inner parts of the month calendar. Each paints and forwards; the calendar decides.

enum class TButtonType
{
    btNextYear,
    btPriorYear,
    btNextMonth,
    btPriorMonth,
    btLayout
};

// One header button: a flat face with a small triangle, or the calendar switch letter.
class TSolarButton final : public QWidget
{
    Q_OBJECT
public:
    TSolarButton(TButtonType type, QWidget *parent);
    TButtonType type() const { return m_type; }
    void setLetter(const QString &letter, bool raised);
    void setPenColor(const QColor &color);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TButtonType m_type;
    QString m_letter;
    bool m_raised = false;
    bool m_hover = false;
    QColor m_pen = Qt::black;
};

// The year box: four digits, Up and Down step the year, Enter takes it, Esc goes back.
class TYearEdit final : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int yInt READ yInt WRITE setYInt)
public:
    explicit TYearEdit(QWidget *parent);
    // 1340 when the text is no number.
    int yInt() const;
    void setYInt(int value);

signals:
    void stepped(bool up);
    void accepted();
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// A label that reports clicks: the year label and the today link.
class TSolarLinkLabel final : public QLabel
{
    Q_OBJECT
public:
    explicit TSolarLinkLabel(QWidget *parent);
    void setHoverColors(const QColor &normal, const QColor &hover, const QColor &after);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setTextColor(const QColor &color);
    bool m_link = false;
    QColor m_hover;
    QColor m_after;
};

// The header: year label, year box and five buttons on a grey band.
class TSolarTopPanel final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PANEL_HEIGHT = 25;

    explicit TSolarTopPanel(TCustomSolarCalendar *calendar);
    TSolarButton *button(TButtonType type) const;
    TSolarLinkLabel *yearLabel() const { return m_yearLabel; }
    TYearEdit *yearEdit() const { return m_yearEdit; }

    void ClickNextBtn();
    void ClickPriorBtn();
    void ClickNextMonthBtn();
    void ClickPriorMonthBtn();
    void CaptionOnClick();
    void SetYearButton(bool enabled);
    void SetMonthButton(bool enabled);
    void SetHint();
    // Lays the header out for the calendar's kind and style.
    void Panel_Set_Object_Mode();
    void hideYearBox();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void stepYearBox(bool up);
    void acceptYearBox();

    TCustomSolarCalendar *m_calendar;
    TSolarButton *m_buttons[5] = {};
    TSolarLinkLabel *m_yearLabel = nullptr;
    TYearEdit *m_yearEdit = nullptr;
};

// The 7 x 6 day grid.
class TSolarGrid final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SGr_ColCount = 7;
    static constexpr int SGr_RowCount = 6;
    static constexpr int SGr_DefaultColWidth = 30;
    static constexpr int SGr_DefaultRowHeight = 15;

    explicit TSolarGrid(TCustomSolarCalendar *calendar);
    // The cell under a point of the grid, or (-1, -1).
    QPoint cellAt(const QPoint &pos) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    TCustomSolarCalendar *m_calendar;
    bool m_pressedOnDay = false;
};
