/*
 * Tests that ShowContextHelp turns a control's HelpKeyword property into a help page address and
 * passes it to the URL opener. The recording opener from the test support collects each address in
 * a shared list, which every check clears before acting. The refusing opener makes the launcher
 * show a dialog instead, and a dialog answerer inspects that dialog without waiting for a user.
 * Each test sets the online flag and the opener first, and resets them at its end, so later tests
 * start from the defaults.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QUrl>

#include "foundation/DurvanDefines.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVDForm.h"
#include "support/UrlOpeners.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// Both support openers append to this list, as the loop over record and refuse relies on when it
// expects one address each time.
QList<QUrl> &opened = DurvanTest::OpenedUrls();
constexpr auto record = &DurvanTest::OpenInBrowser;
constexpr auto refuse = &DurvanTest::NoBrowser;
} // namespace

TEST(ShowContextHelp, OpensThePageOfTheControlsKeyword)
{
    setUrlOpener(record);
    setIsOnline(true);
    QLineEdit edit;
    edit.setProperty("HelpKeyword", u"options.numbering"_s);
    opened.clear();
    ShowContextHelp(&edit);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.constFirst().path().endsWith(u"options.html"_s));
    EXPECT_EQ(opened.constFirst().fragment(), u"numbering"_s);

    // A keyword with three parts gives no address, so nothing reaches the opener.
    edit.setProperty("HelpKeyword", u"a.b.c"_s);
    opened.clear();
    ShowContextHelp(&edit);
    EXPECT_TRUE(opened.isEmpty());

    opened.clear();
    // A null control falls back to the index page.
    ShowContextHelp(nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.constFirst().path().endsWith(u"index.html"_s));
    setIsOnline(false);
    setUrlOpener(nullptr);
}

TEST(ShowContextHelp, AHelpPageNoBrowserOpensIsToldWithItsAddress)
{
    QStringList shown;
    bool selectable = false;
    setDialogAnswerer([&](TQVDForm &box) {
        const auto *label = box.findChild<QLabel *>(QString::fromUtf16(DialogLabelName));
        shown.append(label ? label->text() : QString());
        selectable = label && (label->textInteractionFlags() & Qt::TextSelectableByMouse);
    });
    setIsOnline(true);
    for (const auto opener : {record, refuse})
    {
        setUrlOpener(opener);
        opened.clear();
        shown.clear();
        ShowContextHelp(nullptr);
        ASSERT_EQ(opened.size(), 1);
        // The recording opener reports success, so no message appears. Only the refusing opener
        // gets the dialog checked below.
        if (opener == record)
        {
            EXPECT_TRUE(shown.isEmpty()) << "an opened page needs no message";
            continue;
        }
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first(), HelpNotOpenedMessage(opened.first().toString()));
        EXPECT_TRUE(shown.first().endsWith(opened.first().toString()));
        EXPECT_TRUE(selectable) << "the address can be copied";
    }
    setIsOnline(false);
    setUrlOpener(nullptr);
    setDialogAnswerer({});
}
