#pragma once

#include "Bytes.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

// One command outstanding, the rest waiting in order. A mergeable frame that
// follows a frame of the same command code replaces the waiting mergeable
// frame in its place, so that a slider drag leaves only its last value
// waiting; frames sent with noCoalesce are never replaced. Not thread-safe:
// the transport guards it with its own lock.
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
    std::optional<std::size_t> mergeSlot_;
    // A frame too short to hold a code merges with nothing and leaves none.
    std::optional<std::uint8_t> lastCode_;
    bool busy_ = false;
};
