// The two windows over 100,000 records, from the key to the painted list: a keystroke in the
// warehouse window's search box, and a search text with Enter in the customer window.
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "books/CustomerBook.h"
#include "books/Warehouse.h"
#include "books/widgets/UnitfrmBank.h"
#include "books/widgets/UnitfrmCust.h"

#include "BooksBenchData.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// A key that types `text`, as the keyboard sends it (QTest types ASCII only).
void type(QWidget *target, const QString &text)
{
    for (const QChar c : text)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// The list's visible part painted now, as the screen would show it after the key.
void paint(QTableView *list)
{
    list->viewport()->repaint();
}

class WarehouseWindowFixture : public benchmark::Fixture
{
public:
    void SetUp(const benchmark::State &) override
    {
        if (m_window)
            return;
        m_warehouse = std::make_unique<Warehouse>(m_dir.filePath(u"Data.qkdf"_s));
        m_warehouse->editItems() = BooksBench::goods();
        m_warehouse->names() = DefaultWarehouseNames();
        TBankWindowHost host;
        host.warehouse = m_warehouse.get();
        host.settingsPath = m_dir.filePath(u"sheet.ini"_s);
        m_window = std::make_unique<TfrmBank>(host);
        m_window->resize(1100, 720);
        m_window->show();
        QApplication::processEvents();
        m_search = m_window->findChild<QLineEdit *>(u"edtSearch"_s);
        m_list = m_window->findChild<QTableView *>(u"lv1"_s);
    }

protected:
    // Types `before` unmeasured, then measures the key `key` up to the painted list.
    void keystroke(benchmark::State &state, const QString &before, QChar key)
    {
        for (auto _ : state)
        {
            state.PauseTiming();
            m_search->setText(before);
            paint(m_list);
            state.ResumeTiming();
            type(m_search, QString(key));
            paint(m_list);
        }
        state.counters["listed"] = m_list->model()->rowCount();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Warehouse> m_warehouse;
    std::unique_ptr<TfrmBank> m_window;
    QLineEdit *m_search = nullptr;
    QTableView *m_list = nullptr;
};

// The first letter: a seventh of the goods stay listed.
BENCHMARK_DEFINE_F(WarehouseWindowFixture, WarehouseSearchFirstKey)(benchmark::State &state)
{
    keystroke(state, QString(), u'پ');
}
BENCHMARK_REGISTER_F(WarehouseWindowFixture, WarehouseSearchFirstKey)->Unit(benchmark::kMillisecond);

// A digit, as a code is typed: the number fields' texts are made for every item.
BENCHMARK_DEFINE_F(WarehouseWindowFixture, WarehouseSearchFirstDigit)(benchmark::State &state)
{
    keystroke(state, QString(), u'7');
}
BENCHMARK_REGISTER_F(WarehouseWindowFixture, WarehouseSearchFirstDigit)->Unit(benchmark::kMillisecond);

// The last digit of a whole code: one item is left, and every number field of every other
// item was looked at.
BENCHMARK_DEFINE_F(WarehouseWindowFixture, WarehouseSearchLastDigitOfACode)(benchmark::State &state)
{
    keystroke(state, u"15432"_s, u'1');
}
BENCHMARK_REGISTER_F(WarehouseWindowFixture, WarehouseSearchLastDigitOfACode)->Unit(benchmark::kMillisecond);

// A later letter narrows a long text down to nothing: every field of every item is looked at.
BENCHMARK_DEFINE_F(WarehouseWindowFixture, WarehouseSearchKeyWithoutMatch)(benchmark::State &state)
{
    keystroke(state, u"پیچ 9"_s, u'x');
}
BENCHMARK_REGISTER_F(WarehouseWindowFixture, WarehouseSearchKeyWithoutMatch)->Unit(benchmark::kMillisecond);

// Back to the whole list: the key that deletes the text's last letter.
BENCHMARK_DEFINE_F(WarehouseWindowFixture, WarehouseSearchBackToAll)(benchmark::State &state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        m_search->setText(u"x"_s);
        paint(m_list);
        state.ResumeTiming();
        QTest::keyClick(m_search, Qt::Key_Backspace);
        paint(m_list);
    }
    state.counters["listed"] = m_list->model()->rowCount();
}
BENCHMARK_REGISTER_F(WarehouseWindowFixture, WarehouseSearchBackToAll)->Unit(benchmark::kMillisecond);

class CustomerWindowFixture : public benchmark::Fixture
{
public:
    void SetUp(const benchmark::State &) override
    {
        if (m_window)
            return;
        const QString path = m_dir.filePath(u"qdata.db3"_s);
        {
            CustomerBook book(path);
            if (!book.open().ok())
                return;
            (void)book.importRows(BooksBench::CUSTOMER_COLUMNS, BooksBench::customerRows());
            book.close();
        }
        m_window = std::make_unique<TfrmCust>(TCustWindowHost(), path);
        m_window->resize(900, 680);
        m_search = m_window->findChild<QLineEdit *>(u"edtSearch"_s);
        m_list = m_window->findChild<QTableView *>(u"dbgrd1"_s);
    }
    void TearDown(const benchmark::State &) override { TfrmCust::setModalAnswerer({}); }

protected:
    // The searches run in the shown window, which opens on the whole book.
    void search(benchmark::State &state, const QString &text)
    {
        TfrmCust::setModalAnswerer([&](TfrmCust &) {
            paint(m_list);
            for (auto _ : state)
            {
                state.PauseTiming();
                m_search->clear();
                state.ResumeTiming();
                type(m_search, text);
                QTest::keyClick(m_search, Qt::Key_Return);
                paint(m_list);
            }
            state.counters["listed"] = m_list->model()->rowCount();
        });
        m_window->ShowModalWithMode(TCustFormMode::cmManage);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TfrmCust> m_window;
    QLineEdit *m_search = nullptr;
    QTableView *m_list = nullptr;
};

// One customer by code.
BENCHMARK_DEFINE_F(CustomerWindowFixture, CustomerSearchOneCode)(benchmark::State &state)
{
    search(state, u"154321"_s);
}
BENCHMARK_REGISTER_F(CustomerWindowFixture, CustomerSearchOneCode)->Unit(benchmark::kMillisecond);

// A common name: a sixth of the book is listed.
BENCHMARK_DEFINE_F(CustomerWindowFixture, CustomerSearchCommonName)(benchmark::State &state)
{
    search(state, u"مریم"_s);
}
BENCHMARK_REGISTER_F(CustomerWindowFixture, CustomerSearchCommonName)->Unit(benchmark::kMillisecond);

// The customer window as the program makes it at start, on a book of 100,000 customers no copy of
// which is in memory yet: from its making (the book opened, checked and closed again) to its
// return. The start-up pays this.
BENCHMARK_DEFINE_F(CustomerWindowFixture, CustomerWindowMadeOnABook)(benchmark::State &state)
{
    for (auto _ : state)
    {
        auto window = std::make_unique<TfrmCust>(TCustWindowHost(), m_dir.filePath(u"qdata.db3"_s));
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_REGISTER_F(CustomerWindowFixture, CustomerWindowMadeOnABook)->Unit(benchmark::kMillisecond)->Iterations(5);

// That window opened by the user at once, before the start would even have ended, and then a
// while later: from the command to the painted list of the whole book. Opened at once it waits
// for what is left of the read; "read" is how long the whole read takes on the worker, timed
// here apart.
void openFreshWindow(benchmark::State &state, const QString &path, int pauseMs)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto window = std::make_unique<TfrmCust>(TCustWindowHost(), path);
        window->resize(900, 680);
        auto *list = window->findChild<QTableView *>(u"dbgrd1"_s);
        QThread::msleep(static_cast<unsigned long>(pauseMs));
        state.ResumeTiming();
        TfrmCust::setModalAnswerer([&](TfrmCust &) { paint(list); });
        window->ShowModalWithMode(TCustFormMode::cmManage);
        state.PauseTiming();
        state.counters["listed"] = list->model()->rowCount();
        TfrmCust::setModalAnswerer({});
        window.reset();
        state.ResumeTiming();
    }
}

BENCHMARK_DEFINE_F(CustomerWindowFixture, CustomerWindowOpenedAtOnce)(benchmark::State &state)
{
    openFreshWindow(state, m_dir.filePath(u"qdata.db3"_s), 0);
}
BENCHMARK_REGISTER_F(CustomerWindowFixture, CustomerWindowOpenedAtOnce)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_DEFINE_F(CustomerWindowFixture, CustomerWindowOpenedAfterTheStart)(benchmark::State &state)
{
    openFreshWindow(state, m_dir.filePath(u"qdata.db3"_s), 2000);
}
BENCHMARK_REGISTER_F(CustomerWindowFixture, CustomerWindowOpenedAfterTheStart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The first search in a window made at start and opened later: the name with Enter to the
// painted list.
BENCHMARK_DEFINE_F(CustomerWindowFixture, CustomerFirstSearchAfterTheStart)(benchmark::State &state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto window = std::make_unique<TfrmCust>(TCustWindowHost(), m_dir.filePath(u"qdata.db3"_s));
        window->resize(900, 680);
        auto *list = window->findChild<QTableView *>(u"dbgrd1"_s);
        auto *search = window->findChild<QLineEdit *>(u"edtSearch"_s);
        QThread::msleep(2000);
        TfrmCust::setModalAnswerer([&](TfrmCust &) {
            paint(list);
            state.ResumeTiming();
            type(search, u"مریم"_s);
            QTest::keyClick(search, Qt::Key_Return);
            paint(list);
            state.PauseTiming();
        });
        window->ShowModalWithMode(TCustFormMode::cmManage);
        state.counters["listed"] = list->model()->rowCount();
        TfrmCust::setModalAnswerer({});
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_REGISTER_F(CustomerWindowFixture, CustomerFirstSearchAfterTheStart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The whole read of such a book, as the worker does it and as a search did before.
BENCHMARK_DEFINE_F(CustomerWindowFixture, CustomerBookReadWhole)(benchmark::State &state)
{
    for (auto _ : state)
    {
        CustomerBook book(m_dir.filePath(u"qdata.db3"_s));
        (void)book.open();
        benchmark::DoNotOptimize(book.search(u"154321"_s, CustomerSort::CodeAscending).value().size());
    }
}
BENCHMARK_REGISTER_F(CustomerWindowFixture, CustomerBookReadWhole)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
