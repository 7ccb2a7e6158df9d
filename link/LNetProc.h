#pragma once

#include "FrameAssembler.h"
#include "LNet.h"
#include "LSendQueue.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

// What one kind of link does differently with the same queue and worker.
// The defaults are the network's (and the USB device's).
struct LProcTraits {
    // Before the first Send the link is read raw, in blocks of 64 bytes;
    // otherwise received bytes are framed from the start.
    bool rawUntilFirstSend = true;
    // Frame size from which the assembler tests for completion.
    std::size_t completionThreshold = LFrameAssembler::NetworkThreshold;
    // The reply time-out that the keep-alive sets as it is sent.
    int keepAliveTimeoutMs = 5000;
};

inline constexpr LProcTraits NetworkTraits{};
inline constexpr LProcTraits SerialTraits{
    .rawUntilFirstSend = false,
    .completionThreshold = LFrameAssembler::SerialThreshold,
    .keepAliveTimeoutMs = 2000,
};

// The network transport with its send queue: one command outstanding, the
// others waiting (a mergeable one replaces a waiting frame that sets the
// same parameter), received bytes assembled
// into frames and handed to the window one at a time, and a keep-alive when
// the link has been idle. Where the traits say so, the link is read raw
// before the first Send, in blocks of 64 bytes. The other links derive from
// it with their own traits and time-out rule (LNet::OnReplyTimeout).
//
// The send queue has its own lock. The worker never holds it while it hands
// a frame over, so the window's handler may Send while the worker waits.
class LNetProc : public LNet {
public:
    static constexpr int KeepAliveIntervalMs = 2000;
    static constexpr int KeepAliveTimeoutMs = NetworkTraits.keepAliveTimeoutMs;
    static constexpr std::size_t RawBlockSize = 64;

    LNetProc(LLinkOwner& owner, int deviceId, std::shared_ptr<LClock> clock = nullptr,
             const LProcTraits& traits = NetworkTraits);
    ~LNetProc() override;

    // Starts the owner's keep-alive timer, then the worker.
    bool Open() override;
    // Stops the keep-alive timer and drops the waiting frames; Busy() keeps
    // its value.
    void Close() override;
    // Queued like Send with merging allowed, without leaving raw reception.
    void Write(std::span<const std::uint8_t> bytes) override;
    void WriteVector(const Bytes& bytes) override;

    // A complete command frame: written at once when nothing is outstanding,
    // else queued (merged unless noCoalesce). Dropped while not open.
    void Send(const Bytes& frame, bool noCoalesce);
    // The end of the link: from now on no frame is taken (nor a
    // keep-alive sent), what waits is written in order as always, one
    // outstanding at a time, and once the last frame has been put on the
    // link the owner is told (LinkDrained), once, by the worker (after it
    // has fed what was received before); the owner then closes the
    // transport. Told at once when the transport is not open. A processor
    // that stops answering ends it by link event 0 as ever: nothing is
    // written after that.
    void Drain();
    bool Draining() const;

    // Window thread, from the owner's keep-alive timer.
    void OnKeepAliveTimer();

    void SetKeepAliveSuspended(bool suspended) { keepAliveSuspended_ = suspended; }
    void SetDeviceId(int id) { deviceId_ = id; }

    bool Busy() const;
    std::size_t QueuedCount() const;
    bool IsFramed() const { return framed_.load(); }
    int DeviceId() const { return deviceId_.load(); }

protected:
    bool OnByte(std::uint8_t byte) override;
    void OnFrameWritten() override;
    void OnNudged() override;

private:
    void Enqueue(const Bytes& frame, bool noCoalesce);
    void FrameDone(const Bytes& frame);
    void SendNext();
    // Under queueMutex_: true when the drain is complete and not yet told.
    bool TakeDrained();

    const LProcTraits traits_;
    std::atomic<bool> framed_;
    std::atomic<bool> keepAliveSuspended_{false};
    std::atomic<int> deviceId_;

    // Worker only.
    LFrameAssembler assembler_;
    Bytes rawBlock_;

    mutable std::mutex queueMutex_;
    LSendQueue queue_;
    LClock::TimePoint sendStart_;
    bool draining_ = false;
    bool drainTold_ = false;
};
