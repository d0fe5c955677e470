#pragma once

#include <QString>

#include "foundation/QVLanguage.h"

// Numbers in words in Persian, English or Arabic, and solar dates in Persian words. Language:
// 0 Persian, 1 English, 2 Arabic.
namespace Durvan
{
// The words' language number of a language.
int WordsLanguage(TQVLanguageType language);
QString NumberOrDateToWords(const QString &Text, int Language);
QString NumberToWords(const QString &Text, int Language);
QString DateToWords(const QString &Text);
// Also turns every backslash of Text into '/'.
bool IsDateLikeText(QString &Text);
QString PersianNumberToWords(const QString &Text, bool Ordinal);
QString EnglishNumberToWords(const QString &Text);
QString EnglishIntegerToWords(qint32 N);
QString ArabicNumberToWords(const QString &Text);
QString ArabicIntegerToWords(qint32 N);
} // namespace Durvan
