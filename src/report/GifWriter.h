#pragma once

#include <QByteArray>
#include <QImage>

#include "foundation/Result.h"

namespace Durvan::Report
{
// The picture as a GIF of at most 256 colours (giflib).
Result<QByteArray> encodeGif(const QImage &image);
} // namespace Durvan::Report
