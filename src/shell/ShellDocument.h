#pragma once

#include <QString>

// The window's view of the one invoice document: what creation, the first view and closing
// ask of it. The document itself lives with the sheet engine.
class IShellDocument
{
public:
    virtual ~IShellDocument() = default;
    virtual void New() = 0;
    // Asks to save a changed document; false keeps the program open.
    virtual bool CloseQuery() = 0;
    virtual QString FileName() const = 0;
    virtual bool Changed() const = 0;
    virtual void SetChanged(bool changed) = 0;
    // The sheet the document is drawn on, told when a sheet is loaded.
    virtual void SetSheetId(const QString &sheetId) { (void)sheetId; }
};

// A document that holds nothing yet: it never asks and always lets the window close.
class TBlankDocument final : public IShellDocument
{
public:
    void New() override { m_changed = false; }
    bool CloseQuery() override { return true; }
    QString FileName() const override { return {}; }
    bool Changed() const override { return m_changed; }
    void SetChanged(bool changed) override { m_changed = changed; }

private:
    bool m_changed = false;
};
