#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "books/BankSearchIndex.h"
#include "books/CustomerBook.h"
#include "books/DataMem.h"

#include "BooksBenchData.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
const QList<TDataMem> &warehouse()
{
    static const QList<TDataMem> items = BooksBench::goods();
    return items;
}

void runBankSearch(benchmark::State &state, const QString &text)
{
    const QList<TDataMem> &items = warehouse();
    for (auto _ : state)
    {
        BankSearch::Options options;
        options.text = text;
        const BankSearch search(options);
        int found = 0;
        for (const TDataMem &item : items)
            found += search.matches(item) ? 1 : 0;
        benchmark::DoNotOptimize(found);
        state.counters["found"] = found;
    }
}

// No item holds the text: every one of the 25 fields of every item is tested.
void BM_BankSearchMissAllFields(benchmark::State &state)
{
    runBankSearch(state, u"xyz"_s);
}
BENCHMARK(BM_BankSearchMissAllFields)->Unit(benchmark::kMillisecond);

// A number text has to be held against the text form of every price and count as well.
void BM_BankSearchNumberText(benchmark::State &state)
{
    runBankSearch(state, u"99999"_s);
}
BENCHMARK(BM_BankSearchNumberText)->Unit(benchmark::kMillisecond);

// The same texts against the items' texts an index keeps from one keystroke to the next, as the
// window searches.
void BM_BankSearchIndexed(benchmark::State &state, const QString &text)
{
    const QList<TDataMem> &items = warehouse();
    BankSearchIndex kept;
    kept.update(items);
    BankSearch::Options options;
    options.text = text;
    for (auto _ : state)
    {
        const BankSearch search(options);
        int found = 0;
        for (qsizetype i = 0; i < items.size(); ++i)
            found += search.matches(items.at(i), kept, static_cast<int>(i)) ? 1 : 0;
        benchmark::DoNotOptimize(found);
        state.counters["found"] = found;
    }
}
BENCHMARK_CAPTURE(BM_BankSearchIndexed, MissAllFields, u"xyz"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BankSearchIndexed, NumberText, u"99999"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BankSearchIndexed, PersianWord, u"کابل"_s)->Unit(benchmark::kMillisecond);

// Writing the index for the whole warehouse, as after loading it or a change through the list.
void BM_BankSearchIndexWrite(benchmark::State &state)
{
    const QList<TDataMem> &items = warehouse();
    BankSearchIndex index;
    for (auto _ : state)
    {
        index.invalidate();
        benchmark::DoNotOptimize(index.update(items));
    }
}
BENCHMARK(BM_BankSearchIndexWrite)->Unit(benchmark::kMillisecond);

// One item edited, then the next keystroke's update: that item's texts are written again.
void BM_BankSearchIndexOneItemEdited(benchmark::State &state)
{
    QList<TDataMem> items = warehouse();
    BankSearchIndex index;
    index.update(items);
    qint64 price = 0;
    for (auto _ : state)
    {
        items[50000].Fe = Currency::fromRaw(++price);
        index.invalidate(50000);
        benchmark::DoNotOptimize(index.update(items));
    }
}
BENCHMARK(BM_BankSearchIndexOneItemEdited)->Unit(benchmark::kMicrosecond);

void BM_BankSearchPersianWord(benchmark::State &state)
{
    runBankSearch(state, u"کابل"_s);
}
BENCHMARK(BM_BankSearchPersianWord)->Unit(benchmark::kMillisecond);

// The in-grid goods list asks item by item, through the record's own call.
void BM_TDataMemSearchPerItem(benchmark::State &state)
{
    const QList<TDataMem> &items = warehouse();
    const QString text = u"xyz"_s;
    for (auto _ : state)
    {
        int found = 0;
        for (const TDataMem &item : items)
            found += item.Search(text, false, QString(), 3, TAdvSearchLogic::alEqual, false, -1, 24) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_TDataMemSearchPerItem)->Unit(benchmark::kMillisecond);

class CustomerFixture : public benchmark::Fixture
{
public:
    void SetUp(const benchmark::State &) override
    {
        if (m_book)
            return;
        m_book = std::make_unique<CustomerBook>(m_dir.filePath(u"qdata.db3"_s));
        if (!m_book->open().ok())
            return;
        (void)m_book->importRows(BooksBench::CUSTOMER_COLUMNS, BooksBench::customerRows());
        // The first search reads the book into memory; the typing measured below comes after it.
        (void)m_book->search(QString(), CustomerSort::CodeAscending);
    }

protected:
    QTemporaryDir m_dir;
    std::unique_ptr<CustomerBook> m_book;
};

// The first search of a book reads every customer into memory.
BENCHMARK_DEFINE_F(CustomerFixture, CustomerFirstSearchOfABook)(benchmark::State &state)
{
    for (auto _ : state)
    {
        CustomerBook book(m_book->path());
        (void)book.open();
        benchmark::DoNotOptimize(book.search(u"154321"_s, CustomerSort::CodeAscending).value().size());
    }
}
BENCHMARK_REGISTER_F(CustomerFixture, CustomerFirstSearchOfABook)->Unit(benchmark::kMillisecond);

// A quick search from the invoice: the book is opened, searched and closed again; the file has
// not changed, so the copy read before serves.
BENCHMARK_DEFINE_F(CustomerFixture, CustomerQuickSearchOpenAndClose)(benchmark::State &state)
{
    for (auto _ : state)
    {
        m_book->close();
        (void)m_book->open();
        benchmark::DoNotOptimize(m_book->search(u"154321"_s, CustomerSort::CodeAscending).value().size());
    }
}
BENCHMARK_REGISTER_F(CustomerFixture, CustomerQuickSearchOpenAndClose)->Unit(benchmark::kMillisecond);

// One customer edited, then the next keystroke: the edit is taken into the copy in memory, whose
// order and text are made again for the search.
BENCHMARK_DEFINE_F(CustomerFixture, CustomerSearchAfterEdit)(benchmark::State &state)
{
    CustomerRecord record = m_book->search(u"154321"_s, CustomerSort::CodeAscending).value().value(0);
    int round = 0;
    for (auto _ : state)
    {
        record.CustName = u"Edited "_s + QString::number(++round);
        (void)m_book->update(record);
        benchmark::DoNotOptimize(m_book->search(u"مریم"_s, CustomerSort::NameAscending).value().size());
    }
}
BENCHMARK_REGISTER_F(CustomerFixture, CustomerSearchAfterEdit)->Unit(benchmark::kMillisecond);

// The same texts searched by SQLite alone, as every search was before the copy in memory.
BENCHMARK_DEFINE_F(CustomerFixture, CustomerSearchInDatabaseOneCode)(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(m_book->searchInDatabase(u"154321"_s, CustomerSort::CodeAscending).value().size());
}
BENCHMARK_REGISTER_F(CustomerFixture, CustomerSearchInDatabaseOneCode)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(CustomerFixture, CustomerSearchInDatabaseCommonName)(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(m_book->searchInDatabase(u"مریم"_s, CustomerSort::NameAscending).value().size());
}
BENCHMARK_REGISTER_F(CustomerFixture, CustomerSearchInDatabaseCommonName)->Unit(benchmark::kMillisecond);

// A text no customer holds: every searched field of every customer is looked through.
BENCHMARK_DEFINE_F(CustomerFixture, CustomerSearchMiss)(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(m_book->search(u"xyz"_s, CustomerSort::CodeAscending).value().size());
}
BENCHMARK_REGISTER_F(CustomerFixture, CustomerSearchMiss)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(CustomerFixture, CustomerSearchMissPersian)(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(m_book->search(u"کامران"_s, CustomerSort::CodeAscending).value().size());
}
BENCHMARK_REGISTER_F(CustomerFixture, CustomerSearchMissPersian)->Unit(benchmark::kMillisecond);

// A code typed on the invoice: one customer found.
BENCHMARK_DEFINE_F(CustomerFixture, CustomerSearchOneCode)(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(m_book->search(u"154321"_s, CustomerSort::CodeAscending).value().size());
}
BENCHMARK_REGISTER_F(CustomerFixture, CustomerSearchOneCode)->Unit(benchmark::kMillisecond);

// A name as the list shows it: the query runs and the first screenful of rows is read, the way a
// list model fetches.
void listFirstRows(CustomerBook &book, const QString &text, benchmark::State &state)
{
    for (auto _ : state)
    {
        Result<QSqlQuery> listed = book.listQuery(text, CustomerSort::NameAscending);
        int rows = 0;
        for (QSqlQuery &query = listed.value(); rows < 256 && query.next(); ++rows)
            benchmark::DoNotOptimize(query.value(2).toString());
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK_DEFINE_F(CustomerFixture, CustomerListCommonNameFirstRows)(benchmark::State &state)
{
    listFirstRows(*m_book, u"مریم"_s, state);
}
BENCHMARK_REGISTER_F(CustomerFixture, CustomerListCommonNameFirstRows)->Unit(benchmark::kMillisecond);

// The window opens on the whole book.
BENCHMARK_DEFINE_F(CustomerFixture, CustomerListAllFirstRows)(benchmark::State &state)
{
    listFirstRows(*m_book, QString(), state);
}
BENCHMARK_REGISTER_F(CustomerFixture, CustomerListAllFirstRows)->Unit(benchmark::kMillisecond);

// Latin letters need the case-blind comparison.
BENCHMARK_DEFINE_F(CustomerFixture, CustomerListLatinNameFirstRows)(benchmark::State &state)
{
    listFirstRows(*m_book, u"sara"_s, state);
}
BENCHMARK_REGISTER_F(CustomerFixture, CustomerListLatinNameFirstRows)->Unit(benchmark::kMillisecond);

// A common name: a sixth of the book comes back, sorted by name, every row read into a record.
BENCHMARK_DEFINE_F(CustomerFixture, CustomerSearchCommonName)(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(m_book->search(u"مریم"_s, CustomerSort::NameAscending).value().size());
}
BENCHMARK_REGISTER_F(CustomerFixture, CustomerSearchCommonName)->Unit(benchmark::kMillisecond);

// The same rows as the customer list takes them, packed: no record is made.
BENCHMARK_DEFINE_F(CustomerFixture, CustomerSearchRowsCommonName)(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(m_book->searchRows(u"مریم"_s, CustomerSort::NameAscending).value().size());
}
BENCHMARK_REGISTER_F(CustomerFixture, CustomerSearchRowsCommonName)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The customer fixtures hold open books: they go while the application and its database
    // connections still exist, not among the exit handlers.
    benchmark::ClearRegisteredBenchmarks();
    benchmark::Shutdown();
    return 0;
}
