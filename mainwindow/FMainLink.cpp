#include "FMain.h"

#include "Commands.h"
#include "FNetwork.h"
#include "LBitmapButton.h"
#include "LNetLink.h"
#include "LWindowLink.h"
#include "SharedConstants.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

// The one road of every command to the processor: framed and queued on the
// open link; with none open it is dropped and only the image changed.
void TfmMain::SendCommand(const LCmd& cmd, bool noCoalesce, int mode)
{
    if (OnSendForTest)
        OnSendForTest(cmd, noCoalesce);
    if (!Link)
        return;
    const Bytes frame = EncodeFrame(cmd, mode);
    // The goodbye is the last word before the link closes: it goes out at
    // once, ahead of anything still waiting, so that closing cannot drop it.
    if (cmd.Code() == CMD_GOODBYE)
        Link->SendLast(frame);
    else
        Link->Send(frame, noCoalesce);
}

void TfmMain::SetNetworkAddress(const QString& address, quint16 port)
{
    ClientSocketAddress = address;
    ClientSocketPort = port;
    if (Link && Link->GetKind() == LLink::Kind::Network)
        static_cast<LNetLink&>(*Link).SetAddress(address.toStdString(), port);
}

QString TfmMain::LinkCaptionText() const
{
    if (Link)
        return QString::fromStdString(Link->LinkText());
    return QStringLiteral("IP : ") + ClientSocketAddress;
}

void TfmMain::WireLink()
{
    connect(tmDisconnect, &QTimer::timeout, this, [this] { tmDisconnectTimer(); });
    connect(tmComScan, &QTimer::timeout, this, [this] { tmComScanTimer(); });
    WireReplies();
}

void TfmMain::CloseTransport()
{
    if (Link) {
        Link->Close();
        Link.reset();
    }
    if (LinkAdapter) {
        // Calls the closed link still has queued reach nobody; the adapter
        // may be the one running this (a frame's hand-over), so it goes later.
        LinkAdapter->Detach();
        LinkAdapter->deleteLater();
        LinkAdapter = nullptr;
    }
}

void TfmMain::ConnectNet()
{
    Connected = 0;
    CloseTransport();
    ResetProcedureState();

    LinkAdapter = new LWindowLink(*this, this);
    auto link = std::make_unique<LNetLink>(*LinkAdapter, ClientSocketAddress.toStdString(), ClientSocketPort, DeviceId);
    link->SetProgressHandler([this](const std::string& text) { ShowLinkProgress(QString::fromStdString(text)); });
    LinkAdapter->Attach(link.get());
    Link = std::move(link);

    std::string error;
    if (!Link->Open(error)) {
        CloseTransport();
        if (fmNetwork)
            fmNetwork->SetConnectResult(0);
        return;
    }
    SetReplyTimeout(4000);
    SetRetryCount(3);
    Connecting = 1;
    SendCommand(CM_QDR_CMD(GetDeviceId(), CMD_HELLO), true, FrameModeFramed);
}

void TfmMain::Disconnect()
{
    CloseTransport();
    ResetProcedureState();

    if (fmNetwork && fmNetwork->GetConnectResult() == 0)
        return;

    Connected = 0;
    if (auto* item = FindAction(QStringLiteral("Connect"))) {
        item->setText(GetLanguageText(QStringLiteral("SID_CONNECT")));
        item->setEnabled(true);
    }
    if (auto* link = Find<LBitmapButton>(QStringLiteral("rzbMenuLink"))) {
        link->setText(GetLanguageText(QStringLiteral("SID_OFFLINE")));
        link->setEnabled(true);
        link->SetDown(false);
    }
    setWindowTitle(Shared::OfflineCaption());
    if (auto* label = Find<QLabel>(QStringLiteral("lbShowIp")))
        label->setText(QStringLiteral("Disconnected"));
    Online = 0;
    setEnabled(true);
    tmInLevelDet->stop();
    ResetLevelMeters();
}

void TfmMain::OnLinkEvent(int code, qint64)
{
    if (code == 0 && Connecting == 1) {
        // The attempt got no answer: the scan tries its next candidate.
        CloseTransport();
        if (fmNetwork)
            fmNetwork->SetConnectResult(0);
    }
    if (Connected == 1) {
        Disconnect();
        if (fmNetwork) {
            fmNetwork->pbScan->setValue(0);
            fmNetwork->ReportLinkBroken();
            fmNetwork->open();
        }
    }
}

void TfmMain::SetReplyTimeout(int ms)
{
    if (Link)
        Link->SetTimeout(ms);
}

void TfmMain::SetRetryCount(int count)
{
    if (Link)
        Link->SetRetries(count);
}

void TfmMain::SetKeepAliveSuspended(bool suspended)
{
    if (Link)
        Link->SetKeepAliveSuspended(suspended);
}

void TfmMain::tmDisconnectTimer()
{
    tmDisconnect->stop();
    if (!Link)
        return;
    Disconnect();
    if (fmNetwork)
        fmNetwork->ReportLinkBroken();
}

void TfmMain::tmComScanTimer()
{
    tmComScan->stop();
    if (!fmNetwork || !fmNetwork->isVisible())
        return;
    CloseTransport();
    fmNetwork->SetConnectResult(0);
}
