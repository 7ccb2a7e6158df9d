/*
 * Moves a link's calls onto the window thread and passes them to the host. Each queued call tests
 * host_ when it runs, not when it is posted, which is how Detach silences calls already waiting.
 * The keep-alive timer works the other way, from the window thread into the link.
 */
#include "LWindowLink.h"

#include "LHandOver.h"
#include "LLink.h"
#include "LLinkHost.h"

#include <QByteArray>
#include <QString>

LWindowLink::LWindowLink(LLinkHost& host, QObject* parent) : QObject(parent), host_(&host)
{
    // link_ is looked up at each tick, so the link can be attached after construction.
    connect(&keepAlive_, &QTimer::timeout, this, [this] {
        if (link_)
            link_->OnKeepAliveTimer();
    });
}

LWindowLink::~LWindowLink() = default;

void LWindowLink::Detach()
{
    keepAlive_.stop();
    link_ = nullptr;
    host_ = nullptr;
}

void LWindowLink::WriteToLink(std::span<const std::uint8_t>) {}

void LWindowLink::HandOverFrame(Bytes frame, std::uint32_t elapsedMs, std::shared_ptr<LHandOver> handOver)
{
    Post([this, frame = std::move(frame), elapsedMs, handOver] {
        // Released on every way out, also when the host throws or closes
        // the link from inside its handler.
        struct Release {
            LHandOver& h;
            ~Release() { h.Done(); }
        } release{*handOver};
        // A cancelled frame is not delivered, yet release still calls Done on this return.
        if (!host_ || handOver->IsCancelled())
            return;
        host_->DeliverFrame(
            QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())),
            elapsedMs);
    });
}

void LWindowLink::PostLinkEvent(int code, int arg)
{
    Post([this, code, arg] {
        if (host_)
            host_->DeliverLinkEvent(code, arg);
    });
}

void LWindowLink::LinkDrained()
{
    Post([this] {
        if (host_)
            host_->DeliverLinkDrained();
    });
}

void LWindowLink::AddTrafficLine(std::string line)
{
    Post([this, line = std::move(line)] {
        if (host_)
            host_->DeliverTrafficLine(QString::fromStdString(line));
    });
}

void LWindowLink::RestartKeepAliveTimer(int intervalMs)
{
    // Acts at once instead of through Post, so it must be called on the window thread, where the
    // QTimer lives. Starting a running timer begins its interval anew.
    if (host_)
        keepAlive_.start(intervalMs);
}

void LWindowLink::StopKeepAliveTimer()
{
    keepAlive_.stop();
}
