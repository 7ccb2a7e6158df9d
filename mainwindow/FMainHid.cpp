// The processor's USB device: seen by a regular enumeration, so that one
// plugged in is offered to the next scan and one pulled ends its link.
#include "FMain.h"

#include "LHidApi.h"
#include "LHidDevice.h"
#include "LLink.h"
#include "LUsbLink.h"

#include <QTimer>

#include <functional>
#include <memory>

namespace {
constexpr int HidCheckIntervalMs = 1000;

bool Enumerated(const std::function<std::unique_ptr<LHidDevice>()>& factory)
{
    std::unique_ptr<LHidDevice> probe = factory ? factory() : nullptr;
    return probe && !probe->Enumerate(LUsbLink::VendorId, LUsbLink::ProductId).empty();
}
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
    const bool present = Enumerated(HidDeviceFactory);
    const bool pulled = HidDevicePresent && !present;
    HidDevicePresent = present;
    if (pulled)
        HidCtlDeviceUnplug();
}

void TfmMain::HidCtlDeviceUnplug()
{
    HidDevicePresent = false;
    if (Link && Link->GetKind() == LLink::Kind::Usb && !tmLinkBroken->isActive())
        tmLinkBroken->start();
}

void TfmMain::HidCtlDeviceDataError(const QString& error)
{
    // A pulled cable fails the read before the next enumeration misses the
    // device: asked at once, so that the one event is the unplug.
    if (!Enumerated(HidDeviceFactory)) {
        HidCtlDeviceUnplug();
        return;
    }
    ShowInformationText(QStringLiteral("READ ERROR: ") + error);
}
