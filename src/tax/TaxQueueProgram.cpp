#include "tax/TaxQueueProgram.h"

TaxQueueProgram::TaxQueueProgram(const QString &databasePath, ISecretStore &secrets, TaxQueueTiming timing)
{
    TaxSendQueue::Services services;
    services.transport = &m_transport;
    services.secrets = &secrets;
    services.recorder = &m_recorder;
    m_queue = std::make_unique<TaxSendQueue>(databasePath, services, timing);
}

// The queue goes first: it speaks through the transport and the recorder.
TaxQueueProgram::~TaxQueueProgram() = default;
