#include "LSendQueue.h"

#include "Commands.h"

bool LSendQueue::Offer(const Bytes& frame, bool noCoalesce)
{
    if (!busy_) {
        busy_ = true;
        return true;
    }
    // A frame too short to say what it sets merges with nothing.
    std::optional<Bytes> setting = noCoalesce ? std::nullopt : SettingOf(frame);
    if (setting && setting == mergeSlot_) {
        frames_.back() = frame;
        return false;
    }
    frames_.push_back(frame);
    mergeSlot_ = std::move(setting);
    return false;
}

std::optional<Bytes> LSendQueue::Next()
{
    if (frames_.empty()) {
        busy_ = false;
        return std::nullopt;
    }
    Bytes front = std::move(frames_.front());
    frames_.pop_front();
    // The frame in the slot is on its way now: nothing may replace it.
    if (frames_.empty())
        mergeSlot_.reset();
    return front;
}

void LSendQueue::Clear()
{
    frames_.clear();
    // An index kept past the clearing would point into an empty deque.
    mergeSlot_.reset();
}
