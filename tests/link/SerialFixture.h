#pragma once

#include "Bytes.h"
#include "FakeClock.h"
#include "FakeProcessor.h"
#include "FakePtyServer.h"
#include "LCommLink.h"
#include "RecordingOwner.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A recording owner that also keeps the traffic lines, with the clock's time
// at which each came.
class SerialOwner : public RecordingOwner {
public:
    struct Line {
        std::string text;
        std::int64_t atMs;
    };

    explicit SerialOwner(const FakeClock& clock) : RecordingOwner(clock), clock_(clock) {}

    void AddTrafficLine(std::string line) override
    {
        std::lock_guard lock(mutex_);
        lines_.push_back({std::move(line), clock_.NowMs()});
        changed_.notify_all();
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
    std::vector<std::int64_t> TimesOf(std::string_view prefix) const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::int64_t> out;
        for (const Line& l : lines_)
            if (l.text.starts_with(prefix))
                out.push_back(l.atMs);
        return out;
    }

    bool WaitLines(std::size_t n)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return lines_.size() >= n; });
    }

private:
    const FakeClock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Line> lines_;
};

// The fake processor behind a pseudo-terminal, and a serial link to it on a
// fake clock (time starts at 0). Not opened.
struct SerialBench {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    SerialOwner owner{*clock};
    fakeproc::FakeProcessor fake;
    fakeproc::FakePtyServer pty{fake};
    LCommLink link{owner, pty.SlavePath(), 1, clock};

    // The frames the fake got, as plain bytes; waits until it has handled n.
    std::vector<Bytes> WireFrames(std::size_t n)
    {
        fake.WaitForHandled(n, std::chrono::seconds(10));
        std::vector<Bytes> out;
        for (const auto& f : fake.Received())
            out.emplace_back(f.begin(), f.end());
        return out;
    }
};

// A traffic line as the log shows it, spelled out here rather than taken
// from the link library.
inline std::string Line(std::string_view prefix, std::span<const std::uint8_t> bytes)
{
    std::string out(prefix);
    for (std::uint8_t b : bytes) {
        char group[4];
        std::snprintf(group, sizeof group, "%02X ", static_cast<unsigned>(b));
        out += group;
    }
    return out;
}
