#pragma once

#include <QDialog>

#include "foundation/widgets/QVUI.h"

class QLabel;
class QPushButton;

// A line of the drawn frame: a rectangle with a pen of the title bar's colour, and a brush only
// where a dialog widens it into its button footer.
class QVFrameShape final : public QWidget
{
    Q_OBJECT
public:
    explicit QVFrameShape(QWidget *parent = nullptr);
    QColor penColor() const { return m_pen; }
    void setPenColor(const QColor &color);
    // An invalid colour leaves the inside clear.
    void setBrushColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_pen;
    QColor m_brush;
};

// The borderless form of the program's dialogs: its own 28-pixel title bar with the caption and
// a close button, and a one-pixel frame whose colour follows the theme and the activation.
class TQVDForm : public QDialog, public IQVTheme
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    enum BorderIcon
    {
        biSystemMenu = 0x1,
        biMinimize = 0x2,
        biMaximize = 0x4,
        biHelp = 0x8
    };
    Q_DECLARE_FLAGS(TBorderIcons, BorderIcon)
    Q_FLAG(TBorderIcons)

    static constexpr int TitleHeight = 28;

    explicit TQVDForm(QWidget *parent = nullptr);
    ~TQVDForm() override;

    QString Caption() const { return FCaption; }
    void setCaption(const QString &caption);
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    // The form has no system border, so any assignment leaves the close button hidden.
    void setBorderIcons(TBorderIcons icons);

    // Derived forms recolour themselves; the base has nothing of its own to recolour.
    bool ApplyTheme(TQVTheme theme) override;

    QWidget *titleBar() const { return FBackTop; }
    QPushButton *closeButton() const { return FCloseBtn; }
    QVFrameShape *bottomLine() const { return FBB; }
    // Widens the bottom line into a footer of that height, filled with the button face colour.
    void setFooterHeight(int height);

    // A derived form that asked for a system border still shows borderless.
    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Enter presses the focused push button, else the form's default button, a flat one too;
    // Escape closes with Cancel.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layoutFrame();
    void paintActivation(bool active);

    QPushButton *FCloseBtn = nullptr;
    QString FCaption;
    QWidget *FBackTop = nullptr;
    QLabel *m_titleText = nullptr;
    QVFrameShape *FBR = nullptr;
    QVFrameShape *FBB = nullptr;
    QVFrameShape *FBL = nullptr;
    TBorderIcons m_borderIcons = TBorderIcons(biSystemMenu);
    int m_footerHeight = 1;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TQVDForm::TBorderIcons)
