/*
 * Copies the options window's stored values into its boxes and back again. valuesToControls reads
 * the values through m_stored.values() and sets each box, including the SMS page's edits and
 * switches. controlsToValues writes each box back into that same stored object by reference.
 * Indexes, lines and texts each travel in the form the box holds them. The small helpers in the
 * anonymous namespace keep the rules for combo boxes and lists in one place.
 */
#include "shell/widgets/UnitfrmOptions.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QVBoxLayout>

#include "books/RemoteSmsGateway.h"
#include "foundation/ColorUtils.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/QVIniFile.h"
#include "foundation/QVMultiLanguage.h"
#include "foundation/QVTheme.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingSwitch.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "foundation/widgets/QVUI.h"
#include "sheet/ShellPrompts.h"
#include "sheet/widgets/QVECEditors.h"
#include "shell/DataFolder.h"
#include "shell/IOptionsHost.h"
#include "shell/OptionsChoices.h"
#include "shell/OptionsTexts.h"
#include "shell/ServiceAddresses.h"
#include "shell/parties/ISellerProfiles.h"
#include "shell/widgets/OptionsNumberingPage.h"
#include "shell/widgets/OptionsSmsPage.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;
namespace T = Durvan::OptionsTexts;

// The options window's boxes and the stored values they show: each box is copied to and from its
// typed member, so a box without a value, or a value without a box, does not compile.

namespace
{
// The boxes show the stored values as they always did: an edit or an editable box its text, a
// list its lines, a fixed box its item (the first for an index out of range).
void showIndex(QComboBox *box, int index)
{
    // An index outside the box falls back to its first item. For a box of 3 items, index 3 or -1
    // shows item 0.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

// A box that offers a list's lines opens its list on the one it shows.
void showChoice(QComboBox *box, const QString &text)
{
    // findText gives -1 for a text that is not among the items, which leaves no item selected.
    // setEditText then still puts the text in the line of an editable box, and it has no effect on
    // a fixed box.
    box->setCurrentIndex(box->findText(text));
    box->setEditText(text);
}

// Clearing first keeps a second call from adding the lines again after the old ones.
void showLines(QListWidget *list, const QStringList &lines)
{
    list->clear();
    list->addItems(lines);
}

// Reads the rows top to bottom, so an empty list gives an empty QStringList.
QStringList linesOf(const QListWidget *list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}
} // namespace

// Reads the stored values through a const reference, so showing them never alters them.
void TfrmOptions::valuesToControls()
{
    const StoredOptionValues &v = m_stored.values();
    showLines(m_boxes.units, v.Units);
    showLines(m_boxes.titles, v.Titles);
    showChoice(m_boxes.defaultUnit, v.DefaultUnit);
    showChoice(m_boxes.defaultTitle, v.DefaultTitle);
    m_boxes.defaultFileName->setCurrentText(v.DefaultFileName);
    m_boxes.defaultSaveFolder->setText(v.DefaultSaveFolder);
    m_boxes.customersRootFolder->setText(v.CustomersRootFolder);
    m_boxes.databaseFolder->setText(v.DatabaseFolder);
    // The stored decimal places are an item index, not a count, so showIndex keeps an out-of-range
    // value from leaving the box blank.
    showIndex(m_boxes.decimalPlaces, v.DecimalPlaces);
    m_boxes.priceUnit->setCurrentText(v.PriceUnit);
    m_boxes.roundUnit->setCurrentText(v.RoundUnit);
    showIndex(m_boxes.csvDelimiter, v.CsvDelimiter);
    showIndex(m_boxes.csvTextIdent, v.CsvTextIdent);
    showIndex(m_boxes.csvLineEnd, v.CsvLineEnd);
    m_boxes.csvOnlyTable->setChecked(v.CsvOnlyTable);
    m_boxes.csvAllIsText->setChecked(v.CsvAllIsText);
    m_boxes.csvHeaderFooter->setChecked(v.CsvHeaderFooter);
    // Each entry pairs a check box with a pointer to a bool member of the values, which v.*value
    // reads.
    for (const auto &[check, value, changed] : m_storedChecks)
        check->setChecked(v.*value);

    // The SMS page; the password's edit stays empty, the page only says whether one is kept.
    m_sms->rbSMSAPI->setChecked(v.SmsApi);
    m_sms->rbSMSRemote->setChecked(v.SmsRemote);
    m_sms->edtSMSURL->setText(v.SmsUrl);
    m_sms->edtSMSParamUsernameKey->setText(v.SmsUsernameKey);
    m_sms->edtSMSParamUsername->setText(v.SmsUsername);
    m_sms->edtSMSParamPassKey->setText(v.SmsPasswordKey);
    m_sms->edtSMSParamFromKey->setText(v.SmsFromKey);
    m_sms->edtSMSParamFrom->setText(v.SmsFrom);
    m_sms->edtSMSParamToKey->setText(v.SmsToKey);
    m_sms->edtSMSParamTextKey->setText(v.SmsTextKey);
    m_sms->chkSMSQuteTo->setChecked(v.SmsQuoteTo);
    m_sms->chkSMSQuteText->setChecked(v.SmsQuoteText);
    showIndex(m_sms->rgSMSCond, v.SmsCondition);
    m_sms->edtSMSCondText->setText(v.SmsConditionText);
    m_sms->seSMSCondNumber->setValue(v.SmsConditionNumber);
    showIndex(m_sms->rgSMSRemoteDataMode, v.SmsDataMode);
    m_sms->edtSMSParamFromAd->setText(v.SmsFromAd);
    m_sms->edtSMSPanelURL->setText(v.SmsPanelUrl);
    // Only whether a password is kept reaches the page, never its text.
    m_sms->setPasswordStored(!v.SmsPassword.isEmpty());
    m_sms->setGatewayControlsEnabled(m_stored.SmsGatewayControlsEnabled());
}

// Writes straight into m_stored's values through a reference. The SMS password and the gateway
// switch are not read back here, so SmsPassword keeps its stored value.
void TfrmOptions::controlsToValues()
{
    StoredOptionValues &v = m_stored.values();
    v.Units = linesOf(m_boxes.units);
    v.Titles = linesOf(m_boxes.titles);
    v.DefaultUnit = m_boxes.defaultUnit->currentText();
    v.DefaultTitle = m_boxes.defaultTitle->currentText();
    v.DefaultFileName = m_boxes.defaultFileName->currentText();
    v.DefaultSaveFolder = m_boxes.defaultSaveFolder->text();
    v.CustomersRootFolder = m_boxes.customersRootFolder->text();
    v.DatabaseFolder = m_boxes.databaseFolder->text();
    // A fixed box stores its current index, which is -1 if the box has no items.
    v.DecimalPlaces = m_boxes.decimalPlaces->currentIndex();
    v.PriceUnit = m_boxes.priceUnit->currentText();
    v.RoundUnit = m_boxes.roundUnit->currentText();
    v.CsvDelimiter = m_boxes.csvDelimiter->currentIndex();
    v.CsvTextIdent = m_boxes.csvTextIdent->currentIndex();
    v.CsvLineEnd = m_boxes.csvLineEnd->currentIndex();
    v.CsvOnlyTable = m_boxes.csvOnlyTable->isChecked();
    v.CsvAllIsText = m_boxes.csvAllIsText->isChecked();
    v.CsvHeaderFooter = m_boxes.csvHeaderFooter->isChecked();
    // The write goes through the entry's third member and Durvan::WriteSwitch, not through the
    // pointer the read side uses.
    for (const auto &[check, value, changed] : m_storedChecks)
        Durvan::WriteSwitch(v, changed, check->isChecked());

    // Each radio button's state is stored in its own flag, not as a single choice.
    v.SmsApi = m_sms->rbSMSAPI->isChecked();
    v.SmsRemote = m_sms->rbSMSRemote->isChecked();
    v.SmsUrl = m_sms->edtSMSURL->text();
    v.SmsUsernameKey = m_sms->edtSMSParamUsernameKey->text();
    v.SmsUsername = m_sms->edtSMSParamUsername->text();
    v.SmsPasswordKey = m_sms->edtSMSParamPassKey->text();
    v.SmsFromKey = m_sms->edtSMSParamFromKey->text();
    v.SmsFrom = m_sms->edtSMSParamFrom->text();
    v.SmsToKey = m_sms->edtSMSParamToKey->text();
    v.SmsTextKey = m_sms->edtSMSParamTextKey->text();
    v.SmsQuoteTo = m_sms->chkSMSQuteTo->isChecked();
    v.SmsQuoteText = m_sms->chkSMSQuteText->isChecked();
    v.SmsCondition = m_sms->rgSMSCond->currentIndex();
    v.SmsConditionText = m_sms->edtSMSCondText->text();
    v.SmsConditionNumber = m_sms->seSMSCondNumber->value();
    v.SmsDataMode = m_sms->rgSMSRemoteDataMode->currentIndex();
    v.SmsFromAd = m_sms->edtSMSParamFromAd->text();
    v.SmsPanelUrl = m_sms->edtSMSPanelURL->text();
}
