#pragma once

#include <QString>

// Texts of the tax system inside Persian ones: its messages come in English as often as not,
// after a Persian "خطای 0100. " or the queue's own words. Laid out in a right-to-left line, the
// neutral marks at the seams go to the wrong side ("The id is invalid .0100 خطای", a sentence's
// final point at its start). Each stretch that holds Latin letters is set apart as one
// left-to-right piece (LRI ... PDI), from its first Latin letter or digit to its last mark
// before the next Persian letter, so it reads in order and keeps its own points and brackets.
// Stretches of digits alone stay as they are: a Persian line already reads them in order.
// A bracket or quote written right before the first Latin letter goes into the piece with it.
QString IsolateLeftToRightRuns(const QString &text);

// The text as rich text for a tip: each line a right-to-left paragraph of its own, its English
// stretches set apart. A tip lays plain text out left to right, whatever the program's direction.
QString RightToLeftLinesHtml(const QString &text);
