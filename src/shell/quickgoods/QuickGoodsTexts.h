#pragma once

#include <QString>

// The quick-goods drop-down's buttons and their hints.
namespace Durvan::QuickGoodsTexts
{
inline const QString AddCaption = QStringLiteral("˄");
inline const QString AddHint = QStringLiteral("افزودن مورد انتخابی به جدول");
inline const QString PlusHint = QStringLiteral("افزودن تعداد درخواست");
inline const QString MinusHint = QStringLiteral("کم کردن تعداد درخواست");
} // namespace Durvan::QuickGoodsTexts
