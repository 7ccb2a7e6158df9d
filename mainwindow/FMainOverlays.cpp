// The overlay curves: copies of other channels' summed responses on each
// channel graph and on the two gain-page graphs, the dirty masks that say
// which copies are stale, and the buttons that switch them on and off.
#include "FMain.h"

#include "ControlTag.h"
#include "FilterTables.h"
#include "LBitmapButton.h"
#include "LMyFFTDrawPhase.h"
#include "ParameterImage.h"
#include "Plot.h"

#include <QRadioButton>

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

QString SideName(int ch)
{
    return IsInputChannel(ch) ? QStringLiteral("In") : QStringLiteral("Out");
}

// The button of channel o on channel graph g ("vrbShowCInA", "vrbShow3Out1").
QString OverlayButtonName(int o, int g)
{
    return QStringLiteral("vrbShow") + TfmMain::ChannelLetter(o) + SideName(g) + TfmMain::ChannelLetter(g);
}

QString GainButtonName(int c)
{
    return QStringLiteral("vrbShow") + TfmMain::ChannelLetter(c) + QStringLiteral("Gain");
}

int GainGraphOf(int c)
{
    return IsInputChannel(c) ? TfmMain::GraphGainIn : TfmMain::GraphGainOut;
}

int OverlaySection(int o)
{
    return PlotSection::FirstOverlay + SideBit(o);
}
}  // namespace

void TfmMain::ShowChannelPageCurves(int page)
{
    // The overview pages have no overlays; a link-group member's page shows
    // its leader's graph, which is the one to bring up to date.
    if (!IsValidChannel(page))
        return;
    const int g = PageChannel(page);
    Plot* plot = CurvePage(g);
    if (!plot)
        return;
    auto& dirty = OverlayDirty[static_cast<std::size_t>(g)];
    for (int o = SideFirst(g); o < SideFirst(g) + SideCount(g); ++o) {
        if (o == g)
            continue;
        auto* button = Find<LBitmapButton>(OverlayButtonName(o, g));
        if (!button)
            return;
        if (!TakeBit(dirty, SideBit(o)))
            continue;
        if (!CopySum(CurvePage(o), plot, OverlaySection(o)))
            return;
        if (button->Down())
            plot->DrawSection(OverlaySection(o), CurveColour(o));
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
            auto* button = Find<LBitmapButton>(GainButtonName(c));
            if (!button)
                return false;
            if (button->Down() && TakeBit(dirty, c))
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

// ---- overlay buttons ------------------------------------------------------------

void TfmMain::vrbShowBInAClick(QObject* sender)
{
    auto* button = qobject_cast<LBitmapButton*>(sender);
    const int o = Tag(button);
    if (!button || !IsValidChannel(o))
        return;
    // The button's own graph: the one of o's side that holds it by name.
    int g = -1;
    for (int c = SideFirst(o); c < SideFirst(o) + SideCount(o) && g < 0; ++c)
        if (c != o && FindControl(OverlayButtonName(o, c)) == button)
            g = c;
    Plot* plot = CurvePage(g);
    if (!plot)
        return;
    // A copy that went stale since the page was shown (an edit of o while the
    // button was off) is taken again before it is drawn.
    if (TakeBit(OverlayDirty[static_cast<std::size_t>(g)], SideBit(o)))
        CopySum(CurvePage(o), plot, OverlaySection(o));
    if (button->Down())
        plot->DrawSection(OverlaySection(o), CurveColour(o));
    else
        plot->RemoveCurve(OverlaySection(o));
    if (auto* graph = Graph(g))
        graph->UpdateCurvePage();
}

namespace {
void GainOverlayClick(TfmMain& w, QObject* sender, bool inputs)
{
    auto* button = qobject_cast<LBitmapButton*>(sender);
    const int c = Tag(button);
    if (!button || !IsValidChannel(c) || IsInputChannel(c) != inputs ||
        w.FindControl(GainButtonName(c)) != button)
        return;
    const int g = GainGraphOf(c);
    Plot* plot = w.CurvePage(g);
    if (!plot)
        return;
    if (TakeBit(w.OverlayDirty[static_cast<std::size_t>(g)], c))
        CopySum(w.CurvePage(c), plot, c);
    if (button->Down())
        plot->DrawSection(c, CurveColour(c));
    else
        plot->RemoveCurve(c);
    if (auto* graph = w.Graph(g))
        graph->UpdateCurvePage();
}
}  // namespace

void TfmMain::vrbShowAGainClick(QObject* sender)
{
    GainOverlayClick(*this, sender, true);
}

void TfmMain::vrbShow1GainClick(QObject* sender)
{
    GainOverlayClick(*this, sender, false);
}

// ---- which channels are offered -----------------------------------------------------

void TfmMain::ShowChannelOverlayButtons(int ch, bool visible)
{
    if (!IsValidChannel(ch) || !FindControl(QStringLiteral("rzbMenu") + ChannelSuffix(ch)))
        return;
    // Hidden means off: the curve leaves the graph and no copy is pending.
    const auto apply = [this, visible](LBitmapButton* button, int graph, int bit, int curve) {
        button->setVisible(visible);
        if (visible)
            return;
        button->SetDown(false);
        OverlayDirty[static_cast<std::size_t>(graph)] &= static_cast<std::uint16_t>(~(1u << bit));
        if (Plot* plot = CurvePage(graph)) {
            plot->RemoveCurve(curve);
            if (auto* g = Graph(graph))
                g->UpdateCurvePage();
        }
    };
    if (auto* button = Find<LBitmapButton>(GainButtonName(ch)))
        apply(button, GainGraphOf(ch), ch, ch);
    for (int g = SideFirst(ch); g < SideFirst(ch) + SideCount(ch); ++g) {
        if (g == ch)
            continue;
        auto* button = Find<LBitmapButton>(OverlayButtonName(ch, g));
        if (!button)
            return;
        apply(button, g, SideBit(ch), OverlaySection(ch));
    }
}

void TfmMain::WireOverlays()
{
    for (int g = 0; g < Layout::Channels; ++g) {
        for (int o = SideFirst(g); o < SideFirst(g) + SideCount(g); ++o)
            if (auto* button = o != g ? Find<LBitmapButton>(OverlayButtonName(o, g)) : nullptr)
                connect(button, &LBitmapButton::Clicked, this, [this](LBitmapButton* b) { vrbShowBInAClick(b); });
        const QString s = ChannelSuffix(g);
        if (auto* mag = Find<QRadioButton>(QStringLiteral("rbShowGain") + s))
            connect(mag, &QRadioButton::clicked, this, [this, mag] { rbShowGainInAClick(mag); });
        if (auto* phase = Find<QRadioButton>(QStringLiteral("rbShowPhase") + s))
            connect(phase, &QRadioButton::clicked, this, [this, phase] { rbShowPhaseInAClick(phase); });
    }
    for (int c = 0; c < Layout::Channels; ++c) {
        auto* button = Find<LBitmapButton>(GainButtonName(c));
        if (!button)
            continue;
        if (IsInputChannel(c))
            connect(button, &LBitmapButton::Clicked, this, [this](LBitmapButton* b) { vrbShowAGainClick(b); });
        else
            connect(button, &LBitmapButton::Clicked, this, [this](LBitmapButton* b) { vrbShow1GainClick(b); });
    }
}
