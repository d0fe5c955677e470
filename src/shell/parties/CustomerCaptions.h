#pragma once

#include <QString>

class ICustomerWindow;
class Invoice;

// The invoice's customer field whose caption is the one given, as the customer window's labels
// caption the customer fields; empty when no label shows it. Report texts ("مشتری.…") find the
// customer's fields this way where the window itself has no label for them.
QString CustomerValueByCaption(ICustomerWindow *customers, const Invoice &invoice, const QString &caption);
