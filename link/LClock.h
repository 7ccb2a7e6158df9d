#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// The time a transport reads and waits by. Tests put a clock of their own in
// its place, so that time-outs, retries and the keep-alive run without sleeps.
class LClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    LClock() = default;
    virtual ~LClock() = default;
    LClock(const LClock&) = delete;
    LClock& operator=(const LClock&) = delete;

    virtual TimePoint Now() const = 0;

    // Called with lock held, as condition_variable::wait_until: returns once
    // ready() holds or this clock has reached deadline, with ready()'s value.
    // Whoever makes ready() true does so under lock's mutex and notifies cv.
    virtual bool WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, TimePoint deadline,
                           const std::function<bool()>& ready) = 0;
};

class LSteadyClock final : public LClock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }

    bool WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, TimePoint deadline,
                   const std::function<bool()>& ready) override
    {
        return cv.wait_until(lock, deadline, ready);
    }
};
