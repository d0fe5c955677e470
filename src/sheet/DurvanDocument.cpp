/*
 * Holds one invoice file's state: its name, password and derived key, change flag and options. It
 * moves that state between the screen interface and file bytes. BuildBytes gathers the header
 * fields, the fields of each ECNames entry under four sigils, and the table cells into a field
 * list, then seals them with the key when protected. Open reads the bytes, converts the old
 * format, asks for a password, loads the sheet the header names, resets state (a template keeps
 * the file and protection), and writes fields through ApplyContent between BeginOpen and
 * AfterOpen.
 */
#include "sheet/DurvanDocument.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/SafeName.h"
#include "sheet/DurvanDocumentDisk.h"
#include "sheet/QVDurvan.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
// Each name of ECNames is stored once under each of these prefixes; BuildBytes writes them and
// IsOwnedKey accepts them.
const QString EC_SIGILS = u"%&~^"_s;
const QString CALENDAR_KEY = u"@MiladiDate"_s;
const QString SHEET_DOWNLOAD_PAGE = u"https://quarvelton.ir/durvan/sheets?gid="_s;
// Far more rows than any invoice holds.
constexpr int MAX_DOCUMENT_ROWS = 100000;

// Prints four decimals, then drops trailing zeros and a bare point: 12.5 gives "12.5000", which
// becomes "12.5", and 300 becomes "300". The point test keeps zeros before the point.
QString CurrencyText(long double amount)
{
    QString text = QString::number(static_cast<double>(amount), 'f', 4);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text;
}
} // namespace

TDurvanDocument::TDurvanDocument(IDurvanDocumentScreen *screen, IDurvanDocumentUi *ui) : FScreen(screen), FUi(ui)
{
    // These separators match the joins in BuildBytes: table column lists are split by '|' and row
    // counts by ','.
    FColsName.Init(u'|', false);
    FRows.Init(u',', false);
    ResetState();
}

void TDurvanDocument::ResetState()
{
    FPassword.clear();
    FResetPassInfo.clear();
    FKey.reset();
    FAddedNumber = FChanged = FCanAutoChangeNumber = false;
    FFileName.clear();
    FSaveCounter = 0;
    Options.Clear();
}

void TDurvanDocument::DoChanged()
{
    // A change made while no sheet is loaded does not mark the document as changed.
    if (FScreen && FScreen->Sheet() && FScreen->Sheet()->Loaded())
        FChanged = true;
}

void TDurvanDocument::TakePendingEdit()
{
    if (FScreen && FScreen->TakePendingEdit())
        DoChanged();
}

void TDurvanDocument::SetPassword(const QString &password, const QString &recovery)
{
    // A password shorter than four characters removes protection entirely; BuildBytes uses the
    // same threshold to decide whether to seal.
    if (password.size() >= 4)
    {
        // The key is derived again only for a new password or when none exists, so changing only
        // the recovery text keeps the key.
        if (password != FPassword || !FKey)
            FKey = NewDocumentKey(password);
        FPassword = password;
        FResetPassInfo = recovery;
    }
    else
    {
        FPassword.clear();
        FResetPassInfo.clear();
        FKey.reset();
    }
}

bool TDurvanDocument::New()
{
    if (!CloseQuery())
        return false;
    ResetState();
    FScreen->NewNumber();
    return true;
}

bool TDurvanDocument::CloseQuery()
{
    // The cell still being edited is taken first, so FChanged is current before the user is asked.
    TakePendingEdit();
    if (!FChanged)
        return true;
    const IDurvanDocumentUi::Answer answer = FUi->Ask(SheetTexts::AskSaveChanges, true);
    if (answer == IDurvanDocumentUi::Answer::Cancel)
        return false;
    if (answer == IDurvanDocumentUi::Answer::Yes)
    {
        // A save that did not happen keeps the document open: closing it would lose the edits.
        const bool hasName = FFileName.size() >= 5;
        if (!Save(!hasName, TDurvanSaveMode::smNormal, DOCUMENT_FILE_EXTENSION, false, false))
            return false;
        FChanged = false;
    }
    return true;
}

Result<QByteArray> TDurvanDocument::BuildBytes(bool iTemplate, bool iOnlyFilters)
{
    TQVDurvan *sheet = FScreen->Sheet();
    if (!sheet)
        return makeError(DocUnreadable, SheetTexts::NoSheetSelected);

    TDurvanFileHeader header;
    // An opened document keeps the identifier from its own header over the loaded sheet's.
    header.FGID = FFGID.isEmpty() ? sheet->ConfigDataInfo.GID : FFGID;
    QStringList cols, rows;
    QList<QList<int>> savedRows;
    for (int t = 0; t < sheet->TableCount(); ++t)
    {
        cols.append(sheet->ConfigDataTable.at(static_cast<std::size_t>(t)).ColsName.Text());
        const int colCount = sheet->ConfigDataTable.at(static_cast<std::size_t>(t)).Cols;
        const int count = FScreen->RowCount(t);
        auto rowEmpty = [&](int r) {
            for (int c = 0; c < colCount; ++c)
                if (!TrimText(FScreen->Cell(t, c, r)).isEmpty())
                    return false;
            return true;
        };
        QList<int> list;
        // With iOnlyFilters only visible rows are kept; list holds their grid indices.
        for (int r = 0; r < count; ++r)
            if (!iOnlyFilters || FScreen->RowVisible(t, r))
                list.append(r);
        savedRows.append(list);
        // A table whose only row is blank is recorded as 0 rows in the header: one row with all
        // cells blank gives "0".
        const bool oneEmptyRow = !iOnlyFilters && count == 1 && rowEmpty(0);
        rows.append(QString::number(oneEmptyRow ? 0 : list.size()));
    }
    header.ColsName = cols.join(u'|');
    header.Rows = rows.join(u',');
    const QStringList ecNames = sheet->ECNames();
    header.ECsName = ecNames.join(u',');
    // A template is a starting point for anyone's new invoice: it never carries the password.
    const bool protectedSave = !iTemplate && FPassword.size() >= 4 && FKey;
    header.Atr0 = u"0"_s;
    // The recovery text travels only with a protected save; otherwise "0" is written.
    header.Atr1 = protectedSave ? FResetPassInfo : u"0"_s;
    const TPaymentInfo &pay = sheet->PaymentInfo;
    // Written as "amount,time,code"; Open splits it on ',' and takes it only when there are three
    // parts and the amount is positive.
    header.Atr2 = CurrencyText(pay.Amount) + u',' + pay.PayTime + u',' + pay.RefrenceCode;
    Options.Cap();
    // An empty options set is written as "0"; Open parses Atr3 only when it looks like a JSON
    // record.
    header.Atr3 = Options.IsEmpty() ? u"0"_s : Options.AsJson();

    QList<TDurvanField> fields;
    for (const QString &name : DOCUMENT_HEADER_FIELDS)
    {
        const QString key = u'@' + name;
        const QString value = FScreen->GetValue(key);
        // A template leaves out empty header fields.
        if (iTemplate && value.isEmpty())
            continue;
        fields.append({key, value});
    }
    for (int i = 0; i < ecNames.size(); ++i)
    {
        for (const QChar sigil : EC_SIGILS)
        {
            // The '^' value exists only for fields with an operator selector.
            if (sigil == u'^' && !FScreen->HasOperatorSelector(i))
                continue;
            const QString key = sigil + ecNames.at(i);
            const QString value = FScreen->GetValue(key);
            // A template keeps only values that differ, ignoring letter case, from what a new
            // invoice starts with.
            if (iTemplate && value.compare(FScreen->DefaultValue(key), Qt::CaseInsensitive) == 0)
                continue;
            fields.append({key, value});
        }
    }
    for (int t = 0; t < sheet->TableCount(); ++t)
    {
        const int colCount = sheet->ConfigDataTable.at(static_cast<std::size_t>(t)).Cols;
        const QList<int> &list = savedRows.at(t);
        for (int i = 0; i < list.size(); ++i)
        {
            // Filtered rows are renumbered from 1 with no gaps: visible grid rows 0, 3 and 4 are
            // stored as 1, 2 and 3. Otherwise grid row r is stored as r+1.
            const int rowNumber = iOnlyFilters ? i + 1 : list.at(i) + 1;
            for (int c = 0; c < colCount; ++c)
            {
                const QString value = FScreen->Cell(t, c, list.at(i));
                if (iTemplate && TrimText(value).isEmpty())
                    continue;
                fields.append({CellKey(t, c, rowNumber), value});
            }
        }
    }
    return WriteDurvanDocument(header, fields, protectedSave ? FKey : std::nullopt);
}

bool TDurvanDocument::IsOwnedKey(const QString &key, const QStringList &ecNames) const
{
    if (key.size() < 2)
        return false;
    const QString rest = key.mid(1);
    // Header keys are matched ignoring case against DOCUMENT_HEADER_FIELDS, and sigil keys against
    // the sheet's ECNames.
    if (key.at(0) == u'@')
        return DOCUMENT_HEADER_FIELDS.contains(rest, Qt::CaseInsensitive);
    if (EC_SIGILS.contains(key.at(0)))
        return ecNames.contains(rest, Qt::CaseInsensitive);
    return false;
}

bool TDurvanDocument::ApplyContent(const TDurvanDocumentContent &content, bool iWithInterface, bool templateReading)
{
    TQVDurvan *sheet = FScreen->Sheet();
    const int tables = sheet->TableCount();
    QList<int> starts;
    for (int t = 0; t < tables; ++t)
    {
        // The count comes from the file: a hostile one must not make the grid allocate rows
        // without end.
        const int n = std::clamp(StrToIntDef(FRows.GetItem(t, u"0"_s), 0), 0, MAX_DOCUMENT_ROWS);
        int start = 0;
        if (iWithInterface)
            FScreen->SetRowCount(t, std::max(n, 1));
        else
        {
            // The rows go in after the last row holding text: a new invoice's blank default
            // rows take them rather than being left as a gap above them.
            const int present = FScreen->RowCount(t);
            const int cols = sheet->ConfigDataTable.at(static_cast<std::size_t>(t)).Cols;
            // Scans upward and stops at the first row with text. With 5 rows and text last in row
            // 1, start is 2 and the grid becomes max(5, 2+n, 1) rows, so it never shrinks.
            for (int r = present - 1; r >= 0 && start == 0; --r)
            {
                for (int c = 1; c < cols; ++c) // column 0 numbers the rows
                {
                    if (!TrimText(FScreen->Cell(t, c, r)).isEmpty())
                    {
                        start = r + 1;
                        break;
                    }
                }
            }
            FScreen->SetRowCount(t, std::max({present, start + n, 1}));
        }
        starts.append(start);
    }

    // Per table, the sheet's column for each stored column (by exact name; -1 when none).
    QList<QList<int>> targets;
    for (int t = 0; t < tables; ++t)
    {
        const QStringList names = sheet->ConfigDataTable.at(static_cast<std::size_t>(t)).ColsName.Text().split(u',');
        QList<int> map;
        for (const QString &stored : FColsName.GetItem(t).split(u','))
            map.append(TrimText(stored).isEmpty() ? -1 : static_cast<int>(names.indexOf(TrimText(stored))));
        targets.append(map);
    }

    const QStringList ecNames = sheet->ECNames();
    // The document's calendar first: the dates it brings are written in it, and a date it leaves
    // (a template's) is written anew in it before they come.
    const auto isCalendar = [](const TDurvanField &field) {
        return field.Key.compare(CALENDAR_KEY, Qt::CaseInsensitive) == 0;
    };
    // First pass: only the calendar key, so that it is in place before any date is written.
    for (const TDurvanField &field : content.Fields)
    {
        if (isCalendar(field))
            FScreen->SetValue(field.Key, field.Value);
    }
    for (const TDurvanField &field : content.Fields)
    {
        if (isCalendar(field))
            continue;
        if (field.Key.startsWith(u'#'))
        {
            int t = 0, col = 0, row = 0;
            // A cell key that does not parse, or that names a table the sheet lacks, is dropped.
            if (tables == 0 || !ParseCellKey(field.Key, t, col, row) || t >= tables)
                continue;
            // A column beyond the map, an unmatched column and column 0 all give target 0 or less
            // and are skipped; file row 1 lands on grid row starts[t].
            const int target = targets.at(t).value(col, -1);
            const int r = starts.at(t) + row - 1;
            if (target <= 0 || r >= FScreen->RowCount(t))
                continue;
            FScreen->SetCell(t, target, r, field.Value);
            continue;
        }
        // A template leaves the open invoice's date and number as they are.
        if (templateReading
            && (field.Key.compare(u"@date"_s, Qt::CaseInsensitive) == 0
                || field.Key.compare(u"@number"_s, Qt::CaseInsensitive) == 0))
            continue;
        // A file from outside sets only what a document owns; every other key is dropped.
        if (!IsOwnedKey(field.Key, ecNames))
            continue;
        FScreen->SetValue(field.Key, field.Value);
    }
    return true;
}

bool TDurvanDocument::Open(bool iWithInterface, const QString &iFileName, bool iAuto, bool iOnlyReadHeader,
                           const QByteArray *iStream)
{
    try
    {
        return OpenGuarded(iWithInterface, iFileName, iAuto, iOnlyReadHeader, iStream);
    }
    catch (const std::exception &error)
    {
        // Out of memory on a hostile file, most likely: refused like any unreadable file.
        qCWarning(lcSheet) << "opening a document failed:" << error.what();
        FUi->ShowMessage(SheetTexts::LoadIntoMemoryFailed, false);
        return false;
    }
}

bool TDurvanDocument::OpenGuarded(bool iWithInterface, const QString &iFileName, bool iAuto, bool iOnlyReadHeader,
                                  const QByteArray *iStream)
{
    // Also when the contents come into the sheet shown: the cell still in edit would otherwise
    // write its text over what the file brought once it is left.
    if (!iOnlyReadHeader)
        TakePendingEdit();
    // Only reading into the shown window asks about unsaved changes.
    if (!iOnlyReadHeader && iWithInterface && !CloseQuery())
        return false;

    QByteArray bytes;
    QString fileName = iFileName;
    if (iStream)
    {
        // A stream under 10 bytes is refused without a message.
        if (iStream->size() < 10)
            return false;
        bytes = *iStream;
    }
    else
    {
        // A short name given relative to the current folder is that folder's file: only a path
        // that is too short as a whole stands for "ask for the file".
        if (!fileName.isEmpty())
            fileName = QFileInfo(fileName).absoluteFilePath();
        // An empty name stays empty and opens the dialog, which starts in the autosave folder for
        // iAuto.
        if (fileName.size() < 6)
        {
            fileName = FUi->ChooseOpenFile(SheetTexts::DocumentFilter,
                                           iAuto ? FScreen->AutoSaveFolder() : FScreen->DialogFolder());
            if (fileName.isEmpty())
                return false;
        }
        if (!QFileInfo(fileName).isFile())
        {
            FUi->ShowMessage(SheetTexts::OpenFileMissing, false);
            return false;
        }
        const Result<QByteArray> read = ReadWholeFile(fileName);
        if (!read)
        {
            FUi->ShowMessage(SheetTexts::OpenLoadFailed + u'\n' + read.error().message, false);
            return false;
        }
        bytes = read.value();
    }
    // Any stream counts as a template, as does a file with the template extension.
    const bool templateReading = iStream || fileName.endsWith(TEMPLATE_FILE_EXTENSION, Qt::CaseInsensitive);

    if (IsOldDurvanFormat(bytes))
    {
        // Conversion rewrites a file on disk, so old-format bytes from a stream cannot be
        // converted.
        if (iStream)
        {
            FUi->ShowMessage(SheetTexts::OldTemplateRefused, false);
            return false;
        }
        // The converted file is read again, and a result still in the old format counts as a
        // failure.
        const Result<QByteArray> reread =
            ConvertOldFormat(fileName) ? ReadWholeFile(fileName) : Result<QByteArray>(makeError(DocUnreadable, {}));
        if (!reread || IsOldDurvanFormat(reread.value()))
        {
            FUi->ShowMessage(SheetTexts::OldConvertFailed, false);
            return false;
        }
        bytes = reread.value();
    }

    QString typedPassword;
    QString recovery;
    // The provider gives up when the dialog is cancelled or its password fails check. A password
    // that passes is kept for FPassword.
    const PasswordProvider askPassword = [&](const std::function<bool(const QString &)> &check) {
        QString password;
        if (!FUi->AskPassword(IDurvanDocumentUi::PasswordMode::pmLogin, password, recovery, QString(), check)
            || !check(password))
            return std::optional<QString>();
        typedPassword = password;
        return std::optional<QString>(password);
    };
    const Result<TDurvanDocumentContent> read = ReadDurvanDocument(bytes, askPassword);
    if (!read)
    {
        // Only damaged protection is reported; a cancelled or wrong password ends quietly.
        if (read.error().code == DocProtectionDamaged)
        {
            FUi->ShowMessage(SheetTexts::ProtectedOpenFailed, false);
            FUi->ShowMessage(SheetTexts::LoadIntoMemoryFailed, false);
        }
        // a cancelled or failed password leaves the open document as it was
        return false;
    }
    const TDurvanDocumentContent &content = read.value();
    // Versions above 2 are refused, and the product page is opened.
    if (DocumentVersionOf(content.Header.Version) > 2)
    {
        FUi->ShowMessage(SheetTexts::DocumentNewerVersion, false);
        FUi->OpenUrl(Durvan::ProductPageUrl());
        return false;
    }
    // Reading only the header stores it and leaves the rest of the state and the screen untouched.
    if (iOnlyReadHeader)
    {
        FFileHeader = content.Header;
        return true;
    }

    const QString gid = content.Header.FGID;
    if (iWithInterface)
    {
        bool newerProgramNeeded = false;
        // The identifier comes from the file and names the sheet's pack and settings files.
        if (!SafeName::isValid(gid) || !FScreen->LoadSheetByGID(gid, newerProgramNeeded))
        {
            // The download is offered only when the sheet is missing, not when a newer program is
            // needed.
            if (!newerProgramNeeded
                && FUi->Ask(SheetTexts::SheetNotFoundStart + gid + u"\r\n"_s + SheetTexts::SheetNotFoundAsk, false)
                       == IDurvanDocumentUi::Answer::Yes)
                FUi->OpenUrl(SHEET_DOWNLOAD_PAGE + QString::fromLatin1(QUrl::toPercentEncoding(gid)));
            FScreen->ClearSheet();
            // The sheet the previous document stood on is gone: start empty, so no later save
            // can write the old values over anything.
            ResetState();
            return false;
        }
    }
    else if (!FScreen->Sheet() || !FScreen->Sheet()->Loaded())
    {
        FUi->ShowMessage(SheetTexts::NoSheetSelected, false);
        return false;
    }

    // Kept before ResetState clears them, so that a template can restore the open invoice's file
    // and protection.
    const QString previousFileName = FFileName;
    const std::optional<DocumentKey> previousKey = FKey;
    const QString previousPassword = FPassword;
    const QString previousRecovery = FResetPassInfo;
    ResetState();
    FFileHeader = content.Header;
    FFGID = gid;
    FColsName.SetText(content.Header.ColsName);
    FRows.SetText(content.Header.Rows);
    if (templateReading)
    {
        // a template adds to the open invoice and keeps its file and protection
        FFileName = previousFileName;
        FKey = previousKey;
        FPassword = previousPassword;
        FResetPassInfo = previousRecovery;
    }
    else
    {
        FFileName = fileName;
        if (content.Key)
        {
            FKey = content.Key;
            FPassword = typedPassword;
            // Atr1 carries the recovery text, which BuildBytes writes only for protected saves.
            FResetPassInfo = TrimText(content.Header.Atr1);
            RememberKey(fileName, FKey);
        }
    }

    TQVDurvan *sheet = FScreen->Sheet();
    const QStringList pay = content.Header.Atr2.split(u',');
    // Payment is taken only as three parts with a positive amount; the time and code are cut to 24
    // characters.
    if (pay.size() == 3 && StrToFloatDef(pay.at(0), 0) > 0)
    {
        sheet->PaymentInfo.Amount = StrToFloatDef(pay.at(0), 0);
        sheet->PaymentInfo.PayTime = pay.at(1).left(24);
        sheet->PaymentInfo.RefrenceCode = pay.at(2).left(24);
    }
    // A record that fails to parse clears Options again, dropping anything FromJson set partway.
    if (LooksLikeJsonRecord(content.Header.Atr3) && !Options.FromJson(TrimText(content.Header.Atr3)))
        Options.Clear();

    FScreen->BeginOpen();
    ApplyContent(content, iWithInterface, templateReading);
    FScreen->AfterOpen();
    // Cleared after AfterOpen, since the values written while opening may mark the document as
    // changed through DoChanged.
    FChanged = false;
    return true;
}
