#pragma once

#include <QString>

// The inline markup sheets and invoice values may carry, and the HTML each mark becomes.
namespace Durvan::MarkupTexts
{
using namespace Qt::Literals::StringLiterals;

inline const QString PATTERN_CAPTION = u"={2}([^=\\n\\r\\t\\0]*=?[^=\\n\\r\\t\\0]+)={2}"_s;
inline const QString PATTERN_BOLD = u"\\*{2}([^\\*\\n\\r\\t\\0]*\\*?[^\\*\\n\\r\\t\\0]+)\\*{2}"_s;
inline const QString PATTERN_ITALIC = u"_{2}([^_\\n\\r\\t\\0]*_?[^_\\n\\r\\t\\0]+)_{2}"_s;
inline const QString PATTERN_FONT_COLOR = u"#([0-9]+):([0-9]+):([0-9]+)#([^#\\n\\r\\t\\0]*#?[^#\\n\\r\\t\\0]+)#{2}"_s;
inline const QString FORMAT_BOLD = u"<b>%s</b>"_s;
inline const QString FORMAT_ITALIC = u"<i>%s</i>"_s;
inline const QString FORMAT_FONT_COLOR = u"<font color=\"#%s\">%s</font>"_s;
} // namespace Durvan::MarkupTexts
