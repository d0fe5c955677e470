#pragma once

#include "tax/TaxSendQueue.h"

// The one request the sender has under way: the row as selected, its pack and seller.
struct TaxSendQueue::Request
{
    TaxQueueRow row;
    TLCSendPack pack;
    TaxSenderIdentity identity;
    // The invoice went to the network: a failure from here on may hide a registration.
    bool dispatched = false;
    // The transport answered; anything after that is ignored.
    bool answered = false;
};
