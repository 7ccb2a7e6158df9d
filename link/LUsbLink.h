#pragma once

#include "LHidDevice.h"
#include "LLink.h"
#include "LLinkRelay.h"
#include "LUsbProc.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

// The link over USB: the processor's HID device, a read thread that takes
// its input reports, and the USB transport, whose owner this link is. Each
// frame goes out as one output report (report ID 0, the frame, zeros up to
// the report's length); each input report carries one frame from its first
// byte. Frames, link events and the keep-alive timer go on to the owner
// given at construction, with the "USB W 00  " and "USB R 00  " lines of the
// traffic log.
//
// The device is trusted no further than the frame's length byte: a report
// shorter than the frame it starts is dropped whole, so that no part of a
// frame waits in the assembler to be joined to the next report; a frame
// that does not fit an output report is not written (the reply time-out
// then takes its course). Either is logged.
//
// Threads: the LLink methods run on the window thread. The transport's
// worker writes reports; the read thread reads them and adds the "USB R"
// lines, so the owner's AddTrafficLine is also called from it.
class LUsbLink final : public LLink, private LLinkRelay {
public:
    static constexpr std::uint16_t VendorId = 0x0168;
    static constexpr std::uint16_t ProductId = 0x0821;
    static constexpr std::uint8_t ReportId = 0;
    // Link event of this link, arg 0: reading the device failed (ReadError
    // says why). Reading stops; the owner tells a pulled device from one
    // still there.
    static constexpr int EventReadError = 7;
    // Each Read waits at most this long before the thread looks whether it
    // is to stop; Close interrupts the wait anyway.
    static constexpr int ReadSliceMs = 250;
    // Bigger than any input report hidraw hands out.
    static constexpr std::size_t ReadBufferSize = 4096;

    LUsbLink(LLinkOwner& owner, int deviceId, std::unique_ptr<LHidDevice> device,
             std::shared_ptr<LClock> clock = nullptr);
    ~LUsbLink() override;
    LUsbLink(const LUsbLink&) = delete;
    LUsbLink& operator=(const LUsbLink&) = delete;

    Kind GetKind() const override { return Kind::Usb; }
    // Opens the first processor that enumeration finds.
    bool Open(std::string& error) override;
    void Close() override;
    bool IsOpen() const override;

    void Send(const Bytes& frame, bool noCoalesce) override;
    void Drain() override;

    void SetTimeout(int ms) override;
    void SetRetries(int count) override;
    void SetKeepAliveSuspended(bool suspended) override;
    void SetDeviceId(int id) override;
    void OnKeepAliveTimer() override;

    std::string LinkText() const override { return "USB"; }

    const LUsbProc& Transport() const { return proc_; }
    // The device's text for the read error that stopped reading; empty
    // before one.
    std::string ReadError() const;

private:
    // For the transport; the rest goes on to the owner as it is.
    void WriteToLink(std::span<const std::uint8_t> bytes) override;

    void ReadLoop();
    void OnInputReport(std::span<const std::uint8_t> report);
    void StopReading();

    std::unique_ptr<LHidDevice> device_;
    // After device_: the worker writes to the device until it has ended.
    LUsbProc proc_;
    std::atomic<std::size_t> outputLength_{0};
    std::atomic<bool> stopReading_{false};
    mutable std::mutex readErrorMutex_;
    std::string readError_;
    std::thread reader_;
};
