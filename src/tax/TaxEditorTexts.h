#pragma once

#include <QString>

// The texts of the tax invoice editor's window.
namespace TaxEditorTexts
{
QString FormCaption();
QString SendCaption();
QString ShowMapCaption();
QString AutoCalcsCaption();
QString PageInfo();
QString PageParties();
QString PageTotals();
QString PageItems();
QString PagePayments();
QString SellerHeading();
QString BuyerHeading();
QString LogAll();
QString LogErrors();
QString LogWarnings();
QString LogNotes();
QString LogAllCount();
QString LogErrorsCount();
QString LogWarningsCount();
QString LogNotesCount();
QString BuyerCodeTooShort();
QString InquiryFailed();
QString InquiryGroup();
QString InquiryHint();
QString NewNumberCaption();
QString NewNumberHint();
// Beside the issue time: dates and times are read and typed on Iran's clock.
QString IranClock();
QString IranClockHint();
// The number box of an invoice whose number comes with its save.
QString NumberOnSave();
// Why "شماره جدید" or a new editor left the number empty: the options number no invoice.
QString NumberingOff();
// The number box's hint while it shows the document's own number.
QString DocumentNumber();
// The number could not be written into the document after the send.
QString NumberNotKept(const QString &fileName);
QString ColsDefault();
QString ColsWithValue();
QString ColsAll();
QString ShowColumns();
QString AddRow();
QString DeleteRow();
QString DeleteQuestion();
QString DeleteTitle();
QString ImportFromWorkbook();
// Closing the editor after the user typed into it.
QString CloseTypedQuestion();
} // namespace TaxEditorTexts
