#pragma once

#include "LHidDevice.h"

#include <atomic>
#include <memory>
#include <mutex>

struct hid_device_;

// LHidDevice on hidapi (the hidraw backend on Linux).
//
// hidapi keeps one error text per device that hid_read_timeout and hid_write
// both replace, so the two must not run at once. A blocking read would then
// hold every write back for its whole wait; instead Read looks without
// waiting, under the device lock, and sleeps between looks outside it. The
// look is every millisecond, the fastest a full-speed HID device reports.
class LHidApi final : public LHidDevice {
public:
    // Used when the output report length cannot be read from the device's
    // report descriptor: 64 bytes of data and the report ID byte.
    static constexpr std::size_t DefaultOutputReportLength = 65;

    LHidApi();
    ~LHidApi() override;
    LHidApi(const LHidApi&) = delete;
    LHidApi& operator=(const LHidApi&) = delete;

    std::vector<std::string> Enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    bool Open(const std::string& path, std::string& error) override;
    void Close() override;
    bool IsOpen() const override;
    std::size_t OutputReportLength() const override;
    bool Write(std::span<const std::uint8_t> report) override;
    int Read(std::span<std::uint8_t> buffer, int timeoutMs) override;
    void InterruptRead() override;
    std::string LastError() const override;

private:
    struct Closer {
        void operator()(hid_device_* device) const;
    };

    mutable std::mutex mutex_;
    std::unique_ptr<hid_device_, Closer> device_;
    std::atomic<std::size_t> outputLength_{DefaultOutputReportLength};
    std::atomic<bool> interrupted_{false};
    std::string lastError_;
};
