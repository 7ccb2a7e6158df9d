/*
 * Sets up a response graph in two parts: ApplyResponseGraphForm gives the fixed look, axis ranges
 * and sampling grid, and ApplyResponseGraphMode gives what depends on magnitude or phase. The form
 * sets no Y label, so the "dB" text comes from the mode call.
 */
#include "ResponseGraphForm.h"

#include "LMyFFTDrawPhase.h"

#include <QFont>

namespace {
// The active-border colour of the design's desktop, fixed so that the
// graphs look the same everywhere.
const QColor ActiveBorder(180, 180, 180);
}  // namespace

void ApplyResponseGraphForm(LMyFFTDrawPhase& graph)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);

    graph.SetAxisColor(QColor(0, 140, 0));
    graph.SetGridColor(QColor(0, 72, 0));
    // Automatic scaling is off on both axes, so that the ranges below hold whatever the curves
    // contain.
    graph.SetXAutoScale(false);
    graph.SetYAutoScale(false);
    graph.SetYLabelScale(1.0);
    graph.SetYMax(18.0);
    graph.SetYMin(-18.0);
    graph.SetXMax(3840.0);
    graph.SetXMin(966.0);
    graph.SetYLabelPrecision(5);
    graph.SetHorzTickLength(0);
    graph.SetVertTickLength(0);
    graph.SetNumHorzGrid(11);
    graph.SetNumVertGrid(10);
    graph.SetShowXTitle(false);
    graph.SetShowYTitle(false);
    graph.SetShowPlotTitle(false);
    graph.SetPlotTitleFont(font, Qt::green);
    graph.SetAxisTitleFont(font, Qt::green);
    graph.SetAxisLabelFont(font, ActiveBorder);
    graph.SetMouseCoordFont(font, Qt::green);
    graph.SetFFTNumber(LMyFFTDrawPhase::FFTNumber::n4096);
    graph.SetSampleRate(LMyFFTDrawPhase::SampleRate::n96000);
}

void ApplyResponseGraphMode(LMyFFTDrawPhase& graph, bool phase)
{
    // Phase curves are in units of ten degrees, so 18 on the axis is labelled 180 and both modes
    // share one range.
    graph.SetYLabelScale(phase ? 10.0 : 1.0);
    graph.SetNumHorzGrid(phase ? 7 : 11);
    graph.SetYLabel(phase ? QString() : QStringLiteral("dB"));
    graph.SetYMax(18.0);
    graph.SetYMin(-18.0);
}
