// The curve list of the response graph: curves stored by id, newest first,
// their values copied so the caller may reuse its buffers at once.
#include "LMyFFTDrawPhase.h"

#include "GraphPixels.h"

#include <algorithm>

const LMyFFTDrawPhase::Curve* LMyFFTDrawPhase::FindCurve(int id) const
{
    auto it = std::find_if(curves_.begin(), curves_.end(), [id](const Curve& c) { return c.id == id; });
    return it == curves_.end() ? nullptr : &*it;
}

LMyFFTDrawPhase::Curve* LMyFFTDrawPhase::FindCurve(int id)
{
    // Removing const is allowed here because this overload is called on a non-const object, whose
    // curves are not const either.
    return const_cast<Curve*>(std::as_const(*this).FindCurve(id));
}

// Replaces the values of a known id or adds a new curve, and returns true if the id was already
// there. The other drawing calls end here, so range and redraw are handled in one place.
bool LMyFFTDrawPhase::StoreCurve(std::vector<double> x, std::span<const double> y, int id, Rgb colour, int style)
{
    Curve* c = FindCurve(id);
    const bool existed = c != nullptr;
    // Colour and style stay those of the first drawing.
    if (!existed) {
        // Inserting moves the other curves, so pointers from an earlier FindCurve are no longer
        // valid.
        curves_.insert(curves_.begin(), Curve{id, {}, {}, GraphPixels::ToQColor(colour), std::clamp(style, 0, 4)});
        c = &curves_.front();
    }
    c->x = std::move(x);
    c->y.assign(y.begin(), y.end());
    CurvesChanged();
    return existed;
}

bool LMyFFTDrawPhase::FFTDraw(std::span<const double> y, int id, Rgb colour, int style)
{
    return StoreCurve({}, y, id, colour, style);
}

bool LMyFFTDrawPhase::FFTDraw(std::span<const double> x, std::span<const double> y, int id, Rgb colour,
                              int style)
{
    // Surplus values of the longer span are dropped, so x and y are stored with equal length.
    const std::size_t n = std::min(x.size(), y.size());
    return StoreCurve(std::vector<double>(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n)), y.first(n), id,
                      colour, style);
}

bool LMyFFTDrawPhase::FFTDraw(std::span<const double> y, double x0, double x1, int id, Rgb colour, int style)
{
    std::vector<double> x(y.size());
    // Spreads the values evenly with both ends included: 5 values from 0 to 8 have a step of 2. A
    // single value sits at x0, which avoids dividing by zero.
    const double step = y.size() > 1 ? (x1 - x0) / static_cast<double>(y.size() - 1) : 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = x0 + static_cast<double>(i) * step;
    return StoreCurve(std::move(x), y, id, colour, style);
}

bool LMyFFTDrawPhase::RemovePlot(int id)
{
    const Curve* c = FindCurve(id);
    if (!c)
        return false;
    // The pointer is turned back into an index because erase needs an iterator.
    curves_.erase(curves_.begin() + (c - curves_.data()));
    CurvesChanged();
    return true;
}

bool LMyFFTDrawPhase::HasPlot(int id) const
{
    return FindCurve(id) != nullptr;
}

bool LMyFFTDrawPhase::GetPlotColor(int id, QColor& colour) const
{
    return GetCurveValue(id, &Curve::colour, colour);
}

bool LMyFFTDrawPhase::SetPlotColor(const QColor& colour, int id)
{
    return SetCurveValue(id, &Curve::colour, colour);
}

bool LMyFFTDrawPhase::GetPlotY(int id, std::vector<double>& y) const
{
    return GetCurveValue(id, &Curve::y, y);
}

void LMyFFTDrawPhase::CurvesChanged()
{
    // The old limits are kept so that grid and labels are redrawn only if the new data moved the
    // range; the plot itself is marked in either case.
    const double x0 = xMin_, x1 = xMax_, y0 = yMin_, y1 = yMax_;
    FindXMaxMin();
    FindYMaxMin();
    plotDirty_ = true;
    if (x0 != xMin_ || x1 != xMax_ || y0 != yMin_ || y1 != yMax_)
        labelsDirty_ = gridDirty_ = true;
    // A hidden graph just keeps its dirty flags set.
    if (autoRedraw_ && isVisible())
        RedrawPending(false);
}
