#include "FakeFrame.h"
#include "LNetProc.h"
#include "StressSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

// The transport alone: the window thread sending while replies come in, the
// transport's worker, and a processor thread that answers every frame in
// small pieces.

namespace {

using namespace stress;

// Answers every frame written with a reply of the same code, cut into
// pieces of 1 to 7 bytes, each piece a separate read on the window thread.
class Processor {
public:
    Processor(WindowQueue& window, std::function<void(Bytes)> read, unsigned seed)
        : window_(window), read_(std::move(read)), random_(seed), thread_([this] { Loop(); })
    {
    }
    ~Processor() { Stop(); }
    Processor(const Processor&) = delete;
    Processor& operator=(const Processor&) = delete;

    void Take(std::span<const std::uint8_t> bytes)
    {
        {
            std::lock_guard lock(mutex_);
            inbox_.emplace_back(bytes.begin(), bytes.end());
        }
        cv_.notify_all();
    }

    void Stop()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    std::vector<Bytes> Seen() const
    {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void Loop()
    {
        for (;;) {
            Bytes frame;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return stop_ || !inbox_.empty(); });
                if (stop_)
                    return;
                frame = std::move(inbox_.front());
                inbox_.pop_front();
                seen_.push_back(frame);
            }
            const Bytes reply = fakeproc::EncodeReply(0x01, frame[5], Bytes{0x00, 0x00});
            std::uniform_int_distribution<std::size_t> size(1, 7);
            for (std::size_t at = 0; at < reply.size();) {
                const std::size_t n = std::min(size(random_), reply.size() - at);
                Bytes piece(reply.begin() + static_cast<std::ptrdiff_t>(at),
                            reply.begin() + static_cast<std::ptrdiff_t>(at + n));
                window_.Post([this, piece] { read_(piece); });
                at += n;
            }
        }
    }

    WindowQueue& window_;
    std::function<void(Bytes)> read_;
    std::mt19937 random_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Bytes> inbox_;
    std::vector<Bytes> seen_;
    bool stop_ = false;
    std::thread thread_;
};

// A transport whose writes go to a processor thread, and the window.
struct Rig {
    explicit Rig(unsigned seed) : processor(window, [this](Bytes piece) { net->Receive(piece); }, seed)
    {
        owner.write = [this](std::span<const std::uint8_t> bytes) { processor.Take(bytes); };
        owner.send = [this](const Bytes& frame, bool noCoalesce) { net->Send(frame, noCoalesce); };
    }

    WindowQueue window;
    WindowOwner owner{window};
    std::unique_ptr<LNetProc> net = std::make_unique<LNetProc>(owner, 1);
    Processor processor;
};

TEST(TransportStress, SendsFromTheWindowWhileRepliesArrive)
{
    constexpr int Sends = 3000;
    Rig rig(1234);
    ASSERT_TRUE(rig.net->Open());
    rig.net->SetTimeout(5000);
    rig.net->SetRetries(3);
    SendMergedAndSeries(
        *rig.net, rig.window, Sends, [&] { return rig.processor.Seen(); },
        [&] { return rig.net->QueuedCount() != 0 || rig.net->Busy(); });
    rig.net->Close();
    rig.processor.Stop();
    rig.window.Run();

    EXPECT_TRUE(rig.owner.events.empty());
    const int polls = static_cast<int>(rig.owner.frames.size()) / 10;
    EXPECT_EQ(rig.owner.timerRestarts, 1 + Sends + polls);
    EXPECT_EQ(rig.owner.timerStops, 1);
}

// Open, traffic, close in the middle of it, delete: many times over, with
// frames waiting in hand-overs and replies still on their way.
TEST(TransportStress, CloseInTheMiddleOfTraffic)
{
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Rig rig(static_cast<unsigned>(round));
        ASSERT_TRUE(rig.net->Open());
        SendBurst(*rig.net, rig.window, 50 + round * 5);
        rig.net->Close();
        EXPECT_FALSE(rig.net->IsOpen());
        rig.processor.Stop();
        rig.window.Run();  // frames whose hand-over the close cancelled, reads of a closed link
        rig.net.reset();
        EXPECT_TRUE(rig.owner.events.empty());
    }
}

}  // namespace
