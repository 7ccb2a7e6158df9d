// Feeds arbitrary input reports through the USB link's report path: a fake
// HID device hands them to the link's read thread, which measures each
// against its frame's length byte and passes what holds a whole frame to the
// transport, whose frames go to a plain owner. The same bytes are read as a
// HID report descriptor too.
//
// Input: byte 0 sets the input report length (1 to 64), byte 1 bit 0 makes
// the link framed before the reports come (a hello is sent first) and bits 1
// to 7 set the output report length (0 to 127); the rest is cut into
// reports of that length, the last one short.
#include "FakeHidDevice.h"
#include "FakeProcessor.h"
#include "HidReportDescriptor.h"
#include "LCmd.h"
#include "LHandOver.h"
#include "LLinkOwner.h"
#include "LUsbLink.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace {

const Bytes Hello{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11};
constexpr auto Patience = std::chrono::seconds(10);

// The window, reduced to what the link needs: frames are parsed and
// released at once; the "USB W" lines are counted, so that the input can be
// known to be through.
class PlainOwner : public LLinkOwner {
public:
    void WriteToLink(std::span<const std::uint8_t>) override { std::abort(); }

    void HandOverFrame(Bytes frame, std::uint32_t, std::shared_ptr<LHandOver> handOver) override
    {
        (void)LCmd(frame, FrameModeFramed);
        handOver->Done();
    }

    void PostLinkEvent(int, int) override {}

    void LinkDrained() override
    {
        std::lock_guard lock(mutex_);
        drained_ = true;
        changed_.notify_all();
    }

    void WaitDrained()
    {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, Patience, [&] { return drained_; }))
            std::abort();
    }

    void AddTrafficLine(std::string line) override
    {
        if (!line.starts_with("USB W 00  "))
            return;
        std::lock_guard lock(mutex_);
        ++writeLines_;
        changed_.notify_all();
    }

    void RestartKeepAliveTimer(int) override {}
    void StopKeepAliveTimer() override {}

    void WaitWriteLines(std::size_t n)
    {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, Patience, [&] { return writeLines_ >= n; }))
            std::abort();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t writeLines_ = 0;
    bool drained_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    (void)HidOutputReportLength(input);
    if (size < 2)
        return 0;
    const std::size_t reportLength = 1 + data[0] % 64;
    const bool framed = (data[1] & 1) != 0;
    const std::size_t outputLength = data[1] >> 1;

    fakeproc::FakeProcessor processor;
    fakeproc::Faults silent;
    silent.silent = true;
    processor.SetFaults(silent);
    auto made = std::make_unique<fakeproc::FakeHidDevice>(processor);
    fakeproc::FakeHidDevice& device = *made;
    device.SetOutputReportLength(outputLength);
    PlainOwner owner;
    LUsbLink link(owner, 1, std::move(made));
    std::string error;
    if (!link.Open(error))
        std::abort();

    std::size_t writeLines = 0;
    if (framed) {
        link.Send(Hello, true);
        owner.WaitWriteLines(++writeLines);
    }
    const std::span<const std::uint8_t> stream = input.subspan(2);
    for (std::size_t at = 0; at < stream.size(); at += reportLength)
        device.InjectReport(stream.subspan(at, std::min(reportLength, stream.size() - at)));
    // Every report read, then the drain, which the worker tells only after
    // it has fed everything received before it.
    if (!device.WaitForIdleReader(Patience))
        std::abort();
    link.Drain();
    owner.WaitDrained();
    link.Close();
    return 0;
}
