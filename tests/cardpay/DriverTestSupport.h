#pragma once

#include <optional>

#include "cardpay/QVPCPOSTypes.h"

// A payment of amount with nothing else filled, as the main window asks for one.
inline TQVPCPOSPayData askedFor(qint64 amount)
{
    TQVPCPOSPayData data;
    data.Amount = amount;
    return data;
}

// The driver's refusal of an answer; nullopt when it took the answer as a payment.
template <typename Read>
std::optional<TQVPCPOSError> refusalOf(Read read)
{
    try
    {
        read();
    }
    catch (const TQVPCPOSError &e)
    {
        return e;
    }
    return std::nullopt;
}
