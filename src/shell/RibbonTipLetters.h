#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace Durvan
{
// Key tips of the ribbon: the letters a user types after Alt to reach a tab or a command.
//
// Tips are Latin capitals (digits for the quick-access bar). The captions are Persian, and an
// office user switches between a Persian and a Latin layout all day, so a tip is accepted from
// either: the Latin letter, or the Persian letter that sits on the same physical key of the
// standard Persian layout (ISIRI 9147, which both Windows and X11's "ir" layout follow; "d"
// gives Farsi yeh and, shifted or on older layouts, Arabic yeh). Where neither the key code nor
// the text names a letter (another script), the X11 key code of the key's place is read.
//
// A command's letter comes from its name (acSaveAs: S, then A), so it stays the same from one
// showing to the next and across sessions; a page with more commands than letters gives the
// last letters of the alphabet over to two-letter tips, so no tip is the start of another.

// The tips of `names`, in the same order, none of them in `taken`, none the start of another.
QStringList AssignKeyTips(const QStringList &names, const QStringList &taken = {});

// The tip letter (A-Z) or digit (0-9) a key stands for; a null QChar when none. `key` is
// QKeyEvent::key(), `text` its text, `x11KeyCode` its native scan code when the platform is X11
// (0 otherwise).
QChar KeyTipLetter(int key, const QString &text, quint32 x11KeyCode = 0);
} // namespace Durvan
