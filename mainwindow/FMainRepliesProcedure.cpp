// The connection procedure: hello, identity, lock state, preset flags,
// current preset, the 30 preset names and the 22 parameter blocks, each
// reply sending the next request.
#include "FMain.h"

#include "Commands.h"
#include "FInformation.h"
#include "FLockPassWord.h"
#include "FNetwork.h"
#include "LBitmapButton.h"
#include "LUnitControl.h"
#include "ParameterImage.h"
#include "ProgressWindow.h"
#include "SharedConstants.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {
constexpr std::uint8_t BroadcastId = 255;
constexpr int LastPresetSlot = Layout::PresetSlots - 1;   // 29
constexpr int LastParamBlock = Layout::CurrentBlocks - 1;  // 21
// The shortest reply each handler reads; a shorter one is dropped.
constexpr std::size_t LockStatusSize = 6;
constexpr std::size_t PresetNameSize = 1 + Layout::PresetNameSize;
constexpr std::size_t ParamBlockSize = 1 + Layout::BlockSize;

QString Latin1(const char* text)
{
    return QString::fromLatin1(text);
}

// The processor's address as the network setup shows it, first octet first.
QString IpText(std::uint32_t ip)
{
    return QStringLiteral("%1.%2.%3.%4").arg(ip >> 24).arg((ip >> 16) & 0xFF).arg((ip >> 8) & 0xFF).arg(ip & 0xFF);
}
}  // namespace

void TfmMain::OnHelloReply(std::span<const std::uint8_t>)
{
    SetReplyTimeout(100);
    Connecting = 0;
    Connected = 1;
    Await(Awaited::Identity);
    SendProcedureCommand(CMD_IDENTITY, true);
    SetKeepAliveSuspended(false);
    SetRetryCount(3);
    SetReplyTimeout(5000);
}

void TfmMain::OnIdentityReply(std::span<const std::uint8_t> payload)
{
    Await(Awaited::Nothing);
    const std::string identity(payload.begin(), payload.end());

    if (!identity.starts_with("ZAN V010")) {
        // Another product is told goodbye on the broadcast ID; our product
        // in another version on its own.
        const bool otherProduct = !identity.starts_with("ZAN");
        SendCommand(CM_QDR_CMD(otherProduct ? BroadcastId : GetDeviceId(), CMD_GOODBYE), true, FrameModeFramed);
        SetKeepAliveSuspended(true);
        if (fmNetwork)
            fmNetwork->hide();
        Connected = 0;
        const QString text =
            GetLanguageText(Latin1(otherProduct ? "SID_INFO_ERROR_UNIT" : "SID_INFO_ERROR_VERSION"));
        if (!fmInformation) {
            tmDisconnect->start();
            return;
        }
        fmInformation->lbMessage->setText(text);
        // The link closes once the user has read the message; the window
        // thread does not wait for it meanwhile.
        connect(fmInformation, &QDialog::finished, this, [this] { tmDisconnect->start(); },
                Qt::SingleShotConnection);
        fmInformation->open();
        return;
    }

    // Serial and USB links bring their own link texts with their transports.
    const QString linkText = QStringLiteral("IP : ") + IpText(DeviceIp);
    auto* link = Find<LBitmapButton>(QStringLiteral("rzbMenuLink"));
    if (link)
        link->setText(GetLanguageText(QStringLiteral("SID_ONLINE")));
    if (auto* item = FindAction(QStringLiteral("Connect")))
        item->setText(GetLanguageText(QStringLiteral("SID_DISCONNECT")));
    setWindowTitle(Shared::OfflineCaption() + QStringLiteral("    Connected Port => ") + linkText);
    if (auto* label = Find<QLabel>(QStringLiteral("lbShowIp")))
        label->setText(linkText);
    if (link)
        link->SetDown(true);
    Online = 1;
    SetReplyTimeout(1000);
    Await(Awaited::LockStatus);
    SendProcedureCommand(CMD_LOCK_STATUS, true);
}

void TfmMain::OnLockStatusReply(std::span<const std::uint8_t> payload)
{
    if (payload.size() < LockStatusSize)
        return;
    Await(Awaited::Nothing);
    if (payload[5] != 0) {
        // The operation lock is on: the password comes before the read.
        PendingState = 8;
        LockPromptDue = true;
        tmLockPrompt->start();
        return;
    }
    RequestPresetFlags(false);
}

void TfmMain::tmLockPromptTimer()
{
    tmLockPrompt->stop();
    // An acknowledgement (a keep-alive's, say) may have cleared PendingState
    // since the lock was reported; the prompt is still due.
    if (!LockPromptDue)
        return;
    LockPromptDue = false;
    if (fmLockPassWord)
        fmLockPassWord->open();
}

void TfmMain::OnPresetFlagsReply(std::span<const std::uint8_t> payload)
{
    Await(Awaited::CurrentPreset);
    SendProcedureCommand(CMD_CURRENT_PRESET, true);
    Unit()->SetPresetUsedFlags(payload);
    Unit()->ResetPresetNames();
    ProgressWindow::SetStatus(GetLanguageText(QStringLiteral("SID_UPLOAD_PARAMETER")));
    ProgressWindow::SetPosition(0);
    ProgressWindow::SetMaximum(Layout::CurrentBlocks);
    tmProcessShow->start();
}

void TfmMain::tmProcessShowTimer()
{
    tmProcessShow->stop();
    if (fmProcess && !fmProcess->isVisible())
        fmProcess->open();
}

void TfmMain::OnCurrentPresetReply(int n)
{
    CurrentPreset = n;
    Await(Awaited::PresetName, 0);
    SendProcedureCommand(CMD_READ_PRESET_NAME, 0, true);
}

void TfmMain::OnPresetNameReply(std::span<const std::uint8_t> payload)
{
    if (payload.size() < PresetNameSize)
        return;
    const int slot = payload[0];
    if (slot > LastPresetSlot)
        return;
    Unit()->SetPresetListName(slot + 1, payload);
    if (CurrentPreset == slot + 1)
        Unit()->SetPresetName(payload.subspan<1, Layout::PresetNameSize>());
    if (slot < LastPresetSlot) {
        Await(Awaited::PresetName, slot + 1);
        SendProcedureCommand(CMD_READ_PRESET_NAME, static_cast<std::uint8_t>(slot + 1), true);
    } else {
        Await(Awaited::ParamBlock, 0);
        SendProcedureCommand(CMD_READ_PARAM_BLOCK, 0, true);
    }
}

void TfmMain::OnParameterBlockReply(std::span<const std::uint8_t> payload)
{
    if (payload.size() < ParamBlockSize)
        return;
    // The image changes only with the last block, once every block of this
    // read is in: blocks are taken strictly in the order they were asked.
    Unit()->ReceiveCurrentBlock(payload);
    const int block = payload[0];
    if (block < LastParamBlock) {
        Await(Awaited::ParamBlock, block + 1);
        SendProcedureCommand(CMD_READ_PARAM_BLOCK, static_cast<std::uint8_t>(block + 1), true);
        ProgressWindow::SetPosition(block);
        return;
    }
    Await(Awaited::Nothing);
    ProgressWindow::SetPosition(Layout::CurrentBlocks);
    SendProcedureCommand(CMD_KEEPALIVE, false);
    CloseProgressWindow();
    RefreshControlsFromImage();
    tmInLevelDet->start();
    auto* link = Find<LBitmapButton>(QStringLiteral("rzbMenuLink"));
    if (link)
        link->setEnabled(true);
    if (auto* item = FindAction(QStringLiteral("Connect")))
        item->setEnabled(true);
    if (link) {
        link->SetDown(false);
        link->SetDown(true);
    }
}
