#include "FrameAssembler.h"

#include "LCmd.h"

bool LFrameAssembler::Push(std::uint8_t byte)
{
    if (buffer_.empty() && byte != Frame::Dle)
        return false;
    if (buffer_.size() == 1 && byte != Frame::Stx)
        return false;  // the 0x10 stays and waits for its 0x02
    buffer_.push_back(byte);
    if (buffer_.size() == Frame::Length + 1 && buffer_[Frame::Length] == 0) {
        // A length byte of 0 names no frame this protocol has; such a frame
        // would never complete and would hold the stream forever.
        DropLengthZeroFrame();
        return false;
    }
    if (buffer_.size() >= threshold_ && buffer_.size() > Frame::Length &&
        buffer_.size() == static_cast<std::size_t>(buffer_[Frame::Length]) + Frame::Overhead) {
        done_.swap(buffer_);
        buffer_.clear();
        return true;
    }
    return false;
}

void LFrameAssembler::DropLengthZeroFrame()
{
    // Look for the next frame start in what followed the dropped 0x10.
    Bytes rest(buffer_.begin() + 1, buffer_.end());
    buffer_.clear();
    for (std::uint8_t b : rest)
        Push(b);
}

void LFrameAssembler::Feed(std::span<const std::uint8_t> chunk, const std::function<void(const Bytes&)>& onFrame)
{
    for (std::uint8_t b : chunk)
        if (Push(b))
            onFrame(done_);
}
