/*
 * Defines the HTTP traffic category, with its debug messages off by default.
 */
#include "foundation/HttpLogging.h"

Q_LOGGING_CATEGORY(lcHttpTraffic, "durvan.foundation.http", QtInfoMsg)
