#pragma once

// Frames as the network link puts them on the wire, and the traffic lines it
// makes of them, for the tests of the link object and of the window.
#include "FakeFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace netwire {

using fakeproc::ByteVector;

// Frames as they go on the wire, device ID 1.
inline const ByteVector Hello{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11};
inline const ByteVector KeepAlive{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13};
inline const ByteVector Stray{0x55, 0x55, 0x55};

// Runs the event loop until done() holds; false after 10 s.
inline bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

inline std::string Hex(std::string_view prefix, const ByteVector& bytes)
{
    std::string line(prefix);
    for (std::uint8_t b : bytes) {
        char group[4];
        std::snprintf(group, sizeof group, "%02X ", static_cast<unsigned>(b));
        line += group;
    }
    return line;
}

}  // namespace netwire
