#pragma once

#include "LLinkOwner.h"

#include <QObject>
#include <QTimer>

class LNetProc;
class TfmMain;

// How a transport's worker reaches the main window: every call it makes
// arrives on the window thread as a queued call, carrying a copy of the
// bytes. A frame's hand-over is released (Done) once the window has
// dispatched it, or given up when the transport closes first.
class LWindowLink : public QObject, public LLinkOwner
{
    Q_OBJECT
public:
    explicit LWindowLink(TfmMain& window);

    // The transport whose keep-alive timer this drives.
    void Attach(LNetProc* transport) { transport_ = transport; }

    void WriteToLink(std::span<const std::uint8_t> bytes) override;
    void HandOverFrame(Bytes frame, std::uint32_t elapsedMs, std::shared_ptr<LHandOver> handOver) override;
    void PostLinkEvent(int code, int arg) override;
    void OnStrayChunk(std::size_t size) override;
    void RestartKeepAliveTimer(int intervalMs) override;
    void StopKeepAliveTimer() override;

private:
    TfmMain& window_;
    LNetProc* transport_ = nullptr;
    QTimer keepAlive_;
};
