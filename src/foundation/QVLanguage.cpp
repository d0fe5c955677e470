/*
 * Converts between the text forms and the enum values of a language and of a UI direction. Text is
 * trimmed and matched without regard to letter case. An unknown language code becomes Farsi, and
 * an unknown direction word becomes right-to-left. Both TQVLanguage constructors take the
 * direction from GetDirectionByLanguage, so the two fields always agree and only English pairs
 * with left-to-right.
 */
#include "foundation/QVLanguage.h"

#include "foundation/QVStringTools.h"

using namespace Qt::Literals::StringLiterals;

TQVUIDirection::TQVUIDirection(const QString &text)
{
    // TrimText drops leading and trailing characters with codes up to 32, so " LTR\n" still reads
    // as left-to-right.
    const QString word = Durvan::TrimText(text);
    UIDirectionType =
        word.compare(u"ltr"_s, Qt::CaseInsensitive) == 0 ? TQVUIDirectionType::udLTR : TQVUIDirectionType::udRTL;
}

Qt::LayoutDirection TQVUIDirection::BiDiMode() const
{
    return UIDirectionType == TQVUIDirectionType::udLTR ? Qt::LeftToRight : Qt::RightToLeft;
}

QString TQVUIDirection::Text() const
{
    return UIDirectionType == TQVUIDirectionType::udLTR ? u"ltr"_s : u"rtl"_s;
}

TQVLanguage::TQVLanguage(TQVLanguageType type) : LanguageType(type), UIDirectionType(GetDirectionByLanguage(type))
{
}

TQVLanguage::TQVLanguage(const QString &text)
{
    const QString code = Durvan::TrimText(text);
    if (code.compare(u"en"_s, Qt::CaseInsensitive) == 0)
        LanguageType = TQVLanguageType::lnEnglish;
    else if (code.compare(u"ar"_s, Qt::CaseInsensitive) == 0)
        LanguageType = TQVLanguageType::lnArabic;
    else
        LanguageType = TQVLanguageType::lnFarsi;
    UIDirectionType = GetDirectionByLanguage(LanguageType);
}

QString TQVLanguage::Code() const
{
    switch (LanguageType)
    {
    case TQVLanguageType::lnEnglish:
        return u"en"_s;
    case TQVLanguageType::lnArabic:
        return u"ar"_s;
    case TQVLanguageType::lnFarsi:
        // Farsi, and any value outside the enum, reach the final return and give "fa".
        break;
    }
    return u"fa"_s;
}

TQVUIDirection TQVLanguage::GetDirectionByLanguage(TQVLanguageType type)
{
    return type == TQVLanguageType::lnEnglish ? TQVUIDirectionType::udLTR : TQVUIDirectionType::udRTL;
}
