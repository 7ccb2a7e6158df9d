// The low cut (high-pass) and high cut (low-pass) editors of every channel
// page: frequency bar, slope list and bypass button. A frequency step
// redraws through tmHpLpCurve; a slope or bypass change redraws at once.
#include "FMain.h"

#include "EditorHandlers.h"

#include "ControlTag.h"
#include "Encodings.h"
#include "FMainFormats.h"
#include "LBitmapButton.h"
#include "LMyFFTDrawPhase.h"
#include "LTrackBar.h"
#include "LUnitControl.h"
#include "LValueEdit.h"
#include "ParameterImage.h"
#include "Plot.h"

#include <QComboBox>
#include <QEvent>
#include <QTimer>

#include <optional>

namespace {

// Control names without the channel suffix, so one pair of tables serves all channels. They must
// agree with the names given when the page is built.
struct CutControls {
    const char* bar;
    const char* field;
    const char* slopes;
    const char* bypass;
};
constexpr CutControls LowCutNames{"isLowCutFreq", "cvdLowCutFreq", "rzcLowCutSlop", "rzbLowCutBypass"};
constexpr CutControls HighCutNames{"isHighCutFreq", "cvdHighCutFreq", "rzcHighCutSlop", "rzbHighCutBypass"};

// Returns a reference to a constant that lives as long as the program, so callers may keep it.
const CutControls& NamesOf(TfmMain::CutFilter filter)
{
    return filter == TfmMain::CutFilter::LowCut ? LowCutNames : HighCutNames;
}

// The slope a filter's editor stands for: 0 while bypassed, else the list
// item + 1. None while the list shows no item (the image held a code the
// list does not have): such a filter is neither stored nor sent.
std::optional<int> EditorSlopeCode(const LBitmapButton& bypass, const QComboBox& slopes)
{
    // Asked first, so a bypassed filter has a code even when the list shows no item.
    if (bypass.Down())
        return 0;
    const int item = slopes.currentIndex();
    if (item < 0 || item >= slopes.count())
        return std::nullopt;
    // The shift keeps 0 free for bypass: the first item is code 1.
    return item + 1;
}

// Puts this filter's index and slope into the channel's record.
void PutFilter(CrossoverRecord& rec, TfmMain::CutFilter filter, int position, int slope)
{
    // Only this filter's two values are replaced. The record passed in must already hold the
    // channel's current values, or the other filter's half would be wrong.
    if (filter == TfmMain::CutFilter::LowCut) {
        rec.highPassFreq = static_cast<std::uint16_t>(position);
        rec.highPassSlope = static_cast<std::uint8_t>(slope);
    } else {
        rec.lowPassFreq = static_cast<std::uint16_t>(position);
        rec.lowPassSlope = static_cast<std::uint8_t>(slope);
    }
}

// The whole record is handed over, but through the setter of the changed filter.
void StoreFilter(LUnitControl& unit, TfmMain::CutFilter filter, int ch, const CrossoverRecord& rec)
{
    if (filter == TfmMain::CutFilter::LowCut)
        unit.SetHighPass(ch, rec);
    else
        unit.SetLowPass(ch, rec);
}

// Names the section whose block is labelled. It is not the base for CalcCrossoverCurve, which gets
// HighPassTotal for both filters.
int SectionOf(TfmMain::CutFilter filter)
{
    return filter == TfmMain::CutFilter::LowCut ? PlotSection::HighPassTotal : PlotSection::LowPassTotal;
}

// Only the frequency is shown beside a cut filter's block.
constexpr int FrequencyOnly = 5;

// A wheel over a slope list never changes a slope.
class WheelSwallower : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true keeps the event from the list, and accepting it keeps Qt from passing it on
    // to the parent widget. Other events take the normal way.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel) {
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Shared bodies of the paired handlers; the window's members stay the
// entry points the controls are wired to.
void FreqChanged(TfmMain& w, QObject* sender, TfmMain::CutFilter filter)
{
    // Null means there is no bar change to act on.
    auto* bar = ChangedBar(w, sender);
    if (!bar)
        return;
    const int ch = Tag(bar);
    const QString s = TfmMain::ChannelSuffix(ch);
    const CutControls& n = NamesOf(filter);
    auto* field = w.Find<LValueEdit>(Named(n.field, s));
    auto* slopes = w.Find<QComboBox>(Named(n.slopes, s));
    auto* bypass = w.Find<LBitmapButton>(Named(n.bypass, s));
    if (s.isEmpty() || !field || !slopes || !bypass)
        return;

    const int position = bar->Position();
    const double hz = FreqIndexToHz(position);
    // Written before the slope is looked at, so the text follows the bar even when the filter
    // can't be stored.
    field->setText(DisplayText::BarFrequency(hz));
    const std::optional<int> slope = EditorSlopeCode(*bypass, *slopes);
    if (!slope)
        return;

    // Read, change, write back: the record also holds the other cut of this channel, which must
    // survive.
    CrossoverRecord rec = w.UnitControl->GetCrossover(ch);
    PutFilter(rec, filter, position, *slope);
    // One slot for the window, overwritten by each step, so the timer draws the latest position
    // and not each one on the way.
    TfmMain::CurveChange& pending = w.PendingCurveChange;
    pending.channel = ch;
    pending.freq = static_cast<float>(hz);
    pending.slope = *slope;
    // 1 stands for the high-pass and 0 for the low-pass; tmHpLpCurveTimer compares with 1.
    pending.kind = filter == TfmMain::CutFilter::LowCut ? 1 : 0;
    if (w.tmHpLpCurve)
        w.tmHpLpCurve->start();
    StoreFilter(*w.UnitControl, filter, ch, rec);
}

// Shared by the slope list and the bypass button. Both lead to one slope code, so it doesn't
// matter which of them changed.
void SlopeOrBypassChanged(TfmMain& w, int ch, TfmMain::CutFilter filter)
{
    if (!w.UnitControl)
        return;
    const QString s = TfmMain::ChannelSuffix(ch);
    const CutControls& n = NamesOf(filter);
    auto* bar = w.Find<LTrackBar>(Named(n.bar, s));
    auto* slopes = w.Find<QComboBox>(Named(n.slopes, s));
    auto* bypass = w.Find<LBitmapButton>(Named(n.bypass, s));
    Plot* plot = w.CurvePage(ch);
    LMyFFTDrawPhase* graph = w.Graph(ch);
    if (s.isEmpty() || !bar || !slopes || !bypass || !plot || !graph)
        return;

    const std::optional<int> slope = EditorSlopeCode(*bypass, *slopes);
    const int position = bar->Position();
    if (slope) {
        // Uses the controls' values, because the record is updated only further down and still
        // holds the old slope here.
        w.CalcCrossoverCurve(filter == TfmMain::CutFilter::LowCut, *slope, FreqIndexToHz(position),
                             PlotSection::HighPassTotal, ch);
    } else {
        // Nothing to store: the graph keeps showing what the image holds.
        w.CalcCutCurve(graph, filter);
    }
    // The label and the sum follow the new section values, and the graph is updated last so that
    // it shows both.
    plot->ShowSectionParam(FrequencyOnly, SectionOf(filter), 0.0f, 0.0f, true);
    plot->DrawSum(ch);
    graph->UpdateCurvePage();

    // During a refresh the curve is drawn but not stored, as the controls are then being set from
    // the image itself.
    if (!slope || w.Updating != 0)
        return;
    CrossoverRecord rec = w.UnitControl->GetCrossover(ch);
    PutFilter(rec, filter, position, *slope);
    StoreFilter(*w.UnitControl, filter, ch, rec);
}

}  // namespace

// Despite the InA in their names, these handlers serve all channels; the channel comes from the
// sender's tag.
void TfmMain::isLowCutFreqInAChange(QObject* sender)
{
    FreqChanged(*this, sender, CutFilter::LowCut);
}

void TfmMain::isHighCutFreqInAChange(QObject* sender)
{
    FreqChanged(*this, sender, CutFilter::HighCut);
}

void TfmMain::rzcLowCutSlopInAChange(QObject* sender)
{
    // The cast is only a test: a null sender or another kind of object is turned away before its
    // tag is read as a channel.
    if (qobject_cast<QComboBox*>(sender))
        SlopeOrBypassChanged(*this, Tag(sender), CutFilter::LowCut);
}

void TfmMain::rzcHighCutSlopInAChange(QObject* sender)
{
    if (qobject_cast<QComboBox*>(sender))
        SlopeOrBypassChanged(*this, Tag(sender), CutFilter::HighCut);
}

void TfmMain::rzbLowCutBypassInAClick(QObject* sender)
{
    if (qobject_cast<LBitmapButton*>(sender))
        SlopeOrBypassChanged(*this, Tag(sender), CutFilter::LowCut);
}

void TfmMain::rzbHighCutBypassInAClick(QObject* sender)
{
    if (qobject_cast<LBitmapButton*>(sender))
        SlopeOrBypassChanged(*this, Tag(sender), CutFilter::HighCut);
}

void TfmMain::tmHpLpCurveTimer()
{
    // Stopped first, so one start leads to one redraw even if the timer is a repeating one.
    tmHpLpCurve->stop();
    // The slope and frequency were noted at the time of the step; the controls are not read again
    // here.
    const CurveChange c = PendingCurveChange;
    Plot* plot = CurvePage(IsValidChannel(c.channel) ? c.channel : -1);
    if (!plot)
        return;
    const bool highPass = c.kind == 1;
    // From here on the same steps as after a slope change: section, label, sum, graph.
    CalcCrossoverCurve(highPass, c.slope, c.freq, PlotSection::HighPassTotal, c.channel);
    plot->ShowSectionParam(FrequencyOnly, highPass ? PlotSection::HighPassTotal : PlotSection::LowPassTotal, 0.0f,
                           0.0f, true);
    plot->DrawSum(c.channel);
    if (LMyFFTDrawPhase* graph = Graph(c.channel))
        graph->UpdateCurvePage();
}

void TfmMain::WireCutEditors()
{
    // One filter object is enough for all the lists, as it keeps no state. The window owns it.
    auto* swallower = new WheelSwallower(this);
    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const QString s = ChannelSuffix(ch);
        for (const CutFilter filter : {CutFilter::LowCut, CutFilter::HighCut}) {
            const bool low = filter == CutFilter::LowCut;
            const CutControls& n = NamesOf(filter);
            // A control that isn't found is skipped and the others are still connected.
            if (auto* bar = Find<LTrackBar>(Named(n.bar, s)))
                connect(bar, &LTrackBar::Changed, this, [this, low](LTrackBar* b) {
                    low ? isLowCutFreqInAChange(b) : isHighCutFreqInAChange(b);
                });
            // Only the user's pick: the refresh sets the item quietly.
            if (auto* slopes = Find<QComboBox>(Named(n.slopes, s))) {
                // The lambda passes the list itself, because this signal carries the item's index
                // and not its sender as the bar and the button do.
                connect(slopes, &QComboBox::activated, this, [this, low, slopes] {
                    low ? rzcLowCutSlopInAChange(slopes) : rzcHighCutSlopInAChange(slopes);
                });
                // Without this, a wheel turned over the closed list would step to another item and
                // count as the user's pick.
                slopes->installEventFilter(swallower);
            }
            if (auto* bypass = Find<LBitmapButton>(Named(n.bypass, s)))
                connect(bypass, &LBitmapButton::Clicked, this, [this, low](LBitmapButton* b) {
                    low ? rzbLowCutBypassInAClick(b) : rzbHighCutBypassInAClick(b);
                });
        }
    }
    // Connected once, outside the loops: a connection per channel would run the handler several
    // times for each tick.
    if (tmHpLpCurve)
        connect(tmHpLpCurve, &QTimer::timeout, this, [this] { tmHpLpCurveTimer(); });
}
