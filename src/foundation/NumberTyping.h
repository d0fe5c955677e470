#pragma once

#include <QString>

// What a number editor lets the user type: a plain number takes no more decimals than the
// invoice shows. Typed key by key, a number with more would be rounded at every key (1.2345
// became 1.24, where rounding once gives 1.23); the key is refused instead.
namespace Durvan
{
// How many decimals a plain number text carries (the digits after its point); -1 for text with no
// point or no plain number (a calculation such as "2.5*2").
int TypedDecimals(const QString &text);
// Whether an edit from `before` to `after` gives a plain number more decimals than `decimals` (with
// none, a point at all) and more than it had: a text that had more already (an older document's)
// may still be edited.
bool TakesMoreDecimals(const QString &before, const QString &after, int decimals);
// Whether a number being typed may be regrouped with separators at each key. Not one in exponent
// form, whose exponent may still grow: "1e1" regrouped as "10" became 100 at the next digit, where
// "1e10" is ten billion.
bool RegroupsWhileTyping(const QString &text);
} // namespace Durvan
