// Ranges of the response graph (derived from the curves or set), the
// frequency mapping, and the conversion between data and plot-page pixels.
#include "LMyFFTDrawPhase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Widens [lo, hi] by the finite values of v.
void Widen(const std::vector<double>& v, double& lo, double& hi)
{
    for (double x : v) {
        if (std::isfinite(x)) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    }
}

// Non-positive ends of a logarithmic axis: the maximum becomes 10, the
// minimum that maximum divided by minDivisor.
void SettleLogEnds(double& lo, double& hi, double minDivisor, double& logLo, double& logHi)
{
    if (hi <= 0.0)
        hi = 10.0;
    if (lo <= 0.0)
        lo = hi / minDivisor;
    logLo = std::log10(lo);
    logHi = std::log10(hi);
}

// A range end mapped onto extent pixels: v's distance from lo, in pixels.
double Span(double extent, double v, double lo, double hi, double logLo, double logHi, bool log)
{
    if (log) {
        if (v <= 0.0)
            v = lo / 10.0;
        return extent * (std::log10(v) - logLo) / (logHi - logLo);
    }
    return extent * (v - lo) / (hi - lo);
}

// The inverse of Span: the data value at pixels from lo.
double Unspan(double extent, double pixels, double lo, double hi, double logLo, double logHi, bool log)
{
    if (extent <= 0.0)
        return lo;
    if (log)
        return std::pow(10.0, logLo + pixels / extent * (logHi - logLo));
    return lo + pixels / extent * (hi - lo);
}
}  // namespace

void LMyFFTDrawPhase::SettleRange(double lo, double hi, double& outMin, double& outMax)
{
    // An empty range becomes -1..1.
    if (lo > hi) {
        lo = -1.0;
        hi = 1.0;
    }
    outMin = lo;
    outMax = hi;
    CompareMaxMin();
    CalculateLogMaxMin();
}

void LMyFFTDrawPhase::FindXMaxMin()
{
    if (!xAutoScale_)
        return;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const Curve& c : curves_) {
        if (c.x.empty()) {
            if (!c.y.empty()) {
                lo = std::min(lo, 0.0);
                hi = std::max(hi, static_cast<double>(c.y.size() - 1));
            }
            continue;
        }
        Widen(c.x, lo, hi);
    }
    SettleRange(lo, hi, xMin_, xMax_);
}

void LMyFFTDrawPhase::FindYMaxMin()
{
    if (!yAutoScale_)
        return;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const Curve& c : curves_)
        Widen(c.y, lo, hi);
    SettleRange(lo, hi, yMin_, yMax_);
}

void LMyFFTDrawPhase::CompareMaxMin()
{
    if (yMax_ == yMin_)
        yMax_ = yFormat_ == AxisFormat::Log ? yMin_ * 10.0 : yMax_ + 1.0;
    if (xMax_ == xMin_)
        xMax_ = xFormat_ == AxisFormat::Log ? xMin_ * 10.0 : xMax_ + 1.0;
}

void LMyFFTDrawPhase::CalculateLogMaxMin()
{
    if (xFormat_ == AxisFormat::Log)
        SettleLogEnds(xMin_, xMax_, 10.0, logXMin_, logXMax_);
    if (yFormat_ == AxisFormat::Log)
        SettleLogEnds(yMin_, yMax_, 100.0, logYMin_, logYMax_);
}

void LMyFFTDrawPhase::RangesChanged()
{
    CompareMaxMin();
    CalculateLogMaxMin();
    Invalidate(Scale);
}

double LMyFFTDrawPhase::NyquistHz() const
{
    // 192 kHz has its own half rate rather than a multiple of 24 kHz.
    switch (sampleRate_) {
    case SampleRate::n48000:
        return 24000.0;
    case SampleRate::n96000:
        return 48000.0;
    case SampleRate::n192000:
        return 96000.0;
    }
    return 48000.0;
}

int LMyFFTDrawPhase::DataWidth() const
{
    return 256 << static_cast<int>(fftNumber_);
}

double LMyFFTDrawPhase::FrequencyX(double hz) const
{
    return std::log10(hz) / std::log10(NyquistHz()) * DataWidth();
}

double LMyFFTDrawPhase::ScreenX(double x) const
{
    return Span(plotPage_.dest.width(), x, xMin_, xMax_, logXMin_, logXMax_, xFormat_ == AxisFormat::Log);
}

double LMyFFTDrawPhase::ScreenY(double y) const
{
    const double h = plotPage_.dest.height();
    return h - Span(h, y, yMin_, yMax_, logYMin_, logYMax_, yFormat_ == AxisFormat::Log);
}

double LMyFFTDrawPhase::PlotX(int controlX) const
{
    const double px = controlX - plotPage_.dest.left();
    return Unspan(plotPage_.dest.width(), px, xMin_, xMax_, logXMin_, logXMax_, xFormat_ == AxisFormat::Log);
}

double LMyFFTDrawPhase::PlotY(int controlY) const
{
    const double h = plotPage_.dest.height();
    const double py = controlY - plotPage_.dest.top();
    return Unspan(h, h - py, yMin_, yMax_, logYMin_, logYMax_, yFormat_ == AxisFormat::Log);
}
