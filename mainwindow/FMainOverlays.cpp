#include "FMain.h"

#include "FilterTables.h"
#include "LMyFFTDrawPhase.h"
#include "ParameterImage.h"
#include "Plot.h"

#include <QAbstractButton>

namespace {
Rgb CurveColour(int ch)
{
    return FilterTables::ChannelColor[static_cast<std::size_t>(ch)];
}

// Copies the response values only; the copy is never recomputed from
// parameters.
bool CopySum(const Plot* from, Plot* to, int section)
{
    const FilterSection* source = from ? from->Section(PlotSection::Sum) : nullptr;
    FilterSection* target = to ? to->Section(section) : nullptr;
    if (!source || !target)
        return false;
    target->response = source->response;
    return true;
}

bool TakeBit(std::uint16_t& word, int bit)
{
    const auto mask = static_cast<std::uint16_t>(1u << bit);
    if (!(word & mask))
        return false;
    word = static_cast<std::uint16_t>(word & ~mask);
    return true;
}
}  // namespace

void TfmMain::ShowChannelPageCurves(int g)
{
    // The overview pages have no overlays.
    if (!IsValidChannel(g))
        return;
    Plot* page = CurvePage(g);
    if (!page)
        return;
    const QString graphSide = IsInputChannel(g) ? QStringLiteral("In") : QStringLiteral("Out");
    auto& dirty = OverlayDirty[static_cast<std::size_t>(g)];
    for (int o = SideFirst(g); o < SideFirst(g) + SideCount(g); ++o) {
        if (o == g)
            continue;
        auto* button =
            Find<QAbstractButton>(QStringLiteral("vrbShow") + ChannelLetter(o) + graphSide + ChannelLetter(g));
        if (!button)
            return;
        const int k = SideBit(o);
        if (!TakeBit(dirty, k))
            continue;
        if (!CopySum(CurvePage(o), page, PlotSection::FirstOverlay + k))
            return;
        if (button->isChecked())
            page->DrawSection(PlotSection::FirstOverlay + k, CurveColour(o));
    }
    if (auto* graph = Graph(g))
        graph->UpdateCurvePage();
}

void TfmMain::ShowGainPageCurves()
{
    Plot* inputs = CurvePage(GraphGainIn);
    Plot* outputs = CurvePage(GraphGainOut);
    if (!inputs || !outputs)
        return;
    for (int c = 0; c < Layout::Channels; ++c)
        CopySum(CurvePage(c), IsInputChannel(c) ? inputs : outputs, c);

    // Only the dirty curves that are switched on are drawn again.
    const auto redraw = [this](int first, int last, int graph, Plot* plot) {
        auto& dirty = OverlayDirty[static_cast<std::size_t>(graph)];
        for (int c = first; c < last; ++c) {
            auto* button = Find<QAbstractButton>(QStringLiteral("vrbShow") + ChannelLetter(c) + QStringLiteral("Gain"));
            if (!button)
                return false;
            if (button->isChecked() && TakeBit(dirty, c))
                plot->DrawSection(c, CurveColour(c));
        }
        return true;
    };
    if (!redraw(0, Layout::Inputs, GraphGainIn, inputs) || !redraw(Layout::Inputs, Layout::Channels, GraphGainOut, outputs))
        return;
    if (auto* graph = Graph(GraphGainIn))
        graph->UpdateCurvePage();
    if (auto* graph = Graph(GraphGainOut))
        graph->UpdateCurvePage();
}
