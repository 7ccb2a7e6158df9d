// What the channel editors draw from their controls and the image: the EQ
// parameter bar of the current band, the PEQ and cut-filter curves, the
// compressor and gate transfer plots, and the delay lines with their texts.
#include "FMain.h"

#include "EditorHandlers.h"

#include "ControlTag.h"
#include "CrossoverSlopes.h"
#include "Encodings.h"
#include "FMainFormats.h"
#include "FilterTables.h"
#include "LBitmapButton.h"
#include "LMyFFTDrawPhase.h"
#include "LTrackBar.h"
#include "LUnitControl.h"
#include "LUpDown.h"
#include "LValueEdit.h"
#include "LXYPlot.h"
#include "MyPEQAllpass.h"
#include "ParameterImage.h"
#include "Plot.h"
#include "UpdatingGuard.h"

#include <QLabel>

#include <algorithm>

namespace {

// Last step of the cut frequency bars, which run from 0 to 300; it must follow their range.
constexpr int FreqIndexMax = 300;

// The channel of a graph control: its Tag, when that names a channel.
int GraphChannel(const QWidget* graph)
{
    // A null pointer fails the cast as well, so callers may pass a missing graph and get -1.
    if (!qobject_cast<const LMyFFTDrawPhase*>(graph))
        return -1;
    const int ch = Tag(graph);
    return IsValidChannel(ch) ? ch : -1;
}

// A slope code or frequency index beyond the lists draws as the nearest
// one the editors can show.
int SlopeCodeShown(int code)
{
    // Code 0 is the bypassed filter and stays as it is; the highest one allowed is the last entry
    // of the table.
    return std::clamp(code, 0, FilterTables::SlopeCodes - 1);
}

int FreqIndexShown(int index)
{
    // An index of 350 in the image draws like 300. Only the drawing is limited, the image keeps
    // its value.
    return std::clamp(index, 0, FreqIndexMax);
}

}  // namespace

// ---- EQ parameter bar ------------------------------------------------------------

void TfmMain::ShowEqParams(int ch, bool enabled, double q, double gainDb, double freqHz)
{
    // While a refresh or another update is running, the bar is left alone.
    if (Updating != 0 || !IsValidChannel(ch))
        return;
    const QString s = ChannelSuffix(ch);
    auto* freqBar = Find<LTrackBar>(Named("isEqFreq", s));
    auto* qBar = Find<LTrackBar>(Named("isEqBw", s));
    auto* gainBar = Find<LTrackBar>(Named("isEqGain", s));
    auto* freqField = Find<LValueEdit>(Named("cvdEqFreq", s));
    auto* qField = Find<LValueEdit>(Named("cvdEqBw", s));
    auto* gainField = Find<LValueEdit>(Named("cvdEqGain", s));
    // All six controls or none: a partly built page is not changed at all.
    if (!freqBar || !qBar || !gainBar || !freqField || !qField || !gainField)
        return;

    // The bars' own change handling stays quiet while they are set.
    UpdatingGuard updating(*this);
    freqBar->SetPosition(HzToFreqIndex(freqHz));
    freqBar->setEnabled(enabled);
    // Shows the frequency as given, while the gain and Q texts below are made from the bar's
    // position after it was set. Those two therefore show the step the bar stands on, and their
    // text must come after SetPosition.
    freqField->setText(DisplayText::BarFrequency(freqHz));
    gainBar->SetPosition(GainDbToIndex(gainDb));
    gainBar->setEnabled(enabled);
    gainField->setText(DisplayText::EqGain(gainBar->Position()));
    qBar->SetPosition(QToIndex(q));
    qBar->setEnabled(enabled);
    qField->setText(DisplayText::EqQ(qBar->Position()));
}

// ---- curves ------------------------------------------------------------------------

void TfmMain::CalcPeqCurve(QWidget* graph)
{
    // The sections are worked out first and summed afterwards. On -1 the old sum stays on the
    // graph.
    const int c = CalcPeqSections(graph);
    if (c >= 0)
        CurvePage(c)->DrawSum(c);
}

void TfmMain::CalcChannelCurves(QWidget* graph)
{
    // Each part as far as its controls allow, as with the three calls.
    const bool peq = CalcPeqSections(graph) >= 0;
    // Each result is kept in its own variable so that all three calls run; joined directly with
    // ||, the first success would skip the others. The sum is then drawn once instead of three
    // times.
    const bool lowCut = CalcCutSections(graph, CutFilter::LowCut) >= 0;
    const bool highCut = CalcCutSections(graph, CutFilter::HighCut) >= 0;
    const int c = GraphChannel(graph);
    if (peq || lowCut || highCut)
        CurvePage(c)->DrawSum(c);
}

// Returns the channel whose sections were set, or -1 when something is missing. It draws the
// bands' blocks but leaves the sum to the caller, who may have more sections to set.
int TfmMain::CalcPeqSections(QWidget* graph)
{
    const int c = GraphChannel(graph);
    Plot* plot = CurvePage(c);
    auto* panel = Find<TMyPEQAllpass>(Named("peqPeq", ChannelSuffix(c)));
    if (c < 0 || !plot || !panel)
        return -1;
    // Sections from HighPassTotal on belong to the cut filters, so a panel with more bands must
    // not write into them.
    const int bands = std::min(panel->GetChannelNumber(), PlotSection::HighPassTotal);
    for (int i = 0; i < bands; ++i) {
        const double f = panel->GetFreqValue(i);
        const double g = panel->GetGainValue(i);
        const double q = panel->GetQValue(i);
        FilterSection* section = plot->Section(i);
        if (!section)
            return -1;
        // A bypassed band becomes a flat section with no gain instead of being skipped, otherwise
        // its former filter would stay in the sum.
        if (panel->GetBypassValue(i))
            SetSectionParams(*section, 0.0, f, q, FilterCode::Flat);
        else
            SetSectionParams(*section, g, f, q, FilterTables::PeqTypeToFilterCode(panel->GetTypeValue(i)));
        // A bypassed band's block still stands at its gain.
        plot->DrawSectionBlock(i, static_cast<float>(g), 1);
    }
    return c;
}

// Sets the sections of one cut without drawing the sum; the caller does that. An invalid channel
// is turned into -1 and ends without a plot.
void TfmMain::CalcCrossoverCurve(bool highPass, int slopeCode, double freqHz, int base, int channel)
{
    if (Plot* plot = CurvePage(IsValidChannel(channel) ? channel : -1))
        ::CalcCrossoverCurve(*plot, highPass, slopeCode, freqHz, base);
}

void TfmMain::CalcCutCurve(QWidget* graph, CutFilter filter)
{
    const int c = CalcCutSections(graph, filter);
    if (c >= 0)
        CurvePage(c)->DrawSum(c);
}

// Like CalcPeqSections, returns the channel or -1 and leaves the sum to the caller.
int TfmMain::CalcCutSections(QWidget* graph, CutFilter filter)
{
    const int c = GraphChannel(graph);
    if (c < 0 || !CurvePage(c) || !UnitControl)
        return -1;
    // The values come from the stored record, not from the bar and the list. That makes this the
    // way to draw a slope the list has no item for.
    const CrossoverRecord rec = UnitControl->GetCrossover(c);
    // A low cut lets the high frequencies pass, so it uses the record's high-pass half.
    const bool highPass = filter == CutFilter::LowCut;
    const int index = highPass ? rec.highPassFreq : rec.lowPassFreq;
    const int slope = highPass ? rec.highPassSlope : rec.lowPassSlope;
    const auto hz = static_cast<float>(FreqIndexToHz(FreqIndexShown(index)));
    // The base is the high-pass section for both filters; the first argument tells which of them
    // is meant.
    CalcCrossoverCurve(highPass, SlopeCodeShown(slope), hz, PlotSection::HighPassTotal, c);
    return c;
}

// ---- transfer plots ----------------------------------------------------------------

void TfmMain::ShowCompPlot(int ch)
{
    if (!IsOutputChannel(ch))
        return;
    const QString digit = ChannelLetter(ch);
    auto* threshold = Find<LTrackBar>(Named("isCompThresholdOut", digit));
    auto* knee = Find<LUpDown>(Named("udCompKneeOut", digit));
    auto* ratio = Find<LUpDown>(Named("udCompRatioOut", digit));
    if (!threshold || !knee || !ratio)
        return;

    // One threshold step is half a dB, so position -20 is -10 dB. A knee step is a whole dB.
    const float t = static_cast<float>(threshold->Position()) * 0.5f;
    const auto k = static_cast<float>(knee->Position());
    const int r = ratio->Position();
    // Both are heights above the threshold after compression: e at an input of 20 dB, f at the
    // upper end of the knee. Left at 0 they give a flat line at the threshold.
    float e = 0.0f;
    float f = 0.0f;
    // The limiter keeps the output at the threshold.
    if (r != ratio->Max()) {
        // The clamp keeps the table index valid whatever range the control has.
        const auto value =
            static_cast<float>(CompRatio::Value[static_cast<std::size_t>(std::clamp(r, 0, CompRatio::Count - 1))]);
        // With a threshold of -10, a knee of 4 and a ratio value of 2, e is 30 / 2 = 15 and f is 4
        // / 2 = 2. The curve then runs through (20, 5), (-6, -8), (-14, -14) and (-100, -100).
        e = (20.0f - t) / value;
        f = k / value;
    }
    if (auto* plot = Find<LXYPlot>(QStringLiteral("ipComp"))) {
        // AddXY appends, so the old points have to go first, also those seeded when the window was
        // created.
        plot->Clear(0);
        plot->AddXY(0, 20.0, double{t + e});
        plot->AddXY(0, double{t + k}, double{t + f});
        plot->AddXY(0, double{t - k}, double{t - k});
        plot->AddXY(0, -100.0, -100.0);
        plot->Clear(1);
        plot->AddXY(1, double{t} + 0.2, double{t} - 0.4);
    }
    if (auto* title = Find<QLabel>(QStringLiteral("lbCompName")))
        title->setText(QStringLiteral("Out ") + digit + QStringLiteral("  ") + GetLanguageText(QStringLiteral("SID_COMP")));
    if (auto* head = Find<QLabel>(QStringLiteral("lbHeadCompOut")))
        head->setText(QStringLiteral("Out ") + digit);
    // Set only once the controls were found, so after an early return it still names the channel
    // shown before.
    CompChannel = ch;
}

void TfmMain::ShowGatePlot(int ch)
{
    if (!IsInputChannel(ch))
        return;
    const QString letter = ChannelLetter(ch);
    auto* threshold = Find<LTrackBar>(Named("isGateThresholdIn", letter));
    if (!threshold)
        return;

    // Half a dB per step, as with the compressor.
    const double t = threshold->Position() * 0.5;
    if (auto* plot = Find<LXYPlot>(QStringLiteral("ipGate"))) {
        plot->Clear(0);
        plot->AddXY(0, 20.0, 20.0);
        plot->AddXY(0, t, t);
        // Same input, lowest output: this draws the upright edge of the gate. At a threshold of
        // -60 the line follows input = output down to (-60, -60) and then drops to (-60, -100).
        plot->AddXY(0, t, -100.0);
        plot->Clear(1);
        plot->AddXY(1, t + 0.2, t - 0.4);
    }
    if (auto* title = Find<QLabel>(QStringLiteral("lbGateName")))
        title->setText(QStringLiteral("In ") + letter + QStringLiteral("  ") + GetLanguageText(QStringLiteral("SID_GATE")));
    if (auto* head = Find<QLabel>(QStringLiteral("lbHeadGateIn")))
        head->setText(QStringLiteral("In ") + letter);
    GateChannel = ch;
}

// ---- delay lines -------------------------------------------------------------------

void TfmMain::ShowDelayLine(int ch)
{
    const QString s = ChannelSuffix(ch);
    if (s.isEmpty())
        return;
    auto* handle = FindControl(Named("imDelay", s));
    auto* line = Find<QLabel>(Named("lbDelayLine", s));
    auto* time = FindControl(Named("lbFftDelayTime", s));
    if (!handle || !line || !time)
        return;
    // The time text hangs on the handle's right edge, a quarter of its height down, so it has to
    // be placed again after every move of the handle.
    time->move(handle->x() + handle->width(), handle->y() + handle->height() / 4);
    // The line is text: its dashes are made from the distance the handle has moved from its start.
    line->setText(DelayLine::Dashes(handle->x() - DelayLine::Start));
}

void TfmMain::rzbUnit0Click(QObject* sender)
{
    auto* button = qobject_cast<LBitmapButton*>(sender);
    if (!button || !UnitControl)
        return;
    // The tag of these buttons is the unit, not a channel.
    const int unit = Tag(button);
    if (unit < DelayUnitMs || unit > DelayUnitFeet)
        return;
    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const QString s = ChannelSuffix(ch);
        auto* bar = Find<LTrackBar>(Named("isDelay", s));
        auto* field = Find<LValueEdit>(Named("cvdDelay", s));
        auto* time = Find<QLabel>(Named("lbFftDelayTime", s));
        if (!bar || !field || !time)
            return;
        // Only the wording changes; the bar keeps its position, so switching units does not alter
        // a delay.
        const QString text = DisplayText::Delay(bar->Position(), unit);
        field->setText(text);
        time->setText(text);
    }
    // Reached only when all channels were rewritten. During a refresh the texts still follow, but
    // the unit is not stored back.
    if (Updating == 0)
        UnitControl->SetDelayUnit(static_cast<std::uint16_t>(unit));
}
