#pragma once

#include "LLinkOwner.h"

#include <QObject>
#include <QTimer>

#include <mutex>

class LLink;
class LLinkHost;

// How a link object reaches the window: every call it makes, on its worker
// or on the window thread, arrives on the window thread as a queued call
// carrying a copy of the bytes, and goes to the host. A frame's hand-over is
// released (Done) once the host has taken it, or left alone when the link
// closed first. It also runs the link's keep-alive timer.
//
// One adapter per link object, made before it and deleted after it. Once
// Detach()ed, calls still queued reach nobody, so a closed link can never
// speak for the next one.
class LWindowLink : public QObject, public LLinkOwner
{
    Q_OBJECT
public:
    explicit LWindowLink(LLinkHost& host, QObject* parent = nullptr);
    ~LWindowLink() override;

    // The link whose OnKeepAliveTimer the timer calls; none stops that.
    void Attach(LLink* link) { link_ = link; }
    // Window thread: the link is gone. Stops the timer; nothing more is
    // delivered.
    void Detach();
    bool IsKeepAliveRunning() const { return keepAlive_.isActive(); }

    // A link object writes its own device; nothing comes here.
    void WriteToLink(std::span<const std::uint8_t> bytes) override;
    void HandOverFrame(Bytes frame, std::uint32_t elapsedMs, std::shared_ptr<LHandOver> handOver) override;
    void PostLinkEvent(int code, int arg) override;
    void LinkDrained() override;
    void AddTrafficLine(std::string line) override;
    void RestartKeepAliveTimer(int intervalMs) override;
    void StopKeepAliveTimer() override;

private:
    // Queues fn for the window thread. It is posted and taken under
    // postMutex_: Qt's own queue lock is invisible to the thread checker,
    // this one shows it that the call was made before it runs.
    template <class Fn>
    void Post(Fn fn)
    {
        std::lock_guard lock(postMutex_);
        QMetaObject::invokeMethod(
            this,
            [this, fn = std::move(fn)]() mutable {
                { std::lock_guard taken(postMutex_); }
                fn();
            },
            Qt::QueuedConnection);
    }

    std::mutex postMutex_;
    LLinkHost* host_;  // window thread only; none once detached
    LLink* link_ = nullptr;
    QTimer keepAlive_;
};
