#pragma once

// Frames as the network link puts them on the wire, and the traffic lines it
// makes of them, for the tests of the link object and of the window.
#include "EventLoopWait.h"
#include "FakeFrame.h"
#include "TrafficText.h"

namespace netwire {

using fakeproc::ByteVector;

// Frames as they go on the wire, device ID 1.
inline const ByteVector Hello{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11};
inline const ByteVector KeepAlive{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13};
inline const ByteVector Goodbye{0x10, 0x02, 0x00, 0x01, 0x01, 0x11, 0x10, 0x03, 0x10};
inline const ByteVector Stray{0x55, 0x55, 0x55};

}  // namespace netwire
