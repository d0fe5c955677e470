#pragma once

#include <functional>

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace WidgetTest
{
// Answers the program's own message, input and choice boxes while it lives, and keeps what they
// said. Answers are taken in order; without one a box is answered OK (or Yes).
class DialogRecorder
{
public:
    struct Answer
    {
        QString button; // "btnOk", "btnYes", "btnNo", "btnCancel"
        QString value;  // put into the box's edit first, or the index of its choice
    };

    DialogRecorder();
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder &) = delete;
    DialogRecorder &operator=(const DialogRecorder &) = delete;

    QStringList messages;
    QStringList captions;
    QList<Answer> answers;
};

// Runs the action once the next modal window is up, so a test can act inside a modal loop.
void whenModal(std::function<void(QWidget *modal)> action);

// Vazir in the application and right-to-left, as the program runs.
void useProgramFont();

// The texts of visible labels and buttons under the widget that do not fit them.
QStringList clippedTexts(QWidget *root);

// The widget as a picture; kept as <name>.png in the folder DURVAN_PICTURES names, if any.
QImage picture(QWidget &widget, const QString &name);
} // namespace WidgetTest
