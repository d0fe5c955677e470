#pragma once

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>

#include "foundation/QVTheme.h"

class QDataWidgetMapper;
class QVBorderOverlay;

// What the bordered controls share: a one-pixel frame in a colour of their own and a
// three-pixel state bar at the bottom. The drawing lies on a see-through layer above the
// control, so the control's own children cannot hide it.
class QVBordered
{
public:
    enum class PaintVariant
    {
        pvFrame,
        pvMemo,
        pvCombo
    };

    bool ShowBottomBorder() const { return m_showBottomBorder; }
    void setShowBottomBorder(bool value);
    bool ShowBorder() const { return m_showBorder; }
    // A memo also shows or drops its own border with it.
    void setShowBorder(bool value);
    TQVStateStatus StateStatus() const { return m_stateStatus; }
    void setStateStatus(TQVStateStatus value);
    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &value);
    PaintVariant paintVariant() const { return m_variant; }

protected:
    QVBordered(QWidget *control, PaintVariant variant);
    ~QVBordered() = default;
    Q_DISABLE_COPY_MOVE(QVBordered)
    void repaintBorder();
    // Set by the date picker, which does not repaint for ShowBottomBorder.
    bool m_repaintOnBottomBorder = true;

private:
    QVBorderOverlay *m_overlay = nullptr;
    PaintVariant m_variant;
    bool m_showBottomBorder = false;
    bool m_showBorder = true;
    TQVStateStatus m_stateStatus = TQVStateStatus::ssNone;
    QColor m_borderColor = QColor(0xCC, 0xCC, 0xCC);
};

class TQVEdit : public QLineEdit, public QVBordered
{
    Q_OBJECT
    Q_PROPERTY(bool ShowBottomBorder READ ShowBottomBorder WRITE setShowBottomBorder)
    Q_PROPERTY(bool ShowBorder READ ShowBorder WRITE setShowBorder)
    Q_PROPERTY(QVThemeTypes::TQVStateStatus StateStatus READ StateStatus WRITE setStateStatus)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
public:
    explicit TQVEdit(QWidget *parent = nullptr);
};

// An edit with buttons (actions) at its ends.
class TQVButtonedEdit final : public QLineEdit, public QVBordered
{
    Q_OBJECT
    Q_PROPERTY(bool ShowBottomBorder READ ShowBottomBorder WRITE setShowBottomBorder)
    Q_PROPERTY(bool ShowBorder READ ShowBorder WRITE setShowBorder)
    Q_PROPERTY(QVThemeTypes::TQVStateStatus StateStatus READ StateStatus WRITE setStateStatus)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
public:
    explicit TQVButtonedEdit(QWidget *parent = nullptr);
};

class TQVMemo : public QPlainTextEdit, public QVBordered
{
    Q_OBJECT
    Q_PROPERTY(bool ShowBottomBorder READ ShowBottomBorder WRITE setShowBottomBorder)
    Q_PROPERTY(bool ShowBorder READ ShowBorder WRITE setShowBorder)
    Q_PROPERTY(QVThemeTypes::TQVStateStatus StateStatus READ StateStatus WRITE setStateStatus)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
public:
    explicit TQVMemo(QWidget *parent = nullptr);
};

class TQVComboBox : public QComboBox, public QVBordered
{
    Q_OBJECT
    Q_PROPERTY(bool ShowBottomBorder READ ShowBottomBorder WRITE setShowBottomBorder)
    Q_PROPERTY(bool ShowBorder READ ShowBorder WRITE setShowBorder)
    Q_PROPERTY(QVThemeTypes::TQVStateStatus StateStatus READ StateStatus WRITE setStateStatus)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
public:
    explicit TQVComboBox(QWidget *parent = nullptr);
};

class TQVDateTimePicker final : public QDateTimeEdit, public QVBordered
{
    Q_OBJECT
    Q_PROPERTY(bool ShowBottomBorder READ ShowBottomBorder WRITE setShowBottomBorder)
    Q_PROPERTY(bool ShowBorder READ ShowBorder WRITE setShowBorder)
    Q_PROPERTY(QVThemeTypes::TQVStateStatus StateStatus READ StateStatus WRITE setStateStatus)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
public:
    explicit TQVDateTimePicker(QWidget *parent = nullptr);
};

namespace Durvan
{
// A time or date edit that reads left to right, hours before minutes, inside a right-to-left
// form. The edit orders its sections by the direction it has when it reads its format, so the
// direction is set first.
void SetLeftToRightFormat(QDateTimeEdit *edit, const QString &format);
// A text box whose lines stand at the edge its form reads from, now and after every change of
// its direction: left alone, a plain text box puts even a Persian line at its left edge in a
// right-to-left form. Each line keeps the direction of its own text.
void FollowReadingEdge(QPlainTextEdit *memo);
} // namespace Durvan

// The data-aware variants edit one column of a model's current row through a mapper.
class TQVDBEdit final : public TQVEdit
{
    Q_OBJECT
public:
    explicit TQVDBEdit(QWidget *parent = nullptr);
    void setDataSource(QDataWidgetMapper *mapper, int section);
};

class TQVDBMemo final : public TQVMemo
{
    Q_OBJECT
public:
    explicit TQVDBMemo(QWidget *parent = nullptr);
    void setDataSource(QDataWidgetMapper *mapper, int section);
};

class TQVDBComboBox final : public TQVComboBox
{
    Q_OBJECT
public:
    explicit TQVDBComboBox(QWidget *parent = nullptr);
    void setDataSource(QDataWidgetMapper *mapper, int section);
};

// Check box and radio button that paint their own caption: `Text` is the caption they paint
// (writing it only stores it), while the button's own text stays empty.
class TQVCheckBox : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit TQVCheckBox(QWidget *parent = nullptr);
    QString Text() const { return FOriginalCaption; }
    void setText(const QString &text) { FOriginalCaption = text; }
    QString Caption() const { return QCheckBox::text(); }
    void setCaption(const QString &caption);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString FOriginalCaption;
};

class TQVRadioButton final : public QRadioButton
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit TQVRadioButton(QWidget *parent = nullptr);
    QString Text() const { return FOriginalCaption; }
    void setText(const QString &text) { FOriginalCaption = text; }
    QString Caption() const { return QRadioButton::text(); }
    void setCaption(const QString &caption);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString FOriginalCaption;
};

// A scroll area that reports its scrolling.
class TQVScrollBox final : public QScrollArea
{
    Q_OBJECT
public:
    explicit TQVScrollBox(QWidget *parent = nullptr);

signals:
    void OnScrollVert();
    void OnScrollHorz();
};
