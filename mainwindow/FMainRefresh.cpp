// The refresh of every control from the parameter image, framed by the
// band selection (FMainBandSelection.cpp). The controls are written while Updating is set,
// so that their change handling neither stores nor sends; the curves are
// computed afterwards. A control that cannot be found ends the refresh where
// it stands. A value of the image that picks a position, a list item or a
// table entry is brought to the nearest one the control can show.
#include "FMain.h"

#include "EditorHandlers.h"

#include "Encodings.h"
#include "FLinkSel.h"
#include "FMainFormats.h"
#include "FTest.h"
#include "LBitmapButton.h"
#include "LMyFFTDrawPhase.h"
#include "LTrackBar.h"
#include "LUnitControl.h"
#include "LUpDown.h"
#include "LValueEdit.h"
#include "MyPEQAllpass.h"
#include "ParameterImage.h"
#include "UpdatingGuard.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int FreqIndexMax = 300;
constexpr int PeqGainMax = 240;     // gain words of a band, 120 = 0 dB
constexpr int PeqQIndexMax = 100;
const QColor ButtonFace(212, 208, 200);

// Sets a track bar to the position, brought into its range first, and
// gives back what it shows.
int PlaceBar(LTrackBar& bar, int position)
{
    const int shown = std::clamp(position, bar.minimum(), std::max(bar.minimum(), bar.maximum()));
    bar.SetPosition(shown);
    return shown;
}

int PlaceUpDown(LUpDown& upDown, int position)
{
    upDown.SetPosition(std::clamp(position, upDown.Min(), std::max(upDown.Min(), upDown.Max())));
    return upDown.Position();
}

// One pass of the refresh over the controls; each step answers false when
// it missed a control, which ends the pass.
class ImageToControls
{
public:
    ImageToControls(TfmMain& window, const LUnitControl& unit) : w_(window), unit_(unit) {}

    bool Run();

private:
    template <typename T>
    T* Get(const char* prefix, const QString& suffix) const
    {
        return w_.Find<T>(Named(prefix, suffix));
    }

    bool PresetFields();
    bool Input(int ch);
    bool Output(int ch);
    bool Name(int ch);
    bool Peq(int ch);
    bool Gate(int ch);
    bool Cut(int ch, bool low);
    bool Routing(int ch);
    bool Comp(int ch);
    bool Strip(int ch);
    bool Gain(int ch);
    bool Polarity(int ch);
    bool Delay(int ch);
    bool Mute(int ch);
    bool EqBypass(int ch);
    bool DelayUnit();

    TfmMain& w_;
    const LUnitControl& unit_;
};

bool ImageToControls::Run()
{
    if (!PresetFields())
        return false;
    // Every overlay copy is stale.
    for (int g = 0; g < TfmMain::GraphCount; ++g)
        w_.OverlayDirty[static_cast<std::size_t>(g)] = g < Layout::Inputs ? 0x000F
                                                      : g < Layout::Channels ? 0x00FF
                                                                             : 0x0FFF;
    w_.ShowGainPageCurves();

    for (int ch = 0; ch < Layout::Inputs; ++ch)
        if (!Input(ch))
            return false;
    for (int ch = Layout::Inputs; ch < Layout::Channels; ++ch)
        if (!Output(ch))
            return false;
    if (!DelayUnit())
        return false;
    if (fmTest)
        fmTest->ShowTestSignal(unit_.GetTestSignal(), unit_.GetSineFrequency());
    auto* matrix = w_.FindControl(QStringLiteral("pbMatrix"));
    if (!matrix)
        return false;
    matrix->update();
    // The link dialog's grid keeps the grouping the captions and overlay
    // buttons show; it does not exist yet during the start-up refresh.
    if (fmLinkSel) {
        fmLinkSel->UpdateMasterChannels();
        fmLinkSel->UpdateMemberCaptions();
    }
    for (int ch = 0; ch < Layout::Channels; ++ch)
        w_.ShowDelayLine(ch);
    return true;
}

bool ImageToControls::PresetFields()
{
    auto* number = w_.Find<QLabel>(QStringLiteral("lbPstNum"));
    auto* name = w_.Find<QLabel>(QStringLiteral("lbPstName"));
    if (!number || !name)
        return false;
    const int preset = std::clamp(w_.CurrentPreset, 0, Layout::PresetSlots);
    number->setText(DisplayText::PresetNumber(preset));
    name->setText(DisplayText::StoredName(unit_.GetPresetName()));
    return true;
}

bool ImageToControls::Input(int ch)
{
    if (!Name(ch) || !Peq(ch) || !Gate(ch))
        return false;
    if (ch == 0 && w_.FirstRefresh == 0)
        w_.ShowGatePlot(ch);
    return Cut(ch, true) && Cut(ch, false) && Strip(ch);
}

bool ImageToControls::Output(int ch)
{
    if (!Name(ch) || !Routing(ch) || !Cut(ch, true) || !Cut(ch, false) || !Peq(ch) || !Comp(ch))
        return false;
    if (ch == Layout::Inputs && w_.FirstRefresh == 0)
        w_.ShowCompPlot(ch);
    return Strip(ch);
}

// Gain, polarity, delay, mute, the curve flag and the EQ bypass text.
bool ImageToControls::Strip(int ch)
{
    if (!Gain(ch) || !Polarity(ch) || !Delay(ch))
        return false;
    if (fmLinkSel)
        fmLinkSel->ApplyLinkMask(ch, unit_.GetLinkWord(ch));
    if (!Mute(ch))
        return false;
    w_.SetCurveDirty(ch);
    return EqBypass(ch);
}

bool ImageToControls::Name(int ch)
{
    const QString s = TfmMain::ChannelSuffix(ch);
    auto* label = Get<QLabel>("lbMatrixChName", s);
    auto* page = w_.FindControl(Named("rzbMenu", s));
    if (!label || !page)
        return false;
    const QString text = DisplayText::StoredName(unit_.GetChannelName(ch));
    label->setText(text);
    page->setToolTip(text);
    return true;
}

bool ImageToControls::Peq(int ch)
{
    auto* panel = Get<TMyPEQAllpass>("peqPeq", TfmMain::ChannelSuffix(ch));
    if (!panel)
        return false;
    panel->SetNowIndex(0);
    const int lastType = std::max(panel->TypeCount() - 1, 0);
    for (int b = 0; b < BandCount(ch); ++b) {
        const PeqBand band = unit_.GetPeqBand(ch, b);
        const int freq = std::clamp<int>(band.freq, 0, FreqIndexMax);
        const int gain = std::clamp<int>(band.gain, 0, PeqGainMax);
        const int q = std::clamp<int>(band.q, 0, PeqQIndexMax);
        const int type = std::clamp<int>(band.type, 0, lastType);
        panel->SetEqParamValue(b, FreqIndexToHz(freq), q, (gain - 120) * 0.1, type, unit_.GetPeqBandBypass(ch, b));
    }
    return true;
}

bool ImageToControls::Gate(int ch)
{
    const QString l = TfmMain::ChannelLetter(ch);
    auto* threshold = Get<LTrackBar>("isGateThresholdIn", l);
    auto* attack = Get<LTrackBar>("isGateAttackIn", l);
    auto* release = Get<LTrackBar>("isGateReleaseIn", l);
    auto* hold = Get<LTrackBar>("isGateHoldIn", l);
    auto* thresholdText = Get<LValueEdit>("cvdGateThresholdIn", l);
    auto* attackText = Get<LValueEdit>("cvdGateAttackIn", l);
    auto* releaseText = Get<LValueEdit>("cvdGateReleaseIn", l);
    auto* holdText = Get<LValueEdit>("cvdGateHoldIn", l);
    if (!threshold || !attack || !release || !hold || !thresholdText || !attackText || !releaseText || !holdText)
        return false;
    const GateRecord rec = unit_.GetGate(ch);
    // The image counts the threshold from the bar's minimum.
    thresholdText->setText(DisplayText::Threshold(PlaceBar(*threshold, rec.threshold + threshold->minimum())));
    attackText->setText(DisplayText::GateTime(PlaceBar(*attack, rec.attack)));
    releaseText->setText(DisplayText::GateTime(PlaceBar(*release, rec.release)));
    holdText->setText(DisplayText::GateTime(PlaceBar(*hold, rec.hold)));
    return true;
}

// The low cut is the high-pass filter, the high cut the low-pass one.
bool ImageToControls::Cut(int ch, bool low)
{
    const QString s = TfmMain::ChannelSuffix(ch);
    auto* bar = Get<LTrackBar>(low ? "isLowCutFreq" : "isHighCutFreq", s);
    auto* field = Get<LValueEdit>(low ? "cvdLowCutFreq" : "cvdHighCutFreq", s);
    auto* slopes = Get<QComboBox>(low ? "rzcLowCutSlop" : "rzcHighCutSlop", s);
    auto* bypass = Get<LBitmapButton>(low ? "rzbLowCutBypass" : "rzbHighCutBypass", s);
    if (!bar || !field || !slopes || !bypass)
        return false;
    const CrossoverRecord rec = unit_.GetCrossover(ch);
    const int position = PlaceBar(*bar, low ? rec.highPassFreq : rec.lowPassFreq);
    field->setText(DisplayText::CutFrequency(FreqIndexToHz(position)));
    const int code = low ? rec.highPassSlope : rec.lowPassSlope;
    // A bypassed filter keeps the slope its list shows.
    if (code == 0) {
        bypass->SetDown(true);
        return true;
    }
    // A code the list does not hold leaves it with no item: the editors then
    // neither store nor send the filter until a slope is picked.
    slopes->setCurrentIndex(code <= slopes->count() ? code - 1 : -1);
    bypass->SetDown(false);
    return true;
}

bool ImageToControls::Routing(int ch)
{
    const QString digit = TfmMain::ChannelLetter(ch);
    const std::uint16_t word = unit_.GetMatrix(ch);
    for (int in = 0; in < Layout::Inputs; ++in) {
        auto* button = w_.Find<LBitmapButton>(QStringLiteral("rzb") + TfmMain::ChannelLetter(in) +
                                              QStringLiteral("MatrixOut") + digit);
        if (!button)
            return false;
        button->SetDown((word >> in & 1u) != 0);
    }
    return true;
}

bool ImageToControls::Comp(int ch)
{
    const QString d = TfmMain::ChannelLetter(ch);
    auto* threshold = Get<LTrackBar>("isCompThresholdOut", d);
    auto* ratio = Get<LUpDown>("udCompRatioOut", d);
    auto* attack = Get<LTrackBar>("isCompAttackOut", d);
    auto* release = Get<LTrackBar>("isCompReleaseOut", d);
    auto* knee = Get<LUpDown>("udCompKneeOut", d);
    auto* thresholdText = Get<LValueEdit>("cvdCompThresholdOut", d);
    auto* ratioText = Get<LValueEdit>("cvdCompRatioOut", d);
    auto* attackText = Get<LValueEdit>("cvdCompAttackOut", d);
    auto* releaseText = Get<LValueEdit>("cvdCompReleaseOut", d);
    auto* kneeText = Get<LValueEdit>("cvdCompKneeOut", d);
    if (!threshold || !ratio || !attack || !release || !knee || !thresholdText || !ratioText || !attackText ||
        !releaseText || !kneeText)
        return false;
    const CompRecord rec = unit_.GetComp(ch);
    thresholdText->setText(DisplayText::Threshold(PlaceBar(*threshold, rec.threshold + threshold->minimum())));
    ratioText->setText(DisplayText::Ratio(PlaceUpDown(*ratio, rec.ratio)));
    attackText->setText(DisplayText::CompTime(PlaceBar(*attack, rec.attack)));
    releaseText->setText(DisplayText::CompTime(PlaceBar(*release, rec.release)));
    kneeText->setText(DisplayText::Knee(PlaceUpDown(*knee, rec.knee)));
    return true;
}

// Both gain strips of the channel show the same: its page and the gain page.
bool ImageToControls::Gain(int ch)
{
    const QString s = TfmMain::ChannelSuffix(ch);
    auto* bar = Get<LTrackBar>("isGain", s);
    auto* twin = Get<LTrackBar>("isGainBackup", s);
    auto* field = Get<LValueEdit>("cvdGain", s);
    auto* twinField = Get<LValueEdit>("cvdGainBackup", s);
    if (!bar || !twin || !field || !twinField)
        return false;
    const int position = PlaceBar(*bar, unit_.GetGain(ch) + bar->minimum());
    twin->SetPosition(position);
    field->setText(DisplayText::Gain(position));
    twinField->setText(DisplayText::Gain(position));
    return true;
}

bool ImageToControls::Polarity(int ch)
{
    const QString s = TfmMain::ChannelSuffix(ch);
    auto* button = Get<LBitmapButton>("rzbPhase", s);
    auto* twin = Get<LBitmapButton>("rzbPhaseBackup", s);
    if (!button || !twin)
        return false;
    const bool inverse = unit_.GetPolarity(ch);
    const QString caption = w_.GetLanguageText(inverse ? QStringLiteral("SID_PHASE_ON") : QStringLiteral("SID_PHASE_OFF"));
    button->SetDown(inverse);
    twin->SetDown(inverse);
    button->setText(caption);
    twin->setText(caption);
    return true;
}

// The handle stands along its line by the delay; the texts come with the unit.
bool ImageToControls::Delay(int ch)
{
    const QString s = TfmMain::ChannelSuffix(ch);
    auto* bar = Get<LTrackBar>("isDelay", s);
    auto* handle = w_.FindControl(Named("imDelay", s));
    auto* line = w_.FindControl(Named("lbDelayLine", s));
    if (!bar || !handle || !line)
        return false;
    const int position = PlaceBar(*bar, unit_.GetDelay(ch));
    handle->move(DelayLine::HandleLeft(position, bar->maximum(), line->width()), handle->y());
    return true;
}

bool ImageToControls::Mute(int ch)
{
    const QString s = TfmMain::ChannelSuffix(ch);
    auto* button = Get<LBitmapButton>("rzbMute", s);
    auto* twin = Get<LBitmapButton>("rzbMuteBackup", s);
    if (!button || !twin)
        return false;
    const bool muted = unit_.GetMute(ch);
    button->SetDown(muted);
    twin->SetDown(muted);
    return true;
}

bool ImageToControls::EqBypass(int ch)
{
    const QString s = TfmMain::ChannelSuffix(ch);
    auto* graph = Get<LMyFFTDrawPhase>("fftDraw", s);
    if (!graph || !w_.FindControl(Named("vrbEqBypass", s)))
        return false;
    const bool bypassed = (unit_.GetEqBypassBits(ch) >> SideBit(ch) & 1u) != 0;
    graph->DrawTextA(graph->width() / 3, graph->height() / 4, 60, ButtonFace, QStringLiteral("Times New Roman"),
                     bypassed ? QStringLiteral("BYPASS") : QString());
    return true;
}

// Pressed and clicked, the unit's button writes every delay text.
bool ImageToControls::DelayUnit()
{
    const int unit = std::clamp<int>(unit_.GetDelayUnit(), DelayUnitMs, DelayUnitFeet);
    auto* button = w_.Find<LBitmapButton>(QStringLiteral("rzbUnit%1").arg(unit));
    if (!button)
        return false;
    button->SetDown(true);
    w_.rzbUnit0Click(button);
    return true;
}

}  // namespace

void TfmMain::RefreshControlsFromImage()
{
    ResetPeqSelection();
    if (!UnitControl)
        return;
    {
        UpdatingGuard updating(*this);
        if (!ImageToControls(*this, *UnitControl).Run())
            return;
    }

    for (int ch = 0; ch < Layout::Channels; ++ch) {
        auto* graph = Find<LMyFFTDrawPhase>(QStringLiteral("fftDraw") + ChannelSuffix(ch));
        if (!graph)
            return;
        CalcChannelCurves(graph);
    }
    SelectFirstPeqBand();
    if (CurrentPage == PageGain)
        ShowGainPageCurves();
    else
        ShowChannelPageCurves(CurrentPage);
}
