// The captions of the customer fields: defaults, the sheet's own, those the user gave, and the
// main window's labels that follow them.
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
const QString HIDE = u"<Hide>"_s;
const QString CAPTION_SUFFIX = u".Caption"_s;

// The seller labels' names and default captions, as the main window's captions store keeps them.
QHash<QString, QString> sellerDefaults()
{
    QHash<QString, QString> defaults;
    for (const Durvan::PropertyStoreKey &key : Durvan::SellerCaptionKeys())
    {
        if (key.key.endsWith(CAPTION_SUFFIX))
            defaults.insert(key.key.chopped(CAPTION_SUFFIX.size()), key.defaultValue.toString());
    }
    return defaults;
}

void showControlOf(QLabel *label, bool shown)
{
    if (QWidget *control = label->buddy())
        control->setVisible(shown);
}

void logFailure(const char *what, const Durvan::Result<void> &result)
{
    if (!result)
        qCWarning(lcBooks) << what << result.error().message;
}
} // namespace

QList<QLabel *> TfrmCust::sellerCaptionLabels() const
{
    QList<QLabel *> labels;
    if (!m_host.mainWindow)
        return labels;
    const QHash<QString, QString> defaults = sellerDefaults();
    for (QLabel *label : m_host.mainWindow->findChildren<QLabel *>())
    {
        if (defaults.contains(label->objectName()) && !isAncestorOf(label))
            labels.append(label);
    }
    return labels;
}

void TfrmCust::LoadFields(const QHash<QString, QString> &fieldsCaption, const QString &sheetSettingsPath)
{
    m_fieldsCaption = fieldsCaption;
    m_sheetSettingsPath = sheetSettingsPath;
    restoreDefaultCaptions();
    LoadFieldsFromConfig();
    LoadFieldsFromSettings();
    SyncCaptionAndVisibleFromLabels();
}

void TfrmCust::restoreDefaultCaptions()
{
    for (TCaptionLabel *label : std::as_const(m_captionLabels))
    {
        label->setCaption(label->DefaultCaption());
        label->setVisible(true);
    }
    const QHash<QString, QString> defaults = sellerDefaults();
    for (QLabel *label : sellerCaptionLabels())
    {
        Durvan::SetLabelCaption(label, defaults.value(label->objectName()));
        label->setVisible(true);
    }
}

void TfrmCust::LoadFieldsFromConfig()
{
    for (auto it = m_fieldsCaption.cbegin(); it != m_fieldsCaption.cend(); ++it)
    {
        QString caption = it.value();
        GetSetCapByName(it.key(), false, caption);
    }
}

void TfrmCust::LoadFieldsFromSettings()
{
    if (m_sheetSettingsPath.isEmpty())
        return;
    psCustCaptions.setFileName(m_sheetSettingsPath);
    logFailure("reading the customer captions failed:", psCustCaptions.Load());
    if (m_host.mainWindow)
    {
        psComCaptions.setFileName(m_sheetSettingsPath);
        logFailure("reading the seller captions failed:", psComCaptions.Load());
    }
}

void TfrmCust::saveCaptions()
{
    if (m_sheetSettingsPath.isEmpty())
        return;
    psCustCaptions.setFileName(m_sheetSettingsPath);
    logFailure("saving the customer captions failed:", psCustCaptions.Save());
}

void TfrmCust::SyncCaptionAndVisibleFromLabels()
{
    for (TCaptionLabel *label : std::as_const(m_captionLabels))
    {
        const bool shown = !label->isHidden();
        showControlOf(label, shown);
        if (!m_host.mainWindow)
            continue;
        for (QLabel *mirror : m_host.mainWindow->findChildren<QLabel *>(label->objectName()))
        {
            if (mirror == label || isAncestorOf(mirror))
                continue;
            Durvan::SetLabelCaption(mirror, label->Caption());
            mirror->setVisible(shown);
            showControlOf(mirror, shown);
        }
    }
    for (QLabel *label : sellerCaptionLabels())
        showControlOf(label, !label->isHidden());
}

bool TfrmCust::GetSetCapByName(const QString &name, bool read, QString &value)
{
    QList<QLabel *> labels;
    for (TCaptionLabel *label : std::as_const(m_captionLabels))
        labels.append(label);
    labels.append(sellerCaptionLabels());
    bool matched = false;
    for (QLabel *label : std::as_const(labels))
    {
        if (label->objectName().mid(3) != name)
            continue;
        matched = true;
        if (read)
        {
            value = Durvan::LabelCaption(label);
            continue;
        }
        if (value == HIDE)
        {
            label->setVisible(false);
        }
        else
        {
            Durvan::SetLabelCaption(label, value);
            label->setVisible(true);
        }
        SyncCaptionAndVisibleFromLabels();
    }
    return matched;
}

void TfrmCust::RenameCaption(TCaptionLabel *label)
{
    FSelectedLabel = label;
    QString caption = label->Caption();
    if (Durvan::ShowInputDialog(u"عنوان جدید را وارد نمایید :"_s, caption, u"تغییر عنوان فیلد "_s + label->Caption()) != Durvan::mrOk)
        return;
    label->setCaption(caption);
    saveCaptions();
    LoadFieldsFromSettings();
    SyncCaptionAndVisibleFromLabels();
}

void TfrmCust::mnuResetCaptionsClick()
{
    if (Durvan::ShowMessageDialog(u"آیا از حذف تغییرات موجود در عنوان فیلدها و بازگردانی به عنوان های پیشفرض مطمئنید؟"_s, QString(), 3) != Durvan::mrYes)
        return;
    restoreDefaultCaptions();
    LoadFieldsFromConfig();
    saveCaptions();
    SyncCaptionAndVisibleFromLabels();
}
