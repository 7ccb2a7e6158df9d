/*
 * Sets up the graph and holds the setters that do more than store a value. Input is limited or the
 * ranges are settled first, and then the pages are marked stale through Assign, RangesChanged or
 * Invalidate, so that an immediate redraw already sees the final values.
 */
#include "LMyFFTDrawPhase.h"

#include <algorithm>
#include <cmath>

namespace {
QFont DefaultGraphFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}
}  // namespace

LMyFFTDrawPhase::LMyFFTDrawPhase(QWidget* parent)
    : QWidget(parent)
{
    const QFont f = DefaultGraphFont();
    plotTitleFont_ = {f, Qt::green};
    axisTitleFont_ = {f, Qt::green};
    axisLabelFont_ = {f, Qt::yellow};
    mouseCoordFont_ = {f, Qt::green};
    freeText_.fontName = f.family();
    curve_.curve.reserve(FillCapacity);
    // PaintPages fills the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(500, 250);
}

LMyFFTDrawPhase::~LMyFFTDrawPhase() = default;

// The plain setters are defined with their getters in the header; these
// limit or derive what they store.

void LMyFFTDrawPhase::SetAutoRedraw(bool on)
{
    autoRedraw_ = on;
    if (on)
        Redraw();
}

void LMyFFTDrawPhase::SetXAxisFormat(AxisFormat f)
{
    xFormat_ = f;
    RangesChanged();
}

void LMyFFTDrawPhase::SetYAxisFormat(AxisFormat f)
{
    yFormat_ = f;
    // With a range of -18 to 18, switching to Log raises yMin_ to 18 / 100 = 0.18, since a
    // logarithm needs positive ends.
    RangesChanged();
}

void LMyFFTDrawPhase::SetXAutoScale(bool on)
{
    xAutoScale_ = on;
    // Returns without change when the scale was just turned off, so the last range stays.
    FindXMaxMin();
    Invalidate(Scale);
}

void LMyFFTDrawPhase::SetYAutoScale(bool on)
{
    yAutoScale_ = on;
    FindYMaxMin();
    Invalidate(Scale);
}

void LMyFFTDrawPhase::SetPointSize(int n)
{
    Assign(pointSize_, std::clamp(n, 1, 10), GridLook);
}

void LMyFFTDrawPhase::SetYLabelScale(double s)
{
    Assign(yLabelScale_, std::isfinite(s) ? s : 1.0, Scale);
}

void LMyFFTDrawPhase::SetRangeEnd(double& end, double v)
{
    if (std::isfinite(v))
        end = v;
    RangesChanged();
}

void LMyFFTDrawPhase::SetXYMinMax(double xmin, double xmax, double ymin, double ymax)
{
    // All four or none: one value that is not finite leaves the whole range as it was.
    if (std::isfinite(xmin) && std::isfinite(xmax) && std::isfinite(ymin) && std::isfinite(ymax)) {
        xMin_ = xmin;
        xMax_ = xmax;
        yMin_ = ymin;
        yMax_ = ymax;
    }
    // Equal ends are spread here: 5 to 5 becomes 5 to 6 on a linear axis.
    RangesChanged();
}

void LMyFFTDrawPhase::SetHorzTickLength(int n)
{
    Assign(horzTickLength_, std::clamp(n, 0, std::max(0, width())), GridLook);
}

void LMyFFTDrawPhase::SetVertTickLength(int n)
{
    Assign(vertTickLength_, std::clamp(n, 0, std::max(0, height())), GridLook);
}

void LMyFFTDrawPhase::SetNumHorzGrid(int n)
{
    Assign(numHorzGrid_, std::max(0, n), Scale);
}

void LMyFFTDrawPhase::SetNumVertGrid(int n)
{
    Assign(numVertGrid_, std::max(0, n), Scale);
}
