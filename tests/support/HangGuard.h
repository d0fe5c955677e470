#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace DurvanTest
{
// Ends the test process with a line of its own when the work it guards has not come back within
// the time given: a call that waits on without end (or spins with no event handled, so no timer
// of the test could stop it) would otherwise hold the run until the suite's own limit. It ends by
// std::quick_exit, so what a helper registered with std::at_quick_exit (a private bus) is stopped.
class HangGuard
{
public:
    HangGuard(int seconds, const char *what)
        : m_thread([this, seconds, what] {
              std::unique_lock lock(m_mutex);
              if (!m_over.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; }))
              {
                  std::fprintf(stderr, "hung for %d s: %s\n", seconds, what);
                  std::fflush(stderr);
                  std::quick_exit(1);
              }
          })
    {
    }
    ~HangGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_over.notify_one();
        m_thread.join();
    }
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_over;
    bool m_done = false;
    std::thread m_thread;
};
} // namespace DurvanTest
