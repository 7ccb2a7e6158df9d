#pragma once

#include "Bytes.h"
#include "FakeClock.h"
#include "FakeHidDevice.h"
#include "FakeProcessor.h"
#include "LUsbLink.h"
#include "RecordingOwner.h"
#include "TrafficText.h"
#include "TransportFixture.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

// Frames as they go on the wire are the transport's (wire::).
namespace usbwire {
// An output report as the device must get it: report ID 0, the frame,
// zeros up to length.
inline Bytes Report(const Bytes& frame, std::size_t length)
{
    Bytes report(std::max(length, frame.size() + 1), 0x00);
    std::copy(frame.begin(), frame.end(), report.begin() + 1);
    return report;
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

// One USB link to a fake processor behind a fake HID device, on a fake
// clock that stands still unless a test moves it (so no time-out comes
// unasked). The link owns the device; device stays valid as long as link.
struct UsbRig {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    RecordingOwner owner{*clock};
    fakeproc::FakeProcessor processor;
    std::unique_ptr<fakeproc::FakeHidDevice> made = std::make_unique<fakeproc::FakeHidDevice>(processor);
    fakeproc::FakeHidDevice& device = *made;
    LUsbLink link{owner, 1, std::move(made), clock};

    bool Open()
    {
        std::string error;
        return link.Open(error);
    }

    // Once the reader has passed on every report, the drain is told only
    // after the worker has fed all it was passed: the worker takes received
    // chunks before anything else. After this the frames handed over are
    // all there will be (the link takes no more frames).
    bool Settle()
    {
        if (!device.WaitForIdleReader(std::chrono::seconds(10)))
            return false;
        link.Drain();
        return owner.WaitDrained();
    }
};
