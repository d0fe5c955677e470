// The window's actions, ribbon and pages.
#include "shell/widgets/UnitDurvanMain.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "explorer/qvxTexts.h"
#include "foundation/QVTheme.h"
#include "shell/ExplorerTabTexts.h"
#include "shell/MainSettings.h"
#include "shell/ShellTexts.h"
#include "shell/StartupParams.h"
#include "tax/LevycoreProperties.h"
#include "shell/widgets/CustomerPage.h"
#include "shell/widgets/ExplorerPage.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/SellerPage.h"
#include "shell/widgets/ShellControls.h"
#include "shell/widgets/TDirectoryTree.h"
#include "shell/widgets/TFontNameBox.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/TQVRibbon.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
enum class Tab
{
    None, // kept for settings only, on no ribbon page
    General,
    Output,
    Settings,
    Files,
    Preview,
};

enum class Size
{
    Large,
    Small,
    Menu, // on the drop-down menu of the group's one large button
    Hidden,
};

struct ActionDef
{
    QString name;
    Tab tab;
    QString group;
    Size size;
    bool checkable;
    QStyle::StandardPixmap icon;
    QString caption; // only where the action has no caption of its own
    QKeySequence shortcut;
};

// Ribbon group captions.
const QString G_FILE = u"پرونده"_s;
const QString G_DATA = u"اطلاعات"_s;
const QString G_TOOLS = u"ابزار"_s;
const QString G_PRINT = u"چاپ"_s;
const QString G_EXPORT = u"خروجی فایل"_s;
const QString G_SERVICES = u"سرویس ها"_s;
const QString G_OPTIONS = u"تنظیمات"_s;
const QString G_NUMBERING = u"شماره گذاری"_s;
const QString G_VIEW = u"نمایش"_s;
const QString G_ENTRY = u"ورود اطلاعات"_s;
const QString G_FILTER = u"فیلتر"_s;
const QString G_EDIT = u"ویرایش"_s;
const QString G_PAGES = u"صفحات"_s;
const QString G_ZOOM = u"بزرگنمایی"_s;

using SP = QStyle::StandardPixmap;

const QList<ActionDef> &actionDefs()
{
    static const QList<ActionDef> defs{
        {u"acNew"_s, Tab::General, G_FILE, Size::Large, false, SP::SP_FileIcon, {}, QKeySequence(u"Ctrl+N"_s)},
        {u"acOpen"_s, Tab::General, G_FILE, Size::Large, false, SP::SP_DialogOpenButton, {}, QKeySequence(u"Ctrl+O"_s)},
        {u"acSave"_s, Tab::General, G_FILE, Size::Large, false, SP::SP_DialogSaveButton, {}, QKeySequence(u"Ctrl+S"_s)},
        {u"acSaveAs"_s, Tab::General, G_FILE, Size::Small, false, SP::SP_DialogSaveButton, {}, {}},
        {u"actSaveAsTemplate"_s, Tab::General, G_FILE, Size::Small, false, SP::SP_FileDialogDetailedView, {}, {}},
        {u"actSaveAsInCustFolder"_s, Tab::General, G_FILE, Size::Small, false, SP::SP_DirIcon, {}, {}},
        {u"actSaveAsFilter"_s, Tab::General, G_FILE, Size::Small, false, SP::SP_FileDialogListView, {}, {}},
        {u"actChangeSetPass"_s, Tab::General, G_FILE, Size::Small, false, SP::SP_MessageBoxWarning, {}, {}},
        {u"actOpenInterface"_s, Tab::General, G_FILE, Size::Small, false, SP::SP_FileDialogStart, {}, {}},
        {u"actTemplateSelect"_s, Tab::General, G_FILE, Size::Small, false, SP::SP_FileDialogContentsView, u"برگ الگو"_s, {}},
        {u"actOpenAuto"_s, Tab::None, {}, Size::Hidden, false, SP::SP_DialogOpenButton, {}, {}},
        {u"actSaveAuto"_s, Tab::None, {}, Size::Hidden, false, SP::SP_DialogSaveButton, {}, {}},
        {u"actCust"_s, Tab::General, G_DATA, Size::Large, false, SP::SP_DirHomeIcon, {}, {}},
        {u"actBank"_s, Tab::General, G_DATA, Size::Large, false, SP::SP_DriveHDIcon, {}, QKeySequence(u"F5"_s)},
        {u"actQSBankShow"_s, Tab::General, G_DATA, Size::Small, true, SP::SP_FileDialogListView, {}, {}},
        {u"actImportExcel"_s, Tab::General, G_DATA, Size::Small, false, SP::SP_ArrowDown, {}, {}},
        {u"actOpenWithoutInterface"_s, Tab::General, G_DATA, Size::Small, false, SP::SP_FileLinkIcon, {}, {}},
        {u"actCalculator"_s, Tab::General, G_TOOLS, Size::Large, false, SP::SP_ComputerIcon, {}, QKeySequence(u"Ctrl+F2"_s)},
        {u"actCalculatorWithEdit"_s, Tab::None, {}, Size::Hidden, false, SP::SP_ComputerIcon, {}, QKeySequence(u"F2"_s)},
        {u"actBackupMenu"_s, Tab::General, G_TOOLS, Size::Small, false, SP::SP_DriveFDIcon, {}, {}},
        {u"actShowIntro"_s, Tab::General, G_TOOLS, Size::Small, false, SP::SP_MessageBoxInformation, {}, {}},
        {u"actShowHelp"_s, Tab::General, G_TOOLS, Size::Small, false, SP::SP_DialogHelpButton, u"راهنما"_s, QKeySequence(u"F1"_s)},

        {u"acPreview"_s, Tab::Output, G_PRINT, Size::Large, false, SP::SP_FileDialogContentsView, Durvan::ShellTexts::RibbonTabPreview(), {}},
        {u"acPrint"_s, Tab::Output, G_PRINT, Size::Large, false, SP::SP_ComputerIcon, u"چاپ"_s, QKeySequence(u"Ctrl+P"_s)},
        {u"actFastAndMultiPrint"_s, Tab::Output, G_PRINT, Size::Small, false, SP::SP_MediaSeekForward, u"چاپ سریع"_s, {}},
        {u"actMultiPrinterSettings"_s, Tab::Output, G_PRINT, Size::Small, false, SP::SP_FileDialogDetailedView, u"تنظیم چاپگرها"_s, {}},
        {u"actSelCurPrintReport"_s, Tab::None, {}, Size::Hidden, true, SP::SP_FileIcon, {}, {}},
        {u"actSelOtherPrintReport"_s, Tab::None, {}, Size::Hidden, true, SP::SP_FileIcon, {}, {}},
        {u"actSelPrintReport"_s, Tab::None, {}, Size::Hidden, false, SP::SP_FileIcon, {}, {}},
        {u"actPDF"_s, Tab::Output, G_EXPORT, Size::Small, false, SP::SP_FileIcon, {}, {}},
        {u"actXLS"_s, Tab::Output, G_EXPORT, Size::Small, false, SP::SP_FileIcon, {}, {}},
        {u"actDOC"_s, Tab::Output, G_EXPORT, Size::Small, false, SP::SP_FileIcon, {}, {}},
        {u"actHTML"_s, Tab::Output, G_EXPORT, Size::Small, false, SP::SP_FileIcon, {}, {}},
        {u"actJPG"_s, Tab::Output, G_EXPORT, Size::Small, false, SP::SP_FileIcon, {}, {}},
        {u"actBMP"_s, Tab::Output, G_EXPORT, Size::Small, false, SP::SP_FileIcon, {}, {}},
        {u"actGIF"_s, Tab::Output, G_EXPORT, Size::Small, false, SP::SP_FileIcon, {}, {}},
        {u"actTaxSend"_s, Tab::Output, G_SERVICES, Size::Large, false, SP::SP_ArrowUp, {}, {}},
        {u"actTaxStatus"_s, Tab::Output, G_SERVICES, Size::Small, false, SP::SP_MessageBoxInformation, {}, {}},
        {u"actQTaxStatus"_s, Tab::Output, G_SERVICES, Size::Small, false, SP::SP_DialogApplyButton, {}, {}},
        {u"actServiceSendSMS"_s, Tab::Output, G_SERVICES, Size::Small, false, SP::SP_MessageBoxQuestion, {}, {}},
        {u"actServiceSendSMSAd"_s, Tab::Output, G_SERVICES, Size::Small, false, SP::SP_MessageBoxQuestion, {}, {}},
        {u"actServiceStatus"_s, Tab::None, {}, Size::Hidden, false, SP::SP_MessageBoxInformation, {}, {}},
        {u"actCardPayDoPay"_s, Tab::Output, G_SERVICES, Size::Large, false, SP::SP_DialogApplyButton, u"پرداخت با کارتخوان"_s, QKeySequence(u"F12"_s)},
        {u"actCardPayAddDevice"_s, Tab::Output, G_SERVICES, Size::Small, false, SP::SP_FileDialogNewFolder, {}, {}},

        {u"actShowOptionsForm"_s, Tab::Settings, G_OPTIONS, Size::Large, false, SP::SP_FileDialogDetailedView, Durvan::ShellTexts::RibbonTabSettings(), {}},
        {u"actDarkMode"_s, Tab::Settings, G_OPTIONS, Size::Large, true, SP::SP_DesktopIcon, u"حالت تیره"_s, {}},
        {u"actMute"_s, Tab::Settings, G_OPTIONS, Size::Small, true, SP::SP_MediaVolumeMuted, u"بی صدا"_s, {}},
        {u"actMiladiDate"_s, Tab::Settings, G_OPTIONS, Size::Small, true, SP::SP_FileDialogInfoView, u"تاریخ میلادی"_s, {}},
        {u"actNewNumberConfirm"_s, Tab::Settings, G_NUMBERING, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actNewNumberNew"_s, Tab::Settings, G_NUMBERING, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actNewNumberSaveAs"_s, Tab::Settings, G_NUMBERING, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actNewNumberPrint"_s, Tab::Settings, G_NUMBERING, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actNewNumberExport"_s, Tab::Settings, G_NUMBERING, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actNewNumberForOneFile"_s, Tab::Settings, G_NUMBERING, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actShowBackRow"_s, Tab::Settings, G_VIEW, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actShowComInfo"_s, Tab::Settings, G_VIEW, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actShowCustInfo"_s, Tab::Settings, G_VIEW, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actHideCountSum"_s, Tab::Settings, G_VIEW, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actHideTopCustInfo"_s, Tab::Settings, G_VIEW, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actShowEmptyCustMsg"_s, Tab::Settings, G_VIEW, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actShowECBBorder"_s, Tab::Settings, G_VIEW, Size::Menu, true, SP::SP_DialogYesButton, u"خط جدا کننده فیلدها"_s, {}},
        {u"actPrintRemark"_s, Tab::Settings, G_PRINT, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actPrinterEx"_s, Tab::Settings, G_PRINT, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actRotateOutput"_s, Tab::Settings, G_PRINT, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actForcePersianNumberInPDF"_s, Tab::Settings, G_PRINT, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actUseBarcode"_s, Tab::Settings, G_ENTRY, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actQBank"_s, Tab::Settings, G_ENTRY, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actRoundSums"_s, Tab::Settings, G_ENTRY, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actClearCustInfoWithInterface"_s, Tab::Settings, G_ENTRY, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {u"actCardPayConverToRial"_s, Tab::Settings, G_ENTRY, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},

        {u"actExpShowPreview"_s, Tab::Files, G_VIEW, Size::Large, true, SP::SP_FileDialogContentsView, {}, {}},
        {u"actExpViewDetails"_s, Tab::Files, G_VIEW, Size::Small, true, SP::SP_FileDialogDetailedView, {}, {}},
        {u"actExpViewList"_s, Tab::Files, G_VIEW, Size::Small, true, SP::SP_FileDialogListView, {}, {}},
        {u"actExpViewMedium"_s, Tab::Files, G_VIEW, Size::Small, true, SP::SP_FileDialogInfoView, {}, {}},
        {u"actExpViewLarge"_s, Tab::Files, G_VIEW, Size::Small, true, SP::SP_FileDialogInfoView, Durvan::ExplorerTabTexts::ViewLarge(), {}},
        {u"actExpViewExLarge"_s, Tab::Files, G_VIEW, Size::Small, true, SP::SP_FileDialogInfoView, {}, {}},
        {u"actExpViewGalery"_s, Tab::Files, G_VIEW, Size::Small, true, SP::SP_FileDialogInfoView, {}, {}},
        {u"actExpViewGaleryLarge"_s, Tab::Files, G_VIEW, Size::Small, true, SP::SP_FileDialogInfoView, {}, {}},
        {u"actExpExtAll"_s, Tab::Files, G_FILTER, Size::Menu, true, SP::SP_FileIcon, Durvan::ExplorerTabTexts::FilterAll(), {}},
        {u"actExpExtDurvan"_s, Tab::Files, G_FILTER, Size::Menu, true, SP::SP_FileIcon, {}, {}},
        {u"actExpExtDoc"_s, Tab::Files, G_FILTER, Size::Menu, true, SP::SP_FileIcon, {}, {}},
        {u"actExpExtImage"_s, Tab::Files, G_FILTER, Size::Menu, true, SP::SP_FileIcon, {}, {}},
        {u"actExpExtMusic"_s, Tab::Files, G_FILTER, Size::Menu, true, SP::SP_FileIcon, {}, {}},
        {u"actExpExtVideo"_s, Tab::Files, G_FILTER, Size::Menu, true, SP::SP_FileIcon, {}, {}},
        {u"actExpExtCAD"_s, Tab::Files, G_FILTER, Size::Menu, true, SP::SP_FileIcon, {}, {}},
        {u"actExpNewFolder"_s, Tab::Files, G_EDIT, Size::Large, false, SP::SP_FileDialogNewFolder, Durvan::ExplorerTabTexts::NewFolder(), {}},
        {u"actExpRename"_s, Tab::Files, G_EDIT, Size::Small, false, SP::SP_FileLinkIcon, Durvan::ExplorerTabTexts::Rename(), {}},
        {u"actEditCopy"_s, Tab::Files, G_EDIT, Size::Small, false, SP::SP_FileDialogContentsView, Durvan::ExplorerTexts::EditCopy(), QKeySequence(QKeySequence::Copy)},
        {u"actEditPaste"_s, Tab::Files, G_EDIT, Size::Small, false, SP::SP_DialogSaveButton, Durvan::ExplorerTexts::EditPaste(), QKeySequence(QKeySequence::Paste)},
        {u"actEditSelectAll"_s, Tab::Files, G_EDIT, Size::Small, false, SP::SP_DialogApplyButton, Durvan::ExplorerTexts::EditSelectAll(), QKeySequence(QKeySequence::SelectAll)},
        {u"actEditDelete"_s, Tab::Files, G_EDIT, Size::Small, false, SP::SP_TrashIcon, Durvan::ExplorerTexts::EditDelete(), QKeySequence(Qt::Key_Delete)},

        {u"acExitPreview"_s, Tab::Preview, G_PRINT, Size::Large, false, SP::SP_DialogCloseButton, u"بستن پیش نمایش"_s, {}},
        {u"acPageFirst"_s, Tab::Preview, G_PAGES, Size::Small, false, SP::SP_MediaSkipForward, u"صفحه اول"_s, {}},
        {u"acPagePrv"_s, Tab::Preview, G_PAGES, Size::Small, false, SP::SP_MediaSeekForward, u"صفحه قبل"_s, {}},
        {u"acPageNext"_s, Tab::Preview, G_PAGES, Size::Small, false, SP::SP_MediaSeekBackward, u"صفحه بعد"_s, {}},
        {u"acPageLast"_s, Tab::Preview, G_PAGES, Size::Small, false, SP::SP_MediaSkipBackward, u"صفحه آخر"_s, {}},
        {u"acZoomIn"_s, Tab::Preview, G_ZOOM, Size::Small, false, SP::SP_ArrowUp, u"بزرگنمایی"_s, {}},
        {u"acZoomOut"_s, Tab::Preview, G_ZOOM, Size::Small, false, SP::SP_ArrowDown, u"کوچکنمایی"_s, {}},
        {u"acSWidth"_s, Tab::Preview, G_ZOOM, Size::Small, false, SP::SP_TitleBarMaxButton, u"عرض صفحه"_s, {}},
        {u"acSHeight"_s, Tab::Preview, G_ZOOM, Size::Small, false, SP::SP_TitleBarNormalButton, u"کل صفحه"_s, {}},

        // On the application menu.
        {u"actAbout"_s, Tab::None, {}, Size::Hidden, false, SP::SP_MessageBoxInformation, u"درباره دوروان"_s, {}},
        {u"actGoOnlineHelp"_s, Tab::None, {}, Size::Hidden, false, SP::SP_DialogHelpButton, u"راهنمای آنلاین"_s, {}},
        {u"actWebsite"_s, Tab::None, {}, Size::Hidden, false, SP::SP_DesktopIcon, u"وب سایت"_s, {}},
        {u"actExit"_s, Tab::None, {}, Size::Hidden, false, SP::SP_DialogCloseButton, {}, {}},

        // The remark the advertisement strip hands over; sheets read its caption.
        {u"actRemark"_s, Tab::None, {}, Size::Hidden, false, SP::SP_FileIcon, {}, {}},
        // Switches kept with the settings and set from the options.
        {u"actAutoCorrect"_s, Tab::None, {}, Size::Hidden, true, SP::SP_FileIcon, {}, {}},
        {u"actAutoSizeCols"_s, Tab::None, {}, Size::Hidden, true, SP::SP_FileIcon, {}, {}},
        {u"actDisableTaxability"_s, Tab::None, {}, Size::Hidden, true, SP::SP_FileIcon, {}, {}},
    };
    return defs;
}

// The toolbar's own buttons until the user has chosen others.
const QStringList &designQuickAccess()
{
    static const QStringList names{u"acNew"_s, u"acOpen"_s, u"acSave"_s, u"acPreview"_s, u"acPrint"_s};
    return names;
}
// The window's pages, sized by the page they show. A plain stack asks every page for its size
// whenever the window is laid out, which measures each caption of the customer, seller and
// files pages at start though none of them shows; a page asks for its room when it is shown.
class CurrentPageStack final : public QStackedWidget
{
public:
    explicit CurrentPageStack(QWidget *parent) : QStackedWidget(parent)
    {
        // Its own minimum follows the hints below, not the largest page's.
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }
    // As a layout sees the page: its hints, its own minimum size and its size policy.
    QSize sizeHint() const override
    {
        QWidget *page = currentWidget();
        return page ? QWidgetItem(page).sizeHint() : QSize();
    }
    QSize minimumSizeHint() const override
    {
        QWidget *page = currentWidget();
        return page ? QWidgetItem(page).minimumSize() : QSize();
    }
};
} // namespace

void TfrmDurvanMain::buildActions()
{
    const QHash<QString, QString> &captions = Durvan::ShellTexts::ActionCaptions();
    for (const ActionDef &def : actionDefs())
    {
        QString caption = def.caption;
        if (caption.isEmpty())
            caption = captions.value(def.name);
        if (caption.isEmpty() && def.name == u"actExit"_s)
            caption = captions.value(u"acExit"_s);
        if (caption.isEmpty() && def.name == u"actOpenInterface"_s)
            caption = captions.value(u"actOpenInterfaceExecute"_s);
        auto *act = new TAction(def.name, caption, this);
        act->setCheckable(def.checkable);
        if (def.size != Size::Hidden || def.tab != Tab::None)
            act->setIcon(m_styleIcons.icon(def.icon));
        if (!def.shortcut.isEmpty())
            act->setShortcut(def.shortcut);
        if (def.tab == Tab::Settings && def.checkable && def.group != G_OPTIONS)
            act->setCategory(u"Settings"_s);
        addAction(act);
        m_actions.insert(def.name, act);
    }
}

void TfrmDurvanMain::buildRibbon()
{
    // Made in its place: moving a built ribbon under the styled panel would style it again.
    m_ribbon = new TQVRibbon(centralWidget());
    const QList<std::pair<Tab, QString>> tabs{{Tab::General, Durvan::ShellTexts::RibbonTabGeneral()},
                                              {Tab::Output, Durvan::ShellTexts::RibbonTabOutput()},
                                              {Tab::Settings, Durvan::ShellTexts::RibbonTabSettings()},
                                              {Tab::Files, Durvan::ShellTexts::RibbonTabFiles()},
                                              {Tab::Preview, Durvan::ShellTexts::RibbonTabPreview()}};
    const QStringList pageNames{u"rbnpgGeneral"_s, u"rbnpgOutput"_s, u"rbnpgSettings"_s, u"rbnpgFiles"_s,
                                u"rbnpgPreview"_s};
    for (qsizetype t = 0; t < tabs.size(); ++t)
    {
        QWidget *page = m_ribbon->addPage(pageNames.at(t), tabs.at(t).second);
        if (tabs.at(t).first == Tab::Preview)
            m_rbnpgPreview = page;
        QHash<QString, TQVRibbonGroup *> groups;
        QHash<QString, QMenu *> menus;
        for (const ActionDef &def : actionDefs())
        {
            if (def.tab != tabs.at(t).first)
                continue;
            TQVRibbonGroup *&group = groups[def.group];
            if (!group)
                group = m_ribbon->addGroup(page, def.group);
            QAction *act = m_actions.value(def.name);
            if (def.size == Size::Large)
            {
                group->addLargeButton(act);
            }
            else if (def.size == Size::Small)
            {
                group->addSmallButton(act);
            }
            else
            {
                // Long lists of switches would not fit side by side: they drop down from one button.
                QMenu *&menu = menus[def.group];
                if (!menu)
                    menu = group->addMenuButton(def.group, m_styleIcons.icon(SP::SP_FileDialogDetailedView));
                menu->addAction(act);
            }
        }
    }
    // The printout's font, kept per sheet.
    auto *fontBox = new TFontNameBox;
    m_cmbFontName = fontBox;
    m_ribbon->addGroup(m_ribbon->pageAt(2), u"قلم"_s)->addControl(fontBox);
    connect(fontBox, &QComboBox::textActivated, this,
            [this](const QString &text) { m_settings->FontName = text; });

    // The preview prints from its own tab too.
    m_ribbon->addGroup(m_rbnpgPreview, G_PRINT)->addLargeButton(m_actions.value(u"acPrint"_s));

    QMenu *menu = m_ribbon->applicationMenu();
    for (const QString &name : {u"acNew"_s, u"acOpen"_s, u"acSave"_s, u"acSaveAs"_s})
        menu->addAction(m_actions.value(name));
    menu->addSeparator();
    m_recentMenu = menu->addMenu(Durvan::ShellTexts::RecentFilesMenu());
    m_recentMenu->setObjectName(u"mnuRecents"_s);
    menu->addSeparator();
    for (const QString &name : {u"actShowHelp"_s, u"actGoOnlineHelp"_s, u"actWebsite"_s, u"actAbout"_s})
        menu->addAction(m_actions.value(name));
    menu->addSeparator();
    menu->addAction(m_actions.value(u"actExit"_s));

    for (const QString &name : designQuickAccess())
        m_ribbon->quickAccessBar()->addAction(m_actions.value(name));
}

QWidget *TfrmDurvanMain::placeholderPage(const QString &name, const QString &what)
{
    // Stands where a part of the window is placed once it is built: it carries the name the
    // part's page is addressed by.
    auto *page = new QWidget(m_pgcAll);
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(what, page);
    label->setObjectName(name + u"Placeholder"_s);
    // Only the window's own labels take its text colours: a rule for every label would also
    // reach the date box's calendar, which colours its labels itself.
    label->setProperty("placeholder", true);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    layout->addWidget(label);
    return page;
}

QWidget *TfrmDurvanMain::buildSellerPage()
{
    m_sellerPage =
        new SellerPage(action(u"actShowComInfo"_s), {m_services.TaxProductionAddress, TaxSandboxAddress()}, m_pgcAll);
    m_cmbComSelect = m_sellerPage->profileBox();
    m_edtCom = m_sellerPage->profileNameEdits();
    m_edtComCaption = m_sellerPage->captionEdit();
    return m_sellerPage;
}

QWidget *TfrmDurvanMain::buildExplorerPage()
{
    m_explorerPage = new TExplorerPage([this](const QString &name) { return action(name); }, m_pgcAll);
    m_expDirectoryTree = m_explorerPage->directoryTree();
    connect(m_explorerPage, &TExplorerPage::shown, this, [this] { m_ribbon->setCurrentTab(3); });
    return m_explorerPage;
}

void TfrmDurvanMain::buildCentral()
{
    auto *central = new QWidget(this);
    central->setObjectName(u"pnlCentral"_s);
    // Styled before anything is made on it, and every part is made in its place, so each
    // control is styled once as it is made.
    central->setStyleSheet(centralStyleSheet(Durvan::CurrentTheme()));
    setCentralWidget(central);
}

void TfrmDurvanMain::buildPages()
{
    QWidget *central = centralWidget();
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_ribbon);

    // The tab strip and the status panel share the row above the pages.
    auto *strip = new QWidget(central);
    strip->setObjectName(u"pnlStrip"_s);
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(1, 2, 8, 0);
    m_dtsMain = new QTabBar(strip);
    m_dtsMain->setObjectName(u"dtsMain"_s);
    m_dtsMain->setDrawBase(false);
    m_dtsMain->setExpanding(false);
    stripRow->addWidget(m_dtsMain);
    stripRow->addStretch();
    auto *status = new QFrame(strip);
    status->setObjectName(u"pnlStatus"_s);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(6, 0, 6, 0);
    m_lblStatus2 = new TShellLabel(u"lblStatus2"_s, QString(), status);
    m_lblStatus1 = new TShellLabel(u"lblStatus1"_s, QString(), status);
    m_lblStatus1->setCursor(Qt::PointingHandCursor);
    statusRow->addWidget(m_lblStatus2);
    statusRow->addSpacing(16);
    statusRow->addWidget(m_lblStatus1);
    stripRow->addWidget(status);
    layout->addWidget(strip);

    m_pgcAll = new CurrentPageStack(central);
    m_pgcAll->setObjectName(u"pgcAll"_s);
    m_page = new InvoicePage(m_invoice, !m_state.WarehouseOnlyMode, m_pgcAll);
    m_pgcAll->addWidget(m_page);
    m_customerPage = new CustomerPage(m_invoice, action(u"actShowCustInfo"_s), action(u"actCust"_s), m_pgcAll);
    m_edtCustCaption = m_customerPage->captionEdit();
    m_customerStrip = new CustomerStrip(m_customerPage->selectAction(), m_page);
    static_cast<QVBoxLayout *>(m_page->layout())->insertWidget(1, m_customerStrip);
    m_pgcAll->addWidget(m_customerPage);
    m_pgcAll->addWidget(buildExplorerPage());
    m_pgcAll->addWidget(buildSellerPage());
    m_pgcAll->addWidget(placeholderPage(u"tsPreview"_s, Durvan::ShellTexts::RibbonTabPreview()));
    layout->addWidget(m_pgcAll, 1);

    for (const QString &text : {Durvan::ShellTexts::PageTabEdit(), Durvan::ShellTexts::PageTabCustomer(),
                                Durvan::ShellTexts::PageTabFiles(), Durvan::ShellTexts::PageTabSeller()})
        m_dtsMain->addTab(text);
    connect(m_dtsMain, &QTabBar::currentChanged, this, &TfrmDurvanMain::onPageTabChanged);
}
