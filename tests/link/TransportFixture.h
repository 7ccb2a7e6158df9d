#pragma once

#include "Bytes.h"
#include "FakeClock.h"
#include "LNetProc.h"
#include "RecordingOwner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <thread>

// Command frames as they go on the wire (device ID 1) and a reply.
namespace wire {
inline const Bytes Hello{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11};
inline const Bytes Goodbye{0x10, 0x02, 0x00, 0x01, 0x01, 0x11, 0x10, 0x03, 0x10};
inline const Bytes Identity{0x10, 0x02, 0x00, 0x01, 0x01, 0x13, 0x10, 0x03, 0x12};
inline const Bytes GainCh0{0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x00, 0x18, 0x01, 0x10, 0x03, 0x29};
// Channel 0 again, with other gain words: a drag of one gain.
inline const Bytes GainCh0At20{0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x00, 0x20, 0x01, 0x10, 0x03, 0x11};
inline const Bytes GainCh0At28{0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x00, 0x28, 0x01, 0x10, 0x03, 0x19};
inline const Bytes GainCh1{0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x01, 0x20, 0x01, 0x10, 0x03, 0x10};
inline const Bytes GainCh2{0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x02, 0x28, 0x01, 0x10, 0x03, 0x1B};
inline const Bytes Code3D{0x10, 0x02, 0x00, 0x01, 0x03, 0x3D, 0x00, 0x01, 0x10, 0x03, 0x3F};
inline const Bytes Levels{0x10, 0x02, 0x00, 0x01, 0x01, 0x40, 0x10, 0x03, 0x41};
inline const Bytes Ack{0x10, 0x02, 0x01, 0x00, 0x01, 0x01, 0x10, 0x03, 0x00};

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
}  // namespace wire

// One network transport on a fake clock, with a recording owner. Time starts
// at 0; the transport is opened and its time-out set as a test needs.
struct FakeLink {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    RecordingOwner owner{*clock};
    LNetProc net{owner, 1, clock};
};

// The worker clears Busy once the window has handled a reply that left
// nothing queued; the window is not told, so look until it shows (10 s at
// most).
inline bool EventuallyIdle(const LNetProc& net)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (net.Busy()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::yield();
    }
    return true;
}
