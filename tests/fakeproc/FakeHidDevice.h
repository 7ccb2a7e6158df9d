#pragma once

#include "FakeFrame.h"
#include "FakeLink.h"
#include "LHidDevice.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <mutex>
#include <string_view>
#include <vector>

namespace fakeproc {

class FakeProcessor;

// The processor's HID device for the USB link's tests: output reports
// written to it are fed to a FakeProcessor (their data, padding and all),
// and the processor's replies come back as input reports of a fixed length,
// each reply from byte 0 of a report of its own, zero-padded; a reply longer
// than a report runs on in the next ones. It answers on the writer's thread,
// so a reply is queued before Write returns.
//
// Switches: unplug (enumeration finds nothing, reads and writes fail), failing
// reads, short input reports, a chosen output report length, and raw input reports
// put in by the test.
class FakeHidDevice final : public LHidDevice {
public:
    static constexpr std::uint16_t VendorId = 0x0168;
    static constexpr std::uint16_t ProductId = 0x0821;
    static constexpr std::string_view Path = "fakehid:0168:0821";
    static constexpr std::size_t DefaultInputReportLength = 64;
    static constexpr std::size_t DefaultOutputReportLength = 65;

    explicit FakeHidDevice(FakeProcessor& processor);
    ~FakeHidDevice() override;
    FakeHidDevice(const FakeHidDevice&) = delete;
    FakeHidDevice& operator=(const FakeHidDevice&) = delete;

    std::vector<std::string> Enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    // Input reports left from an earlier opening are gone.
    bool Open(const std::string& path, std::string& error) override;
    void Close() override;
    bool IsOpen() const override;
    std::size_t OutputReportLength() const override;
    // Only a report of exactly the output report length with report ID 0 is
    // taken; every attempt is recorded.
    bool Write(std::span<const std::uint8_t> report) override;
    int Read(std::span<std::uint8_t> buffer, int timeoutMs) override;
    void InterruptRead() override;
    std::string LastError() const override;

    void Unplug();
    void Plug();
    // Every read from now on fails with this error text, the device still
    // plugged in and enumerated.
    void FailReads(const std::string& error);
    // Replies come in input reports of this many bytes.
    void SetInputReportLength(std::size_t length);
    void SetOutputReportLength(std::size_t length);
    // One input report exactly as given, after those already waiting.
    // Dropped while the device is not open or unplugged.
    void InjectReport(std::span<const std::uint8_t> report);

    // Every Write, in order, whether it was taken or not; one that was
    // taken is there once the processor has answered it.
    std::vector<ByteVector> WrittenReports() const;
    // Waits (real time) until n reports have been written.
    bool WaitForReports(std::size_t n, std::chrono::milliseconds timeout) const;
    // Waits until every input report has been read and a Read waits for the
    // next one: whatever the reader does with a report is done by then.
    bool WaitForIdleReader(std::chrono::milliseconds timeout) const;
    std::size_t ReportsRead() const;

private:
    // The side the processor writes its replies to.
    class ProcessorSide final : public FakeLink {
    public:
        explicit ProcessorSide(FakeHidDevice& device) : device_(device) {}
        void Write(std::span<const std::uint8_t> bytes) override { device_.QueueReply(bytes); }
        void Close() override { device_.Unplug(); }
        bool Pause(std::chrono::milliseconds delay) override { return device_.Pause(delay); }

    private:
        FakeHidDevice& device_;
    };

    void QueueReply(std::span<const std::uint8_t> bytes);
    bool Pause(std::chrono::milliseconds delay);
    bool Usable() const { return open_ && plugged_; }  // under mutex_

    FakeProcessor& processor_;
    ProcessorSide side_{*this};

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool plugged_ = true;
    bool open_ = false;
    bool interrupted_ = false;
    std::size_t inputLength_ = DefaultInputReportLength;
    std::size_t outputLength_ = DefaultOutputReportLength;
    std::deque<ByteVector> input_;
    std::vector<ByteVector> written_;
    std::size_t waitingReads_ = 0;
    std::size_t reportsRead_ = 0;
    std::string lastError_;
    std::string readError_;  // empty: reads work
};

}  // namespace fakeproc
