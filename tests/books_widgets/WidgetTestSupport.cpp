/*
 * Helpers for widget tests: they answer the program's own dialogs while recording them, act inside
 * a modal loop, set the program's font and direction, find texts that do not fit, and capture a
 * widget as an image. DialogRecorder installs its answerer for as long as it lives and removes it
 * when destroyed. whenModal polls for the next modal window, and picture also saves the image when
 * DURVAN_PICTURES is set.
 */
#include "WidgetTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVDForm.h"

using namespace Qt::Literals::StringLiterals;

namespace WidgetTest
{
DialogRecorder::DialogRecorder()
{
    Durvan::setDialogAnswerer([this](TQVDForm &box) {
        if (auto *label = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName)))
            messages << label->text();
        captions << box.Caption();
        // Answers are used first in, first out. Once the list is empty, each box gets an empty
        // Answer, whose null value leaves edits and choices as they are.
        const Answer answer = answers.isEmpty() ? Answer{} : answers.takeFirst();
        if (auto *edit = box.findChild<QLineEdit *>(QString::fromUtf16(Durvan::DialogEditName));
            edit && !answer.value.isNull())
            edit->setText(answer.value);
        if (auto *choice = box.findChild<QComboBox *>(QString::fromUtf16(Durvan::DialogComboName));
            choice && !answer.value.isNull())
            choice->setCurrentIndex(answer.value.toInt());
        // Tried in order: the scripted button, then btnOk, then btnYes. An empty name is skipped
        // because findChild with an empty name matches any button.
        QStringList buttons{answer.button, u"btnOk"_s, u"btnYes"_s};
        for (const QString &name : buttons)
        {
            if (auto *button = box.findChild<QPushButton *>(name); !name.isEmpty() && button)
            {
                button->click();
                return;
            }
        }
    });
}

DialogRecorder::~DialogRecorder()
{
    // Removes the answerer, whose lambda captures this, so no dialog reaches the recorder after it
    // is destroyed.
    Durvan::setDialogAnswerer({});
}

void whenModal(std::function<void(QWidget *modal)> action)
{
    // The timer has no parent and deletes itself once a modal window appears. Its 5 ms polling
    // keeps running inside the modal loop's event processing, which lets the action reach a window
    // whose exec() is still blocking.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (QWidget *modal = QApplication::activeModalWidget())
        {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

void useProgramFont()
{
    QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
    QFontDatabase::addApplicationFont(u":/fonts/VAZIRBOLD"_s);
    QApplication::setFont(QFont(u"Vazir"_s, 10));
    QApplication::setLayoutDirection(Qt::RightToLeft);
}

QStringList clippedTexts(QWidget *root)
{
    QStringList clipped;
    for (QLabel *label : root->findChildren<QLabel *>())
    {
        // A label counts as clipped when its width is below the advance of its whole text; wrapped
        // labels are skipped because they spread the text over several lines.
        if (label->isVisibleTo(root) && !label->wordWrap() && !label->text().isEmpty()
            && label->width() < label->fontMetrics().horizontalAdvance(label->text()))
            clipped.append(label->text());
    }
    for (TQVColorButton *button : root->findChildren<TQVColorButton *>())
    {
        if (button->isVisibleTo(root) && button->width() < button->sizeHint().width())
            clipped.append(button->Caption());
    }
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
    {
        // The form's own close button is a fixed glyph in a fixed box.
        if (button->objectName() == u"FCloseBtn"_s)
            continue;
        if (button->isVisibleTo(root) && !button->text().isEmpty() && button->width() < button->sizeHint().width())
            clipped.append(button->text());
    }
    return clipped;
}

QImage picture(QWidget &widget, const QString &name)
{
    const QImage image = widget.grab().toImage();
    const QString folder = qEnvironmentVariable("DURVAN_PICTURES");
    if (!folder.isEmpty())
    {
        QDir().mkpath(folder);
        // The file is written only when the folder variable is set; the image is returned either
        // way so the caller can check it.
        image.save(QDir(folder).filePath(name + u".png"_s));
    }
    return image;
}
} // namespace WidgetTest
