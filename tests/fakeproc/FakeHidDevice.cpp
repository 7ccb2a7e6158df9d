/*
 * Moves bytes between a HID client and an in-memory processor, with mutex_ guarding the state and
 * changed_ announcing its changes. A taken output report goes from Write into
 * FakeProcessor::Receive, whose answer returns through side_ to QueueReply and waits in input_ for
 * Read. Read, Pause and the WaitFor methods sleep on changed_, so a method that changes what they
 * test must notify it. Open has to come first: until then writes are refused, reads fail and
 * replies are dropped. No lock is held across a call into the processor, since its answer locks
 * mutex_ again on the same thread.
 */
#include "FakeHidDevice.h"

#include "FakeProcessor.h"

#include <algorithm>

namespace fakeproc {

FakeHidDevice::FakeHidDevice(FakeProcessor& processor) : processor_(processor) {}

FakeHidDevice::~FakeHidDevice() = default;

std::vector<std::string> FakeHidDevice::Enumerate(std::uint16_t vendorId, std::uint16_t productId)
{
    std::lock_guard lock(mutex_);
    if (!plugged_ || vendorId != VendorId || productId != ProductId)
        return {};
    return {std::string(Path)};
}

bool FakeHidDevice::Open(const std::string& path, std::string& error)
{
    {
        std::lock_guard lock(mutex_);
        if (!plugged_ || path != Path) {
            error = "no such device: " + path;
            return false;
        }
        open_ = true;
        // An interrupt lasts until the next opening; without this reset Read would go on returning
        // 0.
        interrupted_ = false;
        input_.clear();
        lastError_.clear();
    }
    changed_.notify_all();
    processor_.ResetStream();
    return true;
}

void FakeHidDevice::Close()
{
    {
        std::lock_guard lock(mutex_);
        open_ = false;
        input_.clear();
    }
    changed_.notify_all();
}

bool FakeHidDevice::IsOpen() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

std::size_t FakeHidDevice::OutputReportLength() const
{
    std::lock_guard lock(mutex_);
    return outputLength_;
}

bool FakeHidDevice::Write(std::span<const std::uint8_t> report)
{
    {
        std::lock_guard lock(mutex_);
        // The size is compared before report[0] is looked at, so a report that is too short is
        // refused without being indexed.
        const char* refused = !Usable() ? "device disconnected"
                              : report.size() != outputLength_ || report[0] != 0 ? "wrong report"
                                                                                 : nullptr;
        if (refused) {
            lastError_ = refused;
            written_.emplace_back(report.begin(), report.end());
            changed_.notify_all();
            return false;
        }
    }
    // Only the bytes after the report ID go on, 64 of a 65-byte report. A delayed reply holds this
    // thread in Pause, and another thread must be able to get mutex_ to close the device
    // meanwhile.
    processor_.Receive(report.subspan(1), side_);
    // Recorded once answered, so that a test that sees the report also
    // finds the reply waiting.
    {
        std::lock_guard lock(mutex_);
        written_.emplace_back(report.begin(), report.end());
    }
    changed_.notify_all();
    return true;
}

int FakeHidDevice::Read(std::span<std::uint8_t> buffer, int timeoutMs)
{
    std::unique_lock lock(mutex_);
    const auto ready = [this] { return !input_.empty() || !Usable() || interrupted_ || !readError_.empty(); };
    // Counted only while it really has to wait, and announced so that WaitForIdleReader wakes. A
    // negative timeout is taken as 0.
    if (!ready()) {
        ++waitingReads_;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)), ready);
        --waitingReads_;
    }
    // The order decides: a lost device comes before a read error, and both before reports still
    // queued.
    if (!Usable()) {
        lastError_ = "device disconnected";
        return -1;
    }
    if (!readError_.empty()) {
        lastError_ = readError_;
        return -1;
    }
    // An interrupt and a timeout both give 0; after an interrupt, a waiting report stays in
    // input_.
    if (interrupted_ || input_.empty())
        return 0;
    const ByteVector report = std::move(input_.front());
    input_.pop_front();
    ++reportsRead_;
    // A report longer than the buffer is cut and its rest lost, as it has already left the queue.
    const std::size_t n = std::min(report.size(), buffer.size());
    std::copy_n(report.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void FakeHidDevice::InterruptRead()
{
    {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    changed_.notify_all();
}

std::string FakeHidDevice::LastError() const
{
    std::lock_guard lock(mutex_);
    return lastError_;
}

void FakeHidDevice::Unplug()
{
    {
        std::lock_guard lock(mutex_);
        // open_ stays as it was, so a device plugged back in without a Close is usable again at
        // once.
        plugged_ = false;
        input_.clear();
    }
    changed_.notify_all();
}

void FakeHidDevice::FailReads(const std::string& error)
{
    {
        std::lock_guard lock(mutex_);
        readError_ = error;
    }
    changed_.notify_all();
}

void FakeHidDevice::Plug()
{
    {
        std::lock_guard lock(mutex_);
        plugged_ = true;
    }
    changed_.notify_all();
}

void FakeHidDevice::SetInputReportLength(std::size_t length)
{
    std::lock_guard lock(mutex_);
    // At least 1, since QueueReply steps by this length and would otherwise not advance.
    inputLength_ = std::max<std::size_t>(length, 1);
}

void FakeHidDevice::SetOutputReportLength(std::size_t length)
{
    std::lock_guard lock(mutex_);
    outputLength_ = length;
}

void FakeHidDevice::InjectReport(std::span<const std::uint8_t> report)
{
    {
        std::lock_guard lock(mutex_);
        if (!Usable())
            return;
        input_.emplace_back(report.begin(), report.end());
    }
    changed_.notify_all();
}

void FakeHidDevice::QueueReply(std::span<const std::uint8_t> bytes)
{
    {
        std::lock_guard lock(mutex_);
        if (!Usable())
            return;
        // With 64-byte reports a 100-byte reply becomes two: 64 bytes, then 36 followed by 28
        // zeros.
        for (std::size_t at = 0; at < bytes.size(); at += inputLength_) {
            ByteVector report(inputLength_, 0);
            const std::size_t n = std::min(inputLength_, bytes.size() - at);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, report.begin());
            input_.push_back(std::move(report));
        }
    }
    changed_.notify_all();
}

bool FakeHidDevice::Pause(std::chrono::milliseconds delay)
{
    std::unique_lock lock(mutex_);
    // True once the whole delay has passed with the device usable; Close or Unplug ends it early
    // with false.
    return !changed_.wait_for(lock, delay, [this] { return !Usable(); });
}

std::vector<ByteVector> FakeHidDevice::WrittenReports() const
{
    std::lock_guard lock(mutex_);
    return written_;
}

bool FakeHidDevice::WaitForReports(std::size_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return written_.size() >= n; });
}

bool FakeHidDevice::WaitForIdleReader(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // Both conditions are needed: after a report is queued, a sleeping reader stays in
    // waitingReads_ until it gets to run.
    return changed_.wait_for(lock, timeout, [&] { return input_.empty() && waitingReads_ > 0; });
}

std::size_t FakeHidDevice::ReportsRead() const
{
    std::lock_guard lock(mutex_);
    return reportsRead_;
}

}  // namespace fakeproc
