#pragma once

#include <memory>

class ITaxOpenDocument;
class ITaxServices;
class TfrmDurvanMain;

// The tax client as the program runs it: the send queue, made at start-up and working until the
// end of the run, its window and services, and their links to the main window.
class TaxWiring final
{
public:
    TaxWiring();
    ~TaxWiring();
    TaxWiring(const TaxWiring &) = delete;
    TaxWiring &operator=(const TaxWiring &) = delete;

    ITaxServices &services();
    // The main window's seller profile and settings reach the queue's window.
    void AttachWindow(TfrmDurvanMain &window);
    // The document open in the main window, which takes the results recorded for its file.
    void SetOpenDocument(ITaxOpenDocument *document);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};
