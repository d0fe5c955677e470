#pragma once

#include <QByteArrayView>
#include <QString>

namespace Durvan
{
// The Arabic Windows code page that older files and Persian Windows programs write. One decoder
// for every reader, from a table of our own, so the text never depends on which converters the
// system's ICU was built with. Every byte has a character; none is lost or replaced.
QString DecodeCodePage1256(QByteArrayView bytes);
} // namespace Durvan
