#include "FMain.h"

#include "Commands.h"
#include "FNetwork.h"
#include "LBitmapButton.h"
#include "LNetProc.h"
#include "LWindowLink.h"
#include "SharedConstants.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QTcpSocket>
#include <QTimer>

// The one road of every command to the processor: framed and queued on the
// open transport; with none open it is dropped and only the image changed.
void TfmMain::SendCommand(const LCmd& cmd, bool noCoalesce, int mode)
{
    if (OnSendForTest)
        OnSendForTest(cmd, noCoalesce);
    if (!NetProc)
        return;
    const Bytes frame = EncodeFrame(cmd, mode);
    // The goodbye is the last word before the link closes: it goes out at
    // once, ahead of anything still waiting, so that closing cannot drop it.
    if (cmd.Code() == CMD_GOODBYE)
        NetProc->SendLast(frame);
    else
        NetProc->Send(frame, noCoalesce);
}

void TfmMain::SetNetworkAddress(const QString& address, quint16 port)
{
    ClientSocketAddress = address;
    ClientSocketPort = port;
}

void TfmMain::WireLink()
{
    if (!ClientSocket)
        return;
    connect(ClientSocket, &QTcpSocket::readyRead, this, [this] { ClientSocketRead(); });
    connect(ClientSocket, &QTcpSocket::connected, this, [this] { ClientSocketConnect(); });
    connect(ClientSocket, &QTcpSocket::errorOccurred, this, [this] { ClientSocketError(); });
    connect(tmDisconnect, &QTimer::timeout, this, [this] { tmDisconnectTimer(); });
    connect(tmComScan, &QTimer::timeout, this, [this] { tmComScanTimer(); });
    WireReplies();
}

void TfmMain::CloseNetTransport()
{
    if (NetProc) {
        NetProc->Close();
        NetProc.reset();
    }
    if (NetLink) {
        // Queued calls of the closed transport die with it.
        NetLink->deleteLater();
        NetLink = nullptr;
    }
    pendingNetWrites_.clear();
}

void TfmMain::ConnectNet()
{
    Connected = 0;
    CloseNetTransport();
    ResetProcedureState();

    NetLink = new LWindowLink(*this);
    NetLink->setParent(this);
    NetProc = std::make_unique<LNetProc>(*NetLink, DeviceId);
    NetLink->Attach(NetProc.get());

    if (ClientSocket && ClientSocket->state() == QAbstractSocket::UnconnectedState) {
        ClientSocketConnecting();
        ClientSocket->connectToHost(ClientSocketAddress, ClientSocketPort);
    }
    if (!NetProc->Open()) {
        CloseNetTransport();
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
    const bool network = NetProc != nullptr;
    CloseNetTransport();
    if (network && ClientSocket)
        ClientSocket->abort();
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
        CloseNetTransport();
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
    if (NetProc)
        NetProc->SetTimeout(ms);
}

void TfmMain::SetRetryCount(int count)
{
    if (NetProc)
        NetProc->SetRetries(count);
}

void TfmMain::SetKeepAliveSuspended(bool suspended)
{
    if (NetProc)
        NetProc->SetKeepAliveSuspended(suspended);
}

void TfmMain::tmDisconnectTimer()
{
    tmDisconnect->stop();
    if (!NetProc)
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
    CloseNetTransport();
    fmNetwork->SetConnectResult(0);
}
