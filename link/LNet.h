#pragma once

#include "Bytes.h"
#include "LClock.h"
#include "LEventSet.h"
#include "LLinkOwner.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

class LHandOver;

// A transport's base: a worker thread that waits on its receive, transmit
// and stop signals with the reply time-out, writes the last frame again on
// every time-out up to the retry count, then reports link event 0.
//
// Threads: Open, Close, Write, Receive and the setters run on the window
// thread; the worker runs the wait loop and OnByte. Nothing the window thread
// locks is held by the worker while it hands a frame over or writes to the
// link, and Close releases a worker waiting in a hand-over.
class LNet {
public:
    static constexpr int DefaultTimeoutMs = 800;
    static constexpr int DefaultRetries = 2;
    static constexpr int CloseWaitMs = 5000;

    // Link event codes.
    static constexpr int EventNoReply = 0;
    static constexpr int EventWorkerStuck = 5;

    // No clock: the steady clock.
    explicit LNet(LLinkOwner& owner, std::shared_ptr<LClock> clock = nullptr);
    virtual ~LNet();
    LNet(const LNet&) = delete;
    LNet& operator=(const LNet&) = delete;

    // False when already open or the worker cannot be started.
    virtual bool Open();
    // Stops the worker, waiting for it up to CloseWaitMs; link event 5 when
    // it has not ended by then (it is still joined before destruction).
    virtual void Close();
    // Makes bytes the last frame and has the worker write it.
    virtual void Write(std::span<const std::uint8_t> bytes);
    virtual void WriteVector(const Bytes& bytes);
    // One chunk read from the link, any size; chunks queue up until the
    // worker takes them.
    virtual void Receive(std::span<const std::uint8_t> chunk);
    virtual void PostEvent(int code, int arg);
    // Has the worker call OnNudged once it has fed the chunks received and
    // written the frame given to Write before; nothing when it has stopped.
    void Nudge();
    // Used from the worker's next wait on.
    virtual void SetTimeout(int ms);
    void SetRetries(int count);

    bool IsOpen() const { return opened_.load(); }
    int Timeout() const { return timeout_.load(); }
    int Retries() const { return retries_.load(); }

protected:
    // Worker: every received byte, in order; false when it was dropped as a
    // stray (it starts or continues no frame). The window has no use for
    // single bytes, so the base takes and drops them.
    virtual bool OnByte(std::uint8_t byte);

    // Worker: a wait ran out with no signal. The network rule: write the last
    // frame again, Retries times, then give up and start counting again.
    virtual void OnReplyTimeout();
    // Worker: writes the last frame again unless it was given up or a new one
    // is about to be written.
    void RewriteLast();
    // Worker: the last frame given to Write has gone to the link. Until it
    // has, nothing received can be its answer.
    bool LastWritten() const;
    // Worker: link event 0, and no more re-writes until a new frame.
    void GiveUp();
    // Worker: a new frame (not a re-write) has just been put on the link.
    virtual void OnFrameWritten() {}
    // Worker: what Nudge asked for.
    virtual void OnNudged() {}
    int retryCount_ = 0;  // worker only

    // Worker: hands a frame to the owner and waits until the window has
    // handled it. False when the transport is closing (the frame is then
    // not, or no longer, awaited).
    bool HandOver(Bytes frame, std::uint32_t elapsedMs);
    bool StopRequested() const { return stopRequested_.load(); }

    // For destructors of derived classes whose overrides the worker calls:
    // stops the worker without waiting for the window and joins it. Never
    // called on the worker: a transport is not deleted from its own worker.
    void StopAndJoin();

    LLinkOwner& Owner() const { return owner_; }
    LClock& Clock() const { return *clock_; }

private:
    enum Signal : int { RxSignal = 0, TxSignal = 1, NudgeSignal = 2, StopSignal = 3, SignalCount = 4 };

    void WorkerLoop();
    void FeedChunks();
    void WriteLast();
    void RequestStop();

    LLinkOwner& owner_;
    std::shared_ptr<LClock> clock_;
    LEventSet events_;
    std::thread worker_;
    std::atomic<bool> opened_{false};
    std::atomic<int> timeout_{DefaultTimeoutMs};
    std::atomic<int> retries_{DefaultRetries};

    // The last frame written and the chunks not yet fed; a non-empty last
    // frame whose first byte is 0 has been given up.
    mutable std::mutex dataMutex_;
    Bytes tx_;
    bool txWritten_ = true;  // false from Write until the worker writes tx_
    std::deque<Bytes> rx_;

    std::mutex handOverMutex_;
    std::atomic<bool> stopRequested_{false};
    std::shared_ptr<LHandOver> pendingHandOver_;

    std::mutex endMutex_;
    std::condition_variable endCv_;
    bool ended_ = true;
};
