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

TfrmQTaxSend &TaxEditorKeeper::current()
{
    if (!m_editor)
        m_editor = new TfrmQTaxSend(m_links);
    return *m_editor;
}

void TaxEditorKeeper::ShowForManualEntry()
{
    TfrmQTaxSend &editor = current();
    editor.LoadBaseDataFromMainForm();
    editor.show();
    editor.raise();
}

void TaxEditorKeeper::ShowForCancellation(const TLCSendPack &pack)
{
    TfrmQTaxSend &editor = current();
    editor.LoadForCancellation(pack);
    editor.show();
    editor.raise();
}
