#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "sheet/Invoice.h"
#include "shell/ShellServices.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "support/ScriptedDocumentUi.h"
#include "support/TempHome.h"

// What the window tests on the sample sheet share: a fresh profile with the sheet installed, and
// keys sent as a keyboard sends them.
namespace WindowTest
{
// Fresh settings and a sheets folder holding only the sample sheet.
void InstallSampleSheet(const QString &samplePack);
// The window as the program shows it, active, on the sample sheet; the test fails when the
// sheet does not load.
std::unique_ptr<TfrmDurvanMain> StartWindow(TShellServices services, Invoice &invoice, Durvan::TStartupState &state,
                                            IShellPrompts &prompts);
// One key per character, to `to` or to whichever widget has the focus then (a first key on a
// grid opens its cell's editor). Persian letters go as the keyboard sends them: text without a
// key code.
void Type(const QString &text, QWidget *to = nullptr);
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A test of the window on the sample sheet in a temporary home; the document's file dialogs
// and questions are answered from `dialogs`.
class SampleSheetWindow : public ::testing::Test
{
protected:
    void SetUp() override;
    // The services every window here gets, to add to.
    TShellServices services();
    // The window on `invoice` (the fixture's own unless given), kept in `window`.
    void startWindow(TShellServices withServices, Invoice *on = nullptr);

    DurvanTest::TempHome home;
    ProgramLook look;
    Invoice invoice;
    Durvan::TStartupState state;
    FakePrompts prompts;
    FakeSheetChooser chooser;
    DurvanTest::ScriptedDocumentUi dialogs;
    std::unique_ptr<TfrmDurvanMain> window;
};
} // namespace WindowTest
