// Documents on disk that are not open: known keys of protected files, the options record, and
// the conversion of the old format.
#include "sheet/DurvanDocumentDisk.h"

#include <algorithm>

#include <QFileInfo>
#include <QHash>

#include "foundation/CappedFileRead.h"
#include "foundation/FileFunctions.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Keys of protected files met during this run, by path: a tax result recorded later into such a
// file can be sealed again without asking for the password.
QHash<QString, DocumentKey> &KnownKeys()
{
    static QHash<QString, DocumentKey> keys;
    return keys;
}

QString PathKey(const QString &fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

OldConversionStepHook &StepHook()
{
    static OldConversionStepHook hook;
    return hook;
}

bool ConversionGoesOn(OldConversionStep step)
{
    return !StepHook() || StepHook()(step);
}
} // namespace

void setOldConversionStepHook(OldConversionStepHook hook)
{
    StepHook() = std::move(hook);
}

QString FreeOldFormatBackupName(const QString &fileName)
{
    // A name that just fits the disk has no room for "_backup": its stem is cut so the name with
    // it still fits, and the extension stays readable in it.
    const QFileInfo file(fileName);
    const QString ending = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
    const auto named = [&](const QString &counter) -> QString {
        return file.path() + u'/' + FitFileName(file.completeBaseName(), ending + u"_backup"_s + counter);
    };
    if (const QString first = named(QString()); !QFileInfo::exists(first))
        return first;
    for (int n = 2;; ++n)
    {
        const QString candidate = named(QString::number(n));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

void RememberKey(const QString &fileName, const std::optional<DocumentKey> &key)
{
    if (key)
        KnownKeys().insert(PathKey(fileName), *key);
    else
        KnownKeys().remove(PathKey(fileName));
}

std::optional<DocumentKey> KnownKey(const QString &fileName)
{
    const auto it = KnownKeys().constFind(PathKey(fileName));
    return it == KnownKeys().constEnd() ? std::nullopt : std::optional<DocumentKey>(*it);
}

bool LooksLikeJsonRecord(const QString &text)
{
    const QString t = TrimText(text);
    return t.size() >= 7 && t.startsWith(u'{') && t.endsWith(u'}');
}

Result<QByteArray> ReadWholeFile(const QString &fileName)
{
    Result<QByteArray> bytes = ReadFileCapped(fileName, DOCUMENT_SIZE_LIMIT);
    if (!bytes)
        return makeError(DocUnreadable, bytes.error().message);
    return bytes;
}

// A document file that is not open, read without asking anything: plain, or protected with a
// key known from this run. Old-format files are left alone.
Result<TDurvanDocumentContent> ReadDocumentOnDisk(const QString &fileName)
{
    if (fileName.size() <= 5 || !QFileInfo(fileName).isFile())
        return makeError(DocUnreadable, fileName);
    const Result<QByteArray> bytes = ReadWholeFile(fileName);
    if (!bytes)
        return bytes.error();
    if (IsOldDurvanFormat(bytes.value()))
        return makeError(DocUnreadable, fileName);
    const std::optional<DocumentKey> key = KnownKey(fileName);
    return key ? ReadDurvanDocument(bytes.value(), *key) : ReadDurvanDocument(bytes.value(), PasswordProvider());
}
} // namespace Durvan

using namespace Durvan;

bool TDurvanDocument::ConvertOldFormat(const QString &fileName)
{
    const Result<QByteArray> old = ReadWholeFile(fileName);
    const Result<QByteArray> converted = old ? ConvertOldDocumentBytes(old.value()) : old;
    if (!converted)
    {
        FUi->ShowMessage(SheetTexts::OldConvertError, true);
        return false;
    }
    if (!ConversionGoesOn(OldConversionStep::Converted))
        return false;
    // The old file is never moved away from its name: its copy is kept first, then the converted
    // document replaces it in one rename, so a kill leaves one or the other under the name.
    if (!WriteFileAtomically(FreeOldFormatBackupName(fileName), old.value()))
        return false;
    if (!ConversionGoesOn(OldConversionStep::BackupWritten))
        return false;
    if (!WriteFileAtomically(fileName, converted.value()))
        return false;
    if (!ConversionGoesOn(OldConversionStep::Replaced))
        return false;
    FChanged = false;
    return true;
}

bool TDurvanDocument::ReadOptions(const QString &AFileName, TDurvanFileOptions &AOptions)
{
    AOptions = TDurvanFileOptions();
    const Result<TDurvanDocumentContent> content = ReadDocumentOnDisk(AFileName);
    if (!content || !LooksLikeJsonRecord(content.value().Header.Atr3))
        return false;
    return AOptions.FromJson(TrimText(content.value().Header.Atr3));
}

bool TDurvanDocument::SaveOptions(const QString &AFileName, const TDurvanFileOptions &AOptions)
{
    Result<TDurvanDocumentContent> content = ReadDocumentOnDisk(AFileName);
    if (!content)
        return false;
    TDurvanFileOptions options = AOptions;
    options.Cap();
    content.value().Header.Atr3 = options.AsJson();
    const Result<QByteArray> rewritten =
        WriteDurvanDocument(content.value().Header, content.value().Fields, content.value().Key);
    if (!rewritten || !WriteFileAtomically(AFileName, rewritten.value()))
        return false;
    FChanged = false;
    return true;
}

bool TDurvanDocument::SaveField(const QString &AFileName, const QString &AKey, const QString &AValue)
{
    Result<TDurvanDocumentContent> content = ReadDocumentOnDisk(AFileName);
    if (!content)
        return false;
    QList<TDurvanField> &fields = content.value().Fields;
    const auto field = std::find_if(fields.begin(), fields.end(), [&AKey](const TDurvanField &f) {
        return f.Key.compare(AKey, Qt::CaseInsensitive) == 0;
    });
    if (field == fields.end())
        fields.append({AKey, AValue});
    else
        field->Value = AValue;
    const Result<QByteArray> rewritten =
        WriteDurvanDocument(content.value().Header, content.value().Fields, content.value().Key);
    if (!rewritten || !WriteFileAtomically(AFileName, rewritten.value()))
        return false;
    FChanged = false;
    return true;
}

bool TDurvanDocument::OptionsAddQTax(const QString &AFileName, const QString &ATaxid, const QString &AIrTaxid,
                                     const QString &AInno, const QString &AUid, const QString &AIndatim,
                                     const QString &AMsg, const QString &ADateSent, qint32 AInts, bool ASuccess,
                                     IDurvanDocumentUi &ui)
{
    TDurvanFileOptions options;
    if (!ReadOptions(AFileName, options))
        options = TDurvanFileOptions();
    options.AddQTax(ATaxid, AIrTaxid, AInno, AUid, AMsg, AIndatim, ADateSent, AInts, ASuccess);
    TDurvanDocument worker(nullptr, &ui);
    if (worker.SaveOptions(AFileName, options))
        return true;
    ui.ShowMessage(SheetTexts::OptionsSaveFailed + u'\n' + AFileName, true);
    return false;
}
