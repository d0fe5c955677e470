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

#include "documents/DocumentTexts.h"
#include "explorer/ExplorerTabTexts.h"
#include "explorer/qvxTexts.h"
#include "foundation/QVTheme.h"
#include "foundation/SettingSwitch.h"
#include "foundation/widgets/ShellControls.h"
#include "output/SheetPrintSettings.h"
#include "shell/MainSettings.h"
#include "shell/ShellTexts.h"
#include "shell/parties/PartyTexts.h"
#include "shell/parties/widgets/CustomerPage.h"
#include "shell/parties/widgets/PartyPages.h"
#include "shell/parties/widgets/SellerPage.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/ExplorerPage.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/LazyPage.h"
#include "shell/widgets/TDirectoryTree.h"
#include "shell/widgets/TFontNameBox.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/window_api/TAction.h"
#include "tax/LevycoreProperties.h"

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
    TAction *MainWindowActions::*member;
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
const QString G_TAX = u"سامانه مودیان"_s;
const QString G_SMS = u"سرویس پیامک"_s;
const QString G_OPTIONS = u"تنظیمات"_s;
const QString G_NUMBERING = u"شماره گذاری"_s;
const QString G_VIEW = u"نمایش"_s;
const QString G_ENTRY = u"ورود اطلاعات"_s;
const QString G_FILTER = u"فیلتر"_s;
const QString G_EDIT = u"ویرایش"_s;
const QString G_PAGES = u"صفحات"_s;
const QString G_ZOOM = u"بزرگنمایی"_s;

using SP = QStyle::StandardPixmap;

// The member and its name side by side, so the two cannot drift apart.
#define ACTION(name) &MainWindowActions::name, QStringLiteral(#name)

// One row an action, as the ribbon shows it; kept in columns by hand. Keys are written out: a
// platform's standard key may be empty under a plain window manager (Save As is, outside KDE and
// GNOME).
// clang-format off
const QList<ActionDef> &actionDefs()
{
    static const QList<ActionDef> defs{
        {ACTION(acNew), Tab::General, G_FILE, Size::Large, false, SP::SP_FileIcon, {}, QKeySequence(u"Ctrl+N"_s)},
        {ACTION(acOpen), Tab::General, G_FILE, Size::Large, false, SP::SP_DialogOpenButton, {}, QKeySequence(u"Ctrl+O"_s)},
        {ACTION(acSave), Tab::General, G_FILE, Size::Large, false, SP::SP_DialogSaveButton, {}, QKeySequence(u"Ctrl+S"_s)},
        {ACTION(acSaveAs), Tab::General, G_FILE, Size::Small, false, SP::SP_DialogSaveButton, {}, QKeySequence(u"Ctrl+Shift+S"_s)},
        {ACTION(actSaveAsTemplate), Tab::General, G_FILE, Size::Small, false, SP::SP_FileDialogDetailedView, {}, {}},
        {ACTION(actSaveAsInCustFolder), Tab::General, G_FILE, Size::Small, false, SP::SP_DirIcon, {}, {}},
        {ACTION(actSaveAsFilter), Tab::General, G_FILE, Size::Small, false, SP::SP_FileDialogListView, {}, {}},
        {ACTION(actChangeSetPass), Tab::General, G_FILE, Size::Small, false, SP::SP_MessageBoxWarning, {}, {}},
        {ACTION(actOpenInterface), Tab::General, G_FILE, Size::Small, false, SP::SP_FileDialogStart, {}, {}},
        {ACTION(actTemplateSelect), Tab::General, G_FILE, Size::Small, false, SP::SP_FileDialogContentsView, u"برگ الگو"_s, {}},
        {ACTION(actOpenAuto), Tab::None, {}, Size::Hidden, false, SP::SP_DialogOpenButton, {}, {}},
        {ACTION(actSaveAuto), Tab::None, {}, Size::Hidden, false, SP::SP_DialogSaveButton, {}, {}},
        {ACTION(actCust), Tab::General, G_DATA, Size::Large, false, SP::SP_DirHomeIcon, {}, {}},
        {ACTION(actBank), Tab::General, G_DATA, Size::Large, false, SP::SP_DriveHDIcon, {}, QKeySequence(u"F5"_s)},
        {ACTION(actQSBankShow), Tab::General, G_DATA, Size::Small, true, SP::SP_FileDialogListView, {}, {}},
        {ACTION(actImportExcel), Tab::General, G_DATA, Size::Small, false, SP::SP_ArrowDown, {}, {}},
        {ACTION(actOpenWithoutInterface), Tab::General, G_DATA, Size::Small, false, SP::SP_FileLinkIcon, {}, {}},
        {ACTION(actCalculator), Tab::General, G_TOOLS, Size::Large, false, SP::SP_ComputerIcon, {}, QKeySequence(u"Ctrl+F2"_s)},
        {ACTION(actCalculatorWithEdit), Tab::None, {}, Size::Hidden, false, SP::SP_ComputerIcon, {}, QKeySequence(u"F2"_s)},
        {ACTION(actBackupMenu), Tab::General, G_TOOLS, Size::Small, false, SP::SP_DriveFDIcon, {}, {}},
        {ACTION(actShowIntro), Tab::General, G_TOOLS, Size::Small, false, SP::SP_MessageBoxInformation, {}, {}},
        {ACTION(actShowHelp), Tab::General, G_TOOLS, Size::Small, false, SP::SP_DialogHelpButton, u"راهنما"_s, QKeySequence(u"F1"_s)},

        {ACTION(acPreview), Tab::Output, G_PRINT, Size::Large, false, SP::SP_FileDialogContentsView, Durvan::ShellTexts::RibbonTabPreview(), {}},
        {ACTION(acPrint), Tab::Output, G_PRINT, Size::Large, false, SP::SP_ComputerIcon, u"چاپ"_s, QKeySequence(u"Ctrl+P"_s)},
        {ACTION(actFastAndMultiPrint), Tab::Output, G_PRINT, Size::Small, false, SP::SP_MediaSeekForward, u"چاپ سریع"_s, {}},
        {ACTION(actMultiPrinterSettings), Tab::Output, G_PRINT, Size::Small, false, SP::SP_FileDialogDetailedView, u"تنظیم چاپگرها"_s, {}},
        {ACTION(actSelCurPrintReport), Tab::None, {}, Size::Hidden, true, SP::SP_FileIcon, {}, {}},
        {ACTION(actSelOtherPrintReport), Tab::None, {}, Size::Hidden, true, SP::SP_FileIcon, {}, {}},
        {ACTION(actSelPrintReport), Tab::None, {}, Size::Hidden, false, SP::SP_FileIcon, {}, {}},
        {ACTION(actPDF), Tab::Output, G_EXPORT, Size::Small, false, SP::SP_FileIcon, {}, {}},
        {ACTION(actXLS), Tab::Output, G_EXPORT, Size::Small, false, SP::SP_FileIcon, {}, {}},
        {ACTION(actDOC), Tab::Output, G_EXPORT, Size::Small, false, SP::SP_FileIcon, {}, {}},
        {ACTION(actHTML), Tab::Output, G_EXPORT, Size::Small, false, SP::SP_FileIcon, {}, {}},
        {ACTION(actJPG), Tab::Output, G_EXPORT, Size::Small, false, SP::SP_FileIcon, {}, {}},
        {ACTION(actBMP), Tab::Output, G_EXPORT, Size::Small, false, SP::SP_FileIcon, {}, {}},
        {ACTION(actGIF), Tab::Output, G_EXPORT, Size::Small, false, SP::SP_FileIcon, {}, {}},
        {ACTION(actTaxSend), Tab::Output, G_TAX, Size::Large, false, SP::SP_ArrowUp, {}, {}},
        {ACTION(actTaxStatus), Tab::Output, G_TAX, Size::Small, false, SP::SP_MessageBoxInformation, {}, {}},
        {ACTION(actQTaxStatus), Tab::Output, G_TAX, Size::Small, false, SP::SP_DialogApplyButton, {}, {}},
        {ACTION(actServiceSendSMS), Tab::Output, G_SMS, Size::Small, false, SP::SP_MessageBoxQuestion, {}, {}},
        {ACTION(actServiceSendSMSAd), Tab::Output, G_SMS, Size::Small, false, SP::SP_MessageBoxQuestion, {}, {}},
        {ACTION(actServiceStatus), Tab::Output, G_SMS, Size::Small, false, SP::SP_MessageBoxInformation, {}, {}},
        {ACTION(actCardPayDoPay), Tab::Output, G_SERVICES, Size::Large, false, SP::SP_DialogApplyButton, u"پرداخت با کارتخوان"_s, QKeySequence(u"F12"_s)},
        {ACTION(actCardPayAddDevice), Tab::Output, G_SERVICES, Size::Small, false, SP::SP_FileDialogNewFolder, {}, {}},

        {ACTION(actShowOptionsForm), Tab::Settings, G_OPTIONS, Size::Large, false, SP::SP_FileDialogDetailedView, Durvan::ShellTexts::RibbonTabSettings(), {}},
        {ACTION(actDarkMode), Tab::Settings, G_OPTIONS, Size::Large, true, SP::SP_DesktopIcon, u"حالت تیره"_s, {}},
        {ACTION(actMute), Tab::Settings, G_OPTIONS, Size::Small, true, SP::SP_MediaVolumeMuted, u"بی صدا"_s, {}},
        {ACTION(actMiladiDate), Tab::Settings, G_OPTIONS, Size::Small, true, SP::SP_FileDialogInfoView, u"تاریخ میلادی"_s, {}},
        {ACTION(actNewNumberConfirm), Tab::Settings, G_NUMBERING, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actNewNumberNew), Tab::Settings, G_NUMBERING, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actNewNumberSaveAs), Tab::Settings, G_NUMBERING, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actNewNumberPrint), Tab::Settings, G_NUMBERING, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actNewNumberExport), Tab::Settings, G_NUMBERING, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actNewNumberForOneFile), Tab::Settings, G_NUMBERING, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actShowBackRow), Tab::Settings, G_VIEW, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actShowComInfo), Tab::Settings, G_VIEW, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actShowCustInfo), Tab::Settings, G_VIEW, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actHideCountSum), Tab::Settings, G_VIEW, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actHideTopCustInfo), Tab::Settings, G_VIEW, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actShowEmptyCustMsg), Tab::Settings, G_VIEW, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actShowECBBorder), Tab::Settings, G_VIEW, Size::Menu, true, SP::SP_DialogYesButton, u"خط جدا کننده فیلدها"_s, {}},
        {ACTION(actPrintRemark), Tab::Settings, G_PRINT, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actPrinterEx), Tab::Settings, G_PRINT, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actRotateOutput), Tab::Settings, G_PRINT, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actForcePersianNumberInPDF), Tab::Settings, G_PRINT, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actUseBarcode), Tab::Settings, G_ENTRY, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actQBank), Tab::Settings, G_ENTRY, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actRoundSums), Tab::Settings, G_ENTRY, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actClearCustInfoWithInterface), Tab::Settings, G_ENTRY, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},
        {ACTION(actCardPayConverToRial), Tab::Settings, G_ENTRY, Size::Menu, true, SP::SP_DialogYesButton, {}, {}},

        {ACTION(actExpShowPreview), Tab::Files, G_VIEW, Size::Large, true, SP::SP_FileDialogContentsView, {}, {}},
        {ACTION(actExpViewDetails), Tab::Files, G_VIEW, Size::Small, true, SP::SP_FileDialogDetailedView, {}, {}},
        {ACTION(actExpViewList), Tab::Files, G_VIEW, Size::Small, true, SP::SP_FileDialogListView, {}, {}},
        {ACTION(actExpViewMedium), Tab::Files, G_VIEW, Size::Small, true, SP::SP_FileDialogInfoView, {}, {}},
        {ACTION(actExpViewLarge), Tab::Files, G_VIEW, Size::Small, true, SP::SP_FileDialogInfoView, Durvan::ExplorerTabTexts::ViewLarge(), {}},
        {ACTION(actExpViewExLarge), Tab::Files, G_VIEW, Size::Small, true, SP::SP_FileDialogInfoView, {}, {}},
        {ACTION(actExpViewGalery), Tab::Files, G_VIEW, Size::Small, true, SP::SP_FileDialogInfoView, {}, {}},
        {ACTION(actExpViewGaleryLarge), Tab::Files, G_VIEW, Size::Small, true, SP::SP_FileDialogInfoView, {}, {}},
        {ACTION(actExpExtAll), Tab::Files, G_FILTER, Size::Menu, true, SP::SP_FileIcon, Durvan::ExplorerTabTexts::FilterAll(), {}},
        {ACTION(actExpExtDurvan), Tab::Files, G_FILTER, Size::Menu, true, SP::SP_FileIcon, {}, {}},
        {ACTION(actExpExtDoc), Tab::Files, G_FILTER, Size::Menu, true, SP::SP_FileIcon, {}, {}},
        {ACTION(actExpExtImage), Tab::Files, G_FILTER, Size::Menu, true, SP::SP_FileIcon, {}, {}},
        {ACTION(actExpExtMusic), Tab::Files, G_FILTER, Size::Menu, true, SP::SP_FileIcon, {}, {}},
        {ACTION(actExpExtVideo), Tab::Files, G_FILTER, Size::Menu, true, SP::SP_FileIcon, {}, {}},
        {ACTION(actExpExtCAD), Tab::Files, G_FILTER, Size::Menu, true, SP::SP_FileIcon, {}, {}},
        {ACTION(actExpNewFolder), Tab::Files, G_EDIT, Size::Large, false, SP::SP_FileDialogNewFolder, Durvan::ExplorerTabTexts::NewFolder(), {}},
        {ACTION(actExpRename), Tab::Files, G_EDIT, Size::Small, false, SP::SP_FileLinkIcon, Durvan::ExplorerTabTexts::Rename(), {}},
        {ACTION(actEditCopy), Tab::Files, G_EDIT, Size::Small, false, SP::SP_FileDialogContentsView, Durvan::ExplorerTexts::EditCopy(), QKeySequence(u"Ctrl+C"_s)},
        {ACTION(actEditPaste), Tab::Files, G_EDIT, Size::Small, false, SP::SP_DialogSaveButton, Durvan::ExplorerTexts::EditPaste(), QKeySequence(u"Ctrl+V"_s)},
        {ACTION(actEditSelectAll), Tab::Files, G_EDIT, Size::Small, false, SP::SP_DialogApplyButton, Durvan::ExplorerTexts::EditSelectAll(), QKeySequence(u"Ctrl+A"_s)},
        {ACTION(actEditDelete), Tab::Files, G_EDIT, Size::Small, false, SP::SP_TrashIcon, Durvan::ExplorerTexts::EditDelete(), QKeySequence(Qt::Key_Delete)},

        {ACTION(acExitPreview), Tab::Preview, G_PRINT, Size::Large, false, SP::SP_DialogCloseButton, u"بستن پیش نمایش"_s, QKeySequence(Qt::Key_Escape)},
        {ACTION(acPageFirst), Tab::Preview, G_PAGES, Size::Small, false, SP::SP_MediaSkipForward, u"صفحه اول"_s, {}},
        {ACTION(acPagePrv), Tab::Preview, G_PAGES, Size::Small, false, SP::SP_MediaSeekForward, u"صفحه قبل"_s, {}},
        {ACTION(acPageNext), Tab::Preview, G_PAGES, Size::Small, false, SP::SP_MediaSeekBackward, u"صفحه بعد"_s, {}},
        {ACTION(acPageLast), Tab::Preview, G_PAGES, Size::Small, false, SP::SP_MediaSkipBackward, u"صفحه آخر"_s, {}},
        {ACTION(acZoomIn), Tab::Preview, G_ZOOM, Size::Small, false, SP::SP_ArrowUp, u"بزرگنمایی"_s, {}},
        {ACTION(acZoomOut), Tab::Preview, G_ZOOM, Size::Small, false, SP::SP_ArrowDown, u"کوچکنمایی"_s, {}},
        {ACTION(acSWidth), Tab::Preview, G_ZOOM, Size::Small, false, SP::SP_TitleBarMaxButton, u"عرض صفحه"_s, {}},
        {ACTION(acSHeight), Tab::Preview, G_ZOOM, Size::Small, false, SP::SP_TitleBarNormalButton, u"کل صفحه"_s, {}},

        // On the application menu.
        {ACTION(actAbout), Tab::None, {}, Size::Hidden, false, SP::SP_MessageBoxInformation, u"درباره دوروان"_s, {}},
        {ACTION(actGoOnlineHelp), Tab::None, {}, Size::Hidden, false, SP::SP_DialogHelpButton, u"راهنمای آنلاین"_s, {}},
        {ACTION(actWebsite), Tab::None, {}, Size::Hidden, false, SP::SP_DesktopIcon, u"وب سایت"_s, {}},
        {ACTION(actExit), Tab::None, {}, Size::Hidden, false, SP::SP_DialogCloseButton, {}, {}},

        // The remark the advertisement strip hands over; sheets read its caption.
        {ACTION(actRemark), Tab::None, {}, Size::Hidden, false, SP::SP_FileIcon, {}, {}},
        // Switches kept with the settings and set from the options.
        {ACTION(actAutoCorrect), Tab::None, {}, Size::Hidden, true, SP::SP_FileIcon, {}, {}},
        {ACTION(actAutoSizeCols), Tab::None, {}, Size::Hidden, true, SP::SP_FileIcon, {}, {}},
        // Shown in the grid's menu.
        {ACTION(actAutoHeightRows), Tab::None, {}, Size::Hidden, true, SP::SP_FileIcon, Durvan::DocumentTexts::MenuAutoHeight, {}},
        {ACTION(actDisableTaxability), Tab::None, {}, Size::Hidden, true, SP::SP_FileIcon, {}, {}},
    };
    return defs;
}
#undef ACTION
// clang-format on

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

// One ribbon page's groups of commands, from the table above.
void fillRibbonPage(TQVRibbon &ribbon, const MainWindowActions &actions, const QIcon &menuIcon, QWidget *page, Tab tab)
{
    QHash<QString, TQVRibbonGroup *> groups;
    QHash<QString, QMenu *> menus;
    for (const ActionDef &def : actionDefs())
    {
        if (def.tab != tab)
            continue;
        TQVRibbonGroup *&group = groups[def.group];
        if (!group)
            group = ribbon.addGroup(page, def.group);
        QAction *act = actions.*def.member;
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
                menu = group->addMenuButton(def.group, menuIcon);
            menu->addAction(act);
        }
    }
}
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
        m_actions.*def.member = act;
        m_actions.byName.insert(def.name, act);
    }
}

void TfrmDurvanMain::buildRibbon()
{
    // Made in its place: moving a built ribbon under the styled panel would style it again.
    m_ribbon = new TQVRibbon(centralWidget());
    connect(m_ribbon, &TQVRibbon::currentTabChanged, m_events, &MainWindowEvents::ribbonTabChanged);
    const QList<std::pair<Tab, QString>> tabs{{Tab::General, Durvan::ShellTexts::RibbonTabGeneral()},
                                              {Tab::Output, Durvan::ShellTexts::RibbonTabOutput()},
                                              {Tab::Settings, Durvan::ShellTexts::RibbonTabSettings()},
                                              {Tab::Files, Durvan::ShellTexts::RibbonTabFiles()},
                                              {Tab::Preview, Durvan::ShellTexts::RibbonTabPreview()}};
    const QStringList pageNames{u"rbnpgGeneral"_s, u"rbnpgOutput"_s, u"rbnpgSettings"_s, u"rbnpgFiles"_s,
                                u"rbnpgPreview"_s};
    QList<QWidget *> pages;
    for (qsizetype t = 0; t < tabs.size(); ++t)
        pages.append(m_ribbon->addPage(pageNames.at(t), tabs.at(t).second));
    m_rbnpgOutput = pages.at(1);
    m_rbnpgPreview = pages.last();
    // The start shows the first page; the others are filled when one of them is first chosen.
    const QIcon menuIcon = m_styleIcons.icon(SP::SP_FileDialogDetailedView);
    fillRibbonPage(*m_ribbon, m_actions, menuIcon, pages.first(), tabs.first().first);
    // The printout's font, kept per sheet: the sheet's loading shows it before its page is made.
    auto *fontBox = new TFontNameBox(pages.at(2));
    m_cmbFontName = fontBox;
    connect(fontBox, &QComboBox::textActivated, this,
            [this](const QString &text) { m_printSettings->setFontName(text); });
    m_ribbon->fillPagesLater([this, pages, tabs, fontBox, menuIcon] {
        for (qsizetype t = 1; t < tabs.size(); ++t)
            fillRibbonPage(*m_ribbon, m_actions, menuIcon, pages.at(t), tabs.at(t).first);
        m_ribbon->addGroup(pages.at(2), u"قلم"_s)->addControl(fontBox);
        // The preview prints from its own tab too.
        m_ribbon->addGroup(m_rbnpgPreview, G_PRINT)->addLargeButton(m_actions.acPrint);
    });

    QMenu *menu = m_ribbon->applicationMenu();
    for (TAction *act : {m_actions.acNew, m_actions.acOpen, m_actions.acSave, m_actions.acSaveAs})
        menu->addAction(act);
    menu->addSeparator();
    m_recentMenu = menu->addMenu(Durvan::ShellTexts::RecentFilesMenu());
    m_recentMenu->setObjectName(u"mnuRecents"_s);
    menu->addSeparator();
    for (TAction *act : {m_actions.actShowHelp, m_actions.actGoOnlineHelp, m_actions.actWebsite, m_actions.actAbout})
        menu->addAction(act);
    menu->addSeparator();
    menu->addAction(m_actions.actExit);

    // The toolbar's own buttons until the user has chosen others.
    for (TAction *act : {m_actions.acNew, m_actions.acOpen, m_actions.acSave, m_actions.acPreview, m_actions.acPrint})
        m_ribbon->quickAccessBar()->addAction(act);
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

QWidget *TfrmDurvanMain::buildSellerPage(QWidget *place)
{
    m_sellerPage = new SellerPage(m_actions.actShowComInfo,
                                  SettingSwitch(*m_printSettings, &SheetPrintSettings::ShowComInfo,
                                                &SheetPrintSettings::showComInfoChanged),
                                  {m_services.TaxProductionAddress, TaxSandboxAddress()}, place);
    if (m_partyPages)
        m_partyPages->attachSellerPage(*m_sellerPage);
    return m_sellerPage;
}

QWidget *TfrmDurvanMain::buildExplorerPage(QWidget *place)
{
    m_explorerPage = new TExplorerPage(
        m_actions, SettingSwitch(*m_settings, &MainSettings::ExpShowPreview, &MainSettings::expShowPreviewChanged),
        place);
    m_expDirectoryTree = m_explorerPage->directoryTree();
    connect(m_explorerPage, &TExplorerPage::shown, this, [this] {
        if (m_ribbonTabBeforeFiles < 0)
            m_ribbonTabBeforeFiles = m_ribbon->currentTab() == 3 ? 0 : m_ribbon->currentTab();
        m_ribbon->setCurrentTab(3);
    });
    createFolderView();
    return m_explorerPage;
}

TExplorerPage *TfrmDurvanMain::explorerPage() const
{
    m_explorerPlace->page();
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
    // The customer page shows the invoice's values and is made when first shown; the strip above
    // the grid offers its "select" from the start.
    auto *selectCustomer = new QAction(Durvan::PartyTexts::SelectCustomer(), this);
    selectCustomer->setObjectName(u"actSelectCust"_s);
    m_selectCustomer = selectCustomer;
    m_actions.actCust->setText(Durvan::PartyTexts::ManageCustomers());
    m_customerStrip = new CustomerStrip(selectCustomer, m_page);
    static_cast<QVBoxLayout *>(m_page->layout())->insertWidget(1, m_customerStrip);
    m_customerPlace = new LazyPage(
        u"tsCustumer"_s,
        [this, selectCustomer](QWidget *place) {
            m_customerPage = new CustomerPage(m_invoice, selectCustomer, m_actions.actShowCustInfo,
                                              SettingSwitch(*m_printSettings, &SheetPrintSettings::ShowCustInfo,
                                                            &SheetPrintSettings::showCustInfoChanged),
                                              m_actions.actCust, place);
            if (m_partyPages)
                m_partyPages->attachCustomerPage(*m_customerPage);
            return m_customerPage;
        },
        m_pgcAll);
    m_pgcAll->addWidget(m_customerPlace);
    // The files ribbon's choices are the window's from the start; the files page, its folder
    // tree and its folder view are made when first shown.
    GroupFilesActions(m_actions, this);
    m_explorerPlace = new LazyPage(
        u"tsExplorer"_s, [this](QWidget *place) { return buildExplorerPage(place); }, m_pgcAll);
    // The files ribbon's new folder and rename answer from the first click: they bring the files
    // page up (made then, when it was not yet) and act on the folder it shows.
    using FilesCommand = void (TExplorerPage::*)();
    for (const auto &[action, command] :
         {std::pair<TAction *, FilesCommand>{m_actions.actExpNewFolder, &TExplorerPage::actExpNewFolderExecute},
          std::pair<TAction *, FilesCommand>{m_actions.actExpRename, &TExplorerPage::actExpRenameExecute}})
    {
        connect(action, &QAction::triggered, this, [this, command] {
            ShowPage(tsExplorer);
            (explorerPage()->*command)();
        });
    }
    m_pgcAll->addWidget(m_explorerPlace);
    // The seller page shows the chosen profile, the settings and the invoice's heading, and is
    // made when first shown.
    m_sellerPlace = new LazyPage(
        u"tsShoper"_s, [this](QWidget *place) { return buildSellerPage(place); }, m_pgcAll);
    m_pgcAll->addWidget(m_sellerPlace);
    m_pgcAll->addWidget(placeholderPage(u"tsPreview"_s, Durvan::ShellTexts::RibbonTabPreview()));
    layout->addWidget(m_pgcAll, 1);

    for (const QString &text : {Durvan::ShellTexts::PageTabEdit(), Durvan::ShellTexts::PageTabCustomer(),
                                Durvan::ShellTexts::PageTabFiles(), Durvan::ShellTexts::PageTabSeller()})
        m_dtsMain->addTab(text);
    connect(m_dtsMain, &QTabBar::currentChanged, this, &TfrmDurvanMain::onPageTabChanged);
    // The files page brings its own ribbon tab; leaving it for an editing page takes the ribbon
    // back to the tab it stood on before, as the preview does on its way out.
    connect(m_pgcAll, &QStackedWidget::currentChanged, this, [this](int page) {
        if (page == tsExplorer || page == tsPreview || m_ribbonTabBeforeFiles < 0)
            return;
        if (m_ribbon->currentTab() == 3)
            m_ribbon->setCurrentTab(m_ribbonTabBeforeFiles);
        m_ribbonTabBeforeFiles = -1;
    });
}
