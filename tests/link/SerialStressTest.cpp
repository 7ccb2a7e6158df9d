// The serial link on real threads and the real clock: a window thread that
// sends while replies come in pieces over a pseudo-terminal, the link's
// worker and reader, and the fake's own thread. Meant for ThreadSanitizer.
#include "Bytes.h"
#include "FakeFrame.h"
#include "FakeProcessor.h"
#include "FakePtyServer.h"
#include "LCommLink.h"
#include "LHandOver.h"
#include "LLinkOwner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t GainCode = 0x34;
constexpr std::uint8_t SeriesCode = 0x3D;
constexpr std::uint8_t LevelCode = 0x40;

Bytes Frame(std::uint8_t code, std::uint16_t value)
{
    Bytes f{0x10, 0x02, 0x00, 0x01, 0x03, code};
    PushWord(f, value);
    f.push_back(0x10);
    f.push_back(0x03);
    std::uint8_t x = 0;
    for (std::uint8_t b : f)
        x ^= b;
    f.push_back(x);
    return f;
}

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

// The window: frames are dispatched on the window thread, and every tenth
// reply queues a level poll from its handler, as the reply dispatcher does.
class WindowOwner : public LLinkOwner {
public:
    explicit WindowOwner(WindowQueue& window) : window_(window) {}

    LLink* link = nullptr;

    void WriteToLink(std::span<const std::uint8_t>) override { ++unexpectedWrites; }

    void HandOverFrame(Bytes frame, std::uint32_t, std::shared_ptr<LHandOver> handOver) override
    {
        window_.Post([this, frame = std::move(frame), handOver] {
            if (handOver->IsCancelled())
                return;
            frames.push_back(frame);
            if (frames.size() % 10 == 0 && link)
                link->Send(Frame(LevelCode, 0), false);
            handOver->Done();
        });
    }

    void PostLinkEvent(int code, int) override
    {
        window_.Post([this, code] { events.push_back(code); });
    }

    void AddTrafficLine(std::string line) override
    {
        if (line.starts_with("COM W "))
            ++writeLines;
    }

    void RestartKeepAliveTimer(int) override {}
    void StopKeepAliveTimer() override {}

    // Window thread only.
    std::vector<Bytes> frames;
    std::vector<int> events;
    // Worker thread.
    std::atomic<int> writeLines{0};
    std::atomic<int> unexpectedWrites{0};

private:
    WindowQueue& window_;
};

std::vector<std::uint16_t> ValuesOf(const std::vector<fakeproc::ByteVector>& frames, std::uint8_t code)
{
    std::vector<std::uint16_t> out;
    for (const auto& f : frames)
        if (f.size() > 7 && f[5] == code)
            out.push_back(ReadWord(f, 6));
    return out;
}

fakeproc::Faults Choppy()
{
    fakeproc::Faults f;
    f.writeChunk = 3;
    f.garbage = {0x33, 0x10, 0x55};
    return f;
}

TEST(SerialStress, SendsFromTheWindowWhileRepliesArrive)
{
    constexpr int Sends = 600;
    fakeproc::FakeProcessor fake;
    fake.SetFaults(Choppy());
    fakeproc::FakePtyServer pty(fake);
    WindowQueue window;
    WindowOwner owner(window);
    LCommLink link(owner, pty.SlavePath(), 1);
    owner.link = &link;

    std::string error;
    ASSERT_TRUE(link.Open(error)) << error;
    link.SetTimeout(5000);
    link.SetRetries(3);
    std::uint16_t series = 0;
    for (int i = 0; i < Sends; ++i) {
        if (i % 7 == 0)
            link.Send(Frame(SeriesCode, series++), true);
        else
            link.Send(Frame(GainCode, static_cast<std::uint16_t>(i)), false);
        if (i % 50 == 0) {
            link.RequestRewrite();
            link.SetKeepAliveSuspended(i % 100 == 0);
            link.OnKeepAliveTimer();
        }
        window.Run();
    }
    const auto limit = Clock::now() + std::chrono::seconds(60);
    auto done = [&] {
        const auto gains = ValuesOf(fake.Received(), GainCode);
        return !link.Busy() && !gains.empty() && gains.back() == Sends - 1;
    };
    while (!done() && Clock::now() < limit)
        window.Run(std::chrono::milliseconds(10));
    ASSERT_TRUE(done());
    link.Close();
    window.Run();

    // Every write the link logged reaches the fake, whole.
    EXPECT_TRUE(fake.WaitForHandled(static_cast<std::size_t>(owner.writeLines.load()), std::chrono::seconds(10)));
    const auto seen = fake.Received();
    EXPECT_EQ(fake.Rejected(), 0u) << "a frame was torn on the wire";
    EXPECT_EQ(static_cast<std::size_t>(owner.writeLines.load()), seen.size());
    EXPECT_EQ(owner.unexpectedWrites.load(), 0);
    const auto seriesSeen = ValuesOf(seen, SeriesCode);
    ASSERT_EQ(seriesSeen.size(), series);
    for (std::uint16_t i = 0; i < series; ++i)
        ASSERT_EQ(seriesSeen[i], i);
    const auto gains = ValuesOf(seen, GainCode);
    for (std::size_t i = 1; i < gains.size(); ++i)
        ASSERT_LE(gains[i - 1], gains[i]);
    EXPECT_LT(gains.size(), static_cast<std::size_t>(Sends));
    for (const Bytes& f : owner.frames)
        ASSERT_TRUE(fakeproc::IsWellFormed(f));
    EXPECT_TRUE(owner.events.empty());
}

// Open, traffic, close in the middle of it, a new link on the same port:
// many times over, with frames waiting in hand-overs and replies on the way.
TEST(SerialStress, CloseInTheMiddleOfTraffic)
{
    fakeproc::FakeProcessor fake;
    fake.SetFaults(Choppy());
    fakeproc::FakePtyServer pty(fake);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        WindowQueue window;
        WindowOwner owner(window);
        auto link = std::make_unique<LCommLink>(owner, pty.SlavePath(), 1);
        owner.link = link.get();
        std::string error;
        ASSERT_TRUE(link->Open(error)) << error;
        for (int i = 0; i < 20 + round * 3; ++i) {
            link->Send(Frame(i % 3 == 0 ? SeriesCode : GainCode, static_cast<std::uint16_t>(i)), i % 3 == 0);
            if (i % 4 == 0)
                window.Run(std::chrono::milliseconds(1));
        }
        if (round % 2 == 0)
            link->SendLast(Frame(0x11, 0));
        link->Close();
        EXPECT_FALSE(link->IsOpen());
        window.Run();  // frames whose hand-over the close cancelled
        link.reset();
        EXPECT_TRUE(owner.events.empty());
    }
    EXPECT_FALSE(pty.Closed());
}

}  // namespace
