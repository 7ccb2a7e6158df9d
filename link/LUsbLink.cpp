/*
 * Carries frames between the USB transport and the HID device. Outgoing frames enter through Send,
 * pass through proc_ and come back to WriteToLink, which pads them into a report; incoming reports
 * are taken by ReadLoop, checked in OnInputReport and given to proc_.Receive. Open starts the
 * device, the transport and the read thread in that order, and Close ends the transport before the
 * reader. The stop flag, report length and read error are shared between threads, so they are
 * atomic or under a mutex.
 */
#include "LUsbLink.h"

#include "TrafficLine.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace {

constexpr std::string_view WritePrefix = "USB W 00  ";
constexpr std::string_view ReadPrefix = "USB R 00  ";
// A frame is its length byte (byte 4) plus 8 bytes long.
constexpr std::size_t LengthByte = 4;
constexpr std::size_t FrameOverhead = 8;

}  // namespace

LUsbLink::LUsbLink(LLinkOwner& owner, int deviceId, std::unique_ptr<LHidDevice> device,
                   std::shared_ptr<LClock> clock)
    : LLinkRelay(owner), device_(std::move(device)), proc_(*this, deviceId, std::move(clock))
{
}

LUsbLink::~LUsbLink()
{
    Close();
}

bool LUsbLink::Open(std::string& error)
{
    // After a read error the thread has returned but is still joinable, so a new Open is refused
    // until Close has joined it.
    if (proc_.IsOpen() || reader_.joinable()) {
        error = "The USB link is already open.";
        return false;
    }
    const std::vector<std::string> paths = device_->Enumerate(VendorId, ProductId);
    if (paths.empty()) {
        error = "No processor is connected by USB.";
        return false;
    }
    if (!device_->Open(paths.front(), error))
        return false;
    // Set before the transport starts, because WriteToLink refuses every frame while the length is
    // 0.
    outputLength_ = device_->OutputReportLength();
    if (!proc_.Open()) {
        device_->Close();
        error = "The USB link cannot be started.";
        return false;
    }
    // An earlier StopReading leaves the flag set; a new thread would then return without reading.
    stopReading_ = false;
    try {
        reader_ = std::thread(&LUsbLink::ReadLoop, this);
    } catch (const std::system_error&) {
        proc_.Close();
        if (!proc_.IsOpen())
            device_->Close();
        error = "The USB link cannot be started.";
        return false;
    }
    return true;
}

void LUsbLink::Close()
{
    // The transport first: a report it has begun to write is written whole.
    proc_.Close();
    StopReading();
    // A worker stuck in a write past the transport's wait still uses the
    // device; the transport joins it when it goes, and the device goes after.
    if (!proc_.IsOpen() && device_->IsOpen())
        device_->Close();
}

void LUsbLink::StopReading()
{
    if (!reader_.joinable())
        return;
    // The flag goes up before the interrupt, so that ReadLoop, once woken, takes a failed read as
    // the stop and posts no error.
    stopReading_ = true;
    device_->InterruptRead();
    reader_.join();
}

bool LUsbLink::IsOpen() const
{
    return proc_.IsOpen();
}

void LUsbLink::Send(const Bytes& frame, bool noCoalesce)
{
    proc_.Send(frame, noCoalesce);
}

void LUsbLink::Drain()
{
    proc_.Drain();
}

void LUsbLink::SetTimeout(int ms)
{
    proc_.SetTimeout(ms);
}

void LUsbLink::SetRetries(int count)
{
    proc_.SetRetries(count);
}

void LUsbLink::SetKeepAliveSuspended(bool suspended)
{
    proc_.SetKeepAliveSuspended(suspended);
}

void LUsbLink::SetDeviceId(int id)
{
    proc_.SetDeviceId(id);
}

void LUsbLink::OnKeepAliveTimer()
{
    proc_.OnKeepAliveTimer();
}

void LUsbLink::WriteToLink(std::span<const std::uint8_t> bytes)
{
    const std::size_t length = outputLength_.load();
    // The report ID takes one byte, so a 65-byte report carries at most 64 frame bytes. Zero is
    // tested first because length - 1 would wrap to a huge value.
    if (length < 1 || bytes.size() > length - 1) {
        AddTrafficLine(TrafficLine(
            std::string(WritePrefix) + "not written, longer than the " + std::to_string(length) + "-byte report: ",
            bytes));
        return;
    }
    std::vector<std::uint8_t> report(length, 0);
    report[0] = ReportId;
    std::copy(bytes.begin(), bytes.end(), report.begin() + 1);
    // Logged before the write, so that it comes ahead of the reply's line.
    AddTrafficLine(TrafficLine(WritePrefix, bytes));
    if (!device_->Write(report))
        AddTrafficLine(std::string(WritePrefix) + "write failed: " + device_->LastError());
}

void LUsbLink::ReadLoop()
{
    std::vector<std::uint8_t> buffer(ReadBufferSize);
    while (!stopReading_.load()) {
        const int n = device_->Read(buffer, ReadSliceMs);
        if (n < 0) {
            if (stopReading_.load())
                return;
            const std::string error = device_->LastError();
            {
                // Stored before the event is posted, so that ReadError already has the text when
                // the owner handles it.
                std::lock_guard lock(readErrorMutex_);
                readError_ = error;
            }
            AddTrafficLine(std::string(ReadPrefix) + "read error: " + error);
            PostLinkEvent(EventReadError, 0);
            return;
        }
        // Zero bytes only leads back to the stop check.
        if (n > 0)
            OnInputReport(std::span(buffer).first(std::min(static_cast<std::size_t>(n), buffer.size())));
    }
}

std::string LUsbLink::ReadError() const
{
    std::lock_guard lock(readErrorMutex_);
    return readError_;
}

void LUsbLink::OnInputReport(std::span<const std::uint8_t> report)
{
    // The first test guards the read of byte 4. With a length byte of 10 the frame is 18 bytes: a
    // 17-byte report is dropped, and a 64-byte one is cut to its first 18, leaving the padding
    // out.
    if (report.size() <= LengthByte || report.size() < report[LengthByte] + FrameOverhead) {
        AddTrafficLine(TrafficLine(std::string(ReadPrefix) + "dropped, shorter than its frame: ", report));
        return;
    }
    const auto frame = report.first(report[LengthByte] + FrameOverhead);
    AddTrafficLine(TrafficLine(ReadPrefix, frame));
    proc_.Receive(frame);
}
