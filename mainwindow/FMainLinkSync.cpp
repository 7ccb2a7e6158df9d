// Mirroring a change on one channel (strip, compressor, gate) into the
// controls of its link group. The model has already stored the value for the
// whole group and sent one command; these only bring the controls into step.
#include "FMain.h"

#include "EditorHandlers.h"

#include "Encodings.h"
#include "FMainFormats.h"
#include "LBitmapButton.h"
#include "LTrackBar.h"
#include "LUnitControl.h"
#include "LUpDown.h"
#include "LValueEdit.h"
#include "ParameterImage.h"
#include "UpdatingGuard.h"

#include <QLabel>

namespace {

// Calls write(channel) for every channel of the group word, in index
// order, until one answers false (a control it needs is missing).
template <typename Write>
void ForEachInGroup(int ch, std::uint16_t group, Write write)
{
    if (!IsValidChannel(ch))
        return;
    for (int bit = 0; bit < SideCount(ch); ++bit)
        if ((group >> bit & 1u) != 0 && !write(SideFirst(ch) + bit))
            return;
}

}  // namespace

// The same rule as the model's, so that the controls written are the
// channels whose values the setter stored.
std::uint16_t TfmMain::GetLinkGroup(int ch) const
{
    if (!IsValidChannel(ch))
        return 0;
    if (!UnitControl)
        return static_cast<std::uint16_t>(1u << SideBit(ch));
    return UnitControl->GetLinkGroup(ch);
}

void TfmMain::SyncLinkedGain(int ch, int position)
{
    UpdatingGuard updating(*this);
    const QString text = DisplayText::Gain(position);
    ForEachInGroup(ch, GetLinkGroup(ch), [&](int i) {
        const QString s = ChannelSuffix(i);
        auto* field = Find<LValueEdit>(Named("cvdGain", s));
        auto* twinField = Find<LValueEdit>(Named("cvdGainBackup", s));
        auto* bar = Find<LTrackBar>(Named("isGain", s));
        auto* twin = Find<LTrackBar>(Named("isGainBackup", s));
        if (!field || !twinField || !bar || !twin)
            return false;
        field->setText(text);
        twinField->setText(text);
        bar->SetPosition(position);
        twin->SetPosition(position);
        return true;
    });
}

void TfmMain::SyncLinkedDelay(int ch, int position, int handleLeft)
{
    UpdatingGuard updating(*this);
    const int unit = UnitControl ? int{UnitControl->GetDelayUnit()} : int{DelayUnitMs};
    const QString text = DisplayText::Delay(position, unit);
    ForEachInGroup(ch, GetLinkGroup(ch), [&](int i) {
        const QString s = ChannelSuffix(i);
        auto* handle = FindControl(Named("imDelay", s));
        auto* time = Find<QLabel>(Named("lbFftDelayTime", s));
        auto* line = Find<QLabel>(Named("lbDelayLine", s));
        auto* field = Find<LValueEdit>(Named("cvdDelay", s));
        auto* bar = Find<LTrackBar>(Named("isDelay", s));
        if (!handle || !time || !line || !field || !bar)
            return false;
        handle->move(handleLeft, handle->y());
        ShowDelayLine(i);
        field->setText(text);
        time->setText(text);
        bar->SetPosition(position);
        return true;
    });
}

// Button states raise no click, so Updating is left as it is.
void TfmMain::SyncLinkedPhase(int ch, bool inverted)
{
    const QString caption = GetLanguageText(inverted ? QStringLiteral("SID_PHASE_ON") : QStringLiteral("SID_PHASE_OFF"));
    ForEachInGroup(ch, GetLinkGroup(ch), [&](int i) {
        const QString s = ChannelSuffix(i);
        auto* button = Find<LBitmapButton>(Named("rzbPhase", s));
        auto* twin = Find<LBitmapButton>(Named("rzbPhaseBackup", s));
        if (!button || !twin)
            return false;
        button->SetDown(inverted);
        twin->SetDown(inverted);
        button->setText(caption);
        twin->setText(button->text());
        return true;
    });
}

void TfmMain::SyncLinkedMute(int ch, bool muted)
{
    ForEachInGroup(ch, GetLinkGroup(ch), [&](int i) {
        const QString s = ChannelSuffix(i);
        auto* button = Find<LBitmapButton>(Named("rzbMute", s));
        auto* twin = Find<LBitmapButton>(Named("rzbMuteBackup", s));
        if (!button || !twin)
            return false;
        button->SetDown(muted);
        twin->SetDown(muted);
        return true;
    });
}

namespace {

// One parameter column of the dynamics strips: its control, its field and
// how the field shows a position.
struct DynamicsColumn {
    const char* control;
    const char* field;
    QString (*text)(int);
    bool upDown;  // ratio and knee: the changed channel's own is left alone
};

constexpr DynamicsColumn CompColumns[] = {
    {"isCompThresholdOut", "cvdCompThresholdOut", DisplayText::Threshold, false},
    {"isCompAttackOut", "cvdCompAttackOut", DisplayText::CompTime, false},
    {"isCompReleaseOut", "cvdCompReleaseOut", DisplayText::CompTime, false},
    {"udCompRatioOut", "cvdCompRatioOut", DisplayText::Ratio, true},
    {"udCompKneeOut", "cvdCompKneeOut", DisplayText::Knee, true},
};

constexpr DynamicsColumn GateColumns[] = {
    {"isGateThresholdIn", "cvdGateThresholdIn", DisplayText::Threshold, false},
    {"isGateAttackIn", "cvdGateAttackIn", DisplayText::GateTime, false},
    {"isGateReleaseIn", "cvdGateReleaseIn", DisplayText::GateTime, false},
    {"isGateHoldIn", "cvdGateHoldIn", DisplayText::GateTime, false},
};

// Writes position and text of one column into every group channel of ch.
void SyncDynamics(TfmMain& w, int ch, const DynamicsColumn& column, int value)
{
    UpdatingGuard updating(w);
    const QString text = column.text(value);
    ForEachInGroup(ch, w.GetLinkGroup(ch), [&](int i) {
        const QString s = TfmMain::ChannelLetter(i);
        auto* field = w.Find<LValueEdit>(Named(column.field, s));
        if (!field)
            return false;
        if (column.upDown) {
            auto* upDown = w.Find<LUpDown>(Named(column.control, s));
            if (!upDown)
                return false;
            if (i == ch)
                return true;
            upDown->SetPosition(value);
        } else {
            auto* bar = w.Find<LTrackBar>(Named(column.control, s));
            if (!bar)
                return false;
            bar->SetPosition(value);
        }
        field->setText(text);
        return true;
    });
}

}  // namespace

void TfmMain::SyncLinkedComp(int ch, int parameter, int value)
{
    if (!IsValidChannel(ch) || IsInputChannel(ch) || parameter < 0 || parameter >= int{std::size(CompColumns)})
        return;
    SyncDynamics(*this, ch, CompColumns[parameter], value);
}

void TfmMain::SyncLinkedGate(int ch, int parameter, int value)
{
    if (!IsValidChannel(ch) || !IsInputChannel(ch) || parameter < 0 || parameter >= int{std::size(GateColumns)})
        return;
    SyncDynamics(*this, ch, GateColumns[parameter], value);
}
