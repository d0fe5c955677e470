#pragma once

#include <memory>

#include <QString>
#include <QWidget>

#include "shell/ShellServices.h"

class IShellPrompts;
class Invoice;
class TfrmDurvanMain;
namespace Durvan
{
struct TStartupState;
}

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
} // namespace WindowTest
