#include "books/CustomerBook.h"

// Reading the book's copy in memory ahead of its first search, on a worker thread with a
// connection of its own: a book of 100,000 customers takes a good part of a second to read, which
// the customer window would otherwise spend on its first listing.

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

#include <QObject>
#include <QThread>

#include "books/CustomerIndex.h"
#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
// What the worker leaves for the book; read only once the thread has ended.
struct CustomerBook::ReadAhead
{
    std::atomic<bool> stop = false;
    std::unique_ptr<CustomerIndex> index;
    // The file as it was before the rows were read.
    std::optional<FileMark> mark;
    std::unique_ptr<QThread> thread;

    ~ReadAhead()
    {
        stop = true;
        if (thread)
            thread->wait();
    }
};

void CustomerBook::ReadAheadDeleter::operator()(ReadAhead *readAhead) const
{
    delete readAhead;
}

void CustomerBook::prepareSearches(CustomerSort sort, QObject *teller, std::function<void(const Error &)> damaged)
{
    if (m_index || m_keptMark || m_readAhead || m_path.trimmed().isEmpty())
        return;
    std::unique_ptr<ReadAhead, ReadAheadDeleter> readAhead(new ReadAhead);
    ReadAhead *into = readAhead.get();
    // The teller outlives the book, whose end waits for this thread: what is posted to it from
    // here is delivered, or dropped with it.
    const auto tellDamage = [teller, damaged = std::move(damaged)](const Error &error) {
        if (teller && damaged && error.code == beDatabaseDamaged)
            QMetaObject::invokeMethod(
                teller, [damaged, error] { damaged(error); }, Qt::QueuedConnection);
    };
    readAhead->thread.reset(QThread::create([path = m_path, into, sort, tellDamage] {
        // The worker's own book: its connection is opened, used and removed on this thread.
        CustomerBook book(path);
        if (const Result<void> opened = book.open(); !opened)
        {
            tellDamage(opened.error());
            return;
        }
        // The mark comes before the rows: a commit in between changes the file's mark, and the
        // copy is then not taken.
        into->mark = fileMark(path);
        if (!into->mark)
            return;
        Result<std::unique_ptr<CustomerIndex>> read = book.readIndex(&into->stop);
        if (read)
        {
            into->index = std::move(read).value();
            into->index->prepareOrder(sort);
        }
        else if (!into->stop)
        {
            qCWarning(lcBooks) << "reading the customers ahead failed:" << read.error().message;
            tellDamage(read.error());
        }
    }));
    readAhead->thread->setObjectName(u"customer index"_s);
    readAhead->thread->start();
    m_readAhead = std::move(readAhead);
}

std::unique_ptr<CustomerIndex> CustomerBook::takeReadAhead() const
{
    if (!m_readAhead)
        return nullptr;
    const std::unique_ptr<ReadAhead, ReadAheadDeleter> readAhead = std::move(m_readAhead);
    // Reading the rest here costs no more than reading the whole book here would.
    readAhead->thread->wait();
    const std::optional<FileMark> mark = fileMark(m_path);
    if (!readAhead->index || !readAhead->mark || !mark || !(*mark == *readAhead->mark))
        return nullptr;
    return std::move(readAhead->index);
}
} // namespace Durvan
