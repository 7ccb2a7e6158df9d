#pragma once

// Keeps a scan started by a test on this machine: the network candidate is a
// loopback port nobody listens on, there is no serial port and no USB device.
#include "FMain.h"
#include "FNetwork.h"
#include "LHidDevice.h"

#include <QHostAddress>
#include <QTcpServer>

inline void KeepScanLocal(TfmMain& w)
{
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        port = probe.serverPort();
    }  // closed again: connecting there is refused
    w.SetNetworkAddress(QStringLiteral("127.0.0.1"), port);
    w.DeviceIp = 0x7F000001;
    w.HidDeviceFactory = [] { return std::unique_ptr<LHidDevice>(); };
    w.HidDevicePresent = false;
    if (fmNetwork)
        fmNetwork->PortLister = [] { return std::vector<ScanCandidate>{}; };
}
