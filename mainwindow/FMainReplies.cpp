// The window's side of the reply dispatch: frames go to the connection
// procedure, which asks the window, as its owner, for the road to the
// processor, the progress window and the unlock prompt.
#include "FMain.h"

#include "LLink.h"

#include "FLockPassWord.h"
#include "FNetwork.h"
#include "LCmd.h"
#include "ProgressWindow.h"

#include <QTimer>

LConnection* TfmMain::Procedure()
{
    // The procedure writes the image through the model, which exists from
    // FormCreate on.
    if (!ConnectionProcedure && UnitControl)
        ConnectionProcedure = std::make_unique<LConnection>(ProcedureOwner, *UnitControl);
    return ConnectionProcedure.get();
}

void TfmMain::WireReplies()
{
    connect(tmInLevelDet, &QTimer::timeout, this, &TfmMain::tmInLevelDetTimer, Qt::UniqueConnection);
    connect(tmLockPrompt, &QTimer::timeout, this, &TfmMain::tmLockPromptTimer, Qt::UniqueConnection);
    connect(tmProcessShow, &QTimer::timeout, this, &TfmMain::tmProcessShowTimer, Qt::UniqueConnection);
    connect(tmUpload, &QTimer::timeout, this, &TfmMain::tmUploadTimer, Qt::UniqueConnection);
}

void TfmMain::ResetProcedureState()
{
    if (LConnection* procedure = Procedure())
        procedure->Reset();
}

void TfmMain::OnDeviceReply(const QByteArray& frame)
{
    LConnection* procedure = Procedure();
    if (!procedure)
        return;  // not started up yet
    procedure->OnFrame(std::span(reinterpret_cast<const std::uint8_t*>(frame.constData()),
                                 static_cast<std::size_t>(frame.size())));
}

void TfmMain::RequestPresetFlags(bool noCoalesce)
{
    if (LConnection* procedure = Procedure())
        procedure->RequestPresetFlags(noCoalesce);
}

void TfmMain::tmLockPromptTimer()
{
    tmLockPrompt->stop();
    if (LConnection* procedure = Procedure())
        procedure->UnlockPromptTime();
}

void TfmMain::tmProcessShowTimer()
{
    tmProcessShow->stop();
    if (fmProcess && !fmProcess->isVisible())
        fmProcess->open();
}

// ---- the link, as the window keeps it --------------------------------------------

std::uint8_t FMainConnectionOwner::DeviceId() const
{
    return w_.GetDeviceId();
}

bool FMainConnectionOwner::IsConnecting() const
{
    return w_.Connecting == 1;
}

bool FMainConnectionOwner::IsConnected() const
{
    return w_.Connected != 0;
}

bool FMainConnectionOwner::LinkIsUsb() const
{
    return w_.Link && w_.Link->GetKind() == LLink::Kind::Usb;
}

void FMainConnectionOwner::Send(const LCmd& cmd, bool noCoalesce)
{
    w_.SendCommand(cmd, noCoalesce, FrameModeFramed);
}

void FMainConnectionOwner::SetReplyTimeout(int ms)
{
    w_.SetReplyTimeout(ms);
}

void FMainConnectionOwner::SetRetryCount(int count)
{
    w_.SetRetryCount(count);
}

void FMainConnectionOwner::SetKeepAliveSuspended(bool suspended)
{
    w_.SetKeepAliveSuspended(suspended);
}

void FMainConnectionOwner::ProcessorAnswered()
{
    if (fmNetwork)
        fmNetwork->SetConnectResult(1);
}

void FMainConnectionOwner::OtherDeviceAnswered()
{
    // While the scan dialog is open this gives up the attempt it is making.
    w_.tmComScan->start();
}

// ---- the unlock prompt -------------------------------------------------------------

void FMainConnectionOwner::ScheduleUnlockPrompt()
{
    w_.tmLockPrompt->start();
}

void FMainConnectionOwner::ShowUnlockPrompt()
{
    if (fmLockPassWord)
        fmLockPassWord->open();
}

void FMainConnectionOwner::UnlockAnswered(int result)
{
    if (fmLockPassWord)
        fmLockPassWord->SetReplyState(result);
}

void FMainConnectionOwner::WithdrawUnlockPrompt()
{
    w_.tmLockPrompt->stop();
    if (fmLockPassWord)
        fmLockPassWord->Abandon();
}

// ---- the progress window -----------------------------------------------------------

void FMainConnectionOwner::OpenProgress(std::string_view statusKey, int maximum)
{
    ProgressWindow::SetStatus(
        w_.GetLanguageText(QString::fromLatin1(statusKey.data(), static_cast<qsizetype>(statusKey.size()))));
    ProgressWindow::SetPosition(0);
    ProgressWindow::SetMaximum(maximum);
    // Shown from the event loop: the replies that follow are handled while
    // it is up.
    w_.tmProcessShow->start();
}

void FMainConnectionOwner::ShowProgress(int position)
{
    ProgressWindow::SetPosition(position);
}

void FMainConnectionOwner::CloseProgress()
{
    w_.tmProcessShow->stop();
    if (fmProcess && fmProcess->isVisible())
        fmProcess->close();
}
