#pragma once

#include <functional>

#include <QFont>
#include <QImage>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"

class QWidget;

namespace BooksTest
{
// The program's font and right-to-left direction while it lives; the old font comes back after.
class ProgramLook
{
public:
    ProgramLook();
    ~ProgramLook();
    ProgramLook(const ProgramLook &) = delete;
    ProgramLook &operator=(const ProgramLook &) = delete;

private:
    QFont m_previous;
};

// Answers the program's own boxes in turn with the buttons given ("btnYes", "btnOk", ...),
// typing `inputs` into input boxes first; records every box's message and caption.
class DialogScript
{
public:
    explicit DialogScript(QStringList answers, QStringList inputs = {});
    ~DialogScript();
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    QStringList messages;
    QStringList captions;

private:
    QStringList m_answers;
    QStringList m_inputs;
};

// Keeps a picture under $DURVAN_PICTURES (when set) to be looked at.
void keepPicture(const QImage &picture, const QString &name);
// Whether any visible label, button or check box under the widget shows less than its text.
QStringList clippedTexts(QWidget *root);
} // namespace BooksTest
