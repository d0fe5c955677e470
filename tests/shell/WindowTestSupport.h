#pragma once

#include <QString>
#include <QWidget>

// What the window tests on the sample sheet share: a fresh profile with the sheet installed, and
// keys sent as a keyboard sends them.
namespace WindowTest
{
// Fresh settings and a sheets folder holding only the sample sheet.
void InstallSampleSheet(const QString &samplePack);
// One key per character, to `to` or to whichever widget has the focus then (a first key on a
// grid opens its cell's editor). Persian letters go as the keyboard sends them: text without a
// key code.
void Type(const QString &text, QWidget *to = nullptr);
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
} // namespace WindowTest
