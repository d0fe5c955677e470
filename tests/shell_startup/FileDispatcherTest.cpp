#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "shell/ShellTexts.h"
#include "shell/startup/FileDispatcher.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
struct DispatchCase
{
    QString path;
    bool keeps;          // the path becomes the start-up file and the window starts
    QString handlerCall; // or what handled it instead
    bool refused;
};

class Dispatch : public ::testing::TestWithParam<DispatchCase>
{
};

TEST_P(Dispatch, HandlesEachTypeItsWay)
{
    const DispatchCase &c = GetParam();
    RecordingFileHandlers handlers;
    FakePrompts prompts;
    bool startWindow = true;
    QString startupFile = u"left over"_s;
    const bool kept = OpenFileByExtension(c.path, startWindow, startupFile, handlers, prompts);

    EXPECT_EQ(kept, c.keeps);
    EXPECT_EQ(startWindow, c.keeps);
    EXPECT_EQ(startupFile, c.keeps ? c.path : QString());
    EXPECT_EQ(handlers.calls, c.handlerCall.isEmpty() ? QStringList() : QStringList{c.handlerCall});
    EXPECT_EQ(prompts.messages, c.refused ? QStringList{Durvan::ShellTexts::UnsupportedFileType()} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Dispatch,
    ::testing::Values(DispatchCase{u"/home/a/invoice.qkf"_s, true, {}, false},
                      DispatchCase{u"/home/a/INVOICE.QKF"_s, true, {}, false},
                      DispatchCase{u"/home/a/form.qvdt"_s, true, {}, false},
                      DispatchCase{u"/home/a/noextension"_s, true, {}, false},
                      // A point in a folder name is no extension.
                      DispatchCase{u"/home/a.b/noextension"_s, true, {}, false},
                      DispatchCase{u"/tmp/sheet.qvdi"_s, false, u"install /tmp/sheet.qvdi"_s, false},
                      // An installed sheet opened from the desktop is the same pack.
                      DispatchCase{u"/tmp/Sheet.QVD"_s, false, u"install /tmp/Sheet.QVD"_s, false},
                      DispatchCase{u"/tmp/all.qvdb"_s, false, u"restore /tmp/all.qvdb"_s, false},
                      DispatchCase{u"/tmp/Data.qkdf"_s, false, u"warehouse /tmp/Data.qkdf"_s, false},
                      DispatchCase{u"/tmp/picture.png"_s, false, {}, true}));
} // namespace

TEST(Dispatch, OnlyDocumentsAndTemplatesOpenInTheRunningWindow)
{
    using Durvan::TWindowFileKind;
    const struct
    {
        QString path;
        TWindowFileKind kind;
    } cases[] = {
        {u"/home/u/Documents/Durvans/1403-12.qkf"_s, TWindowFileKind::wfDocument},
        {u"/home/u/a.b/Invoice.QKF"_s, TWindowFileKind::wfDocument},
        {u"/home/u/office.qvdt"_s, TWindowFileKind::wfTemplate},
        // Sheets, backups and warehouse files keep their own handling; a file without an
        // extension in the files tab is any file.
        {u"/home/u/sales.qvd"_s, TWindowFileKind::wfNone},
        {u"/home/u/all.qvdb"_s, TWindowFileKind::wfNone},
        {u"/home/u/goods.qkdf"_s, TWindowFileKind::wfNone},
        {u"/home/u/README"_s, TWindowFileKind::wfNone},
        {u"/home/u/photo.png"_s, TWindowFileKind::wfNone},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Durvan::WindowFileKind(c.path), c.kind) << c.path.toStdString();
}
