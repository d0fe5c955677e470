#include "tax/widgets/TaxEditorKeeper.h"

TaxEditorKeeper::TaxEditorKeeper(TfrmQTaxSend::Links links) : m_links(std::move(links))
{
}

TaxEditorKeeper::~TaxEditorKeeper()
{
    delete m_editor;
}

ITaxEditorWindow &TaxEditorKeeper::NewEditor(std::function<void()> showMap)
{
    // Answers still on their way to the old editor find it gone and are dropped.
    delete m_editor;
    TfrmQTaxSend::Links links = m_links;
    links.showMap = std::move(showMap);
    m_editor = new TfrmQTaxSend(links);
    return *m_editor;
}

TfrmQTaxSend &TaxEditorKeeper::fresh()
{
    // Whatever the last editor held (another invoice's lines, a cancellation's reference) is no
    // part of the next one.
    delete m_editor;
    m_editor = new TfrmQTaxSend(m_links);
    return *m_editor;
}

void TaxEditorKeeper::ShowForManualEntry()
{
    TfrmQTaxSend &editor = fresh();
    editor.LoadBaseDataFromMainForm();
    // The open invoice's number belongs to that invoice: a hand-typed one takes its own.
    editor.TakeNewNumber();
    editor.show();
    editor.raise();
}

void TaxEditorKeeper::ShowForCancellation(const TLCSendPack &pack)
{
    TfrmQTaxSend &editor = fresh();
    editor.LoadForCancellation(pack);
    // The cancellation is an invoice of its own: its serial, and so its tax number, is new.
    editor.TakeNewNumber();
    editor.show();
    editor.raise();
}
