#pragma once

#include <functional>

#include <QString>

class TDurvanFileOptions;

// The fields of the tax system's last answer kept in a document ("Taxid", "Inno", ... or their
// Persian names, letter case counting): what a sheet reads as "@qtaxTaxid" and prints.
namespace Durvan
{
// The field of the last result, for a name in angle brackets; empty for no result, no such
// field, or a name without brackets. "Ins" is the subject's text, given by subjectText.
QString DocumentTaxValue(const TDurvanFileOptions *options, const QString &name,
                         const std::function<QString(int code)> &subjectText);
// The field's long caption, for the name without brackets; empty for no such field.
QString TaxFieldCaption(const QString &name);
} // namespace Durvan
