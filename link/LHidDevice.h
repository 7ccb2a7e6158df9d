#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One HID device, as the USB link needs it: found by vendor and product ID,
// opened by path, written one output report at a time and read one input
// report at a time. hidapi implements it (LHidApi); the tests put a fake
// processor behind it.
//
// Threads: Enumerate, Open and Close run on the window thread, Close only
// once no Write or Read is running. Write (the transport's worker) and Read
// (the link's read thread) may run at the same time; InterruptRead and
// LastError are safe from any thread.
class LHidDevice {
public:
    virtual ~LHidDevice() = default;

    // Paths of the devices with these IDs present now. Every call looks
    // afresh, so a device plugged in or pulled since is seen.
    virtual std::vector<std::string> Enumerate(std::uint16_t vendorId, std::uint16_t productId) = 0;

    // False, with a reason a user can read in error, when it cannot be
    // opened. Opening closes what was open before.
    virtual bool Open(const std::string& path, std::string& error) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Bytes in one output report, the report ID byte included.
    virtual std::size_t OutputReportLength() const = 0;

    // One output report: byte 0 the report ID (0 for a device without
    // numbered reports), then the report's data. False when it failed.
    virtual bool Write(std::span<const std::uint8_t> report) = 0;

    // One input report into buffer (its data, without a report ID for a
    // device without numbered reports): the number of bytes read, 0 when
    // none came within timeoutMs or the read was interrupted, -1 when the
    // device failed (it was pulled, say).
    virtual int Read(std::span<std::uint8_t> buffer, int timeoutMs) = 0;

    // A Read waiting now, and every later one until the next Open, returns
    // 0 at once, so that the read thread can be stopped without waiting out
    // its time-out.
    virtual void InterruptRead() = 0;

    // What the last failed Write or Read reported.
    virtual std::string LastError() const = 0;
};
