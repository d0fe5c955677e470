#pragma once

#include <QComboBox>
#include <QWidget>

#include "foundation/ColorUtils.h"
#include "foundation/widgets/QVStdCtrls.h"

class QLineEdit;

// The editors of the end-calculation fields that the flat controls do not offer as they are.
namespace Durvan
{
// The date editor of a date field: the solar date picker, in the calendar the field's date is
// written in. It cannot switch its calendar by itself (the invoice's calendar is its switch).
QWidget *makeECDateEditor(QWidget *parent);
QString ecDateEditorText(const QWidget *editor);
// The calendar before the text, so the text is read in its own.
void setECDateEditorDate(QWidget *editor, const QString &text, bool gregorian);
} // namespace Durvan

// A colour box: the standard and extended colours with their names, then a custom entry that
// asks for any colour.
class QVECColorBox final : public QComboBox
{
    Q_OBJECT
public:
    explicit QVECColorBox(QWidget *parent = nullptr);

    TColor selectedColor() const;
    // Adds the colour as a custom entry when the box does not list it.
    void selectColor(TColor color);
    // A first entry that stands for "no colour of its own", holding value.
    void addDefaultEntry(TColor value, const QString &name);

signals:
    void colorPicked(TColor color);

private:
    void handleActivated(int index);
    int addColor(TColor color, const QString &name);

    int m_customIndex = -1;
};

// A fixed list of font names that fills itself with the screen's fonts on first drop-down.
class QVECFontBox final : public TQVComboBox
{
    Q_OBJECT
public:
    explicit QVECFontBox(QWidget *parent = nullptr);
    void showPopup() override;
};

// The thin bar under a memo field; dragging it makes the field taller or shorter.
class QVECResizer final : public QWidget
{
    Q_OBJECT
public:
    explicit QVECResizer(QWidget *parent = nullptr);

signals:
    void dragged(int dy);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
