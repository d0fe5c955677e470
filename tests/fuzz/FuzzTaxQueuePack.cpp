#include "FuzzTarget.h"
#include "tax/TaxQueueTypes.h"

// A send pack as the tax queue keeps it in its database row and reads it back before sending
// again (a database file can come from a backup).
DURVAN_FUZZ_TARGET(tax_queue_pack)
{
    (void)ReadSendPack(DurvanFuzz::bytesOf(data, size));
    return 0;
}
