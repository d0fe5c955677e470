#include "WidgetTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "foundation/widgets/DurvanDialogs.h"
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
        const Answer answer = answers.isEmpty() ? Answer{} : answers.takeFirst();
        if (auto *edit = box.findChild<QLineEdit *>(QString::fromUtf16(Durvan::DialogEditName)); edit && !answer.value.isNull())
            edit->setText(answer.value);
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
    Durvan::setDialogAnswerer({});
}

void whenModal(std::function<void(QWidget *modal)> action)
{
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

QImage picture(QWidget &widget, const QString &name)
{
    const QImage image = widget.grab().toImage();
    const QString folder = qEnvironmentVariable("DURVAN_PICTURES");
    if (!folder.isEmpty())
    {
        QDir().mkpath(folder);
        image.save(QDir(folder).filePath(name + u".png"_s));
    }
    return image;
}
} // namespace WidgetTest
