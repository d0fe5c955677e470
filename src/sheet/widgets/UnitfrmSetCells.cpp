/*
 * A dialog that fills the selected cells of one grid by one of three modes, chosen by radio
 * buttons: fixed text, numbers from a start and a step, or a text file. The constructor places a
 * body and a button bar by fixed geometry below TitleHeight. rbTextClick enables only the controls
 * of the checked mode. Params reads every control into GroupFillParams. btnOKClick passes the
 * grid's selection and those parameters to GroupFillCells and reports a missing file, a read
 * failure or left-out cells. ChooseFile is a replaceable static hook behind the file button.
 */
#include "sheet/widgets/UnitfrmSetCells.h"

#include <limits>

#include <QFileDialog>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVHelpButton.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "sheet/widgets/QVGride.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A 14-pixel transparent square with its two diagonals inset by 2.5 px, so that the 2.2 px round
// caps stay inside the picture.
QPixmap crossPicture(const QColor &colour)
{
    const int side = 14;
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(2.5, 2.5), QPointF(side - 2.5, side - 2.5));
    painter.drawLine(QPointF(side - 2.5, 2.5), QPointF(2.5, side - 2.5));
    return picture;
}

// The button set of a message box with only an OK button.
constexpr int OkButtonOnly = 0;
} // namespace

std::function<QString(QWidget *, const QString &, const QString &, const QString &)> TfrmSetCells::ChooseFile =
    [](QWidget *parent, const QString &title, const QString &filter, const QString &folder) {
        // The folder is passed through DialogFolderOr to give the starting folder, and an empty
        // result means the user cancelled.
        return QFileDialog::getOpenFileName(parent, title, Durvan::DialogFolderOr(folder), filter);
    };

TfrmSetCells::TfrmSetCells(TQVGride *grid, QWidget *parent) : TQVDForm(parent), m_grid(grid)
{
    setObjectName(u"frmSetCells"_s);
    setCaption(u"مقداردهی گروهی سلولها"_s);
    setLayoutDirection(Qt::RightToLeft);
    // The window is 316 px plus the title. The body takes 316 − 49 = 267 px of it, and the button
    // bar takes the bottom 49 px at y = TitleHeight + 267.
    resize(388, 316 + TitleHeight);

    auto *body = new QWidget(this);
    body->setGeometry(0, TitleHeight, 388, 316 - 49);
    auto *layout = new QGridLayout(body);

    rbText = new QRadioButton(u"متن ثابت"_s, body);
    rbText->setObjectName(u"rbText"_s);
    rbText->setChecked(true);
    mmoText = new QPlainTextEdit(body);
    mmoText->setObjectName(u"mmoText"_s);
    Durvan::FollowReadingEdge(mmoText);
    mmoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the text for the next control: taken as a character, it kept a keyboard user
    // from ever reaching the buttons.
    mmoText->setTabChangesFocus(true);
    rbNumber = new QRadioButton(u"عدد افزایشی"_s, body);
    rbNumber->setObjectName(u"rbNumber"_s);
    seNumber = new QSpinBox(body);
    seNumber->setObjectName(u"seNumber"_s);
    lbl1 = new QLabel(u"مقدار هر تغییر :"_s, body);
    lbl1->setObjectName(u"lbl1"_s);
    seNumberStep = new QSpinBox(body);
    seNumberStep->setObjectName(u"seNumberStep"_s);
    for (QSpinBox *spin : {seNumber, seNumberStep})
    {
        // The full int range allows any start and step, negative ones included, and both start at
        // 1.
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        spin->setValue(1);
    }
    rbFileLine = new QRadioButton(u"فایل متنی"_s, body);
    rbFileLine->setObjectName(u"rbFileLine"_s);
    edtFileLine = new QLineEdit(body);
    edtFileLine->setObjectName(u"edtFileLine"_s);
    // File paths read left to right even in this right-to-left form.
    edtFileLine->setLayoutDirection(Qt::LeftToRight);
    btnFileLine = new QPushButton(u"..."_s, body);
    btnFileLine->setObjectName(u"btnFileLine"_s);

    layout->addWidget(rbText, 0, 0, 1, 3);
    layout->addWidget(mmoText, 1, 0, 1, 3);
    layout->addWidget(rbNumber, 2, 0);
    layout->addWidget(seNumber, 2, 1, 1, 2);
    layout->addWidget(lbl1, 3, 0);
    layout->addWidget(seNumberStep, 3, 1, 1, 2);
    layout->addWidget(rbFileLine, 4, 0);
    layout->addWidget(edtFileLine, 4, 1);
    layout->addWidget(btnFileLine, 4, 2);

    shp1 = bottomLine();
    auto *bar = new QWidget(this);
    bar->setGeometry(0, TitleHeight + 316 - 49, 388, 49);
    auto *buttons = new QHBoxLayout(bar);
    btnOK = new TQVColorButton(bar);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setCaption(u"تایید"_s);
    btnOK->setFixedSize(90, 30);
    btnOK->setDefault(true);
    btnCancel = new TQVColorButton(bar);
    btnCancel->setObjectName(u"btnCancel"_s);
    // A picture and no caption: without the picture the button was an empty blue box. The cross
    // is drawn in the caption colour of the coloured buttons, which reads on their face; its name
    // still reaches tool tips and screen readers.
    btnCancel->setImages({crossPicture(btnCancel->ForeColor())});
    btnCancel->setImageIndex(0);
    btnCancel->setImageAlignment(Durvan::ImageAlignment::iaCenter);
    // The cancel text is the second entry of OkCancelButtons. It serves as the tooltip and the
    // accessible name, since the button shows only a picture.
    btnCancel->setToolTip(Durvan::OkCancelButtons().at(1).caption);
    btnCancel->setAccessibleName(Durvan::OkCancelButtons().at(1).caption);
    btnCancel->setFixedSize(40, 30);
    btn1 = new TQVHelpButton(bar);
    btn1->setObjectName(u"btn1"_s);
    btn1->setToolTip(u"نمایش راهنما"_s);
    btn1->setProperty("HelpKeyword", u"window-main.gride"_s);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    buttons->addWidget(btn1);

    // toggled fires for the radio that turns off as well as the one that turns on, so rbTextClick
    // runs twice per switch. It reads only the checked states, so the second run gives the same
    // result.
    for (QRadioButton *radio : {rbText, rbNumber, rbFileLine})
        connect(radio, &QRadioButton::toggled, this, &TfrmSetCells::rbTextClick);
    connect(btnFileLine, &QPushButton::clicked, this, &TfrmSetCells::btnFileLineClick);
    connect(btnOK, &TQVColorButton::OnClick, this, &TfrmSetCells::btnOKClick);
    connect(btnCancel, &TQVColorButton::OnClick, this, &TfrmSetCells::btnCancelClick);
    // rbText starts checked, so this first call disables the number and file controls.
    rbTextClick();
}

void TfrmSetCells::showEvent(QShowEvent *event)
{
    TQVDForm::showEvent(event);
    FormShow();
}

void TfrmSetCells::FormShow()
{
    // The button's height is set at show time, when the line edit's size hint reflects its final
    // font and style, plus 2 px.
    btnFileLine->setFixedHeight(edtFileLine->sizeHint().height() + 2);
}

void TfrmSetCells::rbTextClick()
{
    mmoText->setEnabled(rbText->isChecked());
    seNumber->setEnabled(rbNumber->isChecked());
    seNumberStep->setEnabled(rbNumber->isChecked());
    lbl1->setEnabled(rbNumber->isChecked());
    edtFileLine->setEnabled(rbFileLine->isChecked());
    btnFileLine->setEnabled(rbFileLine->isChecked());
}

void TfrmSetCells::btnFileLineClick()
{
    const QString chosen =
        ChooseFile(this, u"انتخاب فایل"_s, Durvan::QtFileFilter(u"فایلهای متنی|*.txt;*.ini;*.inf|همه فایلها|*.*"_s),
                   edtFileLine->text());
    // When the user cancels, the path already typed stays.
    if (!chosen.isEmpty())
        edtFileLine->setText(chosen);
}

Durvan::GroupFillParams TfrmSetCells::Params() const
{
    Durvan::GroupFillParams params;
    // Number wins over FileLines, and Text is the fallback when neither is checked.
    params.mode = rbNumber->isChecked()     ? Durvan::GroupFillMode::Number
                  : rbFileLine->isChecked() ? Durvan::GroupFillMode::FileLines
                                            : Durvan::GroupFillMode::Text;
    // Every field is filled whatever the mode; GroupFillCells picks what the mode needs.
    params.text = mmoText->toPlainText();
    params.firstNumber = seNumber->value();
    params.step = seNumberStep->value();
    params.filePath = edtFileLine->text();
    return params;
}

void TfrmSetCells::btnOKClick()
{
    if (m_grid)
    {
        QList<QPoint> cells;
        // x is the column and y is the view row plus one: column 2 of view row 0 becomes (2, 1).
        for (const QModelIndex &index : m_grid->View()->selectionModel()->selectedIndexes())
            cells.append(QPoint(index.column(), index.row() + 1));
        // The cells' texts change, not the rows, so the selection survives for the next fill.
        QList<Durvan::LeftOutCell> leftOut;
        const Durvan::GroupFillOutcome outcome = Durvan::GroupFillCells(*m_grid->Model(), cells, Params(), &leftOut);
        // A missing file returns without closing, so the user can correct the path. A read failure
        // is reported and the dialog still goes on to close.
        if (outcome == Durvan::GroupFillOutcome::MissingFile)
        {
            Durvan::ShowMessageDialog(u"فایل انتخابی وجود ندارد!"_s, QString(), OkButtonOnly);
            return;
        }
        if (outcome == Durvan::GroupFillOutcome::ReadFailed)
            Durvan::ShowMessageDialog(u"امکان دسترسی به فایل وجود ندارد!"_s, QString(), OkButtonOnly);
        if (!leftOut.isEmpty())
            Durvan::ShowMessageDialog(Durvan::LeftOutCellsMessage(leftOut), QString(), OkButtonOnly);
    }
    // The dialog closes as accepted even when there is no grid and so nothing was filled.
    done(QDialog::Accepted);
}

void TfrmSetCells::btnCancelClick()
{
    done(QDialog::Rejected);
}
