#pragma once

#include "Bytes.h"

#include <string>

// One way to the processor: the network, the USB device or a serial port.
// A link object owns its device handle, its transport with the worker
// thread, what waits to be written, the last frame it wrote and its lines of
// the traffic log. The window holds at most one, opens it for an attempt and
// talks to the processor only through it.
//
// Frames, link events, keep-alive timer requests and traffic lines go to the
// LLinkOwner the link was made with (on the worker or the window thread, as
// that interface says). Every method here runs on the window thread.
class LLink {
public:
    enum class Kind { Network, Usb, Serial };

    virtual ~LLink() = default;

    virtual Kind GetKind() const = 0;
    // Opens the device and starts the transport. False, with a reason a user
    // can read in error, when the device cannot be opened or set up.
    virtual bool Open(std::string& error) = 0;
    // Stops the transport and closes the device in an orderly way: a frame
    // the transport has begun to write is written whole and what was written
    // is delivered, not cut off (the socket flushed and shut down, the port
    // drained). Frames still waiting are dropped. Safe to call twice.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // A complete command frame, queued behind the outstanding one (replacing
    // a waiting frame that sets the same parameter, unless noCoalesce).
    // Dropped while not open.
    virtual void Send(const Bytes& frame, bool noCoalesce) = 0;
    // The way to end a link without losing what waits: takes no frame from
    // now on, writes what is queued in order (one outstanding at a time, as
    // always), and tells the owner LinkDrained once the last frame is on
    // the link; the owner then closes it. A processor that stops answering
    // ends the wait by the usual link event after the retries.
    virtual void Drain() = 0;

    virtual void SetTimeout(int ms) = 0;
    virtual void SetRetries(int count) = 0;
    virtual void SetKeepAliveSuspended(bool suspended) = 0;
    virtual void SetDeviceId(int id) = 0;
    // The owner's keep-alive timer fired.
    virtual void OnKeepAliveTimer() = 0;
    // Serial only: write the last frame once more at the next time-out,
    // without using a retry (the page switch asks for it).
    virtual void RequestRewrite() {}

    // What the window title shows after "Connected Port => ": "IP : 127.0.0.1",
    // a serial port's name, or "USB".
    virtual std::string LinkText() const = 0;
};
