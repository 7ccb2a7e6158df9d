#pragma once

#include "LClock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

// Time that moves only when the test moves it. A test waits until a thread
// is blocked on the clock with a known deadline, then moves time to it, so
// that every step is deterministic without a single sleep.
class FakeClock final : public LClock {
public:
    TimePoint Now() const override { return TimePoint(std::chrono::milliseconds(nowMs_.load())); }
    std::int64_t NowMs() const { return nowMs_.load(); }

    bool WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, TimePoint deadline,
                   const std::function<bool()>& ready) override
    {
        const std::int64_t due = std::chrono::duration_cast<std::chrono::milliseconds>(deadline.time_since_epoch()).count();
        // The caller's mutex is never held while this clock's own is taken:
        // Set() takes them the other way round.
        lock.unlock();
        std::uint64_t id = 0;
        {
            std::lock_guard g(mutex_);
            id = ++lastId_;
            waiters_.push_back({id, lock.mutex(), &cv, due});
        }
        changed_.notify_all();
        lock.lock();
        while (!ready() && nowMs_.load() < due)
            cv.wait(lock);
        const bool result = ready();
        lock.unlock();
        {
            std::lock_guard g(mutex_);
            std::erase_if(waiters_, [id](const Waiter& w) { return w.id == id; });
        }
        changed_.notify_all();
        lock.lock();
        return result;
    }

    // Blocks until some thread waits on this clock until exactly deadlineMs;
    // false after 10 s of real time (the test then fails instead of hanging).
    bool WaitForWaiter(std::int64_t deadlineMs)
    {
        std::unique_lock g(mutex_);
        return changed_.wait_for(g, std::chrono::seconds(10), [&] {
            return std::any_of(waiters_.begin(), waiters_.end(),
                               [&](const Waiter& w) { return w.deadlineMs == deadlineMs; });
        });
    }

    void Set(std::int64_t ms)
    {
        std::lock_guard g(mutex_);
        nowMs_ = ms;
        for (const Waiter& w : waiters_) {
            // Passing through the waiter's mutex orders the new time before
            // its next look at the clock, so the notify cannot be missed.
            { std::lock_guard pass(*w.mutex); }
            w.cv->notify_all();
        }
    }

    // The usual step: a thread waits until ms; time reaches it.
    bool Reach(std::int64_t ms)
    {
        if (!WaitForWaiter(ms))
            return false;
        Set(ms);
        return true;
    }

private:
    struct Waiter {
        std::uint64_t id;
        std::mutex* mutex;
        std::condition_variable* cv;
        std::int64_t deadlineMs;
    };

    std::atomic<std::int64_t> nowMs_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Waiter> waiters_;
    std::uint64_t lastId_ = 0;
};
