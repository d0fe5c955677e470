#pragma once

#include <QString>
#include <QStringList>

namespace Durvan
{
// The twenty sayings printed on invoices, each "speaker: saying": five verses of the Quran (with
// the surah and the verse), ten sayings of Ali and five of the Prophet.
const QStringList &AdsRemarks();
// One of them, picked at random on every call.
QString GetRemark();
} // namespace Durvan
