/*
 * Holds the filter sections of one graph, adds the first twelve into the channel curve and passes
 * curves, blocks and parameter displays to the graph. Callers change a section through Section,
 * recompute its response, then call the draw methods, which read what is stored. Without a graph
 * the sum is still computed and the drawing is skipped.
 */
#include "Plot.h"

#include "FilterTables.h"

#include <cmath>

double WrapPhaseSum(double units)
{
    if (!std::isfinite(units))
        return units;
    // Number of whole turns above +18; 18 itself stays, -18 becomes +18.
    const double turns = std::ceil((units - 18.0) / 36.0);
    // 40 units give ceil(0.61) = 1 turn and return 4; -60 gives -2 turns and returns 12.
    return units - 36.0 * turns;
}

double BlockDataX(double freqHz)
{
    return FrequencyGrid::DataX(freqHz);
}

// The vector keeps its size from here on, so pointers handed out by Section stay valid as long as
// the Plot.
Plot::Plot(LCurveGraph* graph)
    : graph_(graph)
    , sections_(PlotSection::Count)
{
    for (auto& s : sections_)
        SetSectionParams(s, 0.0, 1000.0, 0.4, FilterCode::HighShelf);
}

// DrawSum reads phaseMode_ while the sections carry their own copies, so both have to change
// together.
void Plot::SetPhaseMode(bool on)
{
    phaseMode_ = on;
    for (auto& s : sections_)
        s.phaseMode = on;
}

FilterSection* Plot::Section(int i)
{
    return PlotSection::IsValid(i) ? &sections_[static_cast<std::size_t>(i)] : nullptr;
}

const FilterSection* Plot::Section(int i) const
{
    return PlotSection::IsValid(i) ? &sections_[static_cast<std::size_t>(i)] : nullptr;
}

bool Plot::DrawSum(int channel)
{
    if (channel < 0 || channel >= static_cast<int>(FilterTables::ChannelColor.size()))
        return false;
    auto& sum = sections_[PlotSection::Sum].response;
    // Assignment replaces the previous sum; adding without it would pile up from draw to draw.
    sum = sections_[0].response;
    for (int k = 1; k < PlotSection::SummedCount; ++k)
        sum.Add(sections_[static_cast<std::size_t>(k)].response);
    // Overwrite returns the summed values only because the curve is not flat; on a flat one it
    // would hand out unspecified contents.
    if (phaseMode_ && !sum.IsFlat()) {
        for (auto& v : sum.Overwrite())
            v = WrapPhaseSum(v);
    }
    if (graph_)
        graph_->FFTDraw(sum, PlotSection::Sum, FilterTables::ChannelColor[static_cast<std::size_t>(channel)], 0);
    return true;
}

bool Plot::DrawSection(int i, Rgb colour)
{
    const FilterSection* s = Section(i);
    if (!s)
        return false;
    if (graph_)
        graph_->FFTDraw(s->response, i, colour, 0);
    return true;
}

bool Plot::RemoveCurve(int id)
{
    return graph_ && graph_->RemovePlot(id);
}

bool Plot::DrawSectionBlock(int i, float y, int shape)
{
    if (i < 0 || i >= static_cast<int>(FilterTables::BlockColor.size()))
        return false;
    const FilterSection& s = sections_[static_cast<std::size_t>(i)];
    if (graph_) {
        graph_->DrawBlock(y, BlockDataX(s.freqHz), FilterTables::BlockColor[static_cast<std::size_t>(i)], i, false,
                          shape);
        graph_->SetBlockParameter(i, s.freqHz, s.gainDb, s.q, s.filterCode);
    }
    return true;
}

// Gain and q come from the caller, the frequency from the section. Hiding only switches the curve
// display off.
void Plot::ShowSectionParam(int displayType, int i, float gain, float q, bool show)
{
    if (i < 0)
        i = 0;
    const FilterSection* s = Section(i);
    if (!s || !graph_)
        return;
    if (show) {
        graph_->DrawParam(displayType, gain, BlockDataX(s->freqHz), static_cast<float>(s->freqHz), q,
                          Colors::Yellow);
        graph_->DrawCurveFill(displayType, s->response);
    }
    graph_->SetCurveDisplay(show);
}
