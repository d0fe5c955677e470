/*
 * Tests ChangeFormLang, ChangeLang and the mirroring helpers. A language file is written to a
 * temporary folder with an Info section giving the font and direction, a Default section, and a
 * section named after the form. TQVMultiLanguage loads this file. ChangeFormLang then replaces
 * __key__ placeholders in the texts of objects the form owns, asks a form that implements
 * IQVMultiLanguage to adapt itself, and sets the font and layout direction. MirrorControl and
 * MirrorChildControls move widgets to their mirrored x positions within the parent's width.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "foundation/QVMultiLanguage.h"
#include "foundation/widgets/QVMultiLanguageForms.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Stands in for our own controls, whose texts are Caption, Hint and Lines.
class Captioned : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QString Hint MEMBER Hint)
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(QStringList Lines MEMBER Lines)

public:
    using QObject::QObject;
    QString Caption;
    QString Hint;
    QString Name;
    QStringList Lines;
};

// Counts calls to ApplyMultiLanguage so the test can check that the form is asked exactly once.
class AdaptingForm : public QWidget, public IQVMultiLanguage
{
public:
    bool ApplyMultiLanguage() override
    {
        ++applied;
        return true;
    }
    int applied = 0;
};

// Writes the language file and returns its path. The [frmTest] section gives lblTitle a second
// value that wins over the [Default] one for a form of that name.
QString languageFile(const QTemporaryDir &dir, const QString &direction)
{
    const QString path = dir.filePath(u"lang.qvl"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((u"[Info]\nDisplayName=Test\nFontName=DejaVu Sans\nFontSize=14\nDirection="_s + direction
                + u"\n[Default]\nbtnOK=تایید\nbtnCancel=انصراف\nhntSave=ذخیره کن\nitmOne=یک\nitmTwo=دو\n"
                  "tabMain=اصلی\nlblTitle=عنوان پیش‌فرض\n[frmTest]\nlblTitle=فرم آزمایش\n"_s)
                   .toUtf8());
    return path;
}
} // namespace

TEST(ChangeFormLang, TranslatesTheTextsOfEveryOwnedObject)
{
    QTemporaryDir dir;
    TQVMultiLanguage language;
    language.LoadLanguageDataFromFile(languageFile(dir, u"rtl"_s), false);

    AdaptingForm form;
    form.setObjectName(u"frmTest"_s);
    form.setWindowTitle(u"__lblTitle__"_s); // the form's own texts are not its components'
    auto *layout = new QVBoxLayout(&form);
    auto *title = new QLabel(u"__lblTitle__"_s);
    // The placeholder sits inside a longer text; only the __btnOK__ part is replaced, and " (1)"
    // is kept.
    auto *ok = new QPushButton(u"__btnOK__ (1)"_s);
    ok->setToolTip(u"__hntSave__"_s);
    auto *combo = new QComboBox;
    combo->addItems({u"__itmOne__"_s, u"__itmTwo__"_s});
    auto *list = new QListWidget;
    list->addItems({u"__itmTwo__"_s, u"literal"_s});
    auto *tabs = new QTabWidget;
    tabs->addTab(new QWidget, u"__tabMain__"_s);
    auto *edit = new QLineEdit(u"typed __xy__ text"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{title, ok, combo, list, tabs, edit})
        layout->addWidget(w);
    auto *action = new QAction(u"__btnCancel__"_s, &form);
    auto *own = new Captioned(title); // owned through a child, as a form owns every component
    own->Caption = u"__btnOK__"_s;
    own->Hint = u"__hntSave__"_s;
    // Name is not among the translated properties, so it must keep its placeholder.
    own->Name = u"__btnOK__"_s;
    own->Lines = {u"__itmOne__"_s, u"x"_s};

    Durvan::ChangeFormLang(language, &form, true);

    EXPECT_EQ(form.applied, 1);
    EXPECT_EQ(language.CurForm(), u"frmTest"_s);
    EXPECT_EQ(form.font().family(), u"DejaVu Sans"_s);
    EXPECT_EQ(form.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(form.windowTitle(), u"__lblTitle__"_s);
    // The label takes the value from the form's own section rather than the Default one.
    EXPECT_EQ(title->text(), u"فرم آزمایش"_s);
    EXPECT_EQ(ok->text(), u"تایید (1)"_s);
    EXPECT_EQ(ok->toolTip(), u"ذخیره کن"_s);
    EXPECT_EQ(combo->itemText(0), u"یک"_s);
    EXPECT_EQ(combo->itemText(1), u"دو"_s);
    EXPECT_EQ(list->item(0)->text(), u"دو"_s);
    EXPECT_EQ(list->item(1)->text(), u"literal"_s);
    EXPECT_EQ(tabs->tabText(0), u"اصلی"_s);
    EXPECT_EQ(edit->text(), u"typed __xy__ text"_s); // the key is too short to be a placeholder
    EXPECT_EQ(action->text(), u"انصراف"_s);
    EXPECT_EQ(own->Caption, u"تایید"_s);
    EXPECT_EQ(own->Hint, u"ذخیره کن"_s);
    EXPECT_EQ(own->Name, u"__btnOK__"_s);
    EXPECT_EQ(own->Lines, QStringList({u"یک"_s, u"x"_s}));

    // To look at the translated form: DURVAN_PNG_DIR=/some/folder.
    const QString pngDir = qEnvironmentVariable("DURVAN_PNG_DIR");
    // The form is grabbed to a PNG only when the environment variable is set.
    if (!pngDir.isEmpty())
    {
        form.resize(360, 300);
        EXPECT_TRUE(form.grab().save(QDir(pngDir).filePath(u"language-form.png"_s)));
    }
}

TEST(ChangeFormLang, FormThatOwnsNothingIsLeftAlone)
{
    QTemporaryDir dir;
    TQVMultiLanguage language;
    language.LoadLanguageDataFromFile(languageFile(dir, u"ltr"_s), false);
    QWidget form;
    form.setObjectName(u"frmEmpty"_s);
    // The window title keeps its placeholder even though btnOK exists in the file.
    form.setWindowTitle(u"__btnOK__"_s);
    const QFont before = form.font();
    Durvan::ChangeFormLang(language, &form, false);
    EXPECT_EQ(form.windowTitle(), u"__btnOK__"_s);
    EXPECT_EQ(form.font(), before);
    EXPECT_EQ(form.layoutDirection(), QWidget().layoutDirection());
    // ChangeLang with a null form must return without crashing; the test has no other check here.
    Durvan::ChangeLang(language, nullptr);
}

TEST(MirrorControl, MovesToTheMirrorPlace)
{
    QWidget parent;
    parent.resize(500, 200);
    auto *control = new QWidget(&parent);
    control->setGeometry(10, 20, 100, 30);
    // With a parent width of 500, x becomes 500 - 10 - 100 = 390. The y position and the size stay
    // as they were.
    Durvan::MirrorControl(control, 500);
    EXPECT_EQ(control->geometry(), QRect(390, 20, 100, 30));
}

TEST(MirrorChildControls, DescendsOnlyIntoPlainPanels)
{
    QWidget container;
    container.resize(400, 300);
    auto *panel = new QFrame(&container);
    panel->setGeometry(0, 0, 200, 100);
    auto *inPanel = new QWidget(panel);
    inPanel->setGeometry(10, 10, 50, 20);
    auto *group = new QGroupBox(&container);
    group->setGeometry(250, 150, 100, 100);
    auto *inGroup = new QWidget(group);
    inGroup->setGeometry(10, 10, 50, 20);

    // Without descent, the panel's x of 0 becomes 400 - 0 - 200 = 200 and the group's x of 250
    // becomes 400 - 250 - 100 = 50. Children keep their places.
    Durvan::MirrorChildControls(&container, false);
    EXPECT_EQ(panel->x(), 200);
    EXPECT_EQ(group->x(), 50);
    EXPECT_EQ(inPanel->x(), 10);

    // With descent, the panel mirrors back to 0 and its child mirrors within the 200-wide panel.
    // The group box's child is not touched.
    Durvan::MirrorChildControls(&container, true);
    EXPECT_EQ(panel->x(), 0);
    EXPECT_EQ(inPanel->x(), 140); // 200 - 10 - 50
    EXPECT_EQ(inGroup->x(), 10);
}

#include "QVMultiLanguageFormsTest.moc"
