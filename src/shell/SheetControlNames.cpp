/*
 * Holds the fixed list of window controls reachable by name and finds entries in it; the list is
 * built once, on the first call, and the lookup hands out pointers into it.
 */
#include "shell/SheetControlNames.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
const QList<SheetControlName> &SheetControlNames()
{
    using A = SheetAccess;
    // A function-local static: built on the first call, thread-safe under C++11, and never changed
    // afterwards, so references and pointers into it stay valid for the rest of the run.
    static const QList<SheetControlName> names{
        // The seller profile's published fields; its tax identity, send mode, address and
        // private key are left out.
        {u"edtComBCode"_s, A::Read},
        {u"edtComPCode"_s, A::Read},
        {u"mmoComName"_s, A::Read},
        {u"edtComTell"_s, A::Read},
        {u"txtimgArm"_s, A::Read},
        {u"edtComAdr"_s, A::Read},
        {u"edtComMobile"_s, A::Read},
        {u"edtComFax"_s, A::Read},
        {u"edtComWeb"_s, A::Read},
        {u"edtComAdrOstan"_s, A::Read},
        {u"edtComAdrMCity"_s, A::Read},
        {u"edtComAdrCity"_s, A::Read},
        {u"edtComSMCode"_s, A::Read},
        {u"edtComEMail"_s, A::Read},
        {u"edtComAcc"_s, A::Read},
        {u"edtComSSCode"_s, A::Read},
        {u"edtComShoper"_s, A::Read},
        {u"txtComEmza"_s, A::Read},
        {u"edtComEmzaName"_s, A::Read},
        {u"edtComAdr2"_s, A::Read},
        // The labels of the header and of the seller page: sheets rename and hide them.
        {u"lblNumber"_s, A::Caption},
        {u"lblDate"_s, A::Caption},
        {u"lblComName"_s, A::Caption},
        {u"lblComAdrMCity"_s, A::Caption},
        {u"lblComAdrCity"_s, A::Caption},
        {u"lblComSMCode"_s, A::Caption},
        {u"lblComSSCode"_s, A::Caption},
        {u"lblComEMail"_s, A::Caption},
        {u"lblComAcc"_s, A::Caption},
        {u"lblComEmza"_s, A::Caption},
        {u"lblImgArm"_s, A::Caption},
        {u"lblComAdr2"_s, A::Caption},
        {u"lblComAdr"_s, A::Caption},
        {u"lblComAdrOstan"_s, A::Caption},
        {u"lblComShoper"_s, A::Caption},
        {u"lblComBCode"_s, A::Caption},
        {u"lblComPCode"_s, A::Caption},
        {u"lblComTell"_s, A::Caption},
        {u"lblComMobile"_s, A::Caption},
        {u"lblComFax"_s, A::Caption},
        {u"lblComWeb"_s, A::Caption},
        {u"lblComEmzaName"_s, A::Caption},
        // The print and view switches a printout asks about, and the saying it may print.
        {u"actPrintRemark"_s, A::Read},
        {u"actRemark"_s, A::Read},
        {u"actShowComInfo"_s, A::Read},
        {u"actShowCustInfo"_s, A::Read},
        {u"actHideCountSum"_s, A::Read},
        {u"actRoundSums"_s, A::Read},
        {u"actShowBackRow"_s, A::Read},
        {u"actRotateOutput"_s, A::Read},
        {u"actForcePersianNumberInPDF"_s, A::Read},
    };
    return names;
}

const SheetControlName *FindSheetControlName(const QString &name)
{
    // A linear scan in list order; no index by name is kept, and the first entry that matches is
    // returned.
    for (const SheetControlName &entry : SheetControlNames())
    {
        // Case-insensitive, so "LBLNUMBER" finds the entry written "lblNumber"; the pointer aims
        // into the static list, not at a copy.
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    // Any name not in the list, such as "edtComAdr3", gets nullptr.
    return nullptr;
}
} // namespace Durvan
