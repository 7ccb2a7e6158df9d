#include "Bytes.h"
#include "LHandOver.h"
#include "LLinkOwner.h"
#include "LNetProc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

// Real threads on the real clock: a window thread that sends while replies
// come in, the transport's worker, and a processor thread that answers every
// frame in small pieces. Meant to be run under ThreadSanitizer too.

namespace {

using Clock = std::chrono::steady_clock;

Bytes Frame(std::uint8_t code, std::uint16_t value, std::uint8_t sender = 0x00, std::uint8_t target = 0x01)
{
    Bytes f{0x10, 0x02, sender, target, 0x03, code};
    PushWord(f, value);
    f.push_back(0x10);
    f.push_back(0x03);
    std::uint8_t x = 0;
    for (std::uint8_t b : f)
        x ^= b;
    f.push_back(x);
    return f;
}

constexpr std::uint8_t GainCode = 0x34;
constexpr std::uint8_t SeriesCode = 0x3D;
constexpr std::uint8_t LevelCode = 0x40;

// The window thread's message queue.
class WindowQueue {
public:
    void Post(std::function<void()> task)
    {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        cv_.notify_all();
    }

    // Runs what is queued now; with a wait, first waits up to it for a task.
    void Run(std::chrono::milliseconds wait = std::chrono::milliseconds(0))
    {
        std::deque<std::function<void()>> now;
        {
            std::unique_lock lock(mutex_);
            if (wait.count() > 0)
                cv_.wait_for(lock, wait, [this] { return !tasks_.empty(); });
            now.swap(tasks_);
        }
        for (auto& task : now)
            task();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> tasks_;
};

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
            const Bytes reply = Frame(frame[5], 0, 0x01, 0x00);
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

// The window: writes go to the processor, frames are dispatched from the
// window queue, and every tenth reply queues a level poll from inside its
// handler, as the reply dispatcher does.
class WindowOwner : public LLinkOwner {
public:
    explicit WindowOwner(WindowQueue& window) : window_(window) {}

    Processor* processor = nullptr;
    LNetProc* net = nullptr;

    void WriteToLink(std::span<const std::uint8_t> bytes) override { processor->Take(bytes); }

    void HandOverFrame(Bytes frame, std::uint32_t, std::shared_ptr<LHandOver> handOver) override
    {
        window_.Post([this, frame = std::move(frame), handOver] {
            if (handOver->IsCancelled()) {
                ++lateFrames;
                return;
            }
            if (++handled % 10 == 0)
                net->Send(Frame(LevelCode, 0), false);
            handOver->Done();
        });
    }

    void PostLinkEvent(int code, int) override
    {
        window_.Post([this, code] { events.push_back(code); });
    }

    // Window thread only: plain counters, so that a call from another thread
    // shows up as a race.
    void RestartKeepAliveTimer(int) override { ++timerRestarts; }
    void StopKeepAliveTimer() override { ++timerStops; }

    int handled = 0;
    int lateFrames = 0;
    int timerRestarts = 0;
    int timerStops = 0;
    std::vector<int> events;

private:
    WindowQueue& window_;
};

std::vector<std::uint16_t> ValuesOf(const std::vector<Bytes>& frames, std::uint8_t code)
{
    std::vector<std::uint16_t> out;
    for (const Bytes& f : frames)
        if (f[5] == code)
            out.push_back(ReadWord(f, 6));
    return out;
}

TEST(TransportStress, SendsFromTheWindowWhileRepliesArrive)
{
    constexpr int Sends = 3000;
    WindowQueue window;
    WindowOwner owner(window);
    LNetProc net(owner, 1);
    Processor processor(window, [&](Bytes piece) { net.Receive(piece); }, 1234);
    owner.processor = &processor;
    owner.net = &net;

    ASSERT_TRUE(net.Open());
    net.SetTimeout(5000);
    net.SetRetries(3);
    std::uint16_t series = 0;
    for (int i = 0; i < Sends; ++i) {
        if (i % 7 == 0)
            net.Send(Frame(SeriesCode, series++), true);
        else
            net.Send(Frame(GainCode, static_cast<std::uint16_t>(i)), false);
        window.Run();
    }
    const auto limit = Clock::now() + std::chrono::seconds(60);
    auto done = [&] {
        const auto gains = ValuesOf(processor.Seen(), GainCode);
        return net.QueuedCount() == 0 && !net.Busy() && !gains.empty() && gains.back() == Sends - 1;
    };
    while (!done() && Clock::now() < limit)
        window.Run(std::chrono::milliseconds(10));
    ASSERT_TRUE(done());
    net.Close();
    processor.Stop();
    window.Run();

    const auto seen = processor.Seen();
    // Every frame of the series arrives, in order, none merged away.
    const auto seriesSeen = ValuesOf(seen, SeriesCode);
    ASSERT_EQ(seriesSeen.size(), series);
    for (std::uint16_t i = 0; i < series; ++i)
        ASSERT_EQ(seriesSeen[i], i);
    // Merged gains only ever move forward (a re-write repeats one), and the
    // last one arrives.
    const auto gains = ValuesOf(seen, GainCode);
    for (std::size_t i = 1; i < gains.size(); ++i)
        ASSERT_LE(gains[i - 1], gains[i]);
    EXPECT_EQ(gains.back(), Sends - 1);
    EXPECT_LT(gains.size(), static_cast<std::size_t>(Sends));
    EXPECT_TRUE(owner.events.empty());
    EXPECT_EQ(owner.timerRestarts, 1 + Sends + owner.handled / 10);
    EXPECT_EQ(owner.timerStops, 1);
}

// Open, traffic, close in the middle of it, delete: many times over, with
// frames waiting in hand-overs and replies still on their way.
TEST(TransportStress, CloseInTheMiddleOfTraffic)
{
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        WindowQueue window;
        WindowOwner owner(window);
        auto net = std::make_unique<LNetProc>(owner, 1);
        Processor processor(window, [&](Bytes piece) { net->Receive(piece); }, static_cast<unsigned>(round));
        owner.processor = &processor;
        owner.net = net.get();
        ASSERT_TRUE(net->Open());
        for (int i = 0; i < 50 + round * 5; ++i) {
            net->Send(Frame(i % 3 == 0 ? SeriesCode : GainCode, static_cast<std::uint16_t>(i)), i % 3 == 0);
            if (i % 4 == 0)
                window.Run();
        }
        net->Close();
        EXPECT_FALSE(net->IsOpen());
        processor.Stop();
        window.Run();  // frames whose hand-over the close cancelled, reads of a closed link
        net.reset();
        EXPECT_TRUE(owner.events.empty());
    }
}

}  // namespace
