/*
 * The fixed catalogue from which QVfrxFunctions registers its script functions. Each entry pairs
 * the upper-case name that the dispatcher compares against with the declaration scripts see and a
 * description for the designer. All entries share one category. The three patterns at the end are
 * the printf-style templates that the V_GETFIELD functions fill with a caption and a value.
 */
#pragma once

#include <array>

#include <QString>

// The functions the program offers every report script: the upper-case name the engine calls,
// the declaration and the description the layout designer shows.
namespace Durvan::Report
{
using namespace Qt::Literals::StringLiterals;

// One catalogue entry. Its name must equal a branch of QVfrxFunctions::call exactly, because a
// name with no branch there yields an empty string.
struct QVFunctionText
{
    QString name;
    QString declaration;
    QString description;
};

// The category every function is registered under for the designer.
inline const QString QVFUNC_CATEGORY = u"QVFunc"_s;

// Nineteen entries, registered in this order; the array's size must change whenever the list does.
// Default values in these declarations are what scripts see, while call applies its own defaults
// to any parameter that is absent.
inline const std::array<QVFunctionText, 19> QVFUNCTION_TEXTS = {{
    {u"VDURVAN_AUTOFORMATCURR"_s, u"function vDurvan_AutoFormatCurr(iStr :string):string"_s,
     u"Auto Format Currency , date and text"_s},
    {u"VDURVAN_AUTOMONEY"_s, u"function vDurvan_AutoMoney(iStr :string):string"_s,
     u"Auto return money's str and formated money in (). eg : یک میلیون ( 1,000,000)"_s},
    {u"VDURVAN_STRFLOAT"_s, u"function vDurvan_StrFloat(iStr :string):string"_s,
     u"Convert float number to str. eg: یک میلیون"_s},
    {u"VDURVAN_STRTOCURRDEF"_s, u"function vDurvan_StrToCurrDef(iStr :string; iDef :Currency):Currency"_s,
     u"Convert String to Currency with remove strings"_s},
    {u"VDURVAN_STRTOINTDEF"_s, u"function vDurvan_StrToIntDef(iStr :string; iDef :integer):Integer"_s,
     u"Convert String to Integer with remove strings"_s},
    {u"VDURVAN_STRINGREPLACE"_s, u"function vDurvan_StringReplace(S, OldPattern, NewPattern: string):string"_s,
     u"Replace String"_s},
    {u"VDURVAN_ROWCOUNT"_s, u"function vDurvan_RowCount(iIndex :Integer=0):Integer"_s,
     u"Return index of gride row count"_s},
    {u"VDURVAN_TARESET"_s, u"function vDurvan_TAReset(iIndex :Integer=0):Integer"_s,
     u"Reset index of Gride Table Access"_s},
    {u"V_GETFIELDFCH"_s,
     u"function v_GetFieldFCH(iFieldName :string; iSpaceAfter :integer=7; iFormat :string='%s'):string"_s,
     u"Return field if have Filled data, with Caption by HTML and bold caption, -1:AddReturn"_s},
    {u"V_GETFIELDFCHB"_s,
     u"function v_GetFieldFCHB(iFieldName :string; iSpaceAfter :integer=7; iFormat :string='%s'):string"_s,
     u"Return field if have Filled data, with Caption by HTML and bold data, -1:AddReturn"_s},
    {u"V_GETFIELDFC"_s,
     u"function v_GetFieldFC(iFieldName :string; iSpaceAfter :integer=7; iFormat :string='%s'):string"_s,
     u"Return field if have Filled data, with Caption without HTML, -1:AddReturn"_s},
    {u"V_GETFIELDF"_s,
     u"function v_GetFieldF(iFieldName :string; iSpaceAfter :integer=0; iFormat :string='%s'):string"_s,
     u"Return field if have Filled data, -1:AddReturn"_s},
    {u"V_COM1"_s, u"function v_Com1:string"_s, u"Return first line of company name"_s},
    {u"V_COM2"_s, u"function v_Com2:string"_s, u"Return second line of company name"_s},
    {u"V_COMNAME"_s, u"function v_ComName:string"_s, u"Return company name without line break"_s},
    {u"V_COMPARETEXT"_s, u"function v_CompareText(iText1 :string; iText2 :string):Integer"_s, u"CompareText"_s},
    {u"V_EXTRACTNUMBER"_s, u"function v_ExtractNumber(iNumber :string; iWithSymbols :boolean=true):string"_s,
     u"ExtractNumber"_s},
    {u"V_SET"_s, u"function v_Set(iName :string; iValue :string):boolean"_s,
     u"Set objects by name. eg: __SET.`&ec1`.`id`"_s},
    {u"V_GET"_s, u"function v_Get(iName :string):string"_s, u"Get objects value by name. eg: __GET.`&ec1`"_s},
}};

// Caption, then value, with the caption bold. The '<' in the two marked-up patterns makes
// fieldText escape both parts before they are inserted.
inline const QString PATTERN_CAPTION_BOLD = u"<b>%s :</b> %s"_s;
// Caption, then value, with the value bold.
inline const QString PATTERN_VALUE_BOLD = u"%s : <b>%s</b>"_s;
// Carries no markup, so the caption and the value are inserted unescaped.
inline const QString PATTERN_PLAIN = u"%s : %s"_s;
} // namespace Durvan::Report
