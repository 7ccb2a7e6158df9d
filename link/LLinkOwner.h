#pragma once

#include "Bytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class LHandOver;

// What a transport needs from the window that owns it. The owner outlives the
// transport; each method says on which thread it is called.
class LLinkOwner {
public:
    virtual ~LLinkOwner() = default;

    // Worker thread: put bytes on the link (every write and re-write). Must
    // not wait for the window thread: hand the bytes over and return.
    virtual void WriteToLink(std::span<const std::uint8_t> bytes) = 0;

    // Worker thread: a complete frame (or, before the first Send, a raw block
    // of 64 bytes) with the milliseconds since the frame that it answers was
    // written. Queue the frame to the window thread and return at once; the
    // worker then waits until the window calls handOver->Done() after
    // dispatching it, or until the transport is closed. A frame whose
    // handOver->IsCancelled() is true when the window gets to it is ignored.
    virtual void HandOverFrame(Bytes frame, std::uint32_t elapsedMs, std::shared_ptr<LHandOver> handOver) = 0;

    // Worker or window thread: a link event, handled later on the window
    // thread, never inside this call.
    virtual void PostLinkEvent(int code, int arg) = 0;
    // Worker thread: every byte of a received chunk was dropped as a stray
    // (it started or continued no frame). The network window answers a short
    // one by writing its last frame again.
    virtual void OnStrayChunk(std::size_t size) { (void)size; }

    // Worker or window thread: a link told to drain has put its last frame
    // on the link (or had nothing left to write); the owner may close it
    // now. Handled later, never inside this call.
    virtual void LinkDrained() {}

    // Worker or window thread: a line for the link traffic log (built with
    // TrafficLine). The log is the window's: hand the line over and return.
    virtual void AddTrafficLine(std::string line) { (void)line; }

    // Window thread: (re)start the timer that calls the transport's
    // OnKeepAliveTimer every intervalMs on the window thread, counting from
    // now; and stop it.
    virtual void RestartKeepAliveTimer(int intervalMs) = 0;
    virtual void StopKeepAliveTimer() = 0;
};
