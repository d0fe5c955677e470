#pragma once

#include <functional>
#include <memory>

#include "tax/TaxQueueTypes.h"

class ISecretStore;
class IShellPrompts;
class ISellerProfiles;
class IWarehouse;
class ITaxOpenDocument;
class ITaxQueueHost;
class ITaxServices;
class TfrmDurvanMain;
class MainWindowDocument;

// The tax client as the program runs it: the send queue, made at start-up and working until the
// end of the run, its window and services, and their links to the main window.
class TaxWiring final
{
public:
    // secrets gives the program's one secret store, made when it is first asked for; timing the
    // send queue's pace (tests run it faster).
    explicit TaxWiring(std::function<ISecretStore *()> secrets, TaxQueueTiming timing = {});
    ~TaxWiring();
    TaxWiring(const TaxWiring &) = delete;
    TaxWiring &operator=(const TaxWiring &) = delete;

    ITaxServices &services();
    // The main window's side of the queue's window and the editor, once a window is attached.
    const ITaxQueueHost *queueHost() const;
    // The main window's seller profile and settings reach the queue's window. document is the
    // window's document commands (null when a test gave the window a document of its own); the
    // seller profiles and the warehouse are the send's when given.
    void AttachWindow(TfrmDurvanMain &window, MainWindowDocument *document, IShellPrompts &prompts,
                      ISellerProfiles *profiles = nullptr, IWarehouse *warehouse = nullptr);
    // The document open in the main window, which takes the results recorded for its file.
    void SetOpenDocument(ITaxOpenDocument *document);
    // Stops the sender and closes the queue's file, before a restore replaces it.
    void ReleaseDatabase();
    // Whether an invoice is on its way to the tax system: sent, its answer not yet in.
    bool Sending() const;
    // Whether the run may end now: with an invoice on its way to the tax system the user is
    // asked (its row is asked about again by the next run).
    bool MayEndRun(IShellPrompts &prompts);
    // The run ends: the queue's windows go and the sender stops, letting go of the queue.
    void EndRun();

private:
    // The results the queue kept for a document just shown, recorded into it, with a word.
    void TakeKeptResults(MainWindowDocument &document, const QString &fileName);

    struct Parts;
    std::unique_ptr<Parts> m_parts;
};
