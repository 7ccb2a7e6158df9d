// The reply dispatcher: what each reply of the processor starts, and what
// an acknowledgement starts in each pending state.
#include "FMain.h"

#include "Commands.h"
#include "FLockPassWord.h"
#include "FNetwork.h"
#include "LUnitControl.h"
#include "ParameterImage.h"
#include "ProgressWindow.h"

#include <QTimer>

namespace {
// The shortest replies read here; the handlers check their own layouts.
constexpr std::size_t CurrentPresetSize = 1;
constexpr std::size_t PasswordReplySize = 2;

// BulkMode while a preset file is being sent.
constexpr int BulkFileLoad = 12;
}  // namespace

void TfmMain::WireReplies()
{
    connect(tmInLevelDet, &QTimer::timeout, this, &TfmMain::tmInLevelDetTimer, Qt::UniqueConnection);
    connect(tmLockPrompt, &QTimer::timeout, this, &TfmMain::tmLockPromptTimer, Qt::UniqueConnection);
    connect(tmProcessShow, &QTimer::timeout, this, &TfmMain::tmProcessShowTimer, Qt::UniqueConnection);
}

void TfmMain::ResetProcedureState()
{
    PendingState = 0;
    BulkMode = 0;
    UploadPresetIndex = 255;
    DownloadPresetIndex = 0;
    Awaiting = {};
    LockPromptDue = false;
    // Nothing of an interrupted chain may act on the next connection.
    tmLockPrompt->stop();
    tmInLevelDet->stop();
    CloseProgressWindow();
    if (fmLockPassWord)
        fmLockPassWord->Abandon();
}

void TfmMain::SendProcedureCommand(std::uint8_t code, bool noCoalesce)
{
    SendCommand(CM_QDR_CMD(GetDeviceId(), code), noCoalesce, FrameModeFramed);
}

void TfmMain::SendProcedureCommand(std::uint8_t code, std::uint8_t arg, bool noCoalesce)
{
    SendCommand(CM_QDR_CMD(GetDeviceId(), code, arg), noCoalesce, FrameModeFramed);
}

void TfmMain::RequestPresetFlags(bool noCoalesce)
{
    Await(Awaited::PresetFlags);
    SendProcedureCommand(CMD_PRESET_FLAGS, noCoalesce);
}

void TfmMain::CloseProgressWindow()
{
    tmProcessShow->stop();
    if (fmProcess && fmProcess->isVisible())
        fmProcess->close();
}

void TfmMain::OnDeviceReply(const QByteArray& frame)
{
    if (!UnitControl)
        return;  // not started up yet
    const LCmd reply(std::span(reinterpret_cast<const std::uint8_t*>(frame.constData()),
                               static_cast<std::size_t>(frame.size())),
                     FrameModeFramed);
    if (!reply.IsValid())
        return;
    if (reply.DeviceId() != DeviceId) {
        // Another processor answered: while the scan dialog is open this
        // gives up the attempt it is making.
        tmComScan->start();
        return;
    }
    const std::span<const std::uint8_t> payload = reply.Payload();
    // The slot or block number a reply carries, for the replies that have one.
    const int number = payload.empty() ? -1 : payload[0];

    switch (reply.Code()) {
    case CMD_ACK:
        OnAcknowledge();
        break;
    case CMD_HELLO:
        // Only the attempt's first answer connects; a repeated one would
        // start the procedure again in the middle of the read.
        if (Connecting == 1)
            OnHelloReply(payload);
        break;
    case CMD_IDENTITY:
        if (IsAwaiting(Awaited::Identity)) {
            if (fmNetwork)
                fmNetwork->SetConnectResult(1);
            OnIdentityReply(payload);
        }
        break;
    case CMD_CURRENT_PRESET:
        if (IsAwaiting(Awaited::CurrentPreset) && payload.size() >= CurrentPresetSize)
            OnCurrentPresetReply(payload[0]);
        break;
    case RPL_READ_EEPROM:
        if (IsAwaiting(Awaited::SystemBlock)) {
            Await(Awaited::Nothing);
            Unit()->SetSystemBlock(payload);
            RequestPresetUpload(UploadPresetIndex);
        }
        break;
    case CMD_PRESET_FLAGS:
        if (IsAwaiting(Awaited::PresetFlags))
            OnPresetFlagsReply(payload);
        break;
    case RPL_PARAM_BLOCK:
        if (IsAwaiting(Awaited::ParamBlock, number))
            OnParameterBlockReply(payload);
        break;
    case RPL_DOWNLOAD:
        if (IsAwaiting(Awaited::DownloadBlock, number)) {
            ProgressWindow::SetPosition(ProgressWindow::Position() + 1);
            OnDownloadBlockReply(payload);
        }
        break;
    case RPL_PRESET_BLOCK:
        if (IsAwaiting(Awaited::PresetBlock, number))
            OnPresetBlockReply(payload);
        break;
    case RPL_PRESET_NAME:
        if (IsAwaiting(Awaited::PresetName, number))
            OnPresetNameReply(payload);
        break;
    case CMD_LOCK_STATUS:
        if (IsAwaiting(Awaited::LockStatus))
            OnLockStatusReply(payload);
        break;
    case RPL_PASS_SUBMIT:
        // Kind 0 is the operation lock; the dialog takes only the answer to
        // a password it sent.
        if (payload.size() >= PasswordReplySize && payload[0] == 0 && fmLockPassWord)
            fmLockPassWord->SetReplyState(payload[1]);
        break;
    case CMD_LEVELS:
        // Meters show only a connected processor's levels.
        if (Connected == 0 || payload.size() < LevelReplySize)
            break;
        OnLevelReply(payload);
        if (BulkMode == BulkFileLoad && ProgressWindow::Position() > 10) {
            // The level reply after a preset file's last command ends the load.
            BulkMode = 0;
            SendProcedureCommand(CMD_KEEPALIVE, false);
            CloseProgressWindow();
        }
        break;
    default:
        break;
    }
}

void TfmMain::OnAcknowledge()
{
    const int state = PendingState;
    PendingState = 0;
    switch (state) {
    case 1:  // recall: read the recalled settings
        SetReplyTimeout(5000);
        Await(Awaited::ParamBlock, 0);
        SendProcedureCommand(CMD_READ_PARAM_BLOCK, 0, true);
        break;
    case 2:  // store: the name is in, store the preset
        PendingState = 9;
        SetReplyTimeout(10000);
        SendProcedureCommand(CMD_STORE_PRESET, static_cast<std::uint8_t>(CurrentPreset & 0xFF), true);
        ProgressWindow::SetPosition(1);
        break;
    case 9:  // store done
        ProgressWindow::SetPosition(ProgressWindow::Maximum());
        SendProcedureCommand(CMD_KEEPALIVE, false);
        CloseProgressWindow();
        tmInLevelDet->start();
        break;
    case 3:  // factory reset
    case 6:  // channel copy or link change
        SetReplyTimeout(5000);
        RequestPresetFlags(true);
        break;
    case 4:  // a preset selected for upload
        SetReplyTimeout(5000);
        Await(Awaited::PresetBlock, 0);
        SendProcedureCommand(CMD_READ_PRESET_BLOCK, 0, true);
        break;
    case 10:  // factory default before a download
        PendingState = 5;
        SendDownloadSystemBlock();
        break;
    case 5:
        DownloadNextPreset(DownloadPresetIndex);
        break;
    default:
        if (BulkMode == BulkFileLoad)
            ProgressWindow::SetPosition(ProgressWindow::Position() + 1);
        break;
    }
}

// ---- preset transfers ----------------------------------------------------------
// Nothing asks for these replies yet, so the dispatcher never reaches them.

void TfmMain::RequestPresetUpload(int) {}

void TfmMain::OnPresetBlockReply(std::span<const std::uint8_t>) {}

void TfmMain::OnDownloadBlockReply(std::span<const std::uint8_t>) {}

void TfmMain::DownloadNextPreset(int) {}

void TfmMain::SendDownloadSystemBlock() {}
