#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The texts of the customer and seller pages, and which field each caption belongs to.
namespace Durvan::PartyTexts
{
struct Field
{
    QString name;    // the control's name: "edtCustName", "mmoComName", ...
    QString caption; // its label's default caption
};

// The nineteen customer edits, in the order they are laid out, then the customer type.
const QList<Field> &CustomerFields();
QString CustomerTypeCaption();
QString CustomerCaptionCaption();
// The seller profile's fields in the order the profile keeps them: the twenty that report texts
// find by caption, then the four of the tax identity.
const QList<Field> &SellerFields();
QStringList TaxSendModes();

QString CustomerTabCaption();
QString SellerTabCaption();
QString ShowBlock();
QString QuickSearchHint();
QString SelectCustomer();
QString ManageCustomers();
QString SaveProfile();
QString RenameCaption();
QString RenamePrompt();
QString RenameTitle();
QString LoadKey();
QString GetKeys();
QString KeyGuidePath();
QString KeyIsSet();
QString KeyFileFilter();
QString KeyFileTitle();
QString NotAKeyFile();
QString DoesNotBeginWith();
QString DoesNotEndWith();
QString TooShort();
QString KeyError();
QString PictureFilter();
// The picture of a goods item in the warehouse.
QString GoodsPictureFilter();
QString PictureTitle();
QString ClearFieldQuestion();
QString ClearFieldCaption();
QString SettingsLocked();
// A profile the disk had no room for: the full-disk words follow on their own line.
QString ProfileNotKept();
QString ErrorHappened();
// The customer values the summary strip may show, in the order it tries them.
QString SummaryNames();
QString SummaryFormat();
// The captions that name parts of the seller's name memo and the printed headings.
QString NameCaption();
QString DescriptionCaption();
QString HeadingCaption();
} // namespace Durvan::PartyTexts
