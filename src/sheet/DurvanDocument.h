#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/DurvanDefines.h"
#include "foundation/QVStringTools.h"
#include "sheet/DurvanFileOptions.h"
#include "sheet/DurvanFileRecords.h"
#include "sheet/PasswordRules.h"

class TQVDurvan;

// What the screen holds for a document: InvoiceDocumentScreen implements it over an Invoice;
// tests implement it over plain containers.
class IDurvanDocumentScreen
{
public:
    virtual ~IDurvanDocumentScreen() = default;

    // The loaded sheet, or nothing.
    virtual TQVDurvan *Sheet() = 0;
    // Loads the sheet with that identifier and leaves the screen as for a new invoice; false when
    // it cannot (newerProgramNeeded tells why).
    virtual bool LoadSheetByGID(const QString &gid, bool &newerProgramNeeded) = 0;
    virtual void ClearSheet() = 0;

    // Named values: "@Number" and the other header fields, "%field", "&field", "~field", "^field".
    virtual QString GetValue(const QString &name) = 0;
    virtual void SetValue(const QString &name, const QString &value) = 0;
    // The value a new invoice starts with, for template saving.
    virtual QString DefaultValue(const QString &name) = 0;
    virtual bool HasOperatorSelector(int fieldIndex) = 0;

    // Grids: data rows as cell texts. Tables and columns are those of the loaded sheet.
    virtual int RowCount(int table) = 0;
    virtual QString Cell(int table, int col, int row) = 0;
    virtual void SetRowCount(int table, int rows) = 0;
    virtual void SetCell(int table, int col, int row, const QString &text) = 0;
    virtual bool RowVisible(int table, int row) { return table >= 0 && row >= 0; }
    // The text of the cell the user is typing into goes into its table, recalculated; true when it
    // differed from the cell's. Asked before the document is written, asked about or replaced.
    virtual bool TakePendingEdit() { return false; }

    // The main window's share of saving and opening.
    virtual QString OptionsDefaultFileName() { return {}; }
    // The text with every caption between doubled equals signs ("==مشتری.نام==") replaced by the
    // value the window shows under it.
    virtual QString DynamicText(const QString &text) { return text; }
    virtual QString AutoSaveFolder() { return {}; }
    // Where the save and open dialogs start when no other folder is asked for.
    virtual QString DialogFolder() { return {}; }
    // A new invoice number for a new document, when the user's options ask for it.
    virtual void NewNumber() {}
    // Opening is about to write the document's values, and AfterOpen follows at once: what the
    // screen does on each change can wait for the end.
    virtual void BeginOpen() {}
    // Recalculation, commands, field visibility and the first grid's current row.
    virtual void AfterOpen() {}
};

// The questions and messages of saving and opening.
class IDurvanDocumentUi
{
public:
    enum class Answer
    {
        Yes,
        No,
        Cancel
    };
    using PasswordMode = Durvan::TfrmPassMode;

    virtual ~IDurvanDocumentUi() = default;
    // plain: the platform's own box rather than the program's.
    virtual void ShowMessage(const QString &text, bool plain) = 0;
    virtual Answer Ask(const QString &text, bool withCancel) = 0;
    // The chosen path, or empty when cancelled.
    virtual QString ChooseSaveFile(const QString &proposed, const QString &filter, const QString &startFolder) = 0;
    virtual QString ChooseOpenFile(const QString &filter, const QString &startFolder) = 0;
    // pmLogin: `check` says whether a typed password opens the file. The typed password and
    // recovery text come back in the references; true only when the dialog was confirmed.
    virtual bool AskPassword(PasswordMode mode, QString &password, QString &recovery, const QString &oldPassword,
                             const std::function<bool(const QString &)> &check) = 0;
    virtual void OpenUrl(const QString &url) { (void)url; }
};

// A document read from bytes without any screen: for the tool, the options rewrite and Open.
struct TDurvanDocumentContent
{
    TDurvanFileHeader Header;
    QList<TDurvanField> Fields;             // every field after the nine leading ones
    std::optional<Durvan::DocumentKey> Key; // set for a protected file
};

namespace Durvan
{
inline const QStringList DOCUMENT_HEADER_FIELDS = {
    QStringLiteral("Number"),       QStringLiteral("Date"),         QStringLiteral("Tittle"),
    QStringLiteral("Naqd"),         QStringLiteral("QNaqd"),        QStringLiteral("Note"),
    QStringLiteral("CustCode"),     QStringLiteral("CustName"),     QStringLiteral("CustPName"),
    QStringLiteral("CustBCode"),    QStringLiteral("CustPCode"),    QStringLiteral("CustTell"),
    QStringLiteral("CustAdr"),      QStringLiteral("CustMobile"),   QStringLiteral("CustWeb"),
    QStringLiteral("CustAdrOstan"), QStringLiteral("CustAdrMCity"), QStringLiteral("CustAdrCity"),
    QStringLiteral("CustSMCode"),   QStringLiteral("CustSSCode"),   QStringLiteral("CustEmail"),
    QStringLiteral("CustFax"),      QStringLiteral("CustAcc"),      QStringLiteral("CustBDate"),
    QStringLiteral("CustType"),     QStringLiteral("MarginLeft"),   QStringLiteral("MarginTop"),
    QStringLiteral("MarginBottom"), QStringLiteral("MarginRight"),  QStringLiteral("PriceUnit"),
    QStringLiteral("Round"),        QStringLiteral("MiladiDate"),   QStringLiteral("SelectedCom"),
    QStringLiteral("CustCaption"),  QStringLiteral("ComCaption"),   QStringLiteral("CustCompany")};

// Column letters of a cell key: A .. Z, AA, AB, ... for column 0, 1, ...
QString ColumnLetters(int col);
// "#B3" / "#2_AA10" into table, column and 1-based row; false for anything else.
bool ParseCellKey(const QString &key, int &table, int &col, int &row);
QString CellKey(int table, int col, int row);

// Reads the bytes of a current-format document. A protected one asks `password` for the
// password until it fits or the provider gives up (returns nothing).
using PasswordProvider = std::function<std::optional<QString>(const std::function<bool(const QString &)> &check)>;
Result<TDurvanDocumentContent> ReadDurvanDocument(const QByteArray &bytes, const PasswordProvider &password);
Result<TDurvanDocumentContent> ReadDurvanDocument(const QByteArray &bytes, const DocumentKey &key);

// Writes a whole document: the nine leading fields (Version filled in here), then the rest.
// A key seals the body.
Result<QByteArray> WriteDurvanDocument(const TDurvanFileHeader &header, const QList<TDurvanField> &fields,
                                       const std::optional<DocumentKey> &key);

// The old 265-byte-record format turned into the fields of the current one.
Result<QByteArray> ConvertOldDocumentBytes(const QByteArray &oldBytes);
} // namespace Durvan

// The invoice being edited: its file, password, payment and tax results, and the reading and
// writing of documents (.qkf) and templates (.qvdt).
class TDurvanDocument
{
public:
    TDurvanDocument(IDurvanDocumentScreen *screen, IDurvanDocumentUi *ui);

    bool New();
    // No failure while reading, however hostile the file, leaves this function but as false.
    bool Open(bool iWithInterface, const QString &iFileName, bool iAuto, bool iOnlyReadHeader,
              const QByteArray *iStream = nullptr);
    bool Save(bool iSaveAs, Durvan::TDurvanSaveMode iMode, const QString &iExt, bool iOnlyFilters, bool iIsTemplate);
    bool CloseQuery();
    void DoChanged();

    // Sets, changes or removes (empty) the password; the key is derived here, once.
    void SetPassword(const QString &password, const QString &recovery);

    // Writes the converted document beside the old one and puts it in the old one's place in one
    // step; the old file is kept as "<name>_backup" (or "_backup2", ... when that is taken). A
    // kill at any point leaves the old or the new document under its own name.
    bool ConvertOldFormat(const QString &fileName);
    static bool ReadOptions(const QString &AFileName, TDurvanFileOptions &AOptions);
    bool SaveOptions(const QString &AFileName, const TDurvanFileOptions &AOptions);
    // Rewrites one main-window field ("@Number", ...) of a document file that is not read into
    // this document, the rest of the file as it was; false when the file cannot be read (a
    // protected one whose key this run has not seen) or written.
    bool SaveField(const QString &AFileName, const QString &AKey, const QString &AValue);
    // Records one tax result in a document file that is not open (the open document takes it
    // through the main window, which adds it to Options and saves).
    static bool OptionsAddQTax(const QString &AFileName, const QString &ATaxid, const QString &AIrTaxid,
                               const QString &AInno, const QString &AUid, const QString &AIndatim, const QString &AMsg,
                               const QString &ADateSent, qint32 AInts, bool ASuccess, IDurvanDocumentUi &ui);

    // The document as file bytes, as Save would write them (no dialog, no disk).
    Durvan::Result<QByteArray> BuildBytes(bool iTemplate, bool iOnlyFilters);

    const TDurvanFileHeader &FileHeader() const { return FFileHeader; }
    const QString &FileName() const { return FFileName; }
    void setFileName(const QString &name) { FFileName = name; }
    QString FGID() const { return FFGID; }
    void setFGID(const QString &gid) { FFGID = gid; }
    bool Changed() const { return FChanged; }
    void setChanged(bool changed) { FChanged = changed; }
    bool CanAutoChangeNumber() const { return FCanAutoChangeNumber; }
    void setCanAutoChangeNumber(bool v) { FCanAutoChangeNumber = v; }
    const QString &CustFolder() const { return FCustFolder; }
    void setCustFolder(const QString &folder) { FCustFolder = folder; }
    bool AddedNumber() const { return FAddedNumber; }
    void setAddedNumber(bool v) { FAddedNumber = v; }
    const QString &Password() const { return FPassword; }
    const QString &ResetPassInfo() const { return FResetPassInfo; }

    TDurvanFileOptions Options;

private:
    bool OpenGuarded(bool iWithInterface, const QString &iFileName, bool iAuto, bool iOnlyReadHeader,
                     const QByteArray *iStream);
    void ResetState();
    // What the user typed into the cell still being edited becomes the invoice's, and the
    // document changed when it differed: a save then writes it, and a close asks about it.
    void TakePendingEdit();
    QString ProposedName();
    QString ChooseName(Durvan::TDurvanSaveMode iMode, const QString &iExt, bool &templateMode, bool &cancelled);
    // How a name chosen for a save is taken: a file that is there is replaced only when the user
    // says so at that moment, so one another copy of the program saved meanwhile is never lost.
    enum class NameClaim
    {
        Claimed,   // created empty for this save
        Confirmed, // the user chose to replace the file there
        Unclaimed, // the folder refuses it; the write reports that
        Cancelled,
    };
    NameClaim ClaimName(QString &target, const QString &iExt);
    void WriteBackup(const QString &target, const QString &ext);
    bool ApplyContent(const TDurvanDocumentContent &content, bool iWithInterface, bool templateReading);
    bool IsOwnedKey(const QString &key, const QStringList &ecNames) const;
    bool WriteFileAtomically(const QString &fileName, const QByteArray &bytes);

    IDurvanDocumentScreen *FScreen;
    IDurvanDocumentUi *FUi;
    TDurvanFileHeader FFileHeader;
    QString FFileName;
    QString FFGID;
    TQKStrings FColsName;
    TQKStrings FRows;
    bool FAddedNumber = false;
    bool FChanged = false;
    QString FPassword;
    QString FResetPassInfo;
    std::optional<Durvan::DocumentKey> FKey;
    QString FCustFolder;
    bool FCanAutoChangeNumber = false;
    int FSaveCounter = 0;
};
