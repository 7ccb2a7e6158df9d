// The pointer on a channel's response graph: a press holds a PEQ band's
// block or a cut filter's block, a move drags what is held (or, with nothing
// held, shows the cross cursor over a block), the release lets go, and so do
// a lost grab and a move with no button held. A band drag stores and sends on
// every move and leaves the curve to a 1 ms timer.
#include "FMain.h"

#include "EditorHandlers.h"

#include "ControlTag.h"
#include "Encodings.h"
#include "FMainFormats.h"
#include "FilterTables.h"
#include "FrequencyGrid.h"
#include "LBitmapButton.h"
#include "LMyFFTDrawPhase.h"
#include "LTrackBar.h"
#include "LUnitControl.h"
#include "LValueEdit.h"
#include "MyPEQAllpass.h"
#include "ParameterImage.h"
#include "Plot.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int LowCutPoint = PlotSection::HighPassTotal;   // the high-pass block
constexpr int HighCutPoint = PlotSection::LowPassTotal;   // the low-pass block
constexpr int HitPixels = 5;  // horizontal distance below which a block is hit
constexpr int HitLevels = 2;  // vertical distance, in dB, below which a block is hit
constexpr double DragGainLimit = 12.0;
constexpr double LowestHz = 19.7;
constexpr double LowHzLimit = 19.6;
constexpr double HighestHz = 20160.0;
constexpr int FreqIndexMax = 300;
constexpr int GainWordMax = 240;
constexpr int QIndexMax = 100;
constexpr int PeqTypeCount = static_cast<int>(FilterTables::PeqFilterCode.size());
constexpr int NormalDpi = 96;
const QColor FieldText(Qt::black);
const QColor DraggedFieldText(0, 128, 0);  // clGreen

QString BandButtonName(int band, const QString& suffix)
{
    return QStringLiteral("rzbEq%1").arg(band + 1) + suffix;
}

// The sender when it is a channel's own graph; the gain page's graphs share
// the handlers but hold no blocks to take.
LMyFFTDrawPhase* ChannelGraph(const TfmMain& w, QObject* sender)
{
    auto* graph = qobject_cast<LMyFFTDrawPhase*>(sender);
    if (!graph)
        return nullptr;
    const int ch = Tag(graph);
    return IsValidChannel(ch) && w.Graph(ch) == graph ? graph : nullptr;
}

// The pointer in the graph's terms. Values run downward from the top of the
// plot page, so they compare with a band's negated gain.
class PlotGeometry
{
public:
    explicit PlotGeometry(const LMyFFTDrawPhase& graph)
        : area_(graph.PlotRect()), xMin_(graph.XMin()), xMax_(graph.XMax()), yMin_(graph.YMin()),
          yMax_(graph.YMax())
    {
    }

    bool Valid() const { return area_.width() > 0 && area_.height() > 0 && xMax_ != xMin_; }

    // Data x under the pointer.
    double DataX(int x) const { return xMin_ + (x - area_.left()) / Width() * (xMax_ - xMin_); }
    // Its pixel in the plot page, the unit of a block's position.
    double PlotPixel(double dataX) const { return Width() * (dataX - xMin_) / (xMax_ - xMin_); }
    double Value(int y) const { return (y - area_.top()) / Height() * (yMax_ - yMin_) + yMin_; }
    double WholeValue(int y) const { return std::trunc((y - area_.top()) / Height() * (yMax_ - yMin_)) + yMin_; }

private:
    double Width() const { return area_.width(); }
    double Height() const { return area_.height(); }

    QRect area_;
    double xMin_, xMax_, yMin_, yMax_;
};

// Blocks the channel's graph places: its bands and the two cut filters,
// highest index first, so that of overlapping bands the lowest is held last.
std::vector<int> PlacedPoints(int bands)
{
    std::vector<int> points{HighCutPoint, LowCutPoint};
    for (int p = bands - 1; p >= 0; --p)
        points.push_back(p);
    return points;
}

// Value of a point: a band stands at its gain, a cut block at 0 dB.
double PointValue(const TMyPEQAllpass& panel, int p)
{
    return p < LowCutPoint ? -panel.GetGainValue(p) : 0.0;
}

// A band with a negative gain is met one step lower.
double LevelAgainst(double value, double pointValue)
{
    return pointValue > 0.0 ? value + 1.0 : value;
}

bool NearLevel(const PlotGeometry& geometry, int y, double pointValue)
{
    const double v = LevelAgainst(geometry.WholeValue(y), pointValue);
    return std::trunc(std::abs(v - pointValue)) < HitLevels;
}

// Frequency under the pointer, on the frequency grid and the bands' range.
double PointerHz(double dataX)
{
    double hz = std::pow(10.0, std::log10(FrequencyGrid::Nyquist) * dataX / FrequencyGrid::Points);
    hz = FreqIndexToHz(HzToFreqIndex(hz));
    if (hz < LowHzLimit)
        hz = LowestHz;
    else if (hz > HighestHz)
        hz = HighestHz;
    return hz;
}

void SetTextColor(QWidget& field, const QColor& color)
{
    QPalette p = field.palette();
    p.setColor(QPalette::Text, color);
    field.setPalette(p);
}

void ShowBlockCursor(const TfmMain& w, LMyFFTDrawPhase& graph, int x, int y)
{
    const int ch = Tag(&graph);
    auto* panel = w.Find<TMyPEQAllpass>(Named("peqPeq", TfmMain::ChannelSuffix(ch)));
    const PlotGeometry geometry(graph);
    if (!panel || !geometry.Valid())
        return;
    // At 96 dpi positions are compared one and a half times enlarged, which
    // narrows the hover tolerance below the press's.
    const double scale = graph.logicalDpiX() == NormalDpi ? 1.5 : 1.0;
    const auto px = static_cast<int>(std::trunc(geometry.PlotPixel(geometry.DataX(x)) * scale));
    graph.setCursor(Qt::ArrowCursor);
    for (int p : PlacedPoints(std::min(panel->GetChannelNumber(), BandCount(ch)))) {
        const auto bx = static_cast<int>(std::trunc(graph.GetBlockPos(p).x() * scale));
        if (std::abs(px - bx) < HitPixels && NearLevel(geometry, y, PointValue(*panel, p))) {
            graph.setCursor(Qt::CrossCursor);
            return;
        }
    }
}

}  // namespace

// ---- press -----------------------------------------------------------------------------

void TfmMain::fftDrawInAMouseDown(QObject* sender, Qt::MouseButton button, int x, int y)
{
    SelectedGraphPoint = -1;
    LMyFFTDrawPhase* graph = ChannelGraph(*this, sender);
    if (!graph || button != Qt::LeftButton)
        return;
    const int ch = Tag(graph);
    const QString s = ChannelSuffix(ch);
    auto* panel = Find<TMyPEQAllpass>(Named("peqPeq", s));
    const PlotGeometry geometry(*graph);
    if (!panel || !geometry.Valid())
        return;
    const auto px = static_cast<int>(std::trunc(geometry.PlotPixel(geometry.DataX(x))));
    for (int p : PlacedPoints(std::min(panel->GetChannelNumber(), BandCount(ch)))) {
        if (std::abs(px - graph->GetBlockPos(p).x()) >= HitPixels || !NearLevel(geometry, y, PointValue(*panel, p)))
            continue;
        SelectedGraphPoint = p;
        // A cut block has no band to select.
        auto* bandButton = Find<LBitmapButton>(BandButtonName(p, s));
        if (!bandButton)
            break;
        bandButton->SetDown(true);
        rzbEq1InAClick(bandButton);
    }
}

// ---- hover and drag --------------------------------------------------------------------

void TfmMain::fftDrawInAMouseMove(QObject* sender, int x, int y)
{
    LMyFFTDrawPhase* graph = ChannelGraph(*this, sender);
    if (!graph)
        return;
    const QPoint at(x, y);
    if (at == LastGraphPointer)
        return;
    LastGraphPointer = at;
    if (SelectedGraphPoint == -1) {
        ShowBlockCursor(*this, *graph, x, y);
        return;
    }

    const int sel = SelectedGraphPoint;
    const int ch = Tag(graph);
    const QString s = ChannelSuffix(ch);
    auto* panel = Find<TMyPEQAllpass>(Named("peqPeq", s));
    const PlotGeometry geometry(*graph);
    if (!panel || !UnitControl || !geometry.Valid())
        return;
    const double hz = PointerHz(geometry.DataX(x));

    if (sel < LowCutPoint) {
        auto* bandButton = Find<LBitmapButton>(BandButtonName(sel, s));
        if (!bandButton || !Find<QLabel>(Named("lbFftParam", s)))
            return;
        const double value = std::clamp(LevelAgainst(geometry.Value(y), PointValue(*panel, sel)), -DragGainLimit,
                                        DragGainLimit);
        const double db = std::trunc(-value * 10.0) * 0.1;
        const double q = panel->GetQValue(sel);
        const int type = panel->GetTypeValue(sel);
        // A list showing no valid type has nothing the processor could take.
        if (type < 0 || type >= PeqTypeCount)
            return;
        // The panel's change events are ignored while the point is held.
        panel->SetFreqValue(sel, hz);
        panel->SetGainValue(sel, db);
        bandButton->SetDown(true);
        const bool bypass = panel->GetBypassValue(sel);

        PendingCurveChange.channel = ch;
        PendingCurveChange.freq = static_cast<float>(hz);
        PendingCurveChange.gain = db;
        PendingCurveChange.q = static_cast<float>(q);
        PendingCurveChange.type = type;
        PendingCurveChange.band = sel;
        PendingCurveChange.bypass = bypass ? 1 : 0;
        tmMouseEqCurve->start();

        PeqBand rec;
        rec.gain = static_cast<std::uint16_t>(std::clamp(GainDbToIndex(db), 0, GainWordMax));
        rec.freq = static_cast<std::uint16_t>(std::clamp(HzToFreqIndex(hz), 0, FreqIndexMax));
        rec.q = static_cast<std::uint8_t>(std::clamp(QToIndex(q), 0, QIndexMax));
        rec.type = static_cast<std::uint8_t>(type);
        panel->SetNowIndex(sel);
        UnitControl->SetPeqBand(ch, sel, rec, bypass);
        return;
    }

    // A cut block: the filter's track bar follows, and runs its own change
    // handling when its position moves.
    const bool lowCut = sel == LowCutPoint;
    const char* cut = lowCut ? "LowCut" : "HighCut";
    auto* field = Find<LValueEdit>(QStringLiteral("cvd%1Freq").arg(QLatin1String(cut)) + s);
    auto* bypass = Find<LBitmapButton>(QStringLiteral("rzb%1Bypass").arg(QLatin1String(cut)) + s);
    auto* slope = Find<QComboBox>(QStringLiteral("rzc%1Slop").arg(QLatin1String(cut)) + s);
    auto* bar = Find<LTrackBar>(QStringLiteral("is%1Freq").arg(QLatin1String(cut)) + s);
    if (!field || !bypass || !slope || !bar)
        return;
    if (lowCut)
        field->setText(DisplayText::BarFrequency(hz));
    bar->SetPosition(HzToFreqIndex(hz));
    // A slope the list cannot show (from the image) is never stored or sent
    // again: until the user picks one, the filter only moves on the screen.
    if (!bypass->Down() && slope->currentIndex() < 0)
        return;
    PendingCurveChange.channel = ch;
    PendingCurveChange.freq = static_cast<float>(hz);
    PendingCurveChange.slope = bypass->Down() ? 0 : slope->currentIndex() + 1;
    PendingCurveChange.kind = lowCut ? 1 : 0;
    tmHpLpCurve->start();
    CrossoverRecord rec = UnitControl->GetCrossover(ch);
    if (lowCut) {
        rec.highPassFreq = static_cast<std::uint16_t>(bar->Position());
        UnitControl->SetHighPass(ch, rec);
    } else {
        rec.lowPassFreq = static_cast<std::uint16_t>(bar->Position());
        UnitControl->SetLowPass(ch, rec);
    }

    // The band row loses its highlight while a cut moves; its button stays down.
    const int current = panel->GetNowIndex();
    if (current != NoCurrentBand) {
        if (!Find<LBitmapButton>(BandButtonName(current, s)))
            return;
        panel->SetNowIndex(-1);
    }
    SetTextColor(*field, DraggedFieldText);
}

// ---- release ---------------------------------------------------------------------------

void TfmMain::fftDrawInAMouseUp(QObject* sender)
{
    LMyFFTDrawPhase* graph = ChannelGraph(*this, sender);
    if (!graph)
        return;
    const QString s = ChannelSuffix(Tag(graph));
    auto* lowCut = Find<LValueEdit>(Named("cvdLowCutFreq", s));
    auto* highCut = Find<LValueEdit>(Named("cvdHighCutFreq", s));
    if (!lowCut || !highCut)
        return;
    SetTextColor(*lowCut, FieldText);
    SetTextColor(*highCut, FieldText);
    SelectedGraphPoint = -1;
}

namespace {

// Sees a graph's events before the graph does, so that a drag whose release
// was lost is over before the next move reaches the handlers.
class GraphGrabWatch : public QObject
{
public:
    GraphGrabWatch(LMyFFTDrawPhase& graph, std::function<void()> lost) : lost_(std::move(lost))
    {
        graph.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            held_ = true;
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                held_ = false;
            break;
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
                held_ = false;
                lost_();
            }
            break;
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
        case QEvent::UngrabMouse:
            if (std::exchange(held_, false))
                lost_();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> lost_;
    bool held_ = false;
};

}  // namespace

void TfmMain::WatchGraphGrab(LMyFFTDrawPhase& graph)
{
    GraphGrabWatches.push_back(std::make_unique<GraphGrabWatch>(graph, [this, g = &graph] {
        if (SelectedGraphPoint != -1)
            fftDrawInAMouseUp(g);
    }));
}

// ---- curve after a band drag -------------------------------------------------------------

void TfmMain::tmMouseEqCurveTimer()
{
    tmMouseEqCurve->stop();
    const CurveChange c = PendingCurveChange;
    if (!IsValidChannel(c.channel))
        return;
    ShowEqParams(c.channel, true, c.q, c.gain, c.freq);
    FocusEqFreqEdit(c.channel);
    Plot* plot = CurvePage(c.channel);
    LMyFFTDrawPhase* graph = Graph(c.channel);
    auto* keyHelp = Find<QLabel>(Named("lbFftParam", ChannelSuffix(c.channel)));
    FilterSection* section = plot ? plot->Section(c.band) : nullptr;
    if (!graph || !keyHelp || !section)
        return;
    if (c.bypass != 0)
        SetSectionParams(*section, 0.0, c.freq, c.q, FilterCode::Flat);
    else
        SetSectionParams(*section, c.gain, c.freq, c.q, FilterTables::PeqTypeToFilterCode(c.type));
    const auto db = static_cast<float>(c.gain);
    plot->DrawSectionBlock(c.band, db, 1);
    plot->ShowSectionParam(c.type, c.band, db, c.q, true);
    plot->DrawSum(c.channel);
    keyHelp->setVisible(true);
    graph->UpdateCurvePage();
}
