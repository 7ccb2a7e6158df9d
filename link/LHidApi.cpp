/*
 * Drives one HID device through hidapi, with a mutex around the handle and the error text; the
 * interrupt flag and the report length are atomics and need no lock. Open replaces the handle and
 * settles the report length, Write sends under the lock, and Read polls in short locked looks so
 * that a write can get in between. A failed Write or Read leaves its text for LastError.
 */
#include "LHidApi.h"

#include "HidReportDescriptor.h"

#include <hidapi.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

constexpr auto PollInterval = std::chrono::milliseconds(1);

// hidapi wants hid_init before handles are used from several threads.
void InitOnce()
{
    // Enumerate and Open both come through here; the flag lets hid_init run once per process.
    static std::once_flag once;
    std::call_once(once, [] { (void)hid_init(); });
}

// hidapi's texts are wide; the log and the dialogs take UTF-8.
std::string Utf8(const wchar_t* text)
{
    std::string out;
    if (!text)
        return out;
    for (; *text; ++text) {
        const auto c = static_cast<std::uint32_t>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+00E9, for example, becomes C3 A9: the upper bits 3 go into the lead byte, the
            // lower six, 29 hex, into the next.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<std::uint8_t> ReportDescriptor([[maybe_unused]] hid_device* device, [[maybe_unused]] const std::string& path)
{
#if HID_API_VERSION >= HID_API_MAKE_VERSION(0, 14, 0)
    std::vector<std::uint8_t> bytes(HID_API_MAX_REPORT_DESCRIPTOR_SIZE);
    const int n = hid_get_report_descriptor(device, bytes.data(), bytes.size());
    // A failed call returns -1 and so yields an empty vector, not a buffer of zeros.
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
#else
    // Older hidapi has no call for it; hidraw shows it in sysfs, under the
    // device node's name.
    const std::filesystem::path node(path);
    // For /dev/hidraw0 this opens /sys/class/hidraw/hidraw0/device/report_descriptor.
    std::ifstream file("/sys/class/hidraw" / node.filename() / "device/report_descriptor", std::ios::binary);
    if (!file)
        return {};
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
#endif
}

}  // namespace

void LHidApi::Closer::operator()(hid_device_* device) const
{
    hid_close(device);
}

LHidApi::LHidApi() = default;

LHidApi::~LHidApi()
{
    Close();
}

std::vector<std::string> LHidApi::Enumerate(std::uint16_t vendorId, std::uint16_t productId)
{
    InitOnce();
    std::vector<std::string> paths;
    hid_device_info* all = hid_enumerate(vendorId, productId);
    for (const hid_device_info* d = all; d; d = d->next)
        if (d->path)
            paths.emplace_back(d->path);
    // Frees the path texts too, which is why they were copied into strings first. An empty result
    // is a null list, which the loop and this call both accept.
    hid_free_enumeration(all);
    return paths;
}

bool LHidApi::Open(const std::string& path, std::string& error)
{
    InitOnce();
    Close();
    hid_device* device = hid_open_path(path.c_str());
    if (!device) {
        // With no handle to ask, the null argument fetches hidapi's error for the failed open.
        error = "The USB device " + path + " cannot be opened: " + Utf8(hid_error(nullptr));
        return false;
    }
    const std::size_t length = HidOutputReportLength(ReportDescriptor(device, path));
    // The length counts the report ID byte, so anything below 2 has no room for data and the
    // default is used.
    outputLength_ = length >= 2 ? length : DefaultOutputReportLength;
    std::lock_guard lock(mutex_);
    device_.reset(device);
    lastError_.clear();
    // Cleared only here: an interrupt outlasts Close and holds until another device is opened
    // successfully.
    interrupted_ = false;
    return true;
}

void LHidApi::Close()
{
    std::lock_guard lock(mutex_);
    device_.reset();
}

bool LHidApi::IsOpen() const
{
    std::lock_guard lock(mutex_);
    return device_ != nullptr;
}

std::size_t LHidApi::OutputReportLength() const
{
    return outputLength_.load();
}

bool LHidApi::Write(std::span<const std::uint8_t> report)
{
    std::lock_guard lock(mutex_);
    if (!device_) {
        lastError_ = "not open";
        return false;
    }
    if (hid_write(device_.get(), report.data(), report.size()) < 0) {
        // Fetched before the lock is released, since a read on the other thread could replace
        // hidapi's text.
        lastError_ = Utf8(hid_error(device_.get()));
        return false;
    }
    return true;
}

int LHidApi::Read(std::span<std::uint8_t> buffer, int timeoutMs)
{
    // A negative time-out counts as 0, which still gives one look at the device, because the
    // deadline is tested after the read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        if (interrupted_.load())
            return 0;
        {
            std::lock_guard lock(mutex_);
            if (!device_) {
                lastError_ = "not open";
                return -1;
            }
            // Time-out 0 returns at once, so the lock is held only for the look itself.
            const int n = hid_read_timeout(device_.get(), buffer.data(), buffer.size(), 0);
            if (n < 0) {
                lastError_ = Utf8(hid_error(device_.get()));
                return -1;
            }
            if (n > 0)
                return n;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return 0;
        std::this_thread::sleep_for(PollInterval);
    }
}

void LHidApi::InterruptRead()
{
    // Takes no lock; a running Read sees the flag at its next pass, after at most one look and one
    // sleep.
    interrupted_ = true;
}

std::string LHidApi::LastError() const
{
    std::lock_guard lock(mutex_);
    return lastError_;
}
