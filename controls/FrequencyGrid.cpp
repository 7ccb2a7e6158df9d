/*
 * Turns a grid index into a frequency and back on a logarithmic scale. The sines and cosines of
 * all grid points are computed on the first call of Get and shared by later calls, so curve
 * evaluation needs no trigonometry of its own at these points.
 */
#include "FrequencyGrid.h"

#include <cmath>
#include <numbers>

namespace FrequencyGrid {
namespace {
Tables Build()
{
    Tables t{};
    for (int i = 0; i < Points; ++i) {
        const double f = FrequencyAt(i);
        const double w = std::numbers::pi * f / Nyquist;
        const auto k = static_cast<std::size_t>(i);
        t.hz[k] = f;
        t.cos1[k] = std::cos(w);
        t.sin1[k] = std::sin(w);
        t.cos2[k] = std::cos(2.0 * w);
        t.sin2[k] = std::sin(2.0 * w);
    }
    return t;
}
}  // namespace

double FrequencyAt(int i)
{
    return std::pow(10.0, std::log10(Nyquist) * i / Points);
}

double DataX(double hz)
{
    // The inverse of FrequencyAt: 1 Hz gives 0 and 48000 Hz gives 4096, one past the last index.
    // hz must be above zero.
    return Points * std::log10(hz) / std::log10(Nyquist);
}

const Tables& Get()
{
    static const Tables tables = Build();
    return tables;
}
}  // namespace FrequencyGrid
