#pragma once

#include "LClock.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A few auto-reset signals waited on together with a time-out. When several
// are set, the lowest index wins and the others stay set for the next wait.
class LEventSet {
public:
    static constexpr int TimedOut = -1;
    static constexpr int MaxSignals = 8;

    LEventSet(LClock& clock, int count);

    void Set(int index);
    bool IsSet(int index) const;
    void ResetAll();

    // The index of the signal taken (and cleared), or TimedOut once the clock
    // reaches deadline with none set.
    int Wait(LClock::TimePoint deadline);

private:
    LClock& clock_;
    const int count_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::uint32_t bits_ = 0;
};
