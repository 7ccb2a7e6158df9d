// The processor's network address as the ID and address dialog sets it.
#include "FMain.h"

#include "FNetworkSetup.h"

#include <QLabel>

void TfmMain::SetDeviceIp(std::uint32_t ip)
{
    DeviceIp = ip;
    const QString text = TfmNetworkSetup::GetIpText();
    SetNetworkAddress(text, ClientSocketPort);
    if (auto* label = Find<QLabel>(QStringLiteral("lbShowIp")))
        label->setText(QStringLiteral("IP : ") + text);
}
