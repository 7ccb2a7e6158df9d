#include "LCommLink.h"

#include "LCmd.h"
#include "TrafficLine.h"

LCommLink::LCommLink(LLinkOwner& owner, std::string portPath, int deviceId, std::shared_ptr<LClock> clock)
    : LLinkRelay(owner),
      path_(std::move(portPath)),
      clock_(clock ? std::move(clock) : std::make_shared<LSteadyClock>()),
      proc_(std::make_unique<LCommProc>(AsOwner(), deviceId, clock_))
{
}

LCommLink::~LCommLink()
{
    Close();
}

bool LCommLink::Open(std::string& error)
{
    if (proc_->IsOpen() || port_.IsOpen()) {
        error = path_ + " is already open";
        return false;
    }
    // A transport closed with a frame outstanding would wait for its answer
    // for ever: every Open after the first starts a fresh one.
    if (transportUsed_)
        proc_ = NewTransport();
    if (!port_.Open(path_, error))
        return false;
    transportUsed_ = true;
    if (!proc_->Open()) {
        port_.Close();
        error = "Cannot start the link on " + path_;
        return false;
    }
    const bool reading = reader_.Start(
        port_.Descriptor(), [proc = proc_.get()](std::span<const std::uint8_t> chunk) { proc->Receive(chunk); },
        [this](int) { PostLinkEvent(EventPortFailed, lastTargetId_.load()); }, error);
    if (!reading) {
        Close();
        return false;
    }
    return true;
}

void LCommLink::Close()
{
    // A pending hand-over is cancelled rather than waited for.
    proc_->Close();
    // After a Close that gave up on the worker (event 5) it may still be
    // writing: the port stays open until it has ended.
    proc_->Join();
    reader_.Stop();
    port_.Drain();
    port_.Close();
}

std::unique_ptr<LCommProc> LCommLink::NewTransport()
{
    auto fresh = std::make_unique<LCommProc>(AsOwner(), proc_->DeviceId(), clock_);
    fresh->SetTimeout(proc_->Timeout());
    fresh->SetRetries(proc_->Retries());
    fresh->SetKeepAliveSuspended(keepAliveSuspended_);
    return fresh;
}

void LCommLink::SetKeepAliveSuspended(bool suspended)
{
    keepAliveSuspended_ = suspended;
    proc_->SetKeepAliveSuspended(suspended);
}

void LCommLink::WriteToLink(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > Frame::TargetId)
        lastTargetId_ = bytes[Frame::TargetId];
    const std::size_t written = port_.Write(bytes);
    AddTrafficLine(TrafficLine("COM W ", bytes.first(written)));
}

void LCommLink::HandOverFrame(Bytes frame, std::uint32_t elapsedMs, std::shared_ptr<LHandOver> handOver)
{
    AddTrafficLine(TrafficLine("COM R ", frame));
    LLinkRelay::HandOverFrame(std::move(frame), elapsedMs, std::move(handOver));
}
