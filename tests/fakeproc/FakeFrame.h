#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The fake processor's own frame codec. It is kept apart from the editor's
// encoder and assembler on purpose: each side checks the other in the tests.
namespace fakeproc {

using ByteVector = std::vector<std::uint8_t>;

inline constexpr std::size_t kFrameOverhead = 8;     // 10 02 SRC DST LEN CODE .. 10 03 XOR
inline constexpr std::size_t kMaxReplyPayload = 254;  // LEN is payload + 1 in one byte

// 10 02 sender 00 LEN code payload 10 03 XOR. A payload longer than a frame
// can carry is cut to kMaxReplyPayload.
ByteVector EncodeReply(std::uint8_t senderId, std::uint8_t code, std::span<const std::uint8_t> payload);

// True when the frame ends in 10 03 and its last byte is the XOR of the rest.
bool IsWellFormed(std::span<const std::uint8_t> frame);

// Cuts a byte stream into frames by the length byte, the way the processor
// does: bytes before 10 02 are skipped, and a length of 0 (no such frame
// exists) is dropped so that it cannot hold the stream.
class FrameCutter {
public:
    using OnFrame = std::function<void(const ByteVector&)>;

    void Feed(std::span<const std::uint8_t> chunk, const OnFrame& onFrame);
    void Reset() { buffer_.clear(); }
    std::size_t Pending() const { return buffer_.size(); }

private:
    void Push(std::uint8_t byte, const OnFrame& onFrame);

    ByteVector buffer_;
};

}  // namespace fakeproc
