#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "sheet/TemplateVariables.h"
#include "sheet/ValueResolver.h"

class EndCalcFieldList;
struct MoneyFormat;
class TQVGrideModel;

// The controls of one window that sheets reach by field name ("@Number" finds edtNumber).
// The window knows its control classes; the resolver only decides which name is meant.
class NamedControls
{
public:
    virtual ~NamedControls() = default;

    // Whether a control of exactly this name (letter case ignored) exists.
    virtual bool HasControl(const QString &name) const = 0;
    // Reads the control's text into result, or writes value to it; a control whose kind holds
    // no text reads as empty.
    virtual void GetSetControlText(const QString &name, bool get, QString &result, const QString &value) = 0;
    // The caption of the label that names the control: read, or written with value. Empty
    // when it has no label.
    virtual QString GetSetLabelCaption(const QString &name, bool get, const QString &value) = 0;
    virtual void HideLabel(const QString &name) = 0;
    // Whether a write to the control's text reaches it; a control sheets may only read says no.
    virtual bool CanWrite(const QString &name) const { return HasControl(name); }
    // Only the main window answers for the seller profile.
    virtual bool HasSellerProfiles() const { return false; }
    virtual int SelectedCom() const { return 1; }
    virtual void SelectCom(int /*profile*/) {}
    // A field of the tax system's last answer kept in the open document ("Taxid", ...), or its
    // caption; false when nothing answers for such fields.
    virtual bool TaxResult(const QString & /*field*/, bool /*caption*/, QString & /*result*/) { return false; }
};

// What the resolver reads: the window's grids by table number, its field list, the column names
// of the sheet shown and the named controls of the main and options windows. Any of them may be
// missing (nullptr, or no grid for a table).
class NameResolverHost
{
public:
    virtual ~NameResolverHost() = default;

    virtual TQVGrideModel *GridOfTable(int table) = 0;
    virtual EndCalcFieldList *FieldList() = 0;
    // The column names the current sheet gives table `table`; empty for a table it lacks.
    virtual QStringList ColumnNames(int table) const = 0;
    virtual NamedControls *MainControls() = 0;
    virtual NamedControls *OptionsControls() { return nullptr; }
    // A column's caption was written; the window follows it where it shows captions too.
    virtual void ColumnCaptionChanged(int /*table*/, int /*col*/, const QString & /*caption*/) {}
    // The window's part of the template variables; none: every answer keeps its default.
    virtual const TemplateHost *Templates() const { return nullptr; }
    // The number format of the invoice the names belong to; none: the default decimals.
    virtual const MoneyFormat *Money() const { return nullptr; }
};

// Every name a sheet, formula or report may use, over what the host gives; memory slots and
// functions in the buffer and sheet given.
class NameResolver final : public EngineValueResolver
{
public:
    NameResolver(NameResolverHost &host, Durvan::TCalcValues &values, FormulaSheetHost *sheetHost = nullptr)
        : EngineValueResolver(values, sheetHost), m_host(host)
    {
    }

    ~NameResolver() override;
    NameResolver(const NameResolver &) = delete;
    NameResolver &operator=(const NameResolver &) = delete;

    // A write reaches grid cells, end-calculation fields, memory slots, the controls the host
    // lets sheets write and label captions; any other name changes nothing and is logged.
    void GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result, int Flag) override;
    bool LastWriteTaken() const override { return m_writeTaken; }

    // The template variables over this resolver and the host's grids, fields and window.
    TemplateVariables &templates();

private:
    bool getSet(const QString &Name, bool Get, const QString &Value, QString &Result);

    NameResolverHost &m_host;
    std::unique_ptr<TemplateVariables> m_templates;
    bool m_writeTaken = true;
};

namespace Durvan
{
// Reads or writes a control of `controls` by its field name; see NamedControls. taken tells
// whether a write reached a control. Secrets (the seller's private key, the SMS gateway's
// password, the web token) read as empty and are never written, whatever the controls offer.
void GetSetControlValueByName(NamedControls *controls, const QString &Name, bool Get, QString &Result,
                              const QString &Value, bool *taken = nullptr);

// Whether a name as sheets write it ("@mmoComTaxSendPKey", "@SMSParamPass.Text") names a control
// that holds a secret; such a name reads as empty and takes no write, whoever resolves it.
bool IsSecretValueName(const QString &Name);

// Longer than one character, with a backquote first and last.
bool IsBackquotedText(const QString &Text);
// "<x>" becomes "x" (true); anything of two characters or fewer, or not in brackets, stays.
bool StripAngleBrackets(QString &Text);
// At the first "." that is not the last character: trimmed parts before and after, true;
// otherwise Part1 is Text and Part2 empty, false.
bool SplitAtDot(const QString &Text, QString &Part1, QString &Part2);

// Spreadsheet column letters: 0 "A", 25 "Z", 26 "AA", ...
QString ColumnIndexToLetters(quint16 Index);
// The letters read back (letter case ignored); -1 for the empty text. Other characters are
// not refused: each counts with its code minus 64. Very long texts saturate.
int LettersToColumnIndex(const QString &Letters);
// "C12" for column 2, row 12.
QString CellName(int Column, int Row);
// Column from the characters that are not digits (as a 16-bit value), Row from the digits
// (0 when there are none).
void SplitCellName(const QString &Text, quint16 &Column, int &Row);
} // namespace Durvan
