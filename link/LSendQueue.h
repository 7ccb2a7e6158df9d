#pragma once

#include "Bytes.h"

#include <cstddef>
#include <deque>
#include <optional>

// One command outstanding, the rest waiting in order. A mergeable frame
// replaces the last waiting frame when that one is mergeable too and sets the
// same parameter (the same code and channel, and for a PEQ band the same
// band), so that a slider drag leaves only its last value waiting while an
// edit of another channel or band always gets through. Only the last waiting
// frame is ever replaced, so no edit overtakes another; frames sent with
// noCoalesce are never replaced. Not thread-safe: the transport guards it
// with its own lock.
class LSendQueue {
public:
    // Returns true when nothing was outstanding: the caller writes the frame
    // at once and the queue is busy from now on. Otherwise the frame waits.
    bool Offer(const Bytes& frame, bool noCoalesce);

    // After a reply: the next frame to write, or none, and then the queue is
    // no longer busy.
    std::optional<Bytes> Next();

    // Drops the waiting frames; Busy() stays as it is.
    void Clear();

    bool Busy() const { return busy_; }
    bool Empty() const { return frames_.empty(); }
    std::size_t Size() const { return frames_.size(); }
    const std::deque<Bytes>& Frames() const { return frames_; }

private:
    std::deque<Bytes> frames_;
    // What the last waiting frame sets, while that frame may be replaced.
    std::optional<Bytes> mergeSlot_;
    bool busy_ = false;
};
