/*
 * Sends one test SMS through the user's own gateway. Start copies the settings with UseApi
 * cleared, builds the request URL and body, and starts an asynchronous API request owned by
 * m_request. Whichever of its two signals arrives first is turned into answered or failed. Running
 * is true only while m_request still holds the request.
 */
#include "books/RemoteSmsTestSend.h"

#include "books/ApiRequestAsync.h"

TRemoteSmsTestSend::TRemoteSmsTestSend(QNetworkAccessManager &network, QObject *parent)
    : QObject(parent), m_network(network)
{
}

TRemoteSmsTestSend::~TRemoteSmsTestSend() = default;

Durvan::Result<void> TRemoteSmsTestSend::Start(const TRemoteSmsSettings &settings, const QString &number, QTime time)
{
    TRemoteSmsSettings own = settings;
    own.UseApi = false;
    const Durvan::Result<TSmsUrlData> data =
        RemoteSms::GetSMSUrlData(own, number, RemoteSms::TestSMSText(time), TSendSMSMode::ssmRemoteSMSAd, QString());
    if (!data)
        return data.error();
    m_request =
        std::make_unique<TApiRequestAsync>(m_network,
                                           TQVApiRquest(data.value().Url, data.value().Body, data.value().Method),
                                           QString(), std::make_shared<TRemoteSmsAnswerCheck>(own));
    connect(m_request.get(), &TApiRequestAsync::OnResult, this, [this](const TQVHttpResultDto &result) {
        // Releasing before deleteLater empties m_request, so Running() is already false when the
        // signal is emitted, and the request is not destroyed inside its own signal.
        m_request.release()->deleteLater();
        emit answered(RemoteSms::TestSMSAnswerMessage(result.IsOk, result.Msg), result.Msg);
    });
    connect(m_request.get(), &TApiRequestAsync::OnNotResult, this, [this](const TQVHttpResponse &response) {
        m_request.release()->deleteLater();
        emit failed(RemoteSms::TestSMSFailureMessage(response));
    });
    m_request->Start();
    return {};
}
