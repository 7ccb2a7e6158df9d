/*
 * Converts between hertz and the logarithmic frequency grid, where 1 kHz is index 170 and position
 * 0.
 */
#include "PeqTables.h"

#include "Encodings.h"

#include <algorithm>
#include <cmath>

int FreqValueToIndex(double value, bool kilo)
{
    const double hz = kilo ? value * 1000.0 : value;
    const double x = std::log(hz / 1000.0) / std::log(FreqGridBase) + FreqIndexOffset;
    if (std::isnan(x))
        return 0;
    // Limited before the conversion so that no value overflows an int.
    const double n = std::trunc(std::clamp(x, -1.0, 301.0));
    // 1060 Hz gives x = 172.52, so n = 172 rises to 173.
    const double rounded = x - n > 0.5 ? n + 1.0 : n;
    return std::clamp(static_cast<int>(rounded), 0, 300);
}

double FreqPositionToHz(int position)
{
    return FreqIndexToHz(position + FreqIndexOffset);
}
