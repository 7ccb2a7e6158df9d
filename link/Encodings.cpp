#include "Encodings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr double FreqStep = 1.023373891996775;  // 2^(1/30)

// A typed or computed value far outside any grid must not overflow the
// conversion to int; it lands at a large value the callers then clamp.
int ToIntSaturated(double v)
{
    if (std::isnan(v))
        return 0;
    if (v > 1e6)
        return 1000000;
    if (v < -1e6)
        return -1000000;
    return static_cast<int>(v);
}
}

double FreqIndexToHz(int index)
{
    return 1000.0 * std::pow(FreqStep, static_cast<double>(index) - 170.0);
}

int HzToFreqIndex(double hz)
{
    const double x = std::log(hz * 0.001) / std::log(FreqStep) + 170.0;
    const double i = std::trunc(x);
    return ToIntSaturated(x - i > 0.5 ? i + 1 : i);
}

double GainIndexToDb(int index)
{
    return (static_cast<double>(index) - 120.0) * 0.1;
}

int GainDbToIndex(double db)
{
    return ToIntSaturated(std::trunc(db * 10.0)) + 120;
}

double QIndexToValue(std::uint8_t index)
{
    const double q = 128.0 / std::pow(1.0594, 100 - index);
    // The band panels show Q with two decimals; the value carries exactly those.
    char text[32];
    std::snprintf(text, sizeof text, "%4.2f", q);
    return std::strtod(text, nullptr);
}

int QToIndex(double q)
{
    const double c = std::log(128.0 / q) / std::log(1.0596);
    if (std::isnan(c))
        return 0;
    if (std::isinf(c))
        return c > 0 ? -1000000 : 1000000;
    // Rounded on the first decimal digit: .5 or more rounds up.
    const double whole = std::trunc(c);
    const int firstDecimal = static_cast<int>(std::trunc(std::fabs(c - whole) * 10.0));
    double rounded = whole;
    if (firstDecimal >= 5)
        rounded += c < 0 ? -1.0 : 1.0;
    return 100 - ToIntSaturated(rounded);
}

int DelayToSamples(double value, int unit)
{
    double samples = value * 96.0;
    if (unit == DelayUnitMeter)
        samples = value * 96.0 * 1000.0 / 343.5;
    else if (unit == DelayUnitFeet)
        samples = value * 96.0 * 1000.0 / 343.5 * 0.30480370641307;
    return ToIntSaturated(samples);
}

bool IsNumericText(std::string_view text)
{
    for (char c : text) {
        const bool ok = (c >= '0' && c <= '9') || c == '.' || c == ',' || c == ' ';
        if (!ok)
            return false;
    }
    return true;
}
