#pragma once

#include <QString>
#include <QStringList>

// The words of the queue window, in one place.
namespace TaxQueueWindowTexts
{
QString Caption();
QString HelpHint();
QString HelpKeyword();
QString AddManualy();
QString AddFromExcel();
QString Delete();
QString RowsPerPage();
QStringList RowsPerPageItems();
// The progress bar's label: rows sent of the rows queued since the queue was idle.
QString Progress();
QString PreviousPage();
QString NextPage();
QString ShowStatus();
QString CopyTaxid();
QString CopyStatusMsg();
QString SendByNewUid();
QString Cancellation();
QString DeleteAll();
QString NothingSelected();
QString NotFound();
QString DeleteRowTitle();
QString DeleteRowQuestion();
QString DeleteFailed();
QString NoGroupSelected();
QString DeleteAllTitle();
QString DeleteAllQuestion();
// "This row is not in the state" and the state's text.
QString WrongState(const QString &statusText);
QString SuccessText();
QString PendingText();
QString ResendQuestion();
// The start of a waiting row's status cell: when it is asked about next.
QString NextInquiry(const QString &when);
// The start of the status cell of a row whose send failed: when it is sent again.
QString NextSend(const QString &when);
} // namespace TaxQueueWindowTexts
