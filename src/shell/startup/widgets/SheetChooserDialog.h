#pragma once

#include <functional>

#include "foundation/widgets/QVDForm.h"
#include "shell/startup/SheetLoading.h"

class IShellPrompts;
class ISheetPackReader;
class TfrmOpenDurvanInterface;

// The chooser "برگه ها" as a modal window: a sheet chosen closes it with OK, Esc with Cancel.
class TSheetChooserDialog final : public TQVDForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSheetChooserDialog)

public:
    TSheetChooserDialog(ISheetPackReader &reader, IShellPrompts &prompts, bool warehouseOnlyMode,
                        QWidget *parent = nullptr);

    TfrmOpenDurvanInterface &chooser() const { return *m_chooser; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TfrmOpenDurvanInterface *m_chooser = nullptr;
};

// The window's sheet chooser: a fresh modal chooser for every question.
class TSheetChooser final : public ISheetChooser
{
public:
    TSheetChooser(ISheetPackReader &reader, IShellPrompts &prompts, bool warehouseOnlyMode);

    // Where the chooser's "default sheet" command stores the id.
    void setDefaultSheetSetter(std::function<void(const QString &)> setter);
    bool ChooseSheet(const QString &sheetId, QString &fileName) override;

private:
    ISheetPackReader &m_reader;
    IShellPrompts &m_prompts;
    bool m_warehouseOnly;
    std::function<void(const QString &)> m_setDefault;
};

namespace Durvan
{
// In place of the modal loop: tests work the built chooser and accept or reject it.
using SheetChooserAnswerer = std::function<void(TSheetChooserDialog &dialog)>;
void setSheetChooserAnswerer(SheetChooserAnswerer answerer);
} // namespace Durvan
