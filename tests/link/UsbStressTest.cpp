#include "Bytes.h"
#include "FakeCodes.h"
#include "FakeHidDevice.h"
#include "FakeProcessor.h"
#include "LHandOver.h"
#include "LUsbLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Real threads on the real clock: the window thread sending while replies
// come in, the transport's worker writing reports, the link's read thread,
// and the fake processor answering on the worker's writes. Meant to be run
// under ThreadSanitizer too.

namespace {

using SteadyClock = std::chrono::steady_clock;
namespace code = fakeproc::code;

// A command to channel 0 with a 16-bit value (device ID 1).
Bytes Command(std::uint8_t c, std::uint16_t value)
{
    Bytes f{0x10, 0x02, 0x00, 0x01, 0x04, c, 0x00};
    PushWord(f, value);
    f.push_back(0x10);
    f.push_back(0x03);
    std::uint8_t x = 0;
    for (std::uint8_t b : f)
        x ^= b;
    f.push_back(x);
    return f;
}

// Values of the frames of one code, a frame written again counted once.
std::vector<std::uint16_t> ValuesOf(const std::vector<Bytes>& frames, std::uint8_t c)
{
    std::vector<std::uint16_t> out;
    const Bytes* last = nullptr;
    for (const Bytes& f : frames) {
        if (f[5] == c && !(last && *last == f))
            out.push_back(ReadWord(f, 7));
        if (f[5] == c)
            last = &f;
    }
    return out;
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

// The window: frames, events and log lines arrive through its queue; every
// tenth reply sends a level poll from its handler, as the dispatcher does.
class WindowOwner : public LLinkOwner {
public:
    explicit WindowOwner(WindowQueue& window) : window_(window) {}

    LUsbLink* link = nullptr;

    void WriteToLink(std::span<const std::uint8_t>) override { ADD_FAILURE() << "the link writes itself"; }

    void HandOverFrame(Bytes frame, std::uint32_t, std::shared_ptr<LHandOver> handOver) override
    {
        window_.Post([this, frame = std::move(frame), handOver] {
            if (handOver->IsCancelled())
                return;
            if (++handled % 10 == 0)
                link->Send(Command(code::Levels, 0), false);
            handOver->Done();
        });
    }

    void PostLinkEvent(int c, int) override
    {
        window_.Post([this, c] { events.push_back(c); });
    }

    void AddTrafficLine(std::string) override
    {
        window_.Post([this] { ++lines; });
    }

    // Window thread only: plain counters, so that a call from another
    // thread shows up as a race.
    void RestartKeepAliveTimer(int) override { ++timerRestarts; }
    void StopKeepAliveTimer() override { ++timerStops; }

    int handled = 0;
    int lines = 0;
    int timerRestarts = 0;
    int timerStops = 0;
    std::vector<int> events;

private:
    WindowQueue& window_;
};

struct Rig {
    WindowQueue window;
    WindowOwner owner{window};
    fakeproc::FakeProcessor processor;
    std::unique_ptr<fakeproc::FakeHidDevice> made = std::make_unique<fakeproc::FakeHidDevice>(processor);
    fakeproc::FakeHidDevice& device = *made;
    std::unique_ptr<LUsbLink> link = std::make_unique<LUsbLink>(owner, 1, std::move(made));

    Rig() { owner.link = link.get(); }
};

TEST(UsbStress, SendsFromTheWindowWhileReportsArrive)
{
    constexpr int Sends = 2000;
    Rig rig;
    std::string error;
    ASSERT_TRUE(rig.link->Open(error)) << error;
    rig.link->SetTimeout(5000);
    rig.link->SetRetries(3);
    std::uint16_t series = 0;
    for (int i = 0; i < Sends; ++i) {
        if (i % 7 == 0)
            rig.link->Send(Command(code::Delay, series++), true);
        else
            rig.link->Send(Command(code::Gain, static_cast<std::uint16_t>(i)), false);
        rig.window.Run();
    }
    const auto limit = SteadyClock::now() + std::chrono::seconds(60);
    auto done = [&] {
        const auto gains = ValuesOf(rig.processor.Received(), code::Gain);
        return !rig.link->Transport().Busy() && !gains.empty() && gains.back() == Sends - 1;
    };
    while (!done() && SteadyClock::now() < limit)
        rig.window.Run(std::chrono::milliseconds(10));
    ASSERT_TRUE(done());
    rig.link->Close();
    rig.window.Run();

    const auto received = rig.processor.Received();
    const auto seriesSeen = ValuesOf(received, code::Delay);
    ASSERT_EQ(seriesSeen.size(), series);
    for (std::uint16_t i = 0; i < series; ++i)
        ASSERT_EQ(seriesSeen[i], i);
    const auto gains = ValuesOf(received, code::Gain);
    for (std::size_t i = 1; i < gains.size(); ++i)
        ASSERT_LE(gains[i - 1], gains[i]);
    EXPECT_LT(gains.size(), static_cast<std::size_t>(Sends));
    EXPECT_TRUE(rig.owner.events.empty());
    // A line per report written and per report read.
    EXPECT_EQ(static_cast<std::size_t>(rig.owner.lines), rig.device.WrittenReports().size() + rig.device.ReportsRead());
    for (const Bytes& report : rig.device.WrittenReports())
        ASSERT_EQ(report.size(), fakeproc::FakeHidDevice::DefaultOutputReportLength);
    EXPECT_EQ(rig.owner.timerStops, 1);
}

// Open, traffic, then close or pull the device in the middle of it, and
// delete: many times over, with hand-overs waiting and reports on their way.
TEST(UsbStress, CloseOrPullInTheMiddleOfTraffic)
{
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        Rig rig;
        std::string error;
        ASSERT_TRUE(rig.link->Open(error)) << error;
        for (int i = 0; i < 40 + round * 4; ++i) {
            rig.link->Send(Command(i % 3 == 0 ? code::Delay : code::Gain, static_cast<std::uint16_t>(i)), i % 3 == 0);
            if (i % 4 == 0)
                rig.window.Run();
            if (round % 2 == 1 && i == 20 + round)
                rig.device.Unplug();
        }
        rig.link->SendLast(Command(code::Goodbye, 0));
        rig.link->Close();
        EXPECT_FALSE(rig.link->IsOpen());
        rig.window.Run();  // frames whose hand-over the close cancelled
        rig.link.reset();
        for (int e : rig.owner.events)
            EXPECT_EQ(e, LUsbLink::EventReadError);
    }
}

}  // namespace
