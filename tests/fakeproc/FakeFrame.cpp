/*
 * Builds reply frames and cuts an incoming byte stream into frames. FrameCutter keeps an
 * unfinished frame in buffer_ between calls, so chunks may split anywhere. It goes by the length
 * byte alone; whether the end and the check byte are right is for the caller to ask IsWellFormed.
 */
#include "FakeFrame.h"

#include <algorithm>

namespace fakeproc {

namespace {
constexpr std::uint8_t kDle = 0x10;
constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr std::size_t kLengthAt = 4;
}  // namespace

ByteVector EncodeReply(std::uint8_t senderId, std::uint8_t code, std::span<const std::uint8_t> payload)
{
    const std::size_t n = std::min(payload.size(), kMaxReplyPayload);
    ByteVector out;
    out.reserve(n + kFrameOverhead);
    std::uint8_t check = 0;
    auto put = [&](std::uint8_t b) {
        out.push_back(b);
        check ^= b;
    };
    for (std::uint8_t b : {kDle, kStx, senderId, std::uint8_t{0x00}, static_cast<std::uint8_t>(n + 1), code})
        put(b);
    for (std::uint8_t b : payload.first(n))
        put(b);
    put(kDle);
    put(kEtx);
    // Added without put: the check byte covers all bytes before it but not itself.
    out.push_back(check);
    return out;
}

bool IsWellFormed(std::span<const std::uint8_t> frame)
{
    const std::size_t n = frame.size();
    if (n < kFrameOverhead + 1 || frame[n - 3] != kDle || frame[n - 2] != kEtx)
        return false;
    std::uint8_t check = 0;
    for (std::size_t i = 0; i + 1 < n; ++i)
        check ^= frame[i];
    return check == frame[n - 1];
}

void FrameCutter::Feed(std::span<const std::uint8_t> chunk, const OnFrame& onFrame)
{
    for (std::uint8_t b : chunk)
        Push(b, onFrame);
}

void FrameCutter::Push(std::uint8_t byte, const OnFrame& onFrame)
{
    if (buffer_.empty()) {
        if (byte == kDle)
            buffer_.push_back(byte);
        return;
    }
    if (buffer_.size() == 1) {
        if (byte == kStx)
            buffer_.push_back(byte);
        // Any other byte, a second 10 included, is dropped and the first 10 kept.
        return;
    }
    buffer_.push_back(byte);
    if (buffer_.size() == kLengthAt + 1 && byte == 0) {
        // Look for the next start in what followed the dropped 10.
        const ByteVector rest(buffer_.begin() + 1, buffer_.end());
        // Emptied before the replay, which is only four bytes and so cannot reach this branch
        // again.
        buffer_.clear();
        for (std::uint8_t b : rest)
            Push(b, onFrame);
        return;
    }
    if (buffer_.size() > kLengthAt && buffer_.size() == buffer_[kLengthAt] + kFrameOverhead) {
        ByteVector frame;
        // The swap empties buffer_ before the callback runs, so the callback may call Reset.
        frame.swap(buffer_);
        onFrame(frame);
    }
}

}  // namespace fakeproc
