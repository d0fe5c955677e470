/*
 * Helpers shared by widget tests. ProgramLook swaps in the program's font and right-to-left layout
 * for its lifetime. DialogScript installs a hook that records, fills and answers each of the
 * program's own boxes from queued lists. keepPicture saves screenshots when an environment
 * variable names a folder. clippedTexts lists the visible texts that do not fit their widgets.
 */
#include "BooksWidgetsSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>

#include "books/widgets/BooksControls.h"
#include "foundation/widgets/QVColorButton.h"

using namespace Qt::Literals::StringLiterals;

namespace BooksTest
{
ProgramLook::ProgramLook() : m_previous(QApplication::font())
{
    // The static initialiser runs once per process, so the fonts are registered only once however
    // many ProgramLook objects are made.
    static const bool registered = [] {
        QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
        QFontDatabase::addApplicationFont(u":/fonts/VAZIRBOLD"_s);
        return true;
    }();
    Q_UNUSED(registered);
    QApplication::setFont(QFont(u"Vazir"_s, 10));
    QApplication::setLayoutDirection(Qt::RightToLeft);
}

ProgramLook::~ProgramLook()
{
    QApplication::setFont(m_previous);
}

DialogScript::DialogScript(QStringList answers, QStringList inputs)
    : m_answers(std::move(answers)), m_inputs(std::move(inputs))
{
    // For each box shown, its label text and caption are recorded first. The next input then goes
    // into its edit, and the one after into its combo as an index. Finally the next answer names
    // the button to click. With no answers left, the box is left as it is.
    Durvan::setDialogAnswerer([this](TQVDForm &box) {
        if (auto *label = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName)))
            messages.append(label->text());
        captions.append(box.Caption());
        if (auto *edit = box.findChild<QLineEdit *>(QString::fromUtf16(Durvan::DialogEditName));
            edit && !m_inputs.isEmpty())
            edit->setText(m_inputs.takeFirst());
        if (auto *combo = box.findChild<QComboBox *>(QString::fromUtf16(Durvan::DialogComboName));
            combo && !m_inputs.isEmpty())
            combo->setCurrentIndex(m_inputs.takeFirst().toInt());
        if (m_answers.isEmpty())
            return;
        // An answer naming a button the box does not have is still used up, without any click.
        if (auto *button = box.findChild<QPushButton *>(m_answers.takeFirst()))
            button->click();
    });
}

DialogScript::~DialogScript()
{
    // Clearing the hook stops later boxes from calling into this destroyed object.
    Durvan::setDialogAnswerer({});
}

void keepPicture(const QImage &picture, const QString &name)
{
    const QByteArray folder = qgetenv("DURVAN_PICTURES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    picture.save(QString::fromLocal8Bit(folder) + u'/' + name + u".png"_s);
}

QStringList clippedTexts(QWidget *root)
{
    QStringList clipped;
    for (QLabel *label : root->findChildren<QLabel *>())
    {
        // A non-wrapping label counts as clipped when its text is wider than the label. For
        // example, a 80-pixel label whose text measures 95 pixels is listed.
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
} // namespace BooksTest
