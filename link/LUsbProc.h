#pragma once

#include "LNetProc.h"

#include <atomic>
#include <memory>

// The USB transport: the network transport's queue, assembler, raw start and
// keep-alive, with the USB link's own rule for giving up: after the last
// re-write four more time-outs pass quietly and the fifth reports link
// event 0, so with time-out T and R retries the event comes (R + 5) x T
// after the last write that got no reply.
class LUsbProc : public LNetProc {
public:
    static constexpr int QuietTimeouts = 4;

    LUsbProc(LLinkOwner& owner, int deviceId, std::shared_ptr<LClock> clock = nullptr);
    ~LUsbProc() override;

    bool Open() override;

protected:
    void OnReplyTimeout() override;

private:
    // Time-outs since the last re-write. A give-up does not clear it, so
    // with no retries every further time-out reports again. Worker only
    // while the worker runs.
    std::atomic<int> quiet_{0};
};
