// The end of the program: the exit dialog's answer, the goodbye to the
// processor and the close of the window.
#include "FMain.h"

#include "Commands.h"
#include "FExit.h"
#include "LCmd.h"
#include "TrafficLine.h"

#include <QCloseEvent>
#include <QTimer>

void TfmMain::ConfirmExit()
{
    const LCmd goodbye = CM_QDR_CMD(GetDeviceId(), CMD_GOODBYE);
    SendCommand(goodbye, true, FrameModeFramed);
    ExitConfirmed = 1;
    if (!Link || !Link->IsOpen()) {
        close();
        return;
    }
    // The link is closed only once it has written the goodbye (its traffic
    // line says so), or when the wait runs out.
    GoodbyeLine = QString::fromStdString(TrafficLine("", EncodeFrame(goodbye, FrameModeFramed)));
    if (!tmExitWait) {
        tmExitWait = new QTimer(this);
        tmExitWait->setObjectName(QStringLiteral("tmExitWait"));
        tmExitWait->setSingleShot(true);
        tmExitWait->setInterval(ExitWaitMs);
        connect(tmExitWait, &QTimer::timeout, this, [this] { close(); });
    }
    tmExitWait->start();
}

void TfmMain::CancelExit()
{
    ExitConfirmed = 0;
}

void TfmMain::NoteLinkWrite(const QString& line)
{
    if (tmExitWait && tmExitWait->isActive() && !GoodbyeLine.isEmpty() && line.endsWith(GoodbyeLine))
        close();
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    // Only the exit dialog's confirmation lets the window close; the
    // confirmed close does not show the dialog again.
    if (ExitConfirmed != 1) {
        if (fmExit) {
            fmExit->show();
            fmExit->raise();
            fmExit->activateWindow();
        }
        event->ignore();
        return;
    }
    if (tmExitWait)
        tmExitWait->stop();
    // Closing still writes a goodbye the link was given and has not written.
    CloseTransport();
    event->accept();
}
