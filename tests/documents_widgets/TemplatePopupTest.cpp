/*
 * Drives the template popup only through its widgets, found by object name. RecordingTemplates
 * writes a one-byte file when asked to save and records each path it is asked to call up or
 * append. FakePrompts records the messages and questions shown and gives the answer the test sets.
 * The first test walks Add, Default, Open, Append and Delete over a temporary folder. The second
 * grabs the popup in the light and dark themes, checks its size, and saves the pictures only when
 * DURVAN_PICTURES names a folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "documents/DocumentTexts.h"
#include "documents/TemplateCommands.h"
#include "documents/widgets/UnitfrmTemplate.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/QVUI.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
class RecordingTemplates final : public ITemplateCommands
{
public:
    bool SaveTemplate(const QString &path) override
    {
        QFile file(path);
        // Saving counts as done only when exactly one byte was written.
        return file.open(QIODevice::WriteOnly) && file.write("t") == 1;
    }
    bool CallUpTemplate(const QString &path) override
    {
        calledUp.append(path);
        return true;
    }
    bool AppendTemplate(const QString &path) override
    {
        appended.append(path);
        return true;
    }

    QStringList calledUp;
    QStringList appended;
};

// Member order matters: the popup takes references to commands and prompts, so it must be built
// after them and destroyed before them.
struct TemplatePopupTest : ::testing::Test
{
    ProgramLook look;
    QTemporaryDir dir;
    RecordingTemplates commands;
    FakePrompts prompts;
    TfrmTemplate popup{commands, prompts};

    QListWidget *list() { return popup.findChild<QListWidget *>(u"lstTemplates"_s); }
    QLineEdit *name() { return popup.findChild<QLineEdit *>(u"edtNewName"_s); }
    // The named button must exist, or the pointer is null.
    void click(const QString &button) { popup.findChild<QPushButton *>(button)->click(); }
    void add(const QString &text)
    {
        name()->setText(text);
        click(u"btnAdd"_s);
    }
    void select(int row) { list()->setCurrentRow(row); }
};
} // namespace

TEST_F(TemplatePopupTest, TheFiveButtonsWorkOnTheSelectedTemplate)
{
    // An empty folder shows one NothingFound row. Open on it shows that text as a message instead
    // of calling anything up.
    popup.ShowList(dir.path(), u"QVSALES0001"_s);
    EXPECT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->item(0)->text(), Durvan::DocumentTexts::NothingFound);
    click(u"btnOpen"_s);
    EXPECT_EQ(prompts.messages, QStringList{Durvan::DocumentTexts::NothingFound});

    // The editor drops "," and "=" as they are typed, so clicking Add saves "abc".
    QTest::keyClicks(name(), u"a,b=c"_s);
    EXPECT_EQ(name()->text(), u"abc"_s) << "\",\" and \"=\" cannot be typed";
    click(u"btnAdd"_s);
    add(u"فاکتور ماهانه"_s);
    // "ABC" clashes with the earlier "abc" regardless of case, so only two rows exist.
    add(u"ABC"_s);
    EXPECT_EQ(prompts.messages.last(), Durvan::DocumentTexts::TemplateNameTaken);
    ASSERT_EQ(list()->count(), 2);

    // Row 1 is the Persian name, which was added second.
    select(1);
    click(u"btnDefault"_s);
    EXPECT_EQ(list()->item(1)->text(), u"* فاکتور ماهانه"_s);
    select(1);
    click(u"btnOpen"_s);
    ASSERT_EQ(commands.calledUp.size(), 1);
    EXPECT_TRUE(commands.calledUp.first().startsWith(dir.path() + u"/QVDT"_s));
    select(0);
    click(u"btnAppend"_s);
    EXPECT_EQ(commands.appended.size(), 1);

    // Declining the question keeps both rows.
    prompts.answerYes = false;
    select(0);
    click(u"btnDelete"_s);
    EXPECT_EQ(list()->count(), 2);
    prompts.answerYes = true;
    click(u"btnDelete"_s);
    EXPECT_EQ(prompts.questions.last(), Durvan::DocumentTexts::TemplateDeleteQuestion);
    ASSERT_EQ(list()->count(), 1);
    // Row 0 was removed, so the starred default is now the only row.
    EXPECT_EQ(list()->item(0)->text(), u"* فاکتور ماهانه"_s) << "the default moved with its entry";
}

TEST_F(TemplatePopupTest, PicturesInBothThemes)
{
    popup.ShowList(dir.path(), u"QVSALES0001"_s);
    add(u"فاکتور ماهانه"_s);
    add(u"پیش فاکتور مشتریان عمده"_s);
    select(0);
    click(u"btnDefault"_s);
    for (const bool dark : {false, true})
    {
        Durvan::setCurrentTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        Durvan::ApplyThemeToForm(&popup);
        const QImage picture = popup.grab().toImage();
        EXPECT_EQ(picture.size(), QSize(317, 343));
        // Pictures are written only when this environment variable is set; otherwise only the size
        // is checked.
        const QByteArray folder = qgetenv("DURVAN_PICTURES");
        if (!folder.isEmpty())
            picture.save(QString::fromLocal8Bit(folder)
                         + (dark ? u"/templates-dark.png"_s : u"/templates-light.png"_s));
    }
    // Restores the light theme so later tests start from it.
    Durvan::setCurrentTheme(TQVTheme::mtWhite);
}
