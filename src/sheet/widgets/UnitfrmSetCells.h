#pragma once

#include <functional>

#include "foundation/widgets/QVDForm.h"
#include "sheet/GroupFill.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TQVColorButton;
class TQVGride;
class TQVHelpButton;
class QVFrameShape;

// Fills the selected cells of the active grid with one text, increasing numbers or the lines of
// a text file.
class TfrmSetCells : public TQVDForm
{
    Q_OBJECT
public:
    // `grid` is the active grid; nullptr fills nothing.
    explicit TfrmSetCells(TQVGride *grid, QWidget *parent = nullptr);

    // What the controls ask for.
    Durvan::GroupFillParams Params() const;

    void FormShow();
    void rbTextClick();
    void btnFileLineClick();
    void btnOKClick();
    void btnCancelClick();

    // Asks for a text file, starting in `folder`; empty when none was chosen. Tests replace it.
    static std::function<QString(QWidget *parent, const QString &title, const QString &filter, const QString &folder)>
        ChooseFile;

    QPlainTextEdit *mmoText;
    QRadioButton *rbText;
    QSpinBox *seNumber;
    QSpinBox *seNumberStep;
    QRadioButton *rbNumber;
    QRadioButton *rbFileLine;
    QLabel *lbl1;
    TQVColorButton *btnOK;
    TQVColorButton *btnCancel;
    QVFrameShape *shp1;
    QLineEdit *edtFileLine;
    QPushButton *btnFileLine;
    TQVHelpButton *btn1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TQVGride *m_grid;
};
