/*
 * Holds a state that leaves Pending once: the first of Done and Cancel decides what Wait returns,
 * and the later one changes nothing.
 */
#include "LHandOver.h"

void LHandOver::Done()
{
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Pending)
            return;
        state_ = State::Done;
    }
    cv_.notify_all();
}

bool LHandOver::IsCancelled() const
{
    std::lock_guard lock(mutex_);
    return state_ == State::Cancelled;
}

void LHandOver::Cancel()
{
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Pending)
            return;
        state_ = State::Cancelled;
    }
    cv_.notify_all();
}

bool LHandOver::Wait()
{
    std::unique_lock lock(mutex_);
    // Tests the state before sleeping, so a Done that came first is not missed.
    cv_.wait(lock, [this] { return state_ != State::Pending; });
    return state_ == State::Done;
}
