#pragma once

#include <functional>

#include <QRegularExpressionMatch>
#include <QString>

// The inline markup of sheet texts and invoice values, turned into the HTML subset report memos
// render: "==caption==" a dynamic value, "**x**" bold, "__x__" italic, "::" a line break and
// "#r:g:b#text##" a font colour.
namespace Durvan
{
// The value of a caption written between "==" marks.
using CaptionLookup = std::function<QString(const QString &caption)>;

// The five replacements in their order; with onlyPlainText only the captions are replaced.
QString AdvTextToHTML(const QString &text, bool onlyPlainText, const CaptionLookup &captionValue);

// One match each, the replacement it stands for.
QString ReplaceCapValue(const QRegularExpressionMatch &match, const CaptionLookup &captionValue);
QString ReplaceHTMLBold(const QRegularExpressionMatch &match);
QString ReplaceHTMLItalic(const QRegularExpressionMatch &match);
QString ReplaceHTMLFontColor(const QRegularExpressionMatch &match);

// "&", "<" and ">" written as entities, so a value prints as it was typed in an HTML memo.
QString EscapeHtmlText(const QString &text);
// "%s" replaced by arguments in turn; "%%" stands for "%". Nothing else of the text is read, so
// a sheet's text can never reach a printf-style call. False for any other placeholder, or when
// the "%s" and the arguments do not pair up.
bool FormatStrings(const QString &pattern, const QStringList &arguments, QString &result);
} // namespace Durvan
