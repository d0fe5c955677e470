/*
 * Declares the operator switch with its state exposed through Qt properties. Most setters store a
 * value and repaint; setSelectedOpr only stores. OnChange comes only from user clicks and menu
 * picks. The header defaults (split 28, plus operator, colours) hold until the owner or
 * resizeEvent changes them.
 */
#pragma once

#include <array>

#include <QColor>
#include <QWidget>

#include "sheet/QVECTypes.h"

class QMenu;
class QAction;

// The small owner-drawn switch at the left of an operator field: the operator's symbol, which
// opens a menu of the eight operators, and a percent toggle to its right.
class TQVECCheckOpr final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE setChecked)
    Q_PROPERTY(UnitCalculations::TOpratorType SelectedOpr READ SelectedOpr WRITE setSelectedOpr)
    Q_PROPERTY(QString SelectedOprChar READ SelectedOprChar)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor ColorChecked READ ColorChecked WRITE setColorChecked)
    Q_PROPERTY(QColor ColorUnChecked READ ColorUnChecked WRITE setColorUnChecked)
    Q_PROPERTY(QColor ColorHover READ ColorHover WRITE setColorHover)
    Q_PROPERTY(bool DisableOpr READ DisableOpr WRITE setDisableOpr)
    Q_PROPERTY(bool DisableCheck READ DisableCheck WRITE setDisableCheck)
public:
    explicit TQVECCheckOpr(QWidget *parent = nullptr);
    ~TQVECCheckOpr() override;
    Q_DISABLE_COPY_MOVE(TQVECCheckOpr)

    bool Checked() const { return m_checked; }
    // Repaints but does not emit OnChange.
    void setChecked(bool value);
    TOpratorType SelectedOpr() const { return m_selectedOpr; }
    // Stores only; the owner repaints.
    void setSelectedOpr(TOpratorType value) { m_selectedOpr = value; }
    QString SelectedOprChar() const;
    QColor Color() const { return m_color; }
    void setColor(const QColor &value);
    QColor ColorChecked() const { return m_colorChecked; }
    void setColorChecked(const QColor &value)
    {
        m_colorChecked = value;
        update();
    }
    QColor ColorUnChecked() const { return m_colorUnChecked; }
    void setColorUnChecked(const QColor &value)
    {
        m_colorUnChecked = value;
        update();
    }
    QColor ColorHover() const { return m_colorHover; }
    void setColorHover(const QColor &value)
    {
        m_colorHover = value;
        update();
    }
    bool DisableOpr() const { return m_disableOpr; }
    void setDisableOpr(bool value);
    bool DisableCheck() const { return m_disableCheck; }
    void setDisableCheck(bool value);
    void setFontColor(const QColor &value);

    // The x where the operator area ends and the check area begins, in the control's coordinates.
    int MiddleWidth() const { return m_middleWidth; }
    // Child of the control, created in the constructor; callers may pop it up or grab it.
    QMenu *OprMenu() const { return m_oprMenu; }
    // The font the symbols are drawn in: Vazir, and for the two symbols it lacks a font that has them.
    static QFont symbolFont(int pointSize);

signals:
    // Emitted after a click toggles the check and after a menu pick, never by the setters.
    void OnChange();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenu();
    // Global point where the menu opens, chosen below or above the control by the screen room.
    QPoint menuPosition() const;
    // Called from each menu action's triggered signal with that action's ordinal.
    void pickOperator(int ordinal);

    // Equals the split that resizeEvent computes for the fixed width of 75.
    int m_middleWidth = 28;
    bool m_mouseEntered = false;
    // True while the last move was on the operator side; paintEvent uses it to pick which part to
    // highlight.
    bool m_hoverOpr = false;
    // Cleared on enter so the first move always updates the tooltip and the hover side.
    bool m_hoverValid = false;
    bool m_checked = false;
    TOpratorType m_selectedOpr = TOpratorType::otPlus;
    QColor m_colorChecked = Durvan::colorFromTColor(0xFF5B21);
    QColor m_colorUnChecked = Durvan::colorFromTColor(0xBBBBBB);
    QColor m_colorHover = QColor(0xC0, 0xC0, 0xC0);
    QColor m_color = Durvan::colorFromTColor(0xDDDDDD);
    QColor m_fontColor = Qt::black;
    bool m_disableCheck = false;
    bool m_disableOpr = false;
    QMenu *m_oprMenu = nullptr;
    // Indexed by operator ordinal; filled by buildMenu.
    std::array<QAction *, Durvan::ECOperatorCount> m_oprMenuItems{};
};
