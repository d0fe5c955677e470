#include "shell/parties/widgets/PartyPages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QUrl>

#include "books/FieldCaptions.h"
#include "books/IBooksServices.h"
#include "books/widgets/BooksControls.h"
#include "foundation/CappedFileRead.h"
#include "foundation/ColorUtils.h"
#include "foundation/Logging.h"
#include "foundation/PropertyStore.h"
#include "foundation/QVDialogRules.h"
#include "foundation/QVStringTools.h"
#include "foundation/QVTheme.h"
#include "foundation/SellerProfile.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "foundation/widgets/QVUI.h"
#include "foundation/widgets/ShellControls.h"
#include "sheet/Invoice.h"
#include "sheet/ShellPrompts.h"
#include "sheet/widgets/InvoiceHeaderBinder.h"
#include "shell/MainSettings.h"
#include "shell/ServiceAddresses.h"
#include "shell/SettingsWrites.h"
#include "shell/SheetControlNames.h"
#include "shell/ShellServices.h"
#include "shell/parties/PartyTexts.h"
#include "shell/parties/PartyValues.h"
#include "shell/parties/SellerProfiles.h"
#include "shell/parties/widgets/CustomerPage.h"
#include "shell/parties/widgets/PartyControls.h"
#include "shell/parties/widgets/SellerPage.h"
#include "shell/window_api/IMainWindow.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"
#include "shell/window_api/WindowNames.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Pairs each label's object name with the text it shows now, in the list's order.
QList<Durvan::CaptionLabel> captionLabels(const QList<TShellLabel *> &labels)
{
    QList<Durvan::CaptionLabel> list;
    for (const TShellLabel *label : labels)
        list.append({label->objectName(), label->text()});
    return list;
}

// Binds each key of the seller captions table to the page's label it names, in the table's order
// (the order the file keeps them in). Returns the keys no label answers for.
QStringList bindSellerCaptions(PropertyStore &store, const QList<TShellLabel *> &labels)
{
    QStringList unbound;
    for (const Durvan::PropertyStoreKey &key : Durvan::SellerCaptionKeys())
    {
        // The label name is the key up to its first dot: a key "X.Y" gives "X"; with no dot,
        // left(-1) gives the whole key.
        const QString name = key.key.left(key.key.indexOf(u'.'));
        const auto label = std::find_if(labels.cbegin(), labels.cend(),
                                        [&name](const TShellLabel *each) { return each->objectName() == name; });
        // A key is reported when no label has its name, or when the store does not take the item.
        if (label == labels.cend() || !store.addItem(*label, "Caption", key))
            unbound.append(key.key);
    }
    return unbound;
}
} // namespace

PartyPages::PartyPages(PartyPagesHost host, CustomerStrip &strip, QAction *selectCustomer, SettingSwitch hideSummary,
                       QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_strip(strip), m_hideSummary(std::move(hideSummary))
{
    SellerProfilesHost profilesHost;
    // With no settings a profile has an empty name.
    profilesHost.profileName = [this](int profile) {
        return m_host.settings ? m_host.settings->ProfileName(profile) : QString();
    };
    profilesHost.saveSettings = m_host.saveSettings;
    profilesHost.showNextNumber = m_host.showNextNumber;
    profilesHost.prompts = m_host.prompts;
    profilesHost.secrets = m_host.secrets;
    SellerProfileStore store(Durvan::OptionsIniPath(), m_host.taxProductionAddress);
    // A key an older build left in the clear goes into the store before any profile is read.
    if (m_host.secrets)
        store.MoveClearKeysIntoStore(*m_host.secrets);
    // The seller page shows the chosen profile once it is made.
    m_profiles = new SellerProfiles(std::move(store), nullptr, profilesHost, this);

    // The box and the profiles follow each other whichever side the choice comes from (the box,
    // a document, a sheet or the options window); the invoice learns it from the box.
    connect(m_profiles, &SellerProfiles::selectedComChanged, this, [this](int profile) {
        // Kept for a seller page attached later, which attachSellerPage shows it on.
        m_shownProfileName = profile;
        if (m_seller)
            m_seller->showProfileName(profile);
        // Profiles count from 1 and the box from 0, so profile 3 selects index 2; showChoice
        // returns at once when the index is already chosen, so the echo coming back from SelectCom
        // stops there.
        showChoice(profile - 1);
    });
    connect(m_profiles, &SellerProfiles::privateKeyChanged, this, [this] {
        if (m_seller)
            m_seller->setKeySet(!m_profiles->GetPrivateKey().isEmpty());
    });
    connect(m_profiles, &SellerProfiles::profileNamesChanged, this, &PartyPages::refreshProfileList);

    if (selectCustomer)
        connect(selectCustomer, &QAction::triggered, this, &PartyPages::actSelectCustExecute);
    connect(&m_strip, &CustomerStrip::customerPageRequested, this, [this] {
        // The page is opened only when the host can open it and either gives no visibility test or
        // reports the page as shown.
        if (m_host.showCustomerPage && (!m_host.customerPageShown || m_host.customerPageShown()))
            m_host.showCustomerPage();
    });
    // Either state of the switch calls updateStrip, which decides between compact and full.
    m_hideSummary.follow(this, [this](bool) { updateStrip(); });
    if (m_host.invoice)
    {
        connect(m_host.invoice, &Invoice::headerChanged, this, [this](const QString &name) {
            if (name.startsWith(u"Cust"_s))
                updateStrip();
        });
    }
    if (ICustomerWindow *customers = m_host.customers ? m_host.customers() : nullptr)
    {
        // The pages follow the captions once made; what they would have shown is kept.
        const FieldCaptions &captions = customers->fieldCaptions();
        connect(&captions, &FieldCaptions::captionChanged, this, [this, &captions](const QString &label) {
            // Before the customer page exists, the changed labels are collected;
            // attachCustomerPage shows their captions and customerLabels answers with them.
            if (!m_customer)
                m_announcedCustomerCaptions.insert(label);
            const FieldCaption *caption = captions.find(label);
            // Held seller captions are updated only while there is no seller page; once it exists,
            // its labels follow the captions through FollowFieldCaptions.
            SellerLabel *held = m_seller || !caption ? nullptr : m_sellerLabels.find(label);
            if (held && held->name == label)
            {
                held->text = caption->Caption();
                held->shown = caption->isShown();
                // Only a label that has a field carries the field's visibility.
                if (!held->field.isEmpty())
                    held->fieldShown = caption->isShown();
            }
        });
    }
    // Run once here so the strip is right, and styled, before any page is attached.
    updateStrip();
    applyTheme();
}

PartyPages::~PartyPages() = default;

void PartyPages::attachCustomerPage(CustomerPage &customer)
{
    m_customer = &customer;
    connect(m_customer, &CustomerPage::quickSearchRequested, this, &PartyPages::btnAutoSelectCustClick);
    // If bindHeader ran first, the heading edit is bound here; otherwise bindHeader binds it when
    // it runs.
    if (m_binder)
        m_binder->bind(m_customer->captionEdit(), u"CustCaption"_s);
    // Applies a visibility showCaptions set before the page existed.
    if (m_customerHeadingShown)
        m_customer->captionEdit()->setVisible(*m_customerHeadingShown);
    if (ICustomerWindow *customers = m_host.customers ? m_host.customers() : nullptr)
    {
        const FieldCaptions &captions = customers->fieldCaptions();
        QList<QLabel *> labels(m_customer->labels().cbegin(), m_customer->labels().cend());
        for (QLabel *label : std::as_const(labels))
        {
            // Only captions changed before the page was made are shown now; FollowFieldCaptions
            // then keeps every label in step with later changes.
            if (m_announcedCustomerCaptions.contains(label->objectName()))
                Durvan::ShowFieldCaption(captions, label);
        }
        Durvan::FollowFieldCaptions(captions, labels);
    }
    // From here on the page's own labels answer customerLabels, so the collected names are no
    // longer needed.
    m_announcedCustomerCaptions.clear();
    Durvan::SetStyleSheetIfChanged(m_customer, PartyStyleSheet());
}

void PartyPages::attachSellerPage(SellerPage &seller)
{
    m_seller = &seller;
    // The names are the settings'; the page's edits show them and write what is typed back.
    for (int profile = 1; profile <= m_seller->profileNameEdits().size(); ++profile)
    {
        connect(m_seller->profileNameEdits().at(profile - 1), &QLineEdit::textChanged, this,
                [this, profile](const QString &name) {
                    if (m_host.settings)
                        m_host.settings->SetProfileName(profile, name);
                });
    }
    refreshProfileList();
    QComboBox *box = m_seller->profileBox();
    {
        // The box is set with its signals blocked, and showChoice is connected only afterwards, so
        // attaching neither selects a profile nor writes the invoice header.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(m_choice);
    }
    connect(box, &QComboBox::currentIndexChanged, this, &PartyPages::showChoice);
    m_seller->showProfileName(m_shownProfileName);
    m_seller->setKeySet(!m_profiles->GetPrivateKey().isEmpty());
    // The view is handed over only after the page shows the held name, choice and key state.
    m_profiles->setView(m_seller);

    connect(m_seller, &SellerPage::profileNameEdited, m_profiles, &SellerProfiles::NamesEdited);
    connect(m_seller, &SellerPage::saveRequested, m_profiles, &SellerProfiles::Save);
    connect(m_seller, &SellerPage::loadKeyRequested, this, &PartyPages::btnLoadPKeyClick);
    connect(m_seller, &SellerPage::keyGuideRequested, this, [this] {
        if (m_host.openWebPage)
            m_host.openWebPage(Durvan::MakerSiteUrl(Durvan::PartyTexts::KeyGuidePath()).toString());
    });
    connect(m_seller, &SellerPage::choosePictureRequested, this, &PartyPages::choosePicture);
    connect(m_seller, &SellerPage::clearPictureRequested, this, &PartyPages::clearPicture);
    connect(m_seller, &SellerPage::renameRequested, this, &PartyPages::mnuChangeNameClick);

    if (m_binder)
        m_binder->bind(m_seller->captionEdit(), u"ComCaption"_s);
    if (m_sellerHeadingShown)
        m_seller->captionEdit()->setVisible(*m_sellerHeadingShown);
    // Held captions and visibility go onto the page's labels; a label with nothing held keeps what
    // it shows.
    for (TShellLabel *label : m_seller->labels())
    {
        const SellerLabel *held = m_sellerLabels.find(label->objectName());
        if (!held)
            continue;
        if (label->text() != held->text)
            label->setText(held->text);
        if (held->shown)
            label->setVisible(*held->shown);
        if (QWidget *field = label->buddy(); field && held->fieldShown)
            field->setVisible(*held->fieldShown);
    }
    if (ICustomerWindow *customers = m_host.customers ? m_host.customers() : nullptr)
    {
        Durvan::FollowFieldCaptions(customers->fieldCaptions(),
                                    QList<QLabel *>(m_seller->labels().cbegin(), m_seller->labels().cend()));
    }
    if (m_sheetNames)
        bindSellerSheetNames();
    Durvan::SetStyleSheetIfChanged(m_seller, PartyStyleSheet());
}

void PartyPages::showChoice(int index)
{
    // Returning on an unchanged index is what ends the loop between box, profiles and invoice.
    if (index == m_choice)
        return;
    m_choice = index;
    if (m_seller && m_seller->profileBox()->currentIndex() != index)
    {
        const QSignalBlocker quiet(m_seller->profileBox());
        m_seller->profileBox()->setCurrentIndex(index);
    }
    // Index -1, no selection, changes only m_choice and the box; e.g. index 1 selects profile 2 if
    // another is selected.
    if (index >= 0 && index + 1 != m_profiles->SelectedCom())
        m_profiles->SelectCom(index + 1);
    // The header is written only after bindHeader, and not while followChoice is showing a value
    // that came from the invoice.
    if (m_choiceBound && !m_showingChoice && index >= 0 && m_host.invoice)
        m_host.invoice->SetHeaderValue(u"SelectedCom"_s, QString::number(index + 1));
}

void PartyPages::followChoice(const QString &value)
{
    // An empty or non-numeric value counts as 1, i.e. index 0; "3" gives index 2.
    const int index = Durvan::StrToIntDef(value, 1) - 1;
    // Values outside 1..ProfileCount are ignored.
    if (index < 0 || index >= ISellerProfiles::ProfileCount || index == m_choice)
        return;
    // Marks the choice as the invoice's own, so showChoice does not write it back.
    m_showingChoice = true;
    showChoice(index);
    m_showingChoice = false;
}

void PartyPages::bindHeader(InvoiceHeaderBinder &binder)
{
    m_binder = &binder;
    if (Invoice *invoice = m_host.invoice)
    {
        connect(invoice, &Invoice::headerChanged, this, [this](const QString &name, const QString &value) {
            // A changed choice is followed; a changed heading is copied into the settings.
            if (name == Invoice::HeaderName(u"SelectedCom"_s))
                followChoice(value);
            else if (m_host.settings && name == Invoice::HeaderName(u"ComCaption"_s))
                m_host.settings->ComCaption = value;
            else if (m_host.settings && name == Invoice::HeaderName(u"CustCaption"_s))
                m_host.settings->CustCaption = value;
        });
        // Set before reading the invoice's choice, so every later choice made from the box reaches
        // the header.
        m_choiceBound = true;
        followChoice(invoice->HeaderValue(u"SelectedCom"_s));
        // A choice the window makes from its settings stands until the invoice has its own.
        if (invoice->HeaderValue(u"SelectedCom"_s).isEmpty() && m_choice >= 0)
            invoice->SetHeaderValue(u"SelectedCom"_s, QString::number(m_choice + 1));
        // The headings the sheet's settings keep are the invoice's: read from there, they go into
        // it; written there, they are what it holds.
        if (MainSettings *settings = m_host.settings)
        {
            // The settings take the invoice's headings first, and only then are their own changes
            // sent back to the invoice.
            settings->ComCaption = invoice->HeaderValue(u"ComCaption"_s);
            settings->CustCaption = invoice->HeaderValue(u"CustCaption"_s);
            connect(settings, &MainSettings::sellerHeadingChanged, this,
                    [invoice, settings] { invoice->SetHeaderValue(u"ComCaption"_s, settings->ComCaption); });
            connect(settings, &MainSettings::customerHeadingChanged, this,
                    [invoice, settings] { invoice->SetHeaderValue(u"CustCaption"_s, settings->CustCaption); });
        }
    }
    // Pages already attached are bound here; later ones are bound in attach.
    if (m_seller)
        binder.bind(m_seller->captionEdit(), u"ComCaption"_s);
    if (m_customer)
        binder.bind(m_customer->captionEdit(), u"CustCaption"_s);
}

QList<Durvan::CaptionLabel> PartyPages::customerLabels() const
{
    // With the page attached its labels answer; before that, the default customer captions apply,
    // overridden by any caption the customer book changed.
    if (m_customer)
        return captionLabels(m_customer->labels());
    ICustomerWindow *customers = m_host.customers ? m_host.customers() : nullptr;
    return Durvan::CustomerCaptionLabels([this, customers](const QString &label) -> std::optional<QString> {
        const FieldCaption *held =
            customers && m_announcedCustomerCaptions.contains(label) ? customers->fieldCaptions().find(label) : nullptr;
        if (!held)
            return std::nullopt;
        return held->Caption();
    });
}

void PartyPages::refreshProfileList()
{
    if (!m_seller)
        return;
    if (m_host.settings)
    {
        for (int profile = 1; profile <= m_seller->profileNameEdits().size(); ++profile)
        {
            QLineEdit *edit = m_seller->profileNameEdits().at(profile - 1);
            // Only edits whose text differs are set, so an unchanged name does not fire
            // textChanged and write the settings again.
            if (const QString name = m_host.settings->ProfileName(profile); edit->text() != name)
                edit->setText(name);
        }
    }
    m_seller->refreshProfileList();
}

void PartyPages::showCaptions(bool seller, bool customer)
{
    // Kept for a page attached later as well as applied to one already there.
    m_sellerHeadingShown = seller;
    if (m_seller)
        m_seller->captionEdit()->setVisible(seller);
    m_customerHeadingShown = customer;
    if (m_customer)
        m_customer->captionEdit()->setVisible(customer);
}

void PartyPages::applyTheme()
{
    const QString sheet = PartyStyleSheet();
    for (QWidget *page :
         {static_cast<QWidget *>(m_customer), static_cast<QWidget *>(m_seller), static_cast<QWidget *>(&m_strip)})
    {
        // Pages not yet attached are null and skipped; the strip always exists.
        if (page)
            Durvan::SetStyleSheetIfChanged(page, sheet); // styled when made, most often in this theme
    }
}

void PartyPages::updateStrip()
{
    const bool hidden = m_hideSummary.on();
    const bool pageShown = !m_host.customerPageShown || m_host.customerPageShown();
    // The strip is compact when the summary is switched off or the customer page is not shown; it
    // stays so until the next call.
    m_strip.setCompact(hidden || !pageShown);
    // A hidden summary keeps the texts it had.
    if (hidden || !m_host.invoice)
        return;
    ValueResolver &names = m_host.invoice->Resolver();
    // A caption the customer book does not answer for is the one the page shows.
    const auto read = [this, &names](const QString &name) -> QString {
        const QString value = names.Read(name);
        if (!value.isEmpty() || !name.endsWith(u".cap"_s))
            return value;
        // "@CustName.cap" gives "CustName.cap", then "CustName" with ".cap" chopped, then
        // "lblCustName", which is matched against the page's labels ignoring case.
        const QString label = u"lbl"_s + name.mid(1).chopped(4);
        for (const Durvan::CaptionLabel &shown : customerLabels())
        {
            if (shown.name.compare(label, Qt::CaseInsensitive) == 0)
                return shown.caption;
        }
        return {};
    };
    m_strip.setSummary(read(u"@CustName.cap"_s), m_host.invoice->HeaderValue(u"CustName"_s),
                       Durvan::CustomerSummaryText(read));
}

bool PartyPages::GetValueByCaption(const QString &caption, const QString &prefix, QString &value) const
{
    // Customer labels first, then the seller page's labels, or the held seller captions before the
    // page exists.
    QList<Durvan::CaptionLabel> labels = customerLabels();
    labels += m_seller ? captionLabels(m_seller->labels()) : m_sellerLabels.captionLabels();
    Durvan::CaptionSpecials specials;
    // Heading specials come from the page's edits when attached, else from the invoice's headers,
    // else empty.
    specials.sellerNameLines = m_profiles->Current().nameLines;
    specials.sellerHeading = m_seller         ? m_seller->captionEdit()->text()
                             : m_host.invoice ? m_host.invoice->HeaderValue(u"ComCaption"_s)
                                              : QString();
    // The heading box shows the invoice's heading.
    specials.customerHeading = m_customer       ? m_customer->captionEdit()->text()
                               : m_host.invoice ? m_host.invoice->HeaderValue(u"CustCaption"_s)
                                                : QString();
    // Without an invoice every name reads as empty.
    ValueResolver *names = m_host.invoice ? &m_host.invoice->Resolver() : nullptr;
    return Durvan::GetValueByCaption(labels, specials, caption, prefix, value,
                                     [names](const QString &name) { return names ? names->Read(name) : QString(); });
}

QString PartyPages::GetPrivateKey() const
{
    return m_profiles->GetPrivateKey();
}

void PartyPages::ClearCustInfo()
{
    // The customer's fields in the invoice, the customer's kind with them: a kind left from the
    // customer before went out with the next invoice as its buyer's (a company's type with no
    // company's ids at the tax system). The heading stays.
    if (!m_host.invoice)
        return;
    // The batch groups the header changes below into one change of the invoice.
    InvoiceBatch batch(*m_host.invoice);
    for (const Durvan::PartyTexts::Field &field : Durvan::PartyTexts::CustomerFields())
        m_host.invoice->SetHeaderValue(field.name.mid(3), QString());
    m_host.invoice->SetHeaderValue(u"CustType"_s, QString());
}

void PartyPages::bindSheetNames(DeclaredControls &controls)
{
    m_sheetNames = &controls;
    if (m_seller)
    {
        bindSellerSheetNames();
        return;
    }
    // Until the page is made: the chosen profile's value, and the captions the page would show.
    for (const Durvan::SellerProfileField &field : Durvan::SellerProfileFields())
    {
        const QString name = field.control();
        if (Durvan::FindSheetControlName(name))
            controls.bindStandIn(name, {[this, name] { return m_profiles->ControlText(name); }, {}, {}});
    }
    for (const SellerLabel &label : m_sellerLabels.all())
    {
        if (label.field.isEmpty() || !Durvan::FindSheetControlName(label.name))
            continue;
        const QString name = label.name;
        DeclaredControls::StandIn standIn;
        // Reading, writing and hiding go to the held entry, which attachSellerPage later puts onto
        // the page's label.
        standIn.read = [this, name] { return m_sellerLabels.find(name)->text; };
        standIn.write = [this, name](const QString &text) { setSellerCaption(name, text); };
        standIn.hide = [this, name] { m_sellerLabels.find(name)->shown = false; };
        controls.bindStandIn(name, std::move(standIn));
        // The label answers for its field's caption: "@ComTell.cap" and "@edtComTell.cap".
        controls.bindStandInLabel(label.field, name);
        controls.bindStandInLabel(label.field.mid(3), name);
    }
}

void PartyPages::bindSellerSheetNames()
{
    DeclaredControls &controls = *m_sheetNames;
    for (QWidget *control : m_seller->namedControls())
    {
        const QString name = control->objectName();
        if (!Durvan::FindSheetControlName(name))
            continue;
        if (auto *label = qobject_cast<QLabel *>(control); label && label->buddy())
        {
            // The label answers for its field's caption: "@ComTell.cap" and "@edtComTell.cap".
            controls.bindLabel(label->buddy()->objectName(), label);
            controls.bindLabel(label->buddy()->objectName().mid(3), label);
        }
        else
        {
            controls.bind(name, control);
        }
    }
}

void PartyPages::setSellerCaption(const QString &label, const QString &text)
{
    // Text for a label with no held entry is dropped.
    if (SellerLabel *held = m_sellerLabels.find(label))
        held->text = text;
}

void PartyPages::btnAutoSelectCustClick()
{
    ICustomerWindow *customers = m_host.customers ? m_host.customers() : nullptr;
    if (!customers || !m_host.invoice)
        return;
    // The search uses the code held in the invoice's header, not the edit's own text.
    const bool found = customers->AutoSreach(m_host.invoice->HeaderValue(u"CustCode"_s));
    // The code edit's colour shows the result; a miss also beeps.
    if (m_customer)
        m_customer->setCodeState(found ? CustomerPage::CodeState::Found : CustomerPage::CodeState::NotFound);
    if (!found)
        QApplication::beep();
    // The book's connection is closed after every search, found or not.
    customers->CloseConnection();
    if (m_host.checkCustomerFolder)
        m_host.checkCustomerFolder();
}

void PartyPages::actSelectCustExecute()
{
    // The book opens in select mode; the folder check runs whether or not a book was there.
    if (ICustomerWindow *customers = m_host.customers ? m_host.customers() : nullptr)
        customers->ShowModalWithMode(TCustFormMode::cmSelect);
    if (m_host.checkCustomerFolder)
        m_host.checkCustomerFolder();
}

void PartyPages::btnLoadPKeyClick()
{
    namespace T = Durvan::PartyTexts;
    if (!m_host.chooseFile)
        return;
    const QString path = m_host.chooseFile(T::KeyFileTitle(), T::KeyFileFilter());
    // An empty path, e.g. a cancelled dialog, does nothing.
    if (path.isEmpty())
        return;
    // A key file is small; anything far larger is no key, and a device or a pipe none at all.
    constexpr qint64 LARGEST_KEY_FILE = 64 * 1024;
    const Durvan::Result<QByteArray> read = Durvan::ReadFileCapped(path, LARGEST_KEY_FILE);
    // A file over 64 KiB, or one that cannot be read, gives a message with the reason and loads
    // nothing.
    if (!read)
    {
        if (m_host.prompts)
            m_host.prompts->ShowMessage(T::KeyError() + u"\r\r"_s + read.error().message);
        return;
    }
    QByteArray text = read.value();
    // CRLF line ends become LF before the text is decoded as UTF-8 and given to the profiles.
    text.replace("\r\n", "\n");
    m_profiles->LoadKeyText(QString::fromUtf8(text));
}

void PartyPages::choosePicture(const QString &editName)
{
    namespace T = Durvan::PartyTexts;
    const QString path = m_host.chooseFile ? m_host.chooseFile(T::PictureTitle(), T::PictureFilter()) : QString();
    if (path.isEmpty())
        return;
    if (m_seller) // asked for from the page only, so it is there
        m_seller->setPicture(editName, path);
    // The profiles are saved at once, so the picture path survives without a separate save.
    m_profiles->Save();
}

void PartyPages::clearPicture(const QString &editName)
{
    namespace T = Durvan::PartyTexts;
    // Only an OK answer clears the path.
    if (Durvan::ShowMessageDialog(T::ClearFieldQuestion(), T::ClearFieldCaption(), 1) != Durvan::mrOk)
        return;
    if (m_seller)
        m_seller->setPicture(editName, QString());
    m_profiles->Save();
}

void PartyPages::mnuChangeNameClick(QLabel *label)
{
    namespace T = Durvan::PartyTexts;
    QString caption = label->text();
    ICustomerWindow *customers = m_host.customers ? m_host.customers() : nullptr;
    // caption is passed so the dialog can return the edited text in it; the title shows the
    // label's old text.
    if (Durvan::ShowInputDialog(T::RenamePrompt(), caption, T::RenameTitle() + label->text()) == Durvan::mrOk)
    {
        // A caption the customer book holds is changed there; otherwise only the label's text
        // changes.
        if (FieldCaption *held = customers ? customers->fieldCaptions().find(label->objectName()) : nullptr)
            held->setCaption(caption);
        else
            label->setText(caption);
        const QString path = m_host.sheetSettingsPath ? m_host.sheetSettingsPath() : QString();
        if (!path.isEmpty())
        {
            // Binding shows the defaults: every label gets back what it showed before saving.
            QList<std::pair<TShellLabel *, QString>> shown;
            // renameRequested comes only from the seller page, so m_seller is set here.
            for (TShellLabel *each : m_seller->labels())
                shown.append({each, each->text()});
            PropertyStore psComCaptions(path, Durvan::SellerCaptionSection());
            // Keys left unbound are logged and skipped; the rest are saved.
            if (const QStringList unbound = bindSellerCaptions(psComCaptions, m_seller->labels()); !unbound.isEmpty())
                qCWarning(lcShell) << "seller caption keys without a label:" << unbound;
            // Binding showed the store's defaults, so each label gets back the text it showed
            // before.
            for (const auto &[each, text] : shown)
                each->setText(text);
            Durvan::SettingsWrites writes;
            // A failed save is collected and reported through the prompts when there are any.
            writes.note("saving the seller captions failed:", psComCaptions.Save());
            if (m_host.prompts)
                writes.tell(*m_host.prompts);
        }
    }
    if (customers)
    {
        // The customer book reloads its fields and captions even when the dialog was cancelled.
        customers->LoadFieldsFromSettings();
        customers->SyncCaptionAndVisibleFromLabels();
    }
}
