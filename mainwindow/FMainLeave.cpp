// Ending a connection on the user's request: nothing that waits for the
// link is dropped, the goodbye comes last, and the link closes once it has
// written it.
#include "FMain.h"

#include "Commands.h"
#include "LCmd.h"

#include <QTimer>

void TfmMain::Leave(bool goodbye, AfterLeave then)
{
    if (Leaving) {
        if (then == AfterLeave::CloseWindow)
            Leaving = then;
        return;
    }
    Leaving = then;
    // Nothing new joins the queue behind the goodbye.
    tmInLevelDet->stop();
    if (goodbye)
        SendCommand(CM_QDR_CMD(GetDeviceId(), CMD_GOODBYE), true, FrameModeFramed);
    if (!Link || !Link->IsOpen()) {
        FinishLeaving();
        return;
    }
    setEnabled(false);
    setCursor(Qt::WaitCursor);
    Link->Drain();
}

void TfmMain::DeliverLinkDrained()
{
    if (Leaving)
        FinishLeaving();
}

void TfmMain::FinishLeaving()
{
    if (!Leaving)
        return;
    const AfterLeave then = *Leaving;
    Leaving.reset();
    unsetCursor();
    setEnabled(true);
    if (then == AfterLeave::CloseWindow) {
        close();
        return;
    }
    DisconnectNow();
}
