/*
 * Runs the first-run wizard: a theme page and a folder page held in a stacked widget, with Next
 * and Back moving between them through RequestsWizard. Each time a page is shown or its field
 * changes, UpdateStatus hands that page's setting to the host callbacks and takes the buttons'
 * captions and states from the wizard. Escape and the window's close are refused until Next on the
 * last page sets m_finished. ShowRequests builds an application-modal instance that deletes itself
 * on close and centres it on the main window.
 */
#include "toolwindows/widgets/UnitfrmRequests.h"

#include <utility>

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/QVTheme.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVHelpButton.h"
#include "toolwindows/ToolWindowTexts.h"
#include "toolwindows/widgets/ToolWindowPictures.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int CLIENT_WIDTH = 728;
constexpr int CLIENT_HEIGHT = 447;
constexpr int PREVIEW_SIZE = 150;

QString shownText(QString text)
{
    // Labels show the texts with line feeds only, so a CRLF pair does not render as two breaks.
    return text.replace(u"\r\n"_s, u"\n"_s);
}

// The explanation under the folder field.
QString folderExplanation()
{
    return u"این پوشه ریشه زبانه «فایلها» در پنجره اصلی است و آن زبانه در همین پوشه باز می‌شود؛ اگر پوشه نباشد، "
           u"همان بار اول ساخته می‌شود. هر مشتری/متقاضی/پروژه در آن زیرپوشه‌ای به نام کد خود دارد و فایلهای بسیاری "
           u"از قالبهای رایج را می‌توانید همانجا و بدون نرم افزار دیگری پیش نمایش کنید."_s;
}

// A picture that checks its theme button when clicked.
class PreviewPicture final : public QLabel
{
public:
    // The button is not owned here; it belongs to the page, as the picture does.
    PreviewPicture(const QPixmap &picture, QRadioButton *button, QWidget *parent) : QLabel(parent), m_button(button)
    {
        setPixmap(picture);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only the left button acts, and other presses are not passed on. click() emits clicked,
        // so onThemeClicked runs as if the radio button itself were pressed.
        if (event->button() == Qt::LeftButton)
            m_button->click();
    }

private:
    QRadioButton *m_button;
};
} // namespace

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the usual close and
// minimise buttons.
TfrmRequests::TfrmRequests(TRequestsHost host, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_host(std::move(host))
{
    using namespace Durvan::ToolWindowTexts;
    setObjectName(u"frmRequests"_s);
    setWindowTitle(RequestsCaption());
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    setAutoFillBackground(true);
    // Set before the pages are built, so every child inherits the wizard's palette from the start.
    followTheme();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(u"pgcRequests"_s);
    // SetWizardPage selects a page by the integer value of TRequestPages, so pages must be added
    // here in that enum's order.
    m_pages->addWidget(buildThemePage());
    m_pages->addWidget(buildFolderPage());
    layout->addWidget(m_pages, 1);

    auto *buttons = new QHBoxLayout;
    m_btnNext = new TQVColorButton(this);
    m_btnNext->setObjectName(u"btnNext"_s);
    m_btnNext->setCaption(WizardNext());
    m_btnNext->setFixedSize(110, 34);
    m_btnBack = new TQVColorButton(this);
    m_btnBack->setObjectName(u"btnBack"_s);
    m_btnBack->setCaption(WizardBack());
    m_btnBack->setFixedSize(110, 34);
    // UpdateStatus sets the real state each time a page is shown.
    m_btnBack->setEnabled(false);
    // Right to left: Next stands at the bottom right, Back at the bottom left.
    buttons->addWidget(m_btnNext);
    buttons->addStretch();
    buttons->addWidget(m_btnBack);
    layout->addLayout(buttons);
    connect(m_btnNext, &TQVColorButton::OnClick, this, &TfrmRequests::btnNextClick);
    connect(m_btnBack, &TQVColorButton::OnClick, this, &TfrmRequests::btnBackClick);
    // Tab walks the page's fields, then Next, then Back.
    const QList<QWidget *> order = {m_rbLight, m_rbDark, m_edtFolder, m_btnFolderHelp, m_btnNext, m_btnBack};
    // Each pair links a widget to the one before it. The list is read after both pages are built,
    // since the members are null until then.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

QWidget *TfrmRequests::buildThemePage()
{
    using namespace Durvan::ToolWindowTexts;
    auto *page = new QWidget;
    page->setObjectName(u"tsDarkMode"_s);
    auto *column = new QVBoxLayout(page);
    auto *pictures = new QHBoxLayout;
    m_rbLight = new QRadioButton(ThemeLight(), page);
    m_rbLight->setObjectName(u"rbLight"_s);
    // The radio buttons share a parent, so they are exclusive. With Light checked at the start,
    // one of them stays checked, and the argument passed to status() is true from here on.
    m_rbLight->setChecked(true);
    m_rbDark = new QRadioButton(ThemeDark(), page);
    m_rbDark->setObjectName(u"rbDark"_s);
    pictures->addStretch();
    // Each pass builds one column for one choice: its preview above and its button below. The flag
    // picks the dark or light preview.
    for (auto [button, dark] : {std::pair{m_rbLight, false}, std::pair{m_rbDark, true}})
    {
        auto *choice = new QVBoxLayout;
        auto *picture =
            new PreviewPicture(Durvan::ThemePreviewPicture(dark, QSize(PREVIEW_SIZE, PREVIEW_SIZE)), button, page);
        picture->setObjectName(dark ? u"imgDark"_s : u"imgLight"_s);
        choice->addWidget(picture, 0, Qt::AlignHCenter);
        choice->addWidget(button, 0, Qt::AlignHCenter);
        pictures->addLayout(choice);
        pictures->addSpacing(40);
        // clicked fires only on a user click or click(), not on setChecked, so setting a button
        // from code neither stores the setting nor changes the theme.
        connect(button, &QRadioButton::clicked, this, &TfrmRequests::onThemeClicked);
    }
    pictures->addStretch();
    column->addStretch();
    column->addLayout(pictures);
    column->addSpacing(24);
    auto *note = new QLabel(shownText(ThemeNote()), page);
    note->setObjectName(u"lblThemeNote"_s);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    column->addStretch();
    return page;
}

QWidget *TfrmRequests::buildFolderPage()
{
    using namespace Durvan::ToolWindowTexts;
    auto *page = new QWidget;
    page->setObjectName(u"tsUserRootFolder"_s);
    auto *column = new QVBoxLayout(page);
    auto *picture = new QLabel(page);
    picture->setObjectName(u"imgFolder"_s);
    // The picture is 48 px narrower than the dialog (728 - 48 = 680), leaving room for the
    // margins.
    picture->setPixmap(Durvan::FolderPagePicture(QSize(CLIENT_WIDTH - 48, 130)));
    column->addWidget(picture, 0, Qt::AlignHCenter);

    auto *labelRow = new QHBoxLayout;
    auto *label = new QLabel(shownText(FolderLabel()), page);
    label->setObjectName(u"lblFolder"_s);
    auto *help = new TQVHelpButton(page);
    help->setObjectName(u"btnFolderHelp"_s);
    m_btnFolderHelp = help;
    help->setProperty("HelpKeyword", u"file-manager.file-manager"_s);
    labelRow->addWidget(label);
    labelRow->addStretch();
    labelRow->addWidget(help, 0, Qt::AlignTop);
    column->addLayout(labelRow);

    m_edtFolder = new QLineEdit(page);
    m_edtFolder->setObjectName(u"edtUserRootFolder"_s);
    m_edtFolder->setReadOnly(true);
    // A path reads left to right; its button stands at the right end.
    m_edtFolder->setLayoutDirection(Qt::LeftToRight);
    // This setText comes before the textChanged connection below, so it does not store anything
    // yet.
    m_edtFolder->setText(Durvan::DefaultCustsRootPath());
    QAction *browse =
        m_edtFolder->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    browse->setObjectName(u"actSelectFolder"_s);
    connect(browse, &QAction::triggered, this, &TfrmRequests::chooseFolder);
    // The edit is read-only: the keys that open a list open the folder dialog.
    browse->setShortcuts({QKeySequence(Qt::Key_F4), QKeySequence(Qt::AltModifier | Qt::Key_Down)});
    // The shortcuts act only while the edit has focus, so F4 elsewhere in the program is left
    // alone.
    browse->setShortcutContext(Qt::WidgetShortcut);
    connect(m_edtFolder, &QLineEdit::textChanged, this, &TfrmRequests::UpdateStatus);
    column->addWidget(m_edtFolder);
    // The help is reached by Tab after the page's field, before the wizard's buttons.
    help->setFocusPolicy(Qt::TabFocus);
    // The constructor later sets the full order again, extending this pair to the wizard's
    // buttons.
    QWidget::setTabOrder(m_edtFolder, help);

    auto *explanation = new QLabel(folderExplanation(), page);
    explanation->setObjectName(u"lblFolderNote"_s);
    explanation->setWordWrap(true);
    column->addWidget(explanation);
    column->addStretch();
    return page;
}

void TfrmRequests::SetWizardPages(TRequestsPage pages)
{
    // An empty list leaves the wizard and the current page as they were.
    if (pages.isEmpty())
        return;
    m_wizard.SetWizardPages(pages);
    // The wizard picks which of the given pages comes first.
    SetWizardPage(m_wizard.page());
}

void TfrmRequests::SetWizardPage(TRequestPages page)
{
    m_wizard.SetWizardPage(page);
    m_pages->setCurrentIndex(static_cast<int>(page));
    // Showing a page stores its setting at once (see UpdateStatus), even if the user changes
    // nothing.
    UpdateStatus();
    focusPage();
}

void TfrmRequests::focusPage()
{
    // On the theme page, focus goes to whichever button is checked, so arrow keys start from the
    // current choice.
    if (m_wizard.page() == TRequestPages::rpDarkMode)
        (m_rbDark->isChecked() ? m_rbDark : m_rbLight)->setFocus(Qt::OtherFocusReason);
    else
        m_edtFolder->setFocus(Qt::OtherFocusReason);
}

void TfrmRequests::UpdateStatus()
{
    // Only the shown page's setting is stored: the main settings on the theme page, the folder
    // text on the folder page. Because textChanged calls this too, every folder chosen is stored
    // as soon as it appears.
    if (m_wizard.page() == TRequestPages::rpDarkMode)
    {
        if (m_host.SaveMainSettings)
            m_host.SaveMainSettings();
    }
    else if (m_host.StoreCustsRootPath)
    {
        m_host.StoreCustsRootPath(m_edtFolder->text());
    }
    // The wizard derives the Next caption and both enabled states from the page and whether a
    // theme is chosen.
    const RequestsWizard::Status status = m_wizard.status(m_rbLight->isChecked() || m_rbDark->isChecked());
    m_btnNext->setCaption(status.nextCaption);
    m_btnNext->setEnabled(status.nextEnabled);
    m_btnBack->setEnabled(status.backEnabled);
}

void TfrmRequests::btnNextClick()
{
    // next() returns false when there is no further page; only then does the wizard close.
    if (m_wizard.next())
    {
        SetWizardPage(m_wizard.page());
        return;
    }
    // Set before done(), so the reject and closeEvent guards no longer hold the dialog open.
    m_finished = true;
    done(QDialog::Accepted);
}

void TfrmRequests::btnBackClick()
{
    m_wizard.back();
    SetWizardPage(m_wizard.page());
}

void TfrmRequests::onThemeClicked()
{
    UpdateStatus();
    // The setting is stored before the theme is switched, and followTheme then reads the theme
    // that results.
    if (m_host.SetDarkMode)
        m_host.SetDarkMode(m_rbDark->isChecked());
    followTheme();
}

void TfrmRequests::followTheme()
{
    // The dark theme chosen on the first page darkens the wizard at once: it takes the
    // application's palette then; the light one keeps the wizard's own paler look.
    if (Durvan::CurrentTheme() == TQVTheme::mtDark)
    {
        setPalette(QPalette());
        return;
    }
    // Roles not set here keep their default-palette values.
    QPalette colours;
    colours.setColor(QPalette::Window, QColor(0xFA, 0xFA, 0xFA));
    colours.setColor(QPalette::WindowText, QColor(0x33, 0x33, 0x33));
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, QColor(0x22, 0x22, 0x22));
    colours.setColor(QPalette::ButtonText, QColor(0x22, 0x22, 0x22));
    setPalette(colours);
}

void TfrmRequests::chooseFolder()
{
    const QString title = Durvan::ToolWindowTexts::FolderDialogTitle();
    QString folder = m_edtFolder->text();
    // folder goes in as the current path and comes back as the choice. The host's picker is used
    // when it is given; otherwise the standard folder dialog is used.
    const bool chosen = m_host.SelectFolder ? m_host.SelectFolder(title, folder)
                                            : Durvan::SelectFolderDialog(title, folder, folder, this);
    // An empty answer keeps the old path. setText fires textChanged, which stores the new folder
    // through UpdateStatus.
    if (chosen && !folder.isEmpty())
        m_edtFolder->setText(folder);
}

void TfrmRequests::reject()
{
    // Escape and any other rejection are ignored until Next has finished the wizard.
    if (m_finished)
        QDialog::reject();
}

void TfrmRequests::keyPressEvent(QKeyEvent *event)
{
    // Enter goes on, as a wizard's default button does; a focused button takes its own Enter.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad modifier is masked off so keypad Enter counts. Enter with any other modifier goes
    // to the base handler.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
    {
        // Enter is consumed even when Next is disabled, so it never reaches the dialog's default
        // handling.
        if (m_btnNext->isEnabled())
            btnNextClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmRequests::closeEvent(QCloseEvent *event)
{
    // Closing from the window system is refused until the wizard has finished.
    if (m_finished)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

namespace Durvan
{
TfrmRequests *ShowRequests(QWidget *mainWindow, TRequestsHost host)
{
    // The pages still needed are decided from the options file.
    return ShowRequests(mainWindow, std::move(host), RequestPagesNeeded(OptionsIniPath()));
}

TfrmRequests *ShowRequests(QWidget *mainWindow, TRequestsHost host, TRequestsPage pages)
{
    // With no page needed, no window is made.
    if (pages.isEmpty())
        return nullptr;
    // On its own, not inside the main window: the window's theme passes recolour what it holds,
    // and the wizard follows the theme by the application's palette alone.
    auto *wizard = new TfrmRequests(std::move(host));
    // The window is deleted when it closes, so the returned pointer must not be used after that.
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->setWindowModality(Qt::ApplicationModal);
    wizard->SetWizardPages(pages);
    if (mainWindow)
        wizard->move(mainWindow->geometry().center() - wizard->rect().center());
    wizard->show();
    return wizard;
}
} // namespace Durvan
