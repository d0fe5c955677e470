#pragma once

#include <QLoggingCategory>

// One category per subsystem; debug lines are compiled out of release builds.
Q_DECLARE_LOGGING_CATEGORY(lcFoundation)
Q_DECLARE_LOGGING_CATEGORY(lcSheet)
Q_DECLARE_LOGGING_CATEGORY(lcReport)
Q_DECLARE_LOGGING_CATEGORY(lcShell)
Q_DECLARE_LOGGING_CATEGORY(lcTax)
Q_DECLARE_LOGGING_CATEGORY(lcBooks)
Q_DECLARE_LOGGING_CATEGORY(lcCardPay)
Q_DECLARE_LOGGING_CATEGORY(lcExplorer)
Q_DECLARE_LOGGING_CATEGORY(lcExchange)
