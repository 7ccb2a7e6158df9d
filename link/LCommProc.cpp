#include "LCommProc.h"

LCommProc::LCommProc(LLinkOwner& owner, int deviceId, std::shared_ptr<LClock> clock)
    : LNetProc(owner, deviceId, std::move(clock), SerialTraits)
{
}

LCommProc::~LCommProc()
{
    // The worker calls this class's OnReplyTimeout.
    StopAndJoin();
}

bool LCommProc::TakeRewriteRequest()
{
    int n = rewriteRequests_.load();
    while (n > 0) {
        if (rewriteRequests_.compare_exchange_weak(n, n - 1))
            return true;
    }
    return false;
}

void LCommProc::OnReplyTimeout()
{
    if (TakeRewriteRequest()) {
        // A frame given up, or one about to be replaced by a new frame, is
        // not repeated: RewriteLast knows both.
        RewriteLast();
        return;
    }
    LNetProc::OnReplyTimeout();
}
