#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The window side of an open link, as LWindowLink delivers to it: every call
// comes on the window thread, one at a time, in the order the link made it.
class LLinkHost {
public:
    virtual ~LLinkHost() = default;

    // A complete reply frame (or a raw block before the first command) with
    // the milliseconds since the frame it answers was written. The link's
    // worker waits until this returns; the host may send from here.
    virtual void DeliverFrame(const QByteArray& frame, std::uint32_t elapsedMs) = 0;
    // A link event (0 no reply, 5 worker did not stop, ...), never inside the
    // worker's own call.
    virtual void DeliverLinkEvent(int code, int arg) = 0;
    // The link told to drain has written its last frame: it may be closed.
    virtual void DeliverLinkDrained() = 0;
    // One line of the link traffic log.
    virtual void DeliverTrafficLine(const QString& line) = 0;
};
