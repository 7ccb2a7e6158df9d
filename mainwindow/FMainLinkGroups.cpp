// The link words of the channels, the copy of one channel's settings to
// another, the read-back after the grouping changed and the page-button
// captions that show who follows whom.
#include "FMain.h"

#include "Commands.h"
#include "LBitmapButton.h"
#include "LConnection.h"
#include "LUnitControl.h"
#include "ParameterImage.h"

#include <QTimer>

std::uint16_t TfmMain::GetLinkMask(int ch) const
{
    if (!IsValidChannel(ch))
        return 0;
    if (!UnitControl)
        return static_cast<std::uint16_t>(1u << SideBit(ch));
    return UnitControl->GetLinkWord(ch);
}

void TfmMain::SetLinkMask(int ch, std::uint16_t word)
{
    if (UnitControl)
        UnitControl->SetLink(ch, word);
}

void TfmMain::CopyChannel(int source, int destination, bool refresh, CopyInto into)
{
    if (source == destination || !IsValidChannel(source) || !IsValidChannel(destination) ||
        IsInputChannel(source) != IsInputChannel(destination) || !UnitControl)
        return;
    if (Connected) {
        // The processor copies; the image learns the result from the
        // read-back that the acknowledgement starts.
        if (refresh)
            if (LConnection* procedure = Procedure())
                procedure->AwaitAcknowledge(LConnection::AckState::ChannelCopy);
        SendCommand(CM_QDR_CMD(GetDeviceId(), CMD_COPY_CHANNEL, static_cast<std::uint8_t>(source),
                               static_cast<std::uint8_t>(destination)),
                    true, FrameModeFramed);
        return;
    }
    if (into == CopyInto::Channel) {
        UnitControl->CopyChannel(source, destination);
    } else {
        const std::uint16_t group = GetLinkGroup(destination);
        for (int bit = 0; bit < SideCount(destination); ++bit)
            if (group >> bit & 1u)
                UnitControl->CopyChannel(source, SideFirst(destination) + bit);
    }
    if (refresh)
        RefreshControlsFromImage();
}

void TfmMain::RefreshAfterLinkChange()
{
    if (!Connected) {
        RefreshControlsFromImage();
        return;
    }
    LConnection* procedure = Procedure();
    if (!procedure)
        return;
    // Level replies would mix with the read-back's; it starts the poll again.
    tmInLevelDet->stop();
    procedure->AwaitAcknowledge(LConnection::AckState::ChannelCopy);
    SendCommand(CM_QDR_CMD(GetDeviceId(), CMD_KEEPALIVE), true, FrameModeFramed);
    if (auto* link = FindControl(QStringLiteral("rzbMenuLink")))
        link->setFocus();
}

void TfmMain::UpdateMenuCaption(int master, int member)
{
    if (!IsValidChannel(master) || !IsValidChannel(member) || IsInputChannel(master) != IsInputChannel(member))
        return;
    auto* button = Find<LBitmapButton>(QStringLiteral("rzbMenu") + ChannelSuffix(member));
    if (!button)
        return;
    button->setText(master == member ? ChannelSuffix(member)
                                     : ChannelLetter(member) + QLatin1Char('=') + ChannelLetter(master));
}
