#include "LUsbProc.h"

LUsbProc::LUsbProc(LLinkOwner& owner, int deviceId, std::shared_ptr<LClock> clock)
    : LNetProc(owner, deviceId, std::move(clock), NetworkTraits)
{
}

LUsbProc::~LUsbProc()
{
    // The worker calls this class's OnReplyTimeout.
    StopAndJoin();
}

bool LUsbProc::Open()
{
    // A worker that is still running keeps its count.
    if (!IsOpen())
        quiet_ = 0;
    return LNetProc::Open();
}

void LUsbProc::OnReplyTimeout()
{
    if (retryCount_ < Retries()) {
        quiet_ = 0;
        RewriteLast();
        ++retryCount_;
    } else if (quiet_.load() >= QuietTimeouts) {
        retryCount_ = 0;
        GiveUp();
    } else {
        ++quiet_;
    }
}
