/*
 * Declares the widget row for one end-calculation field. Its Qt properties mostly read and write
 * the EndCalcField it shows, so the field stays the single owner of the values. The widget keeps
 * only the layout parts it built and a few flags that steer refresh and event handling. The
 * signals pass the field's change notices and the editor's key events on to the code that owns the
 * row.
 */
#pragma once

#include <QFrame>
#include <QPointer>
#include <QToolButton>

#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/QVUI.h"
#include "sheet/EndCalcField.h"
#include "sheet/widgets/QVECCheckOpr.h"
#include "sheet/widgets/QVECEditors.h"

class QHBoxLayout;
class QLineEdit;

// One end-calculation field on the screen: the caption box at the right, the editor its
// attribute text chose, and the operator selector or buttons further left. It shows an
// EndCalcField and forwards the user's edits to it.
class TQVEC final : public QFrame, public IQVTheme
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool Percent READ Percent WRITE setPercent)
    Q_PROPERTY(QString CurOpr READ CurOpr WRITE setCurOpr)
    Q_PROPERTY(QString Attrib READ Attrib WRITE setAttrib)
    Q_PROPERTY(QString FieldName READ FieldName WRITE setFieldName)
    Q_PROPERTY(QString ListItems READ ListItems WRITE setListItems)
    Q_PROPERTY(bool ConstList READ ConstList WRITE setConstList)
    Q_PROPERTY(int CapWidth READ CapWidth WRITE setCapWidth)
    Q_PROPERTY(int MaxWidth READ MaxWidth WRITE setMaxWidth)
    Q_PROPERTY(bool ShowBottomBorder READ ShowBottomBorder WRITE setShowBottomBorder)
    Q_PROPERTY(double Value READ Value)
    Q_PROPERTY(double ValuePercent READ ValuePercent)
    Q_PROPERTY(QString ValuePercentStr READ ValuePercentStr)
    Q_PROPERTY(QString DefCaption READ DefCaption)
    Q_PROPERTY(QString DefText READ DefText)
    Q_PROPERTY(bool DefPercent READ DefPercent)
public:
    // Shows `field` (not owned); with none the control makes a field of its own.
    explicit TQVEC(EndCalcField *field = nullptr, QWidget *parent = nullptr);
    ~TQVEC() override;
    Q_DISABLE_COPY_MOVE(TQVEC)

    EndCalcField &Field() const { return *m_field; }

    QString Caption() const { return m_field->Caption(); }
    void setCaption(const QString &caption) { m_field->setCaption(caption); }
    QString Text() const { return m_field->Text(); }
    void setText(const QString &text) { m_field->setText(text); }
    bool Percent() const { return m_field->Percent(); }
    void setPercent(bool on) { m_field->setPercent(on); }
    QString CurOpr() const { return QString(m_field->CurOpr()); }
    void setCurOpr(const QString &symbol);
    QString Attrib() const { return m_field->Attrib(); }
    void setAttrib(const QString &attrib) { m_field->setAttrib(attrib); }
    QString FieldName() const { return m_field->FieldName; }
    void setFieldName(const QString &name) { m_field->FieldName = name; }
    QString ListItems() const { return m_field->ListItems(); }
    void setListItems(const QString &value) { m_field->setListItems(value); }
    bool ConstList() const { return m_field->ConstList(); }
    void setConstList(bool value) { m_field->setConstList(value); }
    int CapWidth() const { return m_field->CapWidth; }
    void setCapWidth(int width);
    int MaxWidth() const { return m_field->MaxWidth; }
    void setMaxWidth(int width);
    bool ShowBottomBorder() const { return m_showBottomBorder; }
    void setShowBottomBorder(bool value);
    double Value() const { return m_field->Value(); }
    double ValuePercent() const { return m_field->ValuePercent(); }
    QString ValuePercentStr() const { return m_field->ValuePercentStr(); }
    QString DefCaption() const { return m_field->DefCaption; }
    QString DefText() const { return m_field->DefText; }
    bool DefPercent() const { return m_field->DefPercent(); }

    // The width a field takes when its row does not stretch it.
    int NaturalWidth() const;

    // Stores the theme and recolours the field and all parts. It returns true in every case.
    bool ApplyTheme(TQVTheme theme) override;

    // The parts, for the list and for tests.
    QLineEdit *CaptionBox() const { return m_label; }
    QWidget *Editor() const { return m_edit; }
    TQVECCheckOpr *CheckOpr() const { return m_checkOpr; }
    TQVCheckBox *ChkPercent() const { return m_chkPercent; }
    QToolButton *BtnBrows() const { return m_btnBrows; }
    QToolButton *BtnReset() const { return m_btnReset; }

signals:
    void OnChange();
    void OnSelectOpr();
    // The editor's key events, passed on.
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void OnKeyPress(QChar key);
    void OnKeyUp(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void rebuild();
    void buildComboEditor();
    void refresh();
    void applyColors();
    void applyLayout();
    // Declared here, but this control's parts are connected inside rebuild() and
    // buildComboEditor().
    void connectEditor();
    void browse();
    void clearAsked();
    void dragResize(int dy);
    void focusEditor();
    QWidget *editorInput() const;

    // Not owned when passed in. When none is passed, a field parented to this control is made
    // instead.
    EndCalcField *m_field = nullptr;
    // The attribute text of the last build. refresh() compares it with the field's attribute text
    // to decide on a rebuild.
    QString m_builtAttrib;
    bool m_built = false;
    // True while refresh() writes the field's values into the editors. Editor signals then skip
    // calling the field.
    bool m_refreshing = false;
    // Set by the first click after focus arrives and cleared on focus out. It limits select-all to
    // that one click.
    bool m_selectedAll = false;
    // Kept for the getter and passed on only to combo and date-time editors.
    bool m_showBottomBorder = false;
    TQVTheme m_theme = TQVTheme::mtWhite;

    QHBoxLayout *m_row = nullptr;
    QLineEdit *m_label = nullptr;
    // QPointers, because rebuild() deletes these parts. An editor or resizer deleted along with
    // its column reads as null, not as a dangling pointer.
    QPointer<QWidget> m_editColumn;
    QPointer<QWidget> m_edit;
    QPointer<TQVECCheckOpr> m_checkOpr;
    QPointer<TQVCheckBox> m_chkPercent;
    QPointer<QToolButton> m_btnBrows;
    QPointer<QToolButton> m_btnReset;
    QPointer<QVECResizer> m_resizer;
    // The stretchable blank at the row's end. It takes the slack when the editor has a fixed
    // maximum width.
    QPointer<QWidget> m_spacer;
};
