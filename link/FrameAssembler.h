#pragma once

#include "Bytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// Cuts a received byte stream into frames by their length byte alone (the
// check byte is never verified). Shared by every transport; the network and
// USB links test for completion once 9 bytes are in, the serial link once 5.
class LFrameAssembler {
public:
    static constexpr std::size_t NetworkThreshold = 9;
    static constexpr std::size_t SerialThreshold = 5;

    explicit LFrameAssembler(std::size_t completionThreshold = NetworkThreshold)
        : threshold_(completionThreshold)
    {
    }

    // Feeds one byte; returns true when it completed a frame, which Frame()
    // then holds until the next Push.
    bool Push(std::uint8_t byte);

    // Feeds a chunk and calls onFrame for every frame it completes, in order.
    void Feed(std::span<const std::uint8_t> chunk, const std::function<void(const Bytes&)>& onFrame);

    const Bytes& Frame() const { return done_; }
    std::size_t Pending() const { return buffer_.size(); }
    void Reset() { buffer_.clear(); }

private:
    void DropLengthZeroFrame();

    std::size_t threshold_;
    Bytes buffer_;
    Bytes done_;
};
