#include <memory>

#include "FuzzTarget.h"
#include "cardpay/QVPCPOS.Asanpardakht.h"
#include "cardpay/QVPCPOS.Irankish.h"
#include "cardpay/QVPCPOS.Mabnacard.h"
#include "cardpay/QVPCPOS.Mellat.h"
#include "cardpay/QVPCPOS.Parsian.h"
#include "cardpay/QVPCPOS.Pasargad_Mehr.h"

// A card reader's answer: the first byte picks the protocol, the rest is what came over the
// network, read as the engine reads it (whole or not yet, masked for the log, then the result).
DURVAN_FUZZ_TARGET(card_reader)
{
    if (size < 1)
        return 0;
    static const std::unique_ptr<IQVPCPOSTerminal> drivers[] = {
        std::make_unique<TQVPCPOS_Mellat>(),    std::make_unique<TQVPCPOS_Asanpardakht>(),
        std::make_unique<TQVPCPOS_Parsian>(),   std::make_unique<TQVPCPOS_Pasargad_Mehr>(),
        std::make_unique<TQVPCPOS_Mabnacard>(), std::make_unique<TQVPCPOS_Irankish>(),
    };
    IQVPCPOSTerminal &driver = *drivers[data[0] % std::size(drivers)];
    const QByteArray answer = DurvanFuzz::bytesOf(data + 1, size - 1);
    (void)driver.AnswerState(answer);
    (void)driver.MaskForLog(answer);
    TQVPCPOSPayData asked;
    asked.Amount = 125000;
    try
    {
        if (driver.ByteData())
            (void)driver.ProceResponse(QString(), answer, asked);
        else
            (void)driver.ProceResponse(QString::fromLatin1(answer), QByteArray(), asked);
    }
    catch (const TQVPCPOSError &)
    {
        // a refused answer is the driver doing its job
    }
    return 0;
}
