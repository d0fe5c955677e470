// Saving: the name a new document is offered, the name it is saved under, and the writing.
#include "sheet/DurvanDocument.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "foundation/QVStringTools.h"
#include "foundation/SaveWhole.h"
#include "sheet/DurvanDocumentDisk.h"
#include "sheet/QVDurvan.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
QString WithExtension(const QString &name, const QString &ext)
{
    return name.endsWith(ext) ? name : name + ext;
}

bool IsTemplateName(const QString &name, const QString &ext)
{
    return name.endsWith(TEMPLATE_FILE_EXTENSION, Qt::CaseInsensitive) || ext == TEMPLATE_FILE_EXTENSION;
}

QString DialogFilterFor(const QString &name, const QString &ext)
{
    return IsTemplateName(name, ext) ? SheetTexts::TemplateFilter : SheetTexts::DocumentFilter;
}
} // namespace

QString TDurvanDocument::ProposedName()
{
    QString name;
    if (const QString pattern = FScreen->OptionsDefaultFileName(); !TrimText(pattern).isEmpty())
    {
        name = TrimText(FScreen->DynamicText(pattern));
        // A pattern whose values are all empty names nothing (".qkf" alone would be a hidden
        // file): the sheet's own name is offered then.
        if (!name.isEmpty())
            return name;
    }
    const TQVDurvan *sheet = FScreen->Sheet();
    const QString pattern = sheet ? sheet->ConfigDataSettings.def_FileName : QString();
    if (pattern.isEmpty() || pattern.compare(u"'simple-'"_s, Qt::CaseInsensitive) == 0)
        return FScreen->GetValue(u"@Date"_s) + u'-' + FScreen->GetValue(u"@CustName"_s);
    for (const QString &item : pattern.split(u','))
    {
        if (item.isEmpty())
            name += u' ';
        else if (HasNameSigil(item))
            name += FScreen->GetValue(item);
        else
            name += item;
    }
    return name;
}

QString TDurvanDocument::ChooseName(TDurvanSaveMode iMode, const QString &iExt, bool &templateMode, bool &cancelled)
{
    // A customer's long name through the name pattern can make a name the disk refuses: it is
    // cut before its ending.
    const QString proposed = ProposedName().replace(u'/', u'-');
    QString name = proposed.endsWith(iExt) ? FitFileName(proposed) : FitFileName(proposed, iExt);
    templateMode = templateMode || IsTemplateName(name, iExt);
    const QString filter = DialogFilterFor(name, iExt);
    QString startFolder;
    if (iMode == TDurvanSaveMode::smAuto)
    {
        const QString folder = FScreen->AutoSaveFolder();
        if (!folder.isEmpty())
        {
            const QString path = QDir(folder).filePath(name);
            if (!QFileInfo::exists(path))
                return path;
            FUi->ShowMessage(SheetTexts::AutoSaveNameExists, false);
            startFolder = folder;
        }
    }
    else if (iMode == TDurvanSaveMode::smCustFolder && QFileInfo(FCustFolder).isDir())
        startFolder = FCustFolder;
    if (startFolder.isEmpty())
        startFolder = FScreen->DialogFolder();
    // Invoices without a customer, or saved on one day under one pattern, would all be offered
    // one name, and the dialog's replace question would let the next one write over the last.
    if (!startFolder.isEmpty())
        name = FreeFileName(startFolder, name);
    const QString chosen = FUi->ChooseSaveFile(name, filter, startFolder);
    cancelled = chosen.isEmpty();
    return chosen;
}

void TDurvanDocument::WriteBackup(const QString &target, const QString &ext)
{
    FSaveCounter = FSaveCounter >= 10 ? 1 : FSaveCounter + 1;
    const QByteArray folder = (QFileInfo(target).absolutePath() + u'/').toUtf8();
    qint64 sum = 0;
    for (qsizetype i = 0; i < folder.size(); ++i)
        sum += static_cast<quint8>(folder.at(i)) * (i + 1);
    // Longer than the document's own name: a name that just fits is cut here, not refused.
    const QString backupName = FitFileName(QString::number(sum) + u'_' + QFileInfo(target).completeBaseName(),
                                           u'_' + QString::number(FSaveCounter) + u'_' + ext);
    const QString backupFolder = GetBackupFolder();
    QString error;
    QFile source(target);
    // A full disk says so: the copy's own words are "Failure to write block: Unknown error".
    errno = 0;
    if (!QDir().mkpath(backupFolder))
        error = RoomOr(backupFolder, nullptr, backupFolder);
    else
    {
        const QString copy = backupFolder + backupName;
        QFile::remove(copy);
        if (!source.copy(copy))
            error = RoomOr(source.errorString(), nullptr, backupFolder, source.size());
    }
    if (!error.isEmpty())
        FUi->ShowMessage(SheetTexts::BackupCopyFailed + u'\n' + error, false);
}

bool TDurvanDocument::WriteFileAtomically(const QString &fileName, const QByteArray &bytes)
{
    const Durvan::Result<void> saved = Durvan::SaveFileWhole(fileName, bytes);
    if (saved)
        return true;
    // A disk without room is named as such, under the step's own message: the old file is whole.
    const QString message = saved.error().code == static_cast<int>(Durvan::SaveFailure::Open)
                                ? SheetTexts::SaveCreateFailed
                                : SheetTexts::SaveMoveFailed;
    FUi->ShowMessage(Durvan::WithDiskFull(message, saved.error()), true);
    return false;
}

bool TDurvanDocument::Save(bool iSaveAs, TDurvanSaveMode iMode, const QString &iExt, bool iOnlyFilters,
                           bool iIsTemplate)
{
    TakePendingEdit();
    bool templateMode = iIsTemplate;
    QString target = FFileName;
    // The document's own file is written over; a name chosen now only when the user says so
    // when the save happens.
    bool mayReplace = true;
    if (FFileName.size() < 5 || iSaveAs)
    {
        bool cancelled = false;
        const QString chosen = ChooseName(iMode, iExt, templateMode, cancelled);
        if (cancelled)
            return false;
        target = chosen;
        mayReplace = false;
    }
    target = WithExtension(target, iExt);
    bool claimed = false;
    if (!mayReplace)
    {
        const NameClaim claim = ClaimName(target, iExt);
        if (claim == NameClaim::Cancelled)
            return false;
        claimed = claim == NameClaim::Claimed;
    }
    templateMode = templateMode || target.endsWith(TEMPLATE_FILE_EXTENSION, Qt::CaseInsensitive);
    // A save that does not happen leaves nothing under the name it took.
    const auto giveBackName = [&] {
        if (claimed)
            QFile::remove(target);
    };
    const Result<QByteArray> bytes = BuildBytes(templateMode, iOnlyFilters);
    if (!bytes)
    {
        giveBackName();
        FUi->ShowMessage(SheetTexts::SaveContentFailed + u'\n' + bytes.error().message, false);
        return false;
    }
    if (!claimed && QFileInfo::exists(target))
        WriteBackup(target, iExt);
    if (!WriteFileAtomically(target, bytes.value()))
    {
        giveBackName();
        return false;
    }
    // A template is a start for new invoices, not this invoice's file: what changed is still not
    // in that file, and the close still asks about it.
    if (!templateMode)
    {
        FFileName = target;
        RememberKey(target, FPassword.size() >= 4 ? FKey : std::nullopt);
        FChanged = false;
    }
    return true;
}

TDurvanDocument::NameClaim TDurvanDocument::ClaimName(QString &target, const QString &iExt)
{
    for (;;)
    {
        // Refused by the disk as it is written (or as it is saved over), the name would get a
        // bare failure.
        if (QFile::encodeName(QFileInfo(target).fileName()).size() > SAVED_NAME_MAX_BYTES)
        {
            FUi->ShowMessage(SheetTexts::FileNameTooLong, false);
            return NameClaim::Cancelled;
        }
        // Created here or not at all: two copies of the program saving under one name at the
        // same moment cannot both have it.
        if (QFile file(target); file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return NameClaim::Claimed;
        // Not taken, refused: the write says why, in its own words.
        if (!QFileInfo::exists(target))
            return NameClaim::Unclaimed;
        // Chosen as a file that is there, or taken since it was chosen (another copy of the
        // program saved under it): replaced only when the user says so now.
        const QString name = QFileInfo(target).fileName();
        const IDurvanDocumentUi::Answer answer =
            FUi->Ask(SheetTexts::ReplaceFileQuestion.arg(FileNameForReading(name)), true);
        if (answer == IDurvanDocumentUi::Answer::Yes)
            return NameClaim::Confirmed;
        if (answer == IDurvanDocumentUi::Answer::Cancel)
            return NameClaim::Cancelled;
        const QString folder = QFileInfo(target).absolutePath();
        const QString chosen = FUi->ChooseSaveFile(FreeFileName(folder, name), DialogFilterFor(target, iExt), folder);
        if (chosen.isEmpty())
            return NameClaim::Cancelled;
        target = WithExtension(chosen, iExt);
    }
}
