#include "LNet.h"

#include "LCmd.h"
#include "LHandOver.h"

#include <algorithm>
#include <system_error>

LNet::LNet(LLinkOwner& owner, std::shared_ptr<LClock> clock)
    : owner_(owner),
      clock_(clock ? std::move(clock) : std::make_shared<LSteadyClock>()),
      events_(*clock_, SignalCount)
{
}

LNet::~LNet()
{
    StopAndJoin();
}

bool LNet::Open()
{
    if (opened_.load())
        return false;
    // A worker that ended on its own or by an earlier Close.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id())
        worker_.join();
    // Still joinable only when Open runs on the worker itself, which cannot join itself.
    if (worker_.joinable())
        return false;
    // A stop signal left from the last run would end the new worker at its first wait.
    events_.ResetAll();
    {
        std::lock_guard lock(dataMutex_);
        rx_.clear();
        txWritten_ = true;
    }
    {
        std::lock_guard lock(handOverMutex_);
        stopRequested_ = false;
    }
    {
        std::lock_guard lock(endMutex_);
        ended_ = false;
    }
    retryCount_ = 0;
    // Open before the worker runs, so that a Send right after Open is taken.
    opened_ = true;
    try {
        worker_ = std::thread(&LNet::WorkerLoop, this);
    } catch (const std::system_error&) {
        opened_ = false;
        std::lock_guard lock(endMutex_);
        ended_ = true;
        return false;
    }
    return true;
}

void LNet::Close()
{
    RequestStop();
    if (!worker_.joinable())
        return;
    // Closed from inside a hand-over on the worker itself: it ends right
    // after, and whoever deletes the transport joins it.
    if (worker_.get_id() == std::this_thread::get_id())
        return;
    bool ended = false;
    {
        std::unique_lock lock(endMutex_);
        const auto deadline = clock_->Now() + std::chrono::milliseconds(CloseWaitMs);
        ended = clock_->WaitUntil(endCv_, lock, deadline, [this] { return ended_; });
    }
    if (!ended) {
        // The thread stays joinable here, so a later Open or StopAndJoin still joins it.
        PostEvent(EventWorkerStuck, 0);
        return;
    }
    worker_.join();
    events_.ResetAll();
}

void LNet::RequestStop()
{
    events_.Set(StopSignal);
    // HandOver checks the flag and registers under this same lock, so a hand-over either sees the
    // stop or is cancelled here; none is left waiting.
    std::lock_guard lock(handOverMutex_);
    stopRequested_ = true;
    if (pendingHandOver_)
        pendingHandOver_->Cancel();
}

void LNet::StopAndJoin()
{
    if (!worker_.joinable())
        return;
    RequestStop();
    worker_.join();
}

void LNet::Write(std::span<const std::uint8_t> bytes)
{
    if (!opened_.load() || bytes.empty())
        return;
    std::lock_guard lock(dataMutex_);
    // There is one slot, not a queue: a second Write before the worker wakes replaces the first
    // frame.
    tx_.assign(bytes.begin(), bytes.end());
    txWritten_ = false;
    // Under dataMutex_, so that a time-out that sees the new frame also sees
    // that it is still to be written.
    events_.Set(TxSignal);
}

void LNet::WriteVector(const Bytes& bytes)
{
    // Qualified to bypass virtual dispatch: LNetProc calls this with its queue lock held, and its
    // own Write would take that lock again.
    LNet::Write(bytes);
}

void LNet::Receive(std::span<const std::uint8_t> chunk)
{
    if (!opened_.load() || chunk.empty())
        return;
    std::lock_guard lock(dataMutex_);
    rx_.emplace_back(chunk.begin(), chunk.end());
    events_.Set(RxSignal);
}

void LNet::Nudge()
{
    if (opened_.load())
        events_.Set(NudgeSignal);
}

void LNet::PostEvent(int code, int arg)
{
    owner_.PostLinkEvent(code, arg);
}

void LNet::SetTimeout(int ms)
{
    timeout_ = ms;
}

void LNet::SetRetries(int count)
{
    retries_ = count;
}

bool LNet::OnByte(std::uint8_t)
{
    return true;
}

void LNet::WorkerLoop()
{
    for (;;) {
        const int timeout = std::max(0, timeout_.load());
        const int signal = events_.Wait(clock_->Now() + std::chrono::milliseconds(timeout));
        if (signal == RxSignal) {
            FeedChunks();
        } else if (signal == TxSignal) {
            retryCount_ = 0;
            WriteLast();
        } else if (signal == NudgeSignal) {
            OnNudged();
        } else if (signal == StopSignal) {
            break;
        } else {
            OnReplyTimeout();
        }
    }
    opened_ = false;
    {
        std::lock_guard lock(endMutex_);
        ended_ = true;
    }
    endCv_.notify_all();
}

void LNet::FeedChunks()
{
    for (;;) {
        Bytes chunk;
        {
            std::lock_guard lock(dataMutex_);
            if (rx_.empty() || stopRequested_.load()) {
                rx_.clear();
                return;
            }
            chunk = std::move(rx_.front());
            rx_.pop_front();
        }
        bool anyTaken = false;
        for (std::uint8_t b : chunk) {
            if (stopRequested_.load())
                return;
            // OnByte stands first so that it runs for every byte, even after one was taken.
            anyTaken = OnByte(b) || anyTaken;
        }
        if (!anyTaken)
            owner_.OnStrayChunk(chunk.size());
    }
}

void LNet::WriteLast()
{
    Bytes frame;
    {
        std::lock_guard lock(dataMutex_);
        frame = tx_;
        txWritten_ = true;
    }
    if (frame.empty())
        return;
    owner_.WriteToLink(frame);
    OnFrameWritten();
}

bool LNet::LastWritten() const
{
    std::lock_guard lock(dataMutex_);
    return txWritten_;
}

void LNet::OnReplyTimeout()
{
    // With 2 retries and 800 ms, a frame written at 0 and met by silence goes out again at about
    // 800 and 1600, and is given up at about 2400.
    if (retryCount_ < retries_.load()) {
        RewriteLast();
        ++retryCount_;
    } else {
        retryCount_ = 0;
        GiveUp();
    }
}

void LNet::RewriteLast()
{
    Bytes frame;
    {
        std::lock_guard lock(dataMutex_);
        // With TxSignal set, tx_ is already the new frame and WriteLast will send it; writing here
        // too would send it twice.
        if (tx_.empty() || tx_[0] == 0 || events_.IsSet(TxSignal))
            return;
        frame = tx_;
    }
    owner_.WriteToLink(frame);
}

void LNet::GiveUp()
{
    int deviceId = 0;
    {
        std::lock_guard lock(dataMutex_);
        // A new frame waits to be written: it is not the one given up.
        if (events_.IsSet(TxSignal))
            return;
        // Marks the frame as given up, which RewriteLast checks; later time-outs write nothing but
        // still count towards the next no-reply event.
        if (!tx_.empty())
            tx_[0] = 0;
        if (tx_.size() > Frame::TargetId)
            deviceId = tx_[Frame::TargetId];
    }
    PostEvent(EventNoReply, deviceId);
}

bool LNet::HandOver(Bytes frame, std::uint32_t elapsedMs)
{
    auto handOver = std::make_shared<LHandOver>();
    {
        std::lock_guard lock(handOverMutex_);
        if (stopRequested_.load())
            return false;
        pendingHandOver_ = handOver;
    }
    owner_.HandOverFrame(std::move(frame), elapsedMs, handOver);
    const bool handled = handOver->Wait();
    std::lock_guard lock(handOverMutex_);
    pendingHandOver_.reset();
    return handled;
}
