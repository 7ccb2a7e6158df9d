#pragma once

#include "LNetProc.h"

#include <atomic>
#include <memory>

// The serial transport: the network queue and worker with the serial traits
// (framed from the start, keep-alive time-out 2000 ms) and the serial rule
// for a time-out: a re-write the window asked for comes first and uses no
// retry; then the retries; then link event 0.
//
// The re-write is always of the last frame the editor wrote, never of a
// reply, and the retry count is this transport's own.
class LCommProc : public LNetProc {
public:
    LCommProc(LLinkOwner& owner, int deviceId, std::shared_ptr<LClock> clock = nullptr);
    ~LCommProc() override;

    // Window thread: one extra re-write at the next time-out (the page
    // switch asks for it). Requests do not add up.
    void RequestRewrite() { rewriteRequests_ = 1; }
    int RewriteRequests() const { return rewriteRequests_.load(); }

    // Stops the worker and waits for it however long it takes, after a
    // Close that gave up waiting: the link's device may only be closed once
    // nothing writes to it any more. Never on the worker itself.
    void Join() { StopAndJoin(); }

protected:
    void OnReplyTimeout() override;

private:
    bool TakeRewriteRequest();

    std::atomic<int> rewriteRequests_{0};
};
