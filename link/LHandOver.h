#pragma once

#include <condition_variable>
#include <mutex>

// One complete frame on its way from a transport's worker to the window
// thread. The worker waits until the window calls Done() or the transport is
// closed, whichever comes first, so closing never waits on the window.
class LHandOver {
public:
    LHandOver() = default;
    LHandOver(const LHandOver&) = delete;
    LHandOver& operator=(const LHandOver&) = delete;

    // Window thread, once the frame has been dispatched: releases the worker.
    void Done();

    // True when the transport was closed while the frame waited; the window
    // then leaves the frame alone (its transport is gone or going).
    bool IsCancelled() const;

    // Transport side.
    void Cancel();
    // Blocks until Done() (true) or Cancel() (false).
    bool Wait();

private:
    enum class State { Pending, Done, Cancelled };

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    State state_ = State::Pending;
};
