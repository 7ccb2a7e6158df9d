#pragma once

#include "Bytes.h"
#include "FakeClock.h"
#include "FakeProcessor.h"
#include "FakePtyServer.h"
#include "LCommLink.h"
#include "RecordingOwner.h"
#include "TrafficText.h"

#include <chrono>
#include <memory>
#include <vector>

// The fake processor behind a pseudo-terminal, and a serial link to it on a
// fake clock (time starts at 0). Not opened.
struct SerialBench {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    RecordingOwner owner{*clock};
    fakeproc::FakeProcessor fake;
    fakeproc::FakePtyServer pty{fake};
    LCommLink link{owner, pty.SlavePath(), 1, clock};

    // The frames the fake got, cut by its own codec; waits until it has
    // handled n.
    std::vector<Bytes> WireFrames(std::size_t n)
    {
        fake.WaitForHandled(n, std::chrono::seconds(10));
        return fake.Received();
    }
};
