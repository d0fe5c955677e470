/*
 * Lists the action groups the main window enables together, for a loaded sheet and for the
 * preview.
 */
#include "shell/window_api/MainWindowActions.h"

// Returns the members' current pointers, which are null until the action table fills them.
QList<TAction *> MainWindowActions::needingSheet() const
{
    return {actTemplateSelect,
            acNew,
            acSave,
            acSaveAs,
            actSaveAuto,
            actOpenAuto,
            actSaveAsTemplate,
            actSaveAsFilter,
            actSaveAsInCustFolder,
            actChangeSetPass,
            actBank,
            actOpenWithoutInterface,
            actImportExcel,
            actQSBankShow,
            acPreview,
            acPrint,
            actFastAndMultiPrint,
            actMultiPrinterSettings,
            actSelCurPrintReport,
            actSelOtherPrintReport,
            actTaxSend,
            actTaxStatus,
            actDOC,
            actXLS,
            actGIF,
            actBMP,
            actJPG,
            actHTML,
            actPDF,
            actCardPayDoPay};
}

QList<TAction *> MainWindowActions::previewNavigation() const
{
    return {acExitPreview, acZoomIn, acZoomOut, acSWidth, acSHeight, acPageFirst, acPagePrv, acPageNext, acPageLast};
}
