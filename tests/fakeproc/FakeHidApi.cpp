// hidapi's calls as the editor makes them, answered by the fake processor's
// HID device in the editor's own process: put in front of the real library
// with LD_PRELOAD, it lets the real program find and talk to the fake over
// its USB link, unchanged. Only the hid_* functions are exported (see
// FakeHidApi.map), so nothing else of the fake stands in for the program's
// own code.
//
// The environment sets the fake up: ZAN_FAKEHID_ID its device ID (1 when
// unset), ZAN_FAKEHID_RECORD a file that holds, after every output report
// it took, all frames received so far, one line each as zan-fakeproc's
// --record writes them; ZAN_FAKEHID_UNPLUG a file whose appearance pulls
// the device's cable (seen by the next enumeration, read or write).
#include "FakeHidDevice.h"
#include "FakeProcessor.h"
#include "RecordFile.h"

#include <hidapi.h>
#include <sys/stat.h>

#include <atomic>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct hid_device_ {
    std::wstring error;  // hid_error's text for this handle, alive until the next call
};

namespace {

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::uint8_t DeviceIdFromEnvironment()
{
    const char* text = std::getenv("ZAN_FAKEHID_ID");
    const std::string_view value = text ? text : "";
    unsigned id = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), id);
    if (ec != std::errc{} || end != value.data() + value.size() || id == 0 || id >= 255)
        return 1;
    return static_cast<std::uint8_t>(id);
}

// The one device, made at the first call.
class Fake {
public:
    static Fake& Get()
    {
        static Fake fake;
        return fake;
    }

    // The device, unplugged once the unplug file exists.
    fakeproc::FakeHidDevice& Device()
    {
        struct stat seen {};
        if (unplugFile_ && !unplugged_ && ::stat(unplugFile_->c_str(), &seen) == 0 && !unplugged_.exchange(true))
            device_.Unplug();
        return device_;
    }

    hid_device* Open(const char* path)
    {
        std::lock_guard lock(mutex_);
        std::string error;
        if (!path || !device_.Open(path, error)) {
            openError_ = Wide(path ? error : "no path");
            return nullptr;
        }
        openError_.clear();
        open_ = handles_.emplace_back(std::make_unique<hid_device_>()).get();
        return open_;
    }

    void Close(hid_device* handle)
    {
        std::lock_guard lock(mutex_);
        // A handle closed after the device was opened again leaves that opening alone.
        if (handle == open_) {
            device_.Close();
            open_ = nullptr;
        }
        std::erase_if(handles_, [&](const std::unique_ptr<hid_device_>& h) { return h.get() == handle; });
    }

    const wchar_t* OpenError()
    {
        std::lock_guard lock(mutex_);
        return openError_.c_str();
    }

    void Record()
    {
        if (!record_)
            return;
        std::lock_guard lock(mutex_);
        fakeproc::WriteRecord(*record_, processor_.Received());
    }

private:
    Fake()
    {
        processor_.SetDeviceId(DeviceIdFromEnvironment());
        if (const char* record = std::getenv("ZAN_FAKEHID_RECORD"); record && *record)
            record_ = record;
        if (const char* unplug = std::getenv("ZAN_FAKEHID_UNPLUG"); unplug && *unplug)
            unplugFile_ = unplug;
    }

    fakeproc::FakeProcessor processor_;
    fakeproc::FakeHidDevice device_{processor_};
    std::optional<std::string> record_;
    std::optional<std::string> unplugFile_;
    std::atomic<bool> unplugged_{false};
    std::mutex mutex_;
    std::vector<std::unique_ptr<hid_device_>> handles_;  // open handles
    hid_device* open_ = nullptr;  // the one the device is open for
    std::wstring openError_;
};

}  // namespace

// The one part of this library others see.
#pragma GCC visibility push(default)
extern "C" {

int hid_init(void)
{
    Fake::Get();
    return 0;
}

struct hid_device_info *hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    hid_device_info* first = nullptr;
    hid_device_info** next = &first;
    for (const std::string& path : Fake::Get().Device().Enumerate(vendor_id, product_id)) {
        auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
        if (!info)
            break;
        info->path = strdup(path.c_str());
        info->vendor_id = vendor_id;
        info->product_id = product_id;
        *next = info;
        next = &info->next;
    }
    return first;
}

void hid_free_enumeration(struct hid_device_info* devs)
{
    while (devs) {
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs);
        devs = next;
    }
}

hid_device* hid_open_path(const char* path)
{
    return Fake::Get().Open(path);
}

void hid_close(hid_device* dev)
{
    if (dev)
        Fake::Get().Close(dev);
}

int hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    Fake& fake = Fake::Get();
    if (!dev || !data || !fake.Device().Write(std::span(data, length))) {
        if (dev)
            dev->error = Wide(fake.Device().LastError());
        return -1;
    }
    fake.Record();
    return static_cast<int>(length);
}

int hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    if (!dev || !data)
        return -1;
    fakeproc::FakeHidDevice& device = Fake::Get().Device();
    const int n = device.Read(std::span(data, length), milliseconds < 0 ? INT_MAX : milliseconds);
    if (n < 0)
        dev->error = Wide(device.LastError());
    return n;
}

#if HID_API_VERSION >= HID_API_MAKE_VERSION(0, 14, 0)
// No descriptor: the editor then takes its default report length, the fake's.
int hid_get_report_descriptor(hid_device*, unsigned char*, size_t)
{
    return -1;
}
#endif

const wchar_t* hid_error(hid_device* dev)
{
    return dev ? dev->error.c_str() : Fake::Get().OpenError();
}

}  // extern "C"
#pragma GCC visibility pop
