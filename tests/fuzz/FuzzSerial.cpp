// Feeds arbitrary bytes to the serial transport the way its port reader
// does, in chunks of a size the input picks, through the worker and the
// assembler to a plain owner that parses every frame handed over.
#include "Bytes.h"
#include "LCmd.h"
#include "LCommProc.h"
#include "LHandOver.h"
#include "LLinkOwner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

namespace {

const Bytes kHello{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11};

class PlainOwner : public LLinkOwner {
public:
    // The transport writes only the frame sent after the input, and it does
    // so once every chunk before it has been fed.
    void WriteToLink(std::span<const std::uint8_t>) override
    {
        {
            std::lock_guard lock(mutex_);
            written_ = true;
        }
        cv_.notify_all();
    }

    void HandOverFrame(Bytes frame, std::uint32_t, std::shared_ptr<LHandOver> handOver) override
    {
        // What the assembler hands over is a whole frame by its length byte.
        if (frame.size() < Frame::Overhead + 1 || frame[0] != Frame::Dle || frame[1] != Frame::Stx ||
            frame.size() != frame[Frame::Length] + Frame::Overhead)
            __builtin_trap();
        const LCmd reply(frame, FrameModeFramed);
        if (reply.IsValid())
            (void)EncodeFrame(reply);
        handOver->Done();
    }

    void PostLinkEvent(int, int) override {}
    void RestartKeepAliveTimer(int) override {}
    void StopKeepAliveTimer() override {}

    void WaitWritten()
    {
        std::unique_lock lock(mutex_);
        // A worker that never gets to the write is stuck: a finding.
        if (!cv_.wait_for(lock, std::chrono::seconds(10), [this] { return written_; }))
            __builtin_trap();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool written_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The last byte also picks the chunk size, so that every byte of a seed
    // stream still goes through.
    const std::size_t step = 1 + data[size - 1] % 32;
    std::span<const std::uint8_t> input(data, size);

    PlainOwner owner;
    LCommProc comm(owner, 1);
    if (!comm.Open())
        return 0;
    while (!input.empty()) {
        const std::size_t n = std::min(step, input.size());
        comm.Receive(input.first(n));
        input = input.subspan(n);
    }
    comm.Send(kHello, true);
    owner.WaitWritten();
    comm.Close();
    return 0;
}
