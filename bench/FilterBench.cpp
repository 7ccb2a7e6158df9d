// Filter maths and response graph: a section on the grid, a band drag step,
// a crossover change and the refresh of all graphs, each as the editor does
// it (design, channel sum, off-screen redraw with the overlay).
#include "CrossoverSlopes.h"
#include "Encodings.h"
#include "FilterSection.h"
#include "FilterTables.h"
#include "LMyFFTDrawPhase.h"
#include "LUnitControl.h"
#include "LUnitHost.h"
#include "Plot.h"
#include "ResponseGraphForm.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {
// Graphs 0 to 11 belong to the channels and the two gain pages take the next indices, 12 and 13,
// so the arrays in BM_RefreshAllGraphs hold 14.
constexpr int ChannelGraphs = 12;
constexpr int GainInGraph = 12;
constexpr int GainOutGraph = 13;
constexpr int PeakType = 0;

// Reports an update in progress at every call and drops all commands and notices, so the unit
// control runs here without a window or a link.
class QuietHost : public LUnitHost {
public:
    std::uint8_t GetDeviceId() const override { return 0; }
    bool IsUpdating() const override { return true; }
    void SendCommand(const LCmd&, bool, int) override {}
    void SetCurveDirty(int) override {}
    void UpdateRecallRow(int, std::string_view) override {}
    void UpdateStoreRow(int, std::string_view) override {}
};

std::unique_ptr<LMyFFTDrawPhase> MakeGraph(int width)
{
    auto g = std::make_unique<LMyFFTDrawPhase>();
    ApplyResponseGraphForm(*g);
    g->resize(width, 255);
    g->show();
    return g;
}

// One channel's curves from the parameter image, as the channel editors
// build them on a refresh.
void BuildChannel(Plot& plot, const LUnitControl& unit, int ch)
{
    for (int band = 0; band < BandCount(ch); ++band) {
        const PeqBand rec = unit.GetPeqBand(ch, band);
        const bool bypass = unit.GetPeqBandBypass(ch, band);
        // A bypassed band is designed as flat at 0 dB, whatever gain and type its record holds;
        // only its frequency and Q still come from the record.
        const double gain = bypass ? 0.0 : GainIndexToDb(rec.gain);
        const int code = bypass ? FilterCode::Flat : FilterTables::PeqTypeToFilterCode(rec.type);
        SetSectionParams(*plot.Section(band), gain, FreqIndexToHz(rec.freq), QIndexToValue(rec.q), code);
        plot.DrawSectionBlock(band, static_cast<float>(gain), 1);
    }
    const CrossoverRecord xo = unit.GetCrossover(ch);
    CalcCrossoverCurve(plot, true, xo.highPassSlope, FreqIndexToHz(xo.highPassFreq));
    CalcCrossoverCurve(plot, false, xo.lowPassSlope, FreqIndexToHz(xo.lowPassFreq));
    // Summed last, once the bands and both crossover sides hold their new curves;
    // BM_RefreshAllGraphs then copies this sum.
    plot.DrawSum(ch);
}

struct ChannelGraph {
    std::unique_ptr<LMyFFTDrawPhase> graph = MakeGraph(1070);
    // Takes the raw pointer, so graph must stay declared first: it is then built before the plot
    // and destroyed after it.
    Plot plot{graph.get()};

    ChannelGraph()
    {
        for (int band = 0; band < 9; ++band) {
            // Odd bands are raised by 3 dB and even ones cut by 4.5 dB; the frequency index climbs
            // by 28 a band, from 40 for band 0 to 264 for band 8.
            SetSectionParams(*plot.Section(band), band % 2 ? 3.0 : -4.5, FreqIndexToHz(40 + 28 * band), 2.0,
                             FilterCode::Peak);
            plot.DrawSectionBlock(band, band % 2 ? 3.0f : -4.5f, 1);
        }
        CalcCrossoverCurve(plot, true, 8, 80.0);
        CalcCrossoverCurve(plot, false, 10, 16000.0);
        plot.DrawSum(4);
        graph->UpdateCurvePage();
    }
};
}  // namespace

static void BM_SectionResponse(benchmark::State& state)
{
    FilterSection s;
    s.phaseMode = state.range(0) != 0;
    double gain = 6.0;
    for (auto _ : state) {
        SetSectionParams(s, gain, 1000.0, 1.41, FilterCode::Peak);
        // The sign flips on each pass, +6 dB then -6 dB, so no design repeats the one before it.
        gain = -gain;
        benchmark::DoNotOptimize(s.response.data());
    }
}
BENCHMARK(BM_SectionResponse)->ArgName("phase")->Arg(0)->Arg(1);

static void BM_PeqDragStep(benchmark::State& state)
{
    ChannelGraph cg;
    constexpr int band = 3;
    int step = 0;
    for (auto _ : state) {
        // Climbs from -12.0 dB in 0.1 dB steps to 11.9 dB, then starts over: step 120 gives 0 dB
        // and step 240 gives -12 dB again.
        const double gain = -12.0 + (step++ % 240) * 0.1;
        SetSectionParams(*cg.plot.Section(band), gain, 1000.0, 2.0, FilterCode::Peak);
        // The sum needs the new section response, and the page is updated last so that one redraw
        // takes in the curve, the block and the parameter overlay.
        cg.plot.DrawSum(4);
        cg.plot.DrawSectionBlock(band, static_cast<float>(gain), 1);
        cg.plot.ShowSectionParam(PeakType, band, static_cast<float>(gain), 2.0f, true);
        cg.graph->UpdateCurvePage();
    }
}
BENCHMARK(BM_PeqDragStep)->Unit(benchmark::kMicrosecond);

static void BM_CrossoverStep(benchmark::State& state)
{
    ChannelGraph cg;
    constexpr int butterworth24 = 8;
    constexpr int crossoverDisplay = 5;
    int step = 0;
    for (auto _ : state) {
        // Takes the frequency indices 20 to 169 in turn and returns to 20 at step 150, so each
        // pass moves the high-pass side.
        const double hz = FreqIndexToHz(20 + step++ % 150);
        CalcCrossoverCurve(cg.plot, true, butterworth24, hz);
        cg.plot.DrawSum(4);
        cg.plot.ShowSectionParam(crossoverDisplay, PlotSection::HighPassTotal, 0.0f, 0.05f, true);
        cg.graph->UpdateCurvePage();
    }
}
BENCHMARK(BM_CrossoverStep)->Unit(benchmark::kMicrosecond);

static void BM_RefreshAllGraphs(benchmark::State& state)
{
    QuietHost host;
    LUnitControl unit(host);
    unit.Reset();
    std::array<std::unique_ptr<LMyFFTDrawPhase>, 14> graphs;
    std::array<std::unique_ptr<Plot>, 14> plots;
    for (int i = 0; i < 14; ++i) {
        graphs[static_cast<std::size_t>(i)] = MakeGraph(i < ChannelGraphs ? 1070 : 530);
        plots[static_cast<std::size_t>(i)] = std::make_unique<Plot>(graphs[static_cast<std::size_t>(i)].get());
    }
    for (auto _ : state) {
        for (int ch = 0; ch < ChannelGraphs; ++ch) {
            Plot& plot = *plots[static_cast<std::size_t>(ch)];
            BuildChannel(plot, unit, ch);
            graphs[static_cast<std::size_t>(ch)]->UpdateCurvePage();
        }
        // The gain pages show copies of every channel's curve of their side.
        for (int ch = 0; ch < ChannelGraphs; ++ch) {
            const int g = IsInputChannel(ch) ? GainInGraph : GainOutGraph;
            Plot& gainPlot = *plots[static_cast<std::size_t>(g)];
            // The gain plot uses the channel number as its section index, so section ch takes the
            // sum of channel ch; the first loop must have built that sum already.
            gainPlot.Section(ch)->response = plots[static_cast<std::size_t>(ch)]->Section(PlotSection::Sum)->response;
            gainPlot.DrawSection(ch, FilterTables::ChannelColor[static_cast<std::size_t>(ch)]);
        }
        // Both gain graphs are redrawn once after all twelve copies, not once per channel.
        graphs[GainInGraph]->UpdateCurvePage();
        graphs[GainOutGraph]->UpdateCurvePage();
    }
}
BENCHMARK(BM_RefreshAllGraphs)->Unit(benchmark::kMillisecond);
