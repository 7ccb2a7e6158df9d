/*
 * Keeps the signals as bits of one word under a mutex: Set raises a bit and wakes the waiters, and
 * Wait takes one raised bit and clears it under the same lock.
 */
#include "LEventSet.h"

#include <algorithm>

LEventSet::LEventSet(LClock& clock, int count) : clock_(clock), count_(std::clamp(count, 1, MaxSignals)) {}

void LEventSet::Set(int index)
{
    if (index < 0 || index >= count_)
        return;
    {
        std::lock_guard lock(mutex_);
        bits_ |= 1u << index;
    }
    cv_.notify_all();
}

bool LEventSet::IsSet(int index) const
{
    if (index < 0 || index >= count_)
        return false;
    std::lock_guard lock(mutex_);
    return (bits_ & (1u << index)) != 0;
}

void LEventSet::ResetAll()
{
    std::lock_guard lock(mutex_);
    bits_ = 0;
}

int LEventSet::Wait(LClock::TimePoint deadline)
{
    std::unique_lock lock(mutex_);
    if (!clock_.WaitUntil(cv_, lock, deadline, [this] { return bits_ != 0; }))
        return TimedOut;
    for (int i = 0; i < count_; ++i) {
        if (bits_ & (1u << i)) {
            // With bits 1 and 2 set, this returns 1 and leaves bit 2.
            bits_ &= ~(1u << i);
            return i;
        }
    }
    return TimedOut;
}
