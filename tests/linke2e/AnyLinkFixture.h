#pragma once

#include "LinkFixture.h"

#include "FNetwork.h"
#include "FakeHidDevice.h"
#include "FakePtyServer.h"
#include "LHidDevice.h"
#include "LScan.h"
#include "LSerialPort.h"

#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

enum class LinkKind { Network, Serial, Usb };

inline const char* NameOf(LinkKind kind)
{
    switch (kind) {
    case LinkKind::Network:
        return "Network";
    case LinkKind::Serial:
        return "Serial";
    case LinkKind::Usb:
        return "Usb";
    }
    return "?";
}

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(LinkKind kind, std::ostream* os)
{
    *os << NameOf(kind);
}

// What the processor holds in the tests of every link: different from the
// editor's defaults in a gain, a channel name and the preset name, so that a
// read-back shows.
inline ImageBytes ProcessorImage()
{
    ImageBytes image = DefaultImage();
    const std::size_t gain = ChannelBlock(0) + Layout::InputFields.gain;
    image[gain] = 220;
    image[gain + 1] = 0;
    const char kick[8] = {'K', 'i', 'c', 'k', 0, 0, 0, 0};
    std::memcpy(image.data() + ChannelBlock(4), kick, sizeof kick);
    const char name[14] = {'T', 'h', 'r', 'e', 'e', ' ', 'l', 'i', 'n', 'k', 's', 0, 0, 0};
    std::memcpy(image.data() + Layout::PresetName, name, sizeof name);
    return image;
}

// The editor and the fake processor as LinkFixture has them, with the fake
// also behind a pseudo-terminal and, on request, a fake HID device: each way
// to the processor can be opened. The machine's own HID devices are never
// enumerated; the window sees a USB device only while SetUsbPresent(true).
class AnyLinkFixture : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        pty = std::make_unique<fakeproc::FakePtyServer>(fake);
        SetUsbPresent(false);
    }

    void TearDown() override
    {
        // Closes the link and the windows first: the pty outlives the port.
        LinkFixture::TearDown();
        pty.reset();
    }

    // Every HID device the window makes, for a probe or for a link, is a
    // fake one bound to the processor (or none at all).
    void SetUsbPresent(bool present)
    {
        main().HidDeviceFactory = [this, present]() -> std::unique_ptr<LHidDevice> {
            if (!present)
                return nullptr;
            return std::make_unique<fakeproc::FakeHidDevice>(fake);
        };
        main().HidDevicePresent = present;
    }

    QString PtyName() const { return QString::fromStdString(LSerialPort::NameOf(pty->SlavePath())); }
    ScanCandidate PtyCandidate() const
    {
        return {ScanCandidate::Kind::Serial, PtyName().toStdString(), pty->SlavePath()};
    }

    // The connect routine of the kind, as the scan dialog's run timer calls it.
    void Connect(LinkKind kind)
    {
        switch (kind) {
        case LinkKind::Network:
            main().ConnectNet();
            break;
        case LinkKind::Serial:
            main().ComPortName = PtyName();
            main().ConnectCom(QString::fromStdString(pty->SlavePath()));
            break;
        case LinkKind::Usb:
            SetUsbPresent(true);
            main().ConnectUsb();
            break;
        }
    }

    // A scan whose only candidate is the fake on the given way.
    void ScanOnly(LinkKind kind)
    {
        SetUsbPresent(kind == LinkKind::Usb);
        main().DeviceIp = kind == LinkKind::Network ? 0x7F000001 : 0;
        fmNetwork->PortLister = [this, kind] {
            return kind == LinkKind::Serial ? std::vector<ScanCandidate>{PtyCandidate()} : std::vector<ScanCandidate>{};
        };
        fmNetwork->ShowModal();
        fmNetwork->StartScan();
    }

    // What the title ends with once the processor is online on the kind.
    QString LinkText(LinkKind kind) const
    {
        switch (kind) {
        case LinkKind::Network:
            return QStringLiteral("IP : 127.0.0.1");
        case LinkKind::Serial:
            return PtyName();
        case LinkKind::Usb:
            return QStringLiteral("USB");
        }
        return {};
    }

    static LLink::Kind WindowKind(LinkKind kind)
    {
        switch (kind) {
        case LinkKind::Network:
            return LLink::Kind::Network;
        case LinkKind::Serial:
            return LLink::Kind::Serial;
        case LinkKind::Usb:
            return LLink::Kind::Usb;
        }
        return LLink::Kind::Network;
    }

    std::unique_ptr<fakeproc::FakePtyServer> pty;
};
