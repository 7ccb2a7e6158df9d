/*
 * Keeps a log of the calls a worker makes on its owner, so that a test on another thread can wait
 * for them and compare them. The callbacks append to lists under one mutex, and those a test can
 * wait for also wake the condition variable behind the Wait functions. The getters return copies,
 * so a test can examine a result while the worker goes on adding. Holding frames or blocking
 * writes has to be switched on before the call it is meant to catch.
 */
#pragma once

#include "Bytes.h"
#include "LClock.h"
#include "LHandOver.h"
#include "LLinkOwner.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Stands in for the main window: records what a transport or a link does to
// it, with the clock's time of each write, event, timer call and traffic
// line. By default a frame is handled at once on the worker (onFrame, then
// Done); a test may hold hand-overs, or make writes block, to get a worker
// stuck.
class RecordingOwner : public LLinkOwner {
public:
    struct Write {
        Bytes bytes;
        std::int64_t atMs;
    };
    struct Frame {
        Bytes bytes;
        // Passed in by the caller, not read from the clock here.
        std::uint32_t elapsedMs;
    };
    struct Event {
        int code;
        int arg;
        std::int64_t atMs;
        // Equality includes the time, so comparing whole lists checks the timing as well as the
        // order.
        friend bool operator==(const Event&, const Event&) = default;
    };
    struct TimerCall {
        char what;  // 'R' restart, 'S' stop
        int intervalMs;
        std::int64_t atMs;
        friend bool operator==(const TimerCall&, const TimerCall&) = default;
    };
    struct Line {
        std::string text;
        std::int64_t atMs;
    };

    explicit RecordingOwner(const LClock& clock) : clock_(clock) {}

    // Runs inside the hand-over, on the worker, as the window's dispatcher.
    std::function<void(const Bytes&)> onFrame;

    void WriteToLink(std::span<const std::uint8_t> bytes) override
    {
        std::unique_lock lock(mutex_);
        writes_.push_back({Bytes(bytes.begin(), bytes.end()), NowMs()});
        // Wakes the waiters before the possible block below, so WaitWrites() also counts a write
        // that is still stuck. Its time is that of its start.
        changed_.notify_all();
        // Returns at once unless writes are blocked. While it waits the mutex is free, so the test
        // can still read the log and call BlockWrites(false).
        changed_.wait(lock, [this] { return !blockWrites_; });
    }

    void HandOverFrame(Bytes frame, std::uint32_t elapsedMs, std::shared_ptr<LHandOver> handOver) override
    {
        {
            std::lock_guard lock(mutex_);
            frames_.push_back({frame, elapsedMs});
            changed_.notify_all();
            // After HoldFrames(2), the first two frames are kept and the third is handled at once.
            // A held frame skips onFrame, and releasing it later does not run it either.
            if (holdFrames_ > 0) {
                --holdFrames_;
                held_.push_back(std::move(handOver));
                return;
            }
        }
        // Called without the mutex, so the handler may use this object's own functions, which lock
        // it again.
        if (onFrame)
            onFrame(frame);
        handOver->Done();
    }

    void PostLinkEvent(int code, int arg) override
    {
        std::lock_guard lock(mutex_);
        events_.push_back({code, arg, NowMs()});
        changed_.notify_all();
    }

    void LinkDrained() override
    {
        std::lock_guard lock(mutex_);
        drains_.push_back(NowMs());
        changed_.notify_all();
    }
    // Clock times of the LinkDrained calls.
    std::vector<std::int64_t> Drains() const
    {
        std::lock_guard lock(mutex_);
        return drains_;
    }
    // Drains stay in the list, so an earlier one satisfies this at once.
    bool WaitDrained() { return WaitFor([&] { return !drains_.empty(); }); }

    void OnStrayChunk(std::size_t size) override
    {
        std::lock_guard lock(mutex_);
        strays_.push_back(size);
        changed_.notify_all();
    }

    std::vector<std::size_t> Strays() const
    {
        std::lock_guard lock(mutex_);
        return strays_;
    }

    void AddTrafficLine(std::string line) override
    {
        std::lock_guard lock(mutex_);
        lines_.push_back({std::move(line), NowMs()});
        changed_.notify_all();
    }

    // Only logs the call; no timer runs. It does not wake waiters, as no Wait function looks at
    // this list.
    void RestartKeepAliveTimer(int intervalMs) override
    {
        std::lock_guard lock(mutex_);
        timer_.push_back({'R', intervalMs, NowMs()});
    }

    void StopKeepAliveTimer() override
    {
        std::lock_guard lock(mutex_);
        timer_.push_back({'S', 0, NowMs()});
    }

    // The next n hand-overs wait until ReleaseHeld().
    void HoldFrames(int n)
    {
        std::lock_guard lock(mutex_);
        // Replaces what is left of an earlier count; 0 ends the holding.
        holdFrames_ = n;
    }
    std::vector<std::shared_ptr<LHandOver>> Held()
    {
        std::lock_guard lock(mutex_);
        return held_;
    }
    void ReleaseHeld()
    {
        // Works on a copy, so Done() runs without the mutex. The hold count stays: after
        // HoldFrames(3) and one frame, the next two are still held.
        for (const auto& h : Held())
            h->Done();
    }

    void BlockWrites(bool block)
    {
        std::lock_guard lock(mutex_);
        blockWrites_ = block;
        changed_.notify_all();
    }

    // Each waits up to 10 s of real time for the count; false if it never comes.
    bool WaitWrites(std::size_t n) { return WaitFor([&] { return writes_.size() >= n; }); }
    // Counts are totals since construction: to see one more frame after two, wait for 3. A frame
    // counts on arrival, before onFrame and Done() have run.
    bool WaitFrames(std::size_t n) { return WaitFor([&] { return frames_.size() >= n; }); }
    bool WaitEvents(std::size_t n) { return WaitFor([&] { return events_.size() >= n; }); }
    bool WaitLines(std::size_t n) { return WaitFor([&] { return lines_.size() >= n; }); }

    std::vector<Write> Writes() const
    {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    std::vector<Bytes> WrittenBytes() const
    {
        std::lock_guard lock(mutex_);
        std::vector<Bytes> out;
        for (const Write& w : writes_)
            out.push_back(w.bytes);
        return out;
    }
    // Same order as WrittenBytes(), so entry i of both describes the same write.
    std::vector<std::int64_t> WriteTimes() const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::int64_t> out;
        for (const Write& w : writes_)
            out.push_back(w.atMs);
        return out;
    }
    std::vector<Frame> Frames() const
    {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    std::vector<Bytes> FrameBytes() const
    {
        std::lock_guard lock(mutex_);
        std::vector<Bytes> out;
        for (const Frame& f : frames_)
            out.push_back(f.bytes);
        return out;
    }
    std::vector<Event> Events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<TimerCall> TimerCalls() const
    {
        std::lock_guard lock(mutex_);
        return timer_;
    }
    std::vector<std::string> Lines() const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const Line& l : lines_)
            out.push_back(l.text);
        return out;
    }
    // Times of the lines that start with prefix ("COM W ": the writes).
    std::vector<std::int64_t> LineTimes(std::string_view prefix) const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::int64_t> out;
        for (const Line& l : lines_)
            if (l.text.starts_with(prefix))
                out.push_back(l.atMs);
        return out;
    }
    std::size_t CountLine(std::string_view line) const
    {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const Line& l : lines_)
            n += l.text == line ? 1 : 0;
        return n;
    }

private:
    // Called with the mutex held, so the clock's Now() must not call back into this object.
    std::int64_t NowMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock_.Now().time_since_epoch()).count();
    }

    template <typename Pred>
    bool WaitFor(Pred pred)
    {
        std::unique_lock lock(mutex_);
        // Measured in real time, since a fake clock may stand still. The predicate runs with the
        // mutex held, so it reads the lists directly; a getter in it would lock twice.
        return changed_.wait_for(lock, std::chrono::seconds(10), pred);
    }

    // Held by reference: the clock must outlive this object.
    const LClock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Write> writes_;
    std::vector<Frame> frames_;
    std::vector<Event> events_;
    std::vector<TimerCall> timer_;
    std::vector<Line> lines_;
    std::vector<std::size_t> strays_;
    std::vector<std::int64_t> drains_;
    // Shared ownership keeps a hand-over alive for the test even after the worker has dropped its
    // own pointer.
    std::vector<std::shared_ptr<LHandOver>> held_;
    int holdFrames_ = 0;
    bool blockWrites_ = false;
};
