// The processor's USB device: seen by a regular enumeration, so that one
// plugged in is offered to the next scan and one pulled ends its link.
#include "FMain.h"

#include "LHidApi.h"
#include "LHidDevice.h"
#include "LLink.h"
#include "LUsbLink.h"

#include <QTimer>

namespace {
constexpr int HidCheckIntervalMs = 1000;
}  // namespace

void TfmMain::WireHidCheck()
{
    if (!HidDeviceFactory)
        HidDeviceFactory = [] { return std::make_unique<LHidApi>(); };
    auto* check = new QTimer(this);
    check->setInterval(HidCheckIntervalMs);
    connect(check, &QTimer::timeout, this, [this] { HidCtlDeviceChange(); });
    check->start();
    HidCtlDeviceChange();
}

void TfmMain::HidCtlDeviceChange()
{
    std::unique_ptr<LHidDevice> probe = HidDeviceFactory ? HidDeviceFactory() : nullptr;
    const bool present = probe && !probe->Enumerate(LUsbLink::VendorId, LUsbLink::ProductId).empty();
    const bool pulled = HidDevicePresent && !present;
    HidDevicePresent = present;
    if (pulled && Link && Link->GetKind() == LLink::Kind::Usb && !tmLinkBroken->isActive())
        tmLinkBroken->start();
}
