#pragma once

#include <memory>

#include "tax/TaxDocumentRecorder.h"
#include "tax/TaxQueueTransport.h"
#include "tax/TaxSendQueue.h"

class ISecretStore;

// The send queue as a program runs it: speaking to the tax API through one client per seller and
// recording successes in their documents. The store must outlive it.
class TaxQueueProgram final
{
public:
    TaxQueueProgram(const QString &databasePath, ISecretStore &secrets, TaxQueueTiming timing = {});
    ~TaxQueueProgram();
    TaxQueueProgram(const TaxQueueProgram &) = delete;
    TaxQueueProgram &operator=(const TaxQueueProgram &) = delete;

    TaxSendQueue &queue() { return *m_queue; }
    TaxDocumentRecorder &recorder() { return m_recorder; }

private:
    TaxApiTransport m_transport;
    TaxDocumentRecorder m_recorder;
    std::unique_ptr<TaxSendQueue> m_queue;
};
