// The captions of the customer fields: defaults, the sheet's own, those the user gave. They live
// in the window's caption model; the labels here and the invoice window's follow it.
#include "books/widgets/UnitfrmCust.h"

#include <QLabel>

#include "books/widgets/BooksControls.h"
#include "foundation/Logging.h"
#include "foundation/QVDialogRules.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/DurvanDialogs.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString CAPTION_SUFFIX = u".Caption"_s;

void logFailure(const char *what, const Durvan::Result<void> &result)
{
    Durvan::LogFailure(lcBooks, what, result);
}
} // namespace

// Each label's default caption is declared under its object name before any store is bound,
// because the stores below look captions up by name with find and bind to whatever that lookup
// returns.
void TfrmCust::declareCaptions()
{
    QList<QLabel *> labels;
    for (TCaptionLabel *label : std::as_const(m_captionLabels))
    {
        // The label's default caption is what restoreDefaults later puts back, so LoadFields and
        // the reset menu both start from it.
        m_captions.declare(label->objectName(), label->DefaultCaption());
        labels.append(label);
    }
    // The seller page's captions share the sheet's captions file with ours: each key of its table
    // is declared here and bound to the caption it names.
    psComCaptions = PropertyStore(QString(), Durvan::SellerCaptionSection());
    for (const Durvan::PropertyStoreKey &key : Durvan::SellerCaptionKeys())
    {
        // Keys without the ".Caption" suffix are skipped, so only the caption entries of the
        // seller table are declared and stored. For example, a key "lblName.Caption" gives the
        // name "lblName", while a key "lblName.Visible" is passed over.
        if (!key.key.endsWith(CAPTION_SUFFIX))
            continue;
        const QString name = key.key.chopped(CAPTION_SUFFIX.size());
        m_captions.declare(name, key.defaultValue.toString());
        psComCaptions.addItem(m_captions.find(name), "Caption", key);
    }
    // Only this window's own labels are handed over here. The seller captions are declared and
    // stored, but no label in this list shows them.
    Durvan::FollowFieldCaptions(m_captions, labels);

    // The customer labels' captions get their own section, "FormCustCap", in the same sheet file
    // that the seller section uses.
    psCustCaptions = PropertyStore(QString(), u"FormCustCap"_s);
    for (TCaptionLabel *label : std::as_const(m_captionLabels))
        psCustCaptions.addItem(m_captions.find(label->objectName()), "Caption");
}

// Each step overwrites the one before it. Defaults come first, then the captions the sheet
// supplies, then the user's saved captions. Only after all three are the labels told, so they
// never show a half-loaded state.
void TfrmCust::LoadFields(const QHash<QString, QString> &fieldsCaption, const QString &sheetSettingsPath)
{
    m_fieldsCaption = fieldsCaption;
    m_sheetSettingsPath = sheetSettingsPath;
    m_captions.restoreDefaults();
    LoadFieldsFromConfig();
    LoadFieldsFromSettings();
    SyncCaptionAndVisibleFromLabels();
}

void TfrmCust::LoadFieldsFromConfig()
{
    for (auto it = m_fieldsCaption.cbegin(); it != m_fieldsCaption.cend(); ++it)
    {
        QString caption = it.value();
        // The caption is passed with read set to false, so it is written into the model under the
        // field's name.
        GetSetCapByName(it.key(), false, caption);
    }
}

void TfrmCust::LoadFieldsFromSettings()
{
    // With no sheet path there is no file to read, so the captions stay at the defaults and the
    // sheet's values.
    if (m_sheetSettingsPath.isEmpty())
        return;
    psCustCaptions.setFileName(m_sheetSettingsPath);
    logFailure("reading the customer captions failed:", psCustCaptions.Load());
    psComCaptions.setFileName(m_sheetSettingsPath);
    logFailure("reading the seller captions failed:", psComCaptions.Load());
}

// Only the customer store is written here; the seller captions are only read in this file. When
// the host has set a captionsWritten handler, the save result goes to it instead of the log.
void TfrmCust::saveCaptions()
{
    if (m_sheetSettingsPath.isEmpty())
        return;
    psCustCaptions.setFileName(m_sheetSettingsPath);
    const Durvan::Result<void> saved = psCustCaptions.Save();
    if (m_host.captionsWritten)
        m_host.captionsWritten(saved);
    else
        logFailure("saving the customer captions failed:", saved);
}

void TfrmCust::SyncCaptionAndVisibleFromLabels()
{
    m_captions.announceAll();
}

bool TfrmCust::GetSetCapByName(const QString &name, bool read, QString &value)
{
    return m_captions.GetSetCapByName(name, read, value);
}

void TfrmCust::RenameCaption(TCaptionLabel *label)
{
    // The label being renamed is kept in FSelectedLabel before the dialog opens.
    FSelectedLabel = label;
    QString caption = label->Caption();
    // Cancelling the input dialog leaves both the model and the file untouched.
    if (Durvan::ShowInputDialog(u"عنوان جدید را وارد نمایید :"_s, caption, u"تغییر عنوان فیلد "_s + label->Caption())
        != Durvan::mrOk)
        return;
    if (FieldCaption *held = m_captions.find(label->objectName()))
        held->setCaption(caption);
    // The file is saved and then read back. This lays both stored sections over the model before
    // the labels are told.
    saveCaptions();
    LoadFieldsFromSettings();
    SyncCaptionAndVisibleFromLabels();
}

void TfrmCust::mnuResetCaptionsClick()
{
    if (Durvan::ShowMessageDialog(
            u"آیا از حذف تغییرات موجود در عنوان فیلدها و بازگردانی به عنوان های پیشفرض مطمئنید؟"_s, QString(), 3)
        != Durvan::mrYes)
        return;
    // A reset puts back the defaults and the sheet's captions, then saves them. This overwrites
    // the user's captions in the file too. The settings are not read again here, so nothing saved
    // can come back.
    m_captions.restoreDefaults();
    LoadFieldsFromConfig();
    saveCaptions();
    SyncCaptionAndVisibleFromLabels();
}
