#include "LNetProc.h"

#include "Commands.h"
#include "LCmd.h"

#include <chrono>
#include <limits>
#include <utility>

namespace {

std::uint32_t ElapsedMs(LClock::TimePoint from, LClock::TimePoint to)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
    if (ms <= 0)
        return 0;
    constexpr auto most = std::numeric_limits<std::uint32_t>::max();
    return static_cast<unsigned long long>(ms) >= most ? most : static_cast<std::uint32_t>(ms);
}

}  // namespace

LNetProc::LNetProc(LLinkOwner& owner, int deviceId, std::shared_ptr<LClock> clock, const LProcTraits& traits)
    : LNet(owner, std::move(clock)),
      traits_(traits),
      framed_(!traits.rawUntilFirstSend),
      deviceId_(deviceId),
      assembler_(traits.completionThreshold),
      sendStart_(Clock().Now())
{
}

LNetProc::~LNetProc()
{
    Owner().StopKeepAliveTimer();
    // The worker calls this class's OnByte: it must end before the members go.
    StopAndJoin();
}

bool LNetProc::Open()
{
    const bool wasOpen = IsOpen();
    if (!wasOpen) {
        std::lock_guard lock(queueMutex_);
        draining_ = false;
        drainTold_ = false;
    }
    Owner().RestartKeepAliveTimer(KeepAliveIntervalMs);
    const bool opened = LNet::Open();
    if (!opened && !wasOpen)
        Owner().StopKeepAliveTimer();
    return opened;
}

void LNetProc::Close()
{
    Owner().StopKeepAliveTimer();
    {
        std::lock_guard lock(queueMutex_);
        queue_.Clear();
        // What waited is dropped, not written: no drain to tell of.
        drainTold_ = true;
    }
    LNet::Close();
}

void LNetProc::Write(std::span<const std::uint8_t> bytes)
{
    if (!IsOpen() || bytes.empty() || Draining())
        return;
    Owner().RestartKeepAliveTimer(KeepAliveIntervalMs);
    Enqueue(Bytes(bytes.begin(), bytes.end()), false);
}

void LNetProc::WriteVector(const Bytes& bytes)
{
    LNetProc::Write(bytes);
}

void LNetProc::Send(const Bytes& frame, bool noCoalesce)
{
    if (!IsOpen() || frame.empty() || Draining())
        return;
    framed_ = true;
    Owner().RestartKeepAliveTimer(KeepAliveIntervalMs);
    Enqueue(frame, noCoalesce);
}

void LNetProc::Drain()
{
    Owner().StopKeepAliveTimer();
    bool tellNow = false;
    {
        std::lock_guard lock(queueMutex_);
        draining_ = true;
        tellNow = !IsOpen() && !std::exchange(drainTold_, true);
    }
    if (tellNow)
        Owner().LinkDrained();
    else
        Nudge();
}

bool LNetProc::Draining() const
{
    std::lock_guard lock(queueMutex_);
    return draining_;
}

bool LNetProc::TakeDrained()
{
    if (!draining_ || drainTold_ || !queue_.Empty() || !LastWritten())
        return false;
    drainTold_ = true;
    return true;
}

void LNetProc::OnNudged()
{
    OnFrameWritten();
}

void LNetProc::OnFrameWritten()
{
    bool drained = false;
    {
        std::lock_guard lock(queueMutex_);
        drained = TakeDrained();
    }
    if (drained)
        Owner().LinkDrained();
}

void LNetProc::Enqueue(const Bytes& frame, bool noCoalesce)
{
    // The write happens under the queue lock so that a stray reply's SendNext
    // cannot slip in between marking the queue busy and the write.
    std::lock_guard lock(queueMutex_);
    if (draining_)
        return;
    if (queue_.Offer(frame, noCoalesce)) {
        sendStart_ = Clock().Now();
        LNet::WriteVector(frame);
    }
}

void LNetProc::OnKeepAliveTimer()
{
    {
        std::lock_guard lock(queueMutex_);
        if (draining_ || queue_.Busy() || !queue_.Empty())
            return;
    }
    if (keepAliveSuspended_.load())
        return;
    SetTimeout(traits_.keepAliveTimeoutMs);
    const LCmd keepAlive(static_cast<std::uint8_t>(deviceId_.load()), CMD_KEEPALIVE);
    Send(EncodeFrame(keepAlive, FrameModeFramed), false);
}

bool LNetProc::Busy() const
{
    std::lock_guard lock(queueMutex_);
    return queue_.Busy();
}

std::size_t LNetProc::QueuedCount() const
{
    std::lock_guard lock(queueMutex_);
    return queue_.Size();
}

bool LNetProc::OnByte(std::uint8_t byte)
{
    if (!framed_.load()) {
        rawBlock_.push_back(byte);
        if (rawBlock_.size() == RawBlockSize) {
            Bytes block;
            block.swap(rawBlock_);
            FrameDone(block);
        }
        return true;
    }
    // What was read raw before the first Send is no part of a frame.
    rawBlock_.clear();
    const std::size_t before = assembler_.Pending();
    if (assembler_.Push(byte)) {
        FrameDone(assembler_.Frame());
        return true;
    }
    return assembler_.Pending() != before;
}

void LNetProc::FrameDone(const Bytes& frame)
{
    std::uint32_t elapsed = 0;
    bool answers = false;
    {
        std::lock_guard lock(queueMutex_);
        elapsed = ElapsedMs(sendStart_, Clock().Now());
        // Only a frame that is on the wire can be answered. A second frame
        // of one chunk (a duplicate reply) comes while the frame the first
        // released still waits for the worker to write it.
        answers = queue_.Busy() && LastWritten();
    }
    if (!HandOver(frame, elapsed))
        return;  // closing: nothing more goes out
    // A frame that came while nothing was outstanding answers nothing: it
    // must not release the queue, or a command the window writes during its
    // hand-over would count as answered and the queue would stay out of step.
    if (answers)
        SendNext();
}

void LNetProc::SendNext()
{
    std::lock_guard lock(queueMutex_);
    if (std::optional<Bytes> next = queue_.Next()) {
        sendStart_ = Clock().Now();
        LNet::WriteVector(*next);
    }
}
