// The end of the program: the exit dialog's answer and the close of the
// window once the connection has been left.
#include "FMain.h"

#include "FExit.h"

#include <QCloseEvent>

void TfmMain::ConfirmExit()
{
    ExitConfirmed = 1;
    Leave(true, AfterLeave::CloseWindow);
}

void TfmMain::CancelExit()
{
    ExitConfirmed = 0;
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
    // A close request while the link still drains (the close box after
    // Exit) waits for it too: closing now would drop what waits.
    if (IsLeaving()) {
        Leave(true, AfterLeave::CloseWindow);
        event->ignore();
        return;
    }
    CloseTransport();
    event->accept();
}
