#pragma once

#include <QHash>
#include <QList>
#include <QString>

class TAction;

// The main window's actions, one member each, filled from the window's action table when it is
// built. Code reaches an action through its member, so an action the table lacks does not
// compile. Names stay only where they are data: settings keys, the options' toggles, the
// quick-access bar's saved list and the names a sheet declares.
struct MainWindowActions
{
    // The general tab: file.
    TAction *acNew = nullptr;
    TAction *acOpen = nullptr;
    TAction *acSave = nullptr;
    TAction *acSaveAs = nullptr;
    TAction *actSaveAsTemplate = nullptr;
    TAction *actSaveAsInCustFolder = nullptr;
    TAction *actSaveAsFilter = nullptr;
    TAction *actChangeSetPass = nullptr;
    TAction *actOpenInterface = nullptr;
    TAction *actTemplateSelect = nullptr;
    // On no ribbon tab: keys, settings, the application menu and the remark.
    TAction *actOpenAuto = nullptr;
    TAction *actSaveAuto = nullptr;
    TAction *actCalculatorWithEdit = nullptr;
    TAction *actSelCurPrintReport = nullptr;
    TAction *actSelOtherPrintReport = nullptr;
    TAction *actSelPrintReport = nullptr;
    TAction *actServiceStatus = nullptr;
    TAction *actAbout = nullptr;
    TAction *actGoOnlineHelp = nullptr;
    TAction *actWebsite = nullptr;
    TAction *actExit = nullptr;
    TAction *actRemark = nullptr;
    TAction *actAutoCorrect = nullptr;
    TAction *actAutoSizeCols = nullptr;
    TAction *actAutoHeightRows = nullptr;
    TAction *actDisableTaxability = nullptr;
    // Data.
    TAction *actCust = nullptr;
    TAction *actBank = nullptr;
    TAction *actQSBankShow = nullptr;
    TAction *actImportExcel = nullptr;
    TAction *actOpenWithoutInterface = nullptr;
    // Tools.
    TAction *actCalculator = nullptr;
    TAction *actBackupMenu = nullptr;
    TAction *actShowIntro = nullptr;
    TAction *actShowHelp = nullptr;
    // The output tab: print.
    TAction *acPreview = nullptr;
    TAction *acPrint = nullptr;
    TAction *actFastAndMultiPrint = nullptr;
    TAction *actMultiPrinterSettings = nullptr;
    // File export.
    TAction *actPDF = nullptr;
    TAction *actXLS = nullptr;
    TAction *actDOC = nullptr;
    TAction *actHTML = nullptr;
    TAction *actJPG = nullptr;
    TAction *actBMP = nullptr;
    TAction *actGIF = nullptr;
    // Services.
    TAction *actTaxSend = nullptr;
    TAction *actTaxStatus = nullptr;
    TAction *actQTaxStatus = nullptr;
    TAction *actServiceSendSMS = nullptr;
    TAction *actServiceSendSMSAd = nullptr;
    TAction *actCardPayDoPay = nullptr;
    TAction *actCardPayAddDevice = nullptr;
    // The settings tab: options.
    TAction *actShowOptionsForm = nullptr;
    TAction *actDarkMode = nullptr;
    TAction *actMute = nullptr;
    TAction *actMiladiDate = nullptr;
    // Numbering.
    TAction *actNewNumberConfirm = nullptr;
    TAction *actNewNumberNew = nullptr;
    TAction *actNewNumberSaveAs = nullptr;
    TAction *actNewNumberPrint = nullptr;
    TAction *actNewNumberExport = nullptr;
    TAction *actNewNumberForOneFile = nullptr;
    // View.
    TAction *actShowBackRow = nullptr;
    TAction *actShowComInfo = nullptr;
    TAction *actShowCustInfo = nullptr;
    TAction *actHideCountSum = nullptr;
    TAction *actHideTopCustInfo = nullptr;
    TAction *actShowEmptyCustMsg = nullptr;
    TAction *actShowECBBorder = nullptr;
    // Print.
    TAction *actPrintRemark = nullptr;
    TAction *actPrinterEx = nullptr;
    TAction *actRotateOutput = nullptr;
    TAction *actForcePersianNumberInPDF = nullptr;
    // Data entry.
    TAction *actUseBarcode = nullptr;
    TAction *actQBank = nullptr;
    TAction *actRoundSums = nullptr;
    TAction *actClearCustInfoWithInterface = nullptr;
    TAction *actCardPayConverToRial = nullptr;
    // The files tab: view.
    TAction *actExpShowPreview = nullptr;
    TAction *actExpViewDetails = nullptr;
    TAction *actExpViewList = nullptr;
    TAction *actExpViewMedium = nullptr;
    TAction *actExpViewLarge = nullptr;
    TAction *actExpViewExLarge = nullptr;
    TAction *actExpViewGalery = nullptr;
    TAction *actExpViewGaleryLarge = nullptr;
    // Filter.
    TAction *actExpExtAll = nullptr;
    TAction *actExpExtDurvan = nullptr;
    TAction *actExpExtDoc = nullptr;
    TAction *actExpExtImage = nullptr;
    TAction *actExpExtMusic = nullptr;
    TAction *actExpExtVideo = nullptr;
    TAction *actExpExtCAD = nullptr;
    // Edit.
    TAction *actExpNewFolder = nullptr;
    TAction *actExpRename = nullptr;
    TAction *actEditCopy = nullptr;
    TAction *actEditPaste = nullptr;
    TAction *actEditSelectAll = nullptr;
    TAction *actEditDelete = nullptr;
    // The preview tab.
    TAction *acExitPreview = nullptr;
    // Pages.
    TAction *acPageFirst = nullptr;
    TAction *acPagePrv = nullptr;
    TAction *acPageNext = nullptr;
    TAction *acPageLast = nullptr;
    // Zoom.
    TAction *acZoomIn = nullptr;
    TAction *acZoomOut = nullptr;
    TAction *acSWidth = nullptr;
    TAction *acSHeight = nullptr;

    // The commands that need a sheet in the window, enabled only while one is loaded.
    QList<TAction *> needingSheet() const;
    // The preview tab's commands, enabled only while a preview shows.
    QList<TAction *> previewNavigation() const;

    // The action of that name, or null; only for names read from data.
    TAction *named(const QString &name) const { return byName.value(name); }
    // Every action by its name.
    QHash<QString, TAction *> byName;
};
