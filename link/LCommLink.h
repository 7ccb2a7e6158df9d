#pragma once

#include "LCommProc.h"
#include "LLink.h"
#include "LLinkRelay.h"
#include "LSerialPort.h"
#include "LSerialReader.h"

#include <atomic>
#include <memory>
#include <string>

// The serial link: a port opened by its device path, a reader thread that
// feeds what the port gives to the transport, and the serial transport,
// whose owner is this link. The link writes the transport's frames to the
// port itself and logs them ("COM W " for every frame written, "COM R " for
// every frame received); frames, link events and the keep-alive timer go to
// the window's owner interface given at construction.
class LCommLink final : public LLink, private LLinkRelay {
public:
    // The port hung up or failed (unplugged adapter, closed terminal); the
    // argument is the device ID of the last frame written.
    static constexpr int EventPortFailed = 6;

    // No clock: the steady clock.
    LCommLink(LLinkOwner& owner, std::string portPath, int deviceId, std::shared_ptr<LClock> clock = nullptr);
    ~LCommLink() override;

    Kind GetKind() const override { return Kind::Serial; }
    bool Open(std::string& error) override;
    // Stops the transport (a frame it has begun to write is written whole)
    // and the reader, lets the port send what it holds, then closes it: no
    // thread of the link runs after it.
    void Close() override;
    bool IsOpen() const override { return proc_->IsOpen(); }

    void Send(const Bytes& frame, bool noCoalesce) override { proc_->Send(frame, noCoalesce); }
    void Drain() override { proc_->Drain(); }

    // Settings outlive a Close: an Open after it starts a fresh transport
    // (nothing outstanding, nothing queued) with the same settings.
    void SetTimeout(int ms) override { proc_->SetTimeout(ms); }
    void SetRetries(int count) override { proc_->SetRetries(count); }
    void SetKeepAliveSuspended(bool suspended) override;
    void SetDeviceId(int id) override { proc_->SetDeviceId(id); }
    void OnKeepAliveTimer() override { proc_->OnKeepAliveTimer(); }
    void RequestRewrite() override { proc_->RequestRewrite(); }

    // The port's name: "ttyUSB0" for /dev/ttyUSB0.
    std::string LinkText() const override { return LSerialPort::NameOf(path_); }

    const std::string& PortPath() const { return path_; }
    int Timeout() const { return proc_->Timeout(); }
    int Retries() const { return proc_->Retries(); }
    int RewriteRequests() const { return proc_->RewriteRequests(); }
    bool Busy() const { return proc_->Busy(); }
    const LNetProc& Transport() const { return *proc_; }

private:
    // For the transport: the port's writes, and the "COM R " line of each
    // frame handed on. The rest goes on to the owner as it is.
    void WriteToLink(std::span<const std::uint8_t> bytes) override;
    void HandOverFrame(Bytes frame, std::uint32_t elapsedMs, std::shared_ptr<LHandOver> handOver) override;

    std::unique_ptr<LCommProc> NewTransport();
    LLinkOwner& AsOwner() { return *this; }

    const std::string path_;
    const std::shared_ptr<LClock> clock_;
    bool keepAliveSuspended_ = false;
    bool transportUsed_ = false;  // proc_ has been opened
    // Declared so that they go in this order: the reader, which feeds the
    // transport, then the transport, which writes to the port, then the port.
    LSerialPort port_;
    std::atomic<int> lastTargetId_{0};
    std::unique_ptr<LCommProc> proc_;
    LSerialReader reader_;
};
