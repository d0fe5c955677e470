#include "FuzzTarget.h"
#include "tax/LevycoreAnswers.h"

// An answer of the tax API, read as each kind of answer the client expects.
DURVAN_FUZZ_TARGET(tax_answers)
{
    const QString text = QString::fromUtf8(DurvanFuzz::bytesOf(data, size));
    TLCResultErrorHandler handler;
    (void)handler.HandleResultError(text, false);
    TLCServerInformationResponse information;
    (void)information.FromJson(text);
    TLCTokenResponse token;
    (void)token.FromJson(text);
    TLCEconomicResponse economic;
    (void)economic.FromJson(text);
    TLCFiscalInformationResponse fiscal;
    (void)fiscal.FromJson(text);
    TLCInquiryResponse inquiry;
    (void)inquiry.FromJson(text);
    return 0;
}
