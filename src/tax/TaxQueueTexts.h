#pragma once

#include <QString>

// The send queue's own words, in one place.
namespace TaxQueueTexts
{
QString SwitchOn();
QString SwitchOff();
QString NoSellerId();
QString ManualSend();
QString ManualSendJoin();
QString InsertFailed();
QString BackgroundDbError();
QString ForegroundDbError();
QString Sending();
QString Inquiring();
QString Sent();
QString SendFailed();
QString NotFoundResend();
QString Inquired();
QString InquiryFailed();
QString DocumentFailed();
QString LogJoin();

// Words of this program's own, for the cases the queue now handles itself.
QString LockedByAnother();
// Asked when the program is closed while an invoice is on its way.
QString EndWhileSending();
// The queue's lock was left by a run that ended holding it; this run took the queue over.
QString TakenOver();
QString UnreadablePack();
QString NoUid();
QString KeyNotKept();
// A registered invoice whose document is protected: recorded when it is opened with its password.
QString RecordedOnOpen();
// Said when an opened document took the results that waited for it: their tax numbers follow.
QString KeptResultsRecorded();
// Heads every road's message when SQLite finds the queue's file damaged or no database at all:
// the file's name follows, and SQLite's own words come on a detail line of their own.
QString DatabaseDamaged();
QString RowInFlight();
QString AnswerWithoutUid();
QString UnknownInquiryStatus();
} // namespace TaxQueueTexts
