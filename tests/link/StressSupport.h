#pragma once

// What the stress tests of the transport and of the USB and serial links
// share: the window thread's message queue, a window that dispatches frames
// from it, and the traffic sent from it while replies come in. Real threads
// on the real clock; meant to be run under ThreadSanitizer too.
#include "Bytes.h"
#include "LHandOver.h"
#include "LLinkOwner.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stress {

using SteadyClock = std::chrono::steady_clock;

inline constexpr std::uint8_t GainCode = 0x34;    // mergeable
inline constexpr std::uint8_t SeriesCode = 0x38;  // sent with noCoalesce: every one must arrive
inline constexpr std::uint8_t LevelCode = 0x40;

// A command to channel 0 of device 1 with a 16-bit value.
inline Bytes Command(std::uint8_t code, std::uint16_t value)
{
    Bytes payload{0x00};
    PushWord(payload, value);
    return RawCommand(0x01, code, payload);
}

// The values of the commands of one code among frames on the wire.
inline std::vector<std::uint16_t> ValuesOf(const std::vector<Bytes>& frames, std::uint8_t code)
{
    std::vector<std::uint16_t> out;
    for (const Bytes& f : frames)
        if (f.size() > 8 && f[5] == code)
            out.push_back(ReadWord(f, 7));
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

// The window: frames, events and traffic lines arrive through its queue, and
// every tenth frame's handler sends a level poll, as the reply dispatcher
// does. The timer is the window's: plain counters, so that a call from
// another thread shows up as a race.
class WindowOwner : public LLinkOwner {
public:
    explicit WindowOwner(WindowQueue& window) : window_(window) {}

    // Set before Open: what the tenth frame's handler sends the poll with,
    // and, for a bare transport, where its writes go. A link object writes
    // its own device, so without `write` every write is unexpected.
    std::function<void(const Bytes&, bool noCoalesce)> send;
    std::function<void(std::span<const std::uint8_t>)> write;

    void WriteToLink(std::span<const std::uint8_t> bytes) override
    {
        if (write)
            write(bytes);
        else
            ++unexpectedWrites;
    }

    void HandOverFrame(Bytes frame, std::uint32_t, std::shared_ptr<LHandOver> handOver) override
    {
        window_.Post([this, frame = std::move(frame), handOver] {
            if (handOver->IsCancelled()) {
                ++lateFrames;
                return;
            }
            frames.push_back(frame);
            if (frames.size() % 10 == 0)
                send(Command(LevelCode, 0), false);
            handOver->Done();
        });
    }

    void PostLinkEvent(int code, int) override
    {
        window_.Post([this, code] { events.push_back(code); });
    }

    void AddTrafficLine(std::string line) override
    {
        window_.Post([this, line = std::move(line)] { lines.push_back(line); });
    }

    void RestartKeepAliveTimer(int) override { ++timerRestarts; }
    void StopKeepAliveTimer() override { ++timerStops; }

    std::size_t LinesStartingWith(std::string_view prefix) const
    {
        std::size_t n = 0;
        for (const std::string& line : lines)
            n += line.starts_with(prefix) ? 1 : 0;
        return n;
    }

    // Window thread only.
    std::vector<Bytes> frames;
    std::vector<int> events;
    std::vector<std::string> lines;
    int lateFrames = 0;
    int timerRestarts = 0;
    int timerStops = 0;
    // Any thread.
    std::atomic<int> unexpectedWrites{0};

private:
    WindowQueue& window_;
};

// The window sends `sends` commands, running its queue after each: every
// seventh one of the series (values 0, 1, 2 ...), the others gains valued
// by their index, which the queue may merge. `each(i)` runs after the i-th
// send. Then the window runs until the last gain has reached the processor
// and nothing is outstanding (60 s at most), and what reached it is checked:
// the whole series in order, none merged away; gains that only ever move
// forward. How many gains merge depends on how fast the replies come (the
// queue's own tests check merging); that none is lost or reordered does not.
template <class Link>
void SendMergedAndSeries(Link& link, WindowQueue& window, int sends,
                         const std::function<std::vector<Bytes>()>& seen, const std::function<bool()>& busy,
                         const std::function<void(int)>& each = {})
{
    std::uint16_t series = 0;
    for (int i = 0; i < sends; ++i) {
        if (i % 7 == 0)
            link.Send(Command(SeriesCode, series++), true);
        else
            link.Send(Command(GainCode, static_cast<std::uint16_t>(i)), false);
        if (each)
            each(i);
        window.Run();
    }
    const auto limit = SteadyClock::now() + std::chrono::seconds(60);
    auto done = [&] {
        const auto gains = ValuesOf(seen(), GainCode);
        return !busy() && !gains.empty() && gains.back() == sends - 1;
    };
    while (!done() && SteadyClock::now() < limit)
        window.Run(std::chrono::milliseconds(10));
    ASSERT_TRUE(done());

    const std::vector<Bytes> frames = seen();
    const auto seriesSeen = ValuesOf(frames, SeriesCode);
    ASSERT_EQ(seriesSeen.size(), series);
    for (std::uint16_t i = 0; i < series; ++i)
        ASSERT_EQ(seriesSeen[i], i);
    const auto gains = ValuesOf(frames, GainCode);
    for (std::size_t i = 1; i < gains.size(); ++i)
        ASSERT_LE(gains[i - 1], gains[i]);
}

// The traffic that a close cuts into: n commands, every third one of the
// series, the window's queue run every fourth; `each(i)` after the i-th.
template <class Link>
void SendBurst(Link& link, WindowQueue& window, int n, const std::function<void(int)>& each = {})
{
    for (int i = 0; i < n; ++i) {
        const bool series = i % 3 == 0;
        link.Send(Command(series ? SeriesCode : GainCode, static_cast<std::uint16_t>(i)), series);
        if (i % 4 == 0)
            window.Run(std::chrono::milliseconds(1));
        if (each)
            each(i);
    }
}

}  // namespace stress
