#pragma once

class QObject;
class QWidget;
class TQVMultiLanguage;

// The widget side of the language manager: translating a form's texts and mirroring its
// controls for a left-to-right language.
namespace Durvan
{
// Translates the form's texts with the form's own section first. With iApplayAttribToForm the
// form takes the language's font family (not its size) and direction. A form that implements
// IQVMultiLanguage adapts itself first.
void ChangeFormLang(TQVMultiLanguage &language, QWidget *Frm, bool iApplayAttribToForm);
// Replaces the placeholders in the texts of every object Ctrl owns: their text, caption, title
// and hint properties, their string lists, and the items of combo boxes, lists and tab pages.
void ChangeLang(const TQVMultiLanguage &language, QObject *Ctrl);
// Moves the control to the mirror place in a parent ParentWidth wide.
void MirrorControl(QWidget *Control, int ParentWidth);
// Mirrors every child of Container; with Recurse, also inside plain panels and tab pages.
void MirrorChildControls(QWidget *Container, bool Recurse);
} // namespace Durvan
