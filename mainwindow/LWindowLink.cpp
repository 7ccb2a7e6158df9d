/*
 * Passes a transport's reports to the main window by posting calls to this object, which its
 * thread's event loop runs later in the order posted. Frames and events go through Dispatch;
 * writes and stray chunks have window methods of their own. The keep-alive timer is started and
 * stopped directly, not posted, so those two calls belong on this object's thread.
 */
#include "LWindowLink.h"

#include "FMain.h"
#include "LHandOver.h"
#include "LNetProc.h"

#include <QByteArray>

LWindowLink::LWindowLink(TfmMain& window) : window_(window)
{
    // Ticks do nothing until Attach has given a transport.
    connect(&keepAlive_, &QTimer::timeout, this, [this] {
        if (transport_)
            transport_->OnKeepAliveTimer();
    });
}

void LWindowLink::WriteToLink(std::span<const std::uint8_t> bytes)
{
    QMetaObject::invokeMethod(
        this, [this, frame = Bytes(bytes.begin(), bytes.end())] { window_.NetWriteFrame(frame); },
        Qt::QueuedConnection);
}

void LWindowLink::HandOverFrame(Bytes frame, std::uint32_t elapsedMs, std::shared_ptr<LHandOver> handOver)
{
    QMetaObject::invokeMethod(
        this,
        [this, frame = std::move(frame), elapsedMs, handOver] {
            // Released on every way out, also when dispatching throws or the
            // window closes the transport from inside the handler.
            struct Release {
                LHandOver& h;
                ~Release() { h.Done(); }
            } release{*handOver};
            // A frame given up while it was queued is dropped here, yet Release still calls Done.
            if (handOver->IsCancelled())
                return;
            window_.Dispatch(TfmMain::WM_DEVICE_FRAME,
                             QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())),
                             0, elapsedMs);
        },
        Qt::QueuedConnection);
}

void LWindowLink::PostLinkEvent(int code, int arg)
{
    QMetaObject::invokeMethod(
        this, [this, code, arg] { window_.Dispatch(TfmMain::WM_DEVICE_EVENT, {}, code, arg); }, Qt::QueuedConnection);
}

void LWindowLink::OnStrayChunk(std::size_t size)
{
    QMetaObject::invokeMethod(this, [this, size] { window_.OnStrayRead(size); }, Qt::QueuedConnection);
}

void LWindowLink::RestartKeepAliveTimer(int intervalMs)
{
    keepAlive_.start(intervalMs);
}

void LWindowLink::StopKeepAliveTimer()
{
    keepAlive_.stop();
}
