#include "FMain.h"

#include "Commands.h"
#include "FNetwork.h"
#include "LBitmapButton.h"
#include "LCommLink.h"
#include "LNetLink.h"
#include "LUsbLink.h"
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
    Link->Send(EncodeFrame(cmd, mode), noCoalesce);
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
    connect(tmLinkBroken, &QTimer::timeout, this, [this] { tmLinkBrokenTimer(); });
    WireHidCheck();
    WireReplies();
}

void TfmMain::CloseTransport()
{
    // The unplug timer ends the link that is closed here; run later it
    // would end the next one.
    if (tmLinkBroken)
        tmLinkBroken->stop();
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
    // A link closed by another road (the unplug timer, the restart after a
    // download) while the window waited for it to drain ends that wait.
    if (Leaving)
        FinishLeaving();
}

namespace {

// What a connect routine gives its link once it is open.
struct AttemptSettings {
    int replyTimeoutMs;
    int retries;
};
constexpr AttemptSettings NetAttempt{4000, 3};
constexpr AttemptSettings UsbAttempt{100, 3};
constexpr AttemptSettings ComAttempt{1000, 3};

}  // namespace

bool TfmMain::OpenLink(std::unique_ptr<LLink> link, std::string& error)
{
    Link = std::move(link);
    LinkAdapter->Attach(Link.get());
    if (Link->Open(error))
        return true;
    CloseTransport();
    return false;
}

void TfmMain::BeginAttempt()
{
    Connected = 0;
    CloseTransport();
    ResetProcedureState();
    LinkAdapter = new LWindowLink(*this, this);
}

void TfmMain::SendHello(int replyTimeoutMs, int retries)
{
    SetReplyTimeout(replyTimeoutMs);
    SetRetryCount(retries);
    Connecting = 1;
    SendCommand(CM_QDR_CMD(GetDeviceId(), CMD_HELLO), true, FrameModeFramed);
}

void TfmMain::ConnectNet()
{
    BeginAttempt();
    auto link = std::make_unique<LNetLink>(*LinkAdapter, ClientSocketAddress.toStdString(), ClientSocketPort, DeviceId);
    link->SetProgressHandler([this](const std::string& text) { ShowLinkProgress(QString::fromStdString(text)); });
    std::string error;
    if (!OpenLink(std::move(link), error)) {
        if (fmNetwork)
            fmNetwork->SetConnectResult(0);
        return;
    }
    SendHello(NetAttempt.replyTimeoutMs, NetAttempt.retries);
}

void TfmMain::ConnectUsb()
{
    BeginAttempt();
    std::unique_ptr<LHidDevice> device = HidDeviceFactory ? HidDeviceFactory() : nullptr;
    std::string error;
    if (!device || !OpenLink(std::make_unique<LUsbLink>(*LinkAdapter, DeviceId, std::move(device)), error)) {
        if (!device)
            CloseTransport();
        if (fmNetwork)
            fmNetwork->SetConnectResult(0);
        return;
    }
    SendHello(UsbAttempt.replyTimeoutMs, UsbAttempt.retries);
}

void TfmMain::ConnectCom(const QString& path)
{
    BeginAttempt();
    std::string error;
    if (!OpenLink(std::make_unique<LCommLink>(*LinkAdapter, path.toStdString(), DeviceId), error)) {
        // A busy port or one the user may not open says why, and the scan
        // goes on to the next port at once.
        if (fmNetwork)
            fmNetwork->ReportPortFailed(QString::fromStdString(error));
        return;
    }
    SendHello(ComAttempt.replyTimeoutMs, ComAttempt.retries);
}

void TfmMain::DiscoverNetworkDevice()
{
    // The network link connects when the scan tries it; with the automatic
    // choice the scan has no address to try.
    if (AutoIp != 0)
        DeviceIp = 0;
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
    // While leaving, any event of the link (no answer to what waits, a
    // failed port) ends the wait: there is nothing more it could write.
    if (Leaving) {
        FinishLeaving();
        return;
    }
    if (code == LUsbLink::EventReadError) {
        // A device still present leaves the link to the reply time-out.
        if (Link && Link->GetKind() == LLink::Kind::Usb)
            HidCtlDeviceDataError(QString::fromStdString(static_cast<const LUsbLink&>(*Link).ReadError()));
        return;
    }
    // An event of a link that is already gone (a second one after the
    // disconnect) has nothing left to end.
    if (!Link)
        return;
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
            fmNetwork->ShowModal();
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
    DisconnectNow();
}

void TfmMain::DisconnectNow()
{
    if (!Link)
        return;
    Disconnect();
    if (fmNetwork)
        fmNetwork->ReportLinkBroken();
}

void TfmMain::tmLinkBrokenTimer()
{
    tmLinkBroken->stop();
    if (!Link)
        return;
    // The user asked for the end already: no broken link to show.
    if (Leaving) {
        FinishLeaving();
        return;
    }
    Disconnect();
    if (fmNetwork) {
        fmNetwork->pbScan->setValue(0);
        fmNetwork->ReportLinkBroken();
        fmNetwork->ShowModal();
    }
}

void TfmMain::tmComScanTimer()
{
    tmComScan->stop();
    if (!fmNetwork || !fmNetwork->isVisible())
        return;
    CloseTransport();
    fmNetwork->SetConnectResult(0);
}
