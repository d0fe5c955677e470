#include "sheet/FormulaCalendar.h"

// Placeholder until the calendar lands in the foundation.
namespace Durvan::FormulaCalendar
{
bool IsTimePair(const QString &, const QString &) { return false; }
QString ApplyTimeOperator(const QString &left, const QString &, TOpratorType) { return left; }
bool IsDatePair(const QString &, const QString &) { return false; }
QString ApplyDateOperator(const QString &left, const QString &, TOpratorType) { return left; }
QString ToWords(const QString &text) { return text; }
bool IsTime(const QString &) { return false; }
qint64 TimeToMinutes(const QString &) { return 0; }
QString TimeText(const QString &text) { return text; }
int TimeHours(const QString &) { return 0; }
int TimeMinutesPart(const QString &) { return 0; }
QString RoundTimeUp(const QString &text) { return text; }
QString RoundTimeDown(const QString &text) { return text; }
int CompareTimes(const QString &, const QString &) { return 0; }
QString GregorianToSolar(const QString &) { return QString(); }
QString SolarToGregorian(const QString &) { return QString(); }
QString SolarDaysBetween(const QString &, const QString &) { return QString(); }
QString GregorianDaysBetween(const QString &, const QString &) { return QString(); }
} // namespace Durvan::FormulaCalendar
