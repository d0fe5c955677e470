#pragma once

#include <QString>

// Keeps a second copy of the program from working the same queue file: an exclusive lock on a
// file beside the database, held while the sender is on. The system lets go of it when the
// process ends in any way, a crash or a kill included, so a restart finds it free. The holder
// writes its process id into the file and clears it when it lets go, so a run that finds an id
// left behind knows the run before it ended without letting go, and takes the queue over.
class TaxQueueLock
{
public:
    explicit TaxQueueLock(QString databasePath);
    ~TaxQueueLock();
    TaxQueueLock(const TaxQueueLock &) = delete;
    TaxQueueLock &operator=(const TaxQueueLock &) = delete;

    // True when this process holds the lock afterwards.
    bool tryLock();
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    // Whether the last lock taken was left by a holder that is gone without letting go (its
    // process ended while it held the queue); cleared by the next look.
    bool takeTakenOver();

private:
    QString m_path;
    int m_fd = -1;
    bool m_takenOver = false;
};
