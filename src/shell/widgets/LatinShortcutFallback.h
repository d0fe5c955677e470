#pragma once

class QApplication;

namespace Durvan
{
// Ctrl shortcuts on a keyboard with only the Persian layout.
//
// Qt matches a shortcut by the Latin letter of the key pressed, and finds one only in a Latin
// layout configured beside the Persian one; with the Persian layout alone no Ctrl shortcut
// answers. This filter takes a Ctrl key press that Qt left unmatched (only unmatched presses are
// delivered as key presses) whose key is not a Latin letter or digit, finds the Latin letter on
// the same physical key (the X11 key code of its place, else the standard Persian layout's
// letter), and triggers the one enabled action that the focus widget reaches with that sequence,
// by the action's shortcut context as Qt reaches it. A Latin key press is never taken (Qt has
// already had its chance), a key the focused widget asks for (its ShortcutOverride) goes through,
// and so does a key with no action or with more than one.
void InstallLatinShortcutFallback(QApplication &app);
} // namespace Durvan
