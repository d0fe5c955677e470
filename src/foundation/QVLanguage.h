#pragma once

#include <QObject>
#include <QString>

// The language of a sheet and the text direction that follows from it.
namespace QVLanguage
{
Q_NAMESPACE

enum class TQVLanguageType
{
    lnFarsi,
    lnEnglish,
    lnArabic,
};
Q_ENUM_NS(TQVLanguageType)

enum class TQVUIDirectionType
{
    udRTL,
    udLTR,
};
Q_ENUM_NS(TQVUIDirectionType)
} // namespace QVLanguage

using QVLanguage::TQVLanguageType;
using QVLanguage::TQVUIDirectionType;

// A text direction read from "rtl" or "ltr"; anything else is right-to-left.
struct TQVUIDirection
{
    TQVUIDirectionType UIDirectionType = TQVUIDirectionType::udRTL;

    TQVUIDirection() = default;
    TQVUIDirection(TQVUIDirectionType type) : UIDirectionType(type) {}
    explicit TQVUIDirection(const QString &text);

    explicit operator TQVUIDirectionType() const { return UIDirectionType; }
    int ordinal() const { return static_cast<int>(UIDirectionType); }
    Qt::LayoutDirection BiDiMode() const;
    QString Text() const;

    bool operator==(const TQVUIDirection &other) const { return UIDirectionType == other.UIDirectionType; }
};

// A sheet's language read from "fa", "en" or "ar" (anything else is Persian), with its direction.
struct TQVLanguage
{
    TQVLanguageType LanguageType = TQVLanguageType::lnFarsi;
    TQVUIDirection UIDirectionType;

    TQVLanguage() = default;
    TQVLanguage(TQVLanguageType type);
    explicit TQVLanguage(const QString &text);

    explicit operator TQVLanguageType() const { return LanguageType; }
    int ordinal() const { return static_cast<int>(LanguageType); }
    QString Code() const;
    static TQVUIDirection GetDirectionByLanguage(TQVLanguageType type);

    // Two languages are the same when their type is; the direction follows from it.
    bool operator==(const TQVLanguage &other) const { return LanguageType == other.LanguageType; }
};
