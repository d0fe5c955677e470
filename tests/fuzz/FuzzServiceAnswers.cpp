#include "FuzzTarget.h"
#include "books/QVHttpLoginRules.h"
#include "books/RemoteSmsGateway.h"
#include "foundation/QVHttpClient.h"

// An answer of the maker's web service and of the user's own SMS gateway: read as a result, as
// the gateway's success test, and as the message the user is shown when it is none.
DURVAN_FUZZ_TARGET(service_answers)
{
    const QString text = QString::fromUtf8(DurvanFuzz::bytesOf(data, size));
    TQVHttpResponse response;
    response.ResponseCode = 200;
    response.Content = text;
    (void)response.GetAsResultDto(TMakerAnswerCheck());
    TRemoteSmsSettings own = TRemoteSmsSettings::Defaults();
    own.UseApi = false;
    (void)response.GetAsResultDto(TRemoteSmsAnswerCheck(own));
    (void)RemoteSms::CheckRemoteSMSResult(own, text);
    (void)RemoteSms::TestSMSAnswerMessage(false, text);
    response.ResponseCode = 400;
    (void)QVHttpLogin::NotResultText(response);
    (void)RemoteSms::TestSMSFailureMessage(response);
    return 0;
}
