#pragma once

#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "foundation/ColorUtils.h"
#include "foundation/QVDialogRules.h"

#include <QAction>
#include <QMenu>

// The flat, self-painted push button of the program's forms: a coloured face that changes on
// hover, press and focus, an optional picture from a list, and an optional drop-down part.
class TQVColorButton final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QColor HoverColor READ HoverColor WRITE setHoverColor)
    Q_PROPERTY(QColor PressColor READ PressColor WRITE setPressColor)
    Q_PROPERTY(QColor DisableColor READ DisableColor WRITE setDisableColor)
    Q_PROPERTY(int Curve READ Curve WRITE setCurve)
    Q_PROPERTY(int Space READ Space WRITE setSpace)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE setImageIndex)
    Q_PROPERTY(int HotImageIndex READ HotImageIndex WRITE setHotImageIndex)
    Q_PROPERTY(int PressedImageIndex READ PressedImageIndex WRITE setPressedImageIndex)
    Q_PROPERTY(int DisabledImageIndex READ DisabledImageIndex WRITE setDisabledImageIndex)
    Q_PROPERTY(bool Default READ Default WRITE setDefault)
public:
    using TButtonStyle = Durvan::ColorButtonStyle;
    using TImageAlignment = Durvan::ImageAlignment;

    explicit TQVColorButton(QWidget *parent = nullptr);
    ~TQVColorButton() override;

    QColor BackColor() const { return FBackColor; }
    void setBackColor(const QColor &color);
    QColor ForeColor() const { return FForeColor; }
    void setForeColor(const QColor &color);
    QColor HoverColor() const { return FHoverColor; }
    void setHoverColor(const QColor &color);
    QColor PressColor() const { return FPressColor; }
    void setPressColor(const QColor &color);
    QColor DisableColor() const { return FDisableColor; }
    void setDisableColor(const QColor &color);
    int Curve() const { return FCurve; }
    void setCurve(int curve);
    int Space() const { return FSpace; }
    void setSpace(int space);
    bool WordWrap() const { return FWordWrap; }
    void setWordWrap(bool wrap);
    QString Caption() const { return FCaption; }
    void setCaption(const QString &caption);
    TButtonStyle Style() const { return FStyle; }
    void setStyle(TButtonStyle style);

    // The picture list: all pictures share the size of the first.
    const QList<QPixmap> &Images() const { return FImages; }
    void setImages(const QList<QPixmap> &images);
    int ImageIndex() const { return FImageIndex; }
    void setImageIndex(int index);
    int HotImageIndex() const { return FHotImageIndex; }
    void setHotImageIndex(int index) { FHotImageIndex = index; }
    int PressedImageIndex() const { return FPressedImageIndex; }
    void setPressedImageIndex(int index) { FPressedImageIndex = index; }
    int DisabledImageIndex() const { return FDisabledImageIndex; }
    void setDisabledImageIndex(int index) { FDisabledImageIndex = index; }
    TImageAlignment ImageAlignment() const { return FImageAlignment; }
    void setImageAlignment(TImageAlignment alignment);
    QMargins ImageMargins() const { return FImageMargins; }
    void setImageMargins(const QMargins &margins);
    QMenu *DropDownMenu() const { return FDropDownMenu; }
    void setDropDownMenu(QMenu *menu) { FDropDownMenu = menu; }
    // The action runs on every click; its text and picture index become the button's.
    QAction *Action() const { return FAction; }
    void setAction(QAction *action);

    // The button Enter presses in its form, wherever the caret is, as a dialog's default push
    // button is pressed.
    bool Default() const { return FDefault; }
    void setDefault(bool isDefault) { FDefault = isDefault; }
    // Raises OnClick and runs the action, as a click on the face does.
    void click();

    QSize sizeHint() const override;

signals:
    void OnClick();
    void OnMouseEnter();
    void OnMouseLeave();
    void OnDropDownClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Some properties repaint at once, others leave it to the next paint.
    enum class Repaint
    {
        now,
        later
    };
    template <typename T>
    void assign(T &field, const T &value, Repaint when);
    void openDropDown();
    void syncFromAction();
    int currentImageIndex() const;

    bool FMouseInControl = false;
    bool FFocused = false;
    bool FPressed = false;
    bool FDropDown = false;
    QColor FBackColor = Durvan::colorFromTColor(0xCC8801);
    QColor FForeColor = Durvan::colorFromTColor(0xFFFFFF);
    QColor FHoverColor = Durvan::colorFromTColor(0xAC6801);
    QColor FPressColor = Durvan::colorFromTColor(0x8C3801);
    QColor FDisableColor = Durvan::colorFromTColor(0xAAAAAA);
    int FCurve = 0;
    int FSpace = 15;
    bool FWordWrap = false;
    bool FDefault = false;
    QString FCaption;
    TButtonStyle FStyle = TButtonStyle::bsPushButton;
    QList<QPixmap> FImages;
    int FImageIndex = -1;
    int FHotImageIndex = -1;
    int FPressedImageIndex = -1;
    int FDisabledImageIndex = -1;
    TImageAlignment FImageAlignment = TImageAlignment::iaLeft;
    QMargins FImageMargins;
    QPointer<QMenu> FDropDownMenu;
    QPointer<QAction> FAction;
    // The action's caption as last seen: the button follows the action only while it still
    // shows that caption.
    QString m_actionCaption;
};
