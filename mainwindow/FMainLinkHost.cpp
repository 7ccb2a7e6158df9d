// What the open link delivers to the window, and the traffic log it feeds.
#include "FMain.h"

#include "FHidData.h"
#include "FNetwork.h"

#include <QLabel>

void TfmMain::DeliverFrame(const QByteArray& frame, std::uint32_t elapsedMs)
{
    Dispatch(WM_DEVICE_FRAME, frame, 0, elapsedMs);
}

void TfmMain::DeliverLinkEvent(int code, int arg)
{
    // An event has no bytes; code and arg take the places where a frame passes 0 and elapsedMs.
    Dispatch(WM_DEVICE_EVENT, {}, code, arg);
}

void TfmMain::DeliverTrafficLine(const QString& line)
{
    AddTrafficLine(line);
}

void TfmMain::AddTrafficLine(const QString& line)
{
    trafficLog_.append(line);
    // One line enters per call, so dropping the oldest one holds the log at MaxLines.
    if (trafficLog_.size() > TfmHidData::MaxLines)
        trafficLog_.removeFirst();
    // While the window is hidden, the line goes only into trafficLog_.
    if (fmHidData && fmHidData->isVisible())
        fmHidData->AddLine(line);
}

void TfmMain::ShowLinkProgress(const QString& text)
{
    // Without fmNetwork the text is dropped, not kept.
    if (fmNetwork)
        fmNetwork->ShowNetworkState(text);
}
