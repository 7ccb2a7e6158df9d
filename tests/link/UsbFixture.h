#pragma once

#include "Bytes.h"
#include "FakeClock.h"
#include "FakeHidDevice.h"
#include "FakeProcessor.h"
#include "LUsbLink.h"
#include "RecordingOwner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Command frames as they go on the wire (device ID 1).
namespace usbwire {
inline const Bytes Hello{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11};
inline const Bytes Identity{0x10, 0x02, 0x00, 0x01, 0x01, 0x13, 0x10, 0x03, 0x12};
inline const Bytes Goodbye{0x10, 0x02, 0x00, 0x01, 0x01, 0x11, 0x10, 0x03, 0x10};
inline const Bytes GainCh0{0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x00, 0x18, 0x01, 0x10, 0x03, 0x29};

// An output report as the device must get it: report ID 0, the frame,
// zeros up to length.
inline Bytes Report(const Bytes& frame, std::size_t length)
{
    Bytes report(std::max(length, frame.size() + 1), 0x00);
    std::copy(frame.begin(), frame.end(), report.begin() + 1);
    return report;
}

// "%02X " per byte, as the traffic log lists them.
inline std::string Hex(const Bytes& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0x0F];
        out += ' ';
    }
    return out;
}
}  // namespace usbwire

inline fakeproc::Faults Silent()
{
    fakeproc::Faults f;
    f.silent = true;
    return f;
}

inline fakeproc::Faults RepliesHeldBack(std::chrono::milliseconds delay)
{
    fakeproc::Faults f;
    f.replyDelay = delay;
    return f;
}

// The window in the USB link's tests: the recording owner, and the traffic
// lines with the (fake) time each came at.
class UsbOwner : public RecordingOwner {
public:
    struct Line {
        std::string text;
        std::int64_t atMs;
    };

    explicit UsbOwner(const LClock& clock) : RecordingOwner(clock), clock_(clock) {}

    void AddTrafficLine(std::string line) override
    {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock_.Now().time_since_epoch());
        std::lock_guard lock(mutex_);
        lines_.push_back({std::move(line), ms.count()});
        changed_.notify_all();
    }

    std::vector<Line> Lines() const
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::string> LineTexts() const
    {
        std::vector<std::string> out;
        for (const Line& l : Lines())
            out.push_back(l.text);
        return out;
    }
    // Times of the lines that start with prefix.
    std::vector<std::int64_t> LineTimes(const std::string& prefix) const
    {
        std::vector<std::int64_t> out;
        for (const Line& l : Lines())
            if (l.text.starts_with(prefix))
                out.push_back(l.atMs);
        return out;
    }
    // Up to 10 s of real time for n lines in all.
    bool WaitLines(std::size_t n)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return lines_.size() >= n; });
    }

private:
    const LClock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Line> lines_;
};

// One USB link to a fake processor behind a fake HID device, on a fake
// clock that stands still unless a test moves it (so no time-out comes
// unasked). The link owns the device; device stays valid as long as link.
struct UsbRig {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    UsbOwner owner{*clock};
    fakeproc::FakeProcessor processor;
    std::unique_ptr<fakeproc::FakeHidDevice> made = std::make_unique<fakeproc::FakeHidDevice>(processor);
    fakeproc::FakeHidDevice& device = *made;
    LUsbLink link{owner, 1, std::move(made), clock};

    bool Open()
    {
        std::string error;
        return link.Open(error);
    }

    // Once the reader has passed on every report, a frame given to SendLast
    // is written only after the worker has fed all it was passed: the worker
    // takes received chunks before frames to write. After this the frames
    // handed over are all there will be.
    bool Settle(std::size_t reportsBefore)
    {
        if (!device.WaitForIdleReader(std::chrono::seconds(10)))
            return false;
        link.SendLast(usbwire::Goodbye);
        return device.WaitForReports(reportsBefore + 1, std::chrono::seconds(10));
    }
};
