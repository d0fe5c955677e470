#pragma once

#include <QLoggingCategory>

// What goes over the wire: methods, addresses without their query, statuses and sizes. Off
// unless asked for (QT_LOGGING_RULES="durvan.foundation.http.debug=true"); bodies, tokens and
// passwords are never written, on or off.
Q_DECLARE_LOGGING_CATEGORY(lcHttpTraffic)
