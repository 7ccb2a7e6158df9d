#include "LSendQueue.h"

#include "LCmd.h"

namespace {

std::optional<std::uint8_t> CodeOf(const Bytes& frame)
{
    if (frame.size() <= Frame::Code)
        return std::nullopt;
    return frame[Frame::Code];
}

}  // namespace

bool LSendQueue::Offer(const Bytes& frame, bool noCoalesce)
{
    const std::optional<std::uint8_t> code = CodeOf(frame);
    bool writeNow = false;
    if (!busy_) {
        busy_ = true;
        writeNow = true;
    } else if (noCoalesce || !code) {
        frames_.push_back(frame);
    } else if (!mergeSlot_ || code != lastCode_) {
        frames_.push_back(frame);
        mergeSlot_ = frames_.size() - 1;
    } else {
        frames_[*mergeSlot_] = frame;
    }
    lastCode_ = code;
    return writeNow;
}

std::optional<Bytes> LSendQueue::Next()
{
    if (frames_.empty()) {
        busy_ = false;
        return std::nullopt;
    }
    Bytes front = std::move(frames_.front());
    frames_.pop_front();
    if (mergeSlot_) {
        if (*mergeSlot_ == 0)
            mergeSlot_.reset();
        else
            --*mergeSlot_;
    }
    return front;
}

void LSendQueue::Clear()
{
    frames_.clear();
    mergeSlot_.reset();
}
