#include "PeqGridRounding.h"

#include "PeqNumberText.h"
#include "PeqTables.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole part of a finite value, limited to lo..hi before it becomes an int.
int TruncLimited(double value, int lo, int hi)
{
    return static_cast<int>(std::trunc(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi))));
}

}

std::optional<int> FreqPositionFromHz(double hz)
{
    if (!std::isfinite(hz) || hz <= 0.0)
        return std::nullopt;
    double x = std::log(hz * 0.001) / std::log(FreqGridBase);
    if (!std::isfinite(x))
        return std::nullopt;
    // The rule works on the text, so a value that "%1.2f" rounds up to .60
    // (12.596) counts as .6.
    QString text = FormatFixed(x, 2);
    qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0 && point + 1 < text.size() && text[point + 1] >= QLatin1Char('6')) {
        x += x < 0.0 ? -1.0 : 1.0;
        text = FormatFixed(x, 2);
        point = text.indexOf(QLatin1Char('.'));
    }
    // The text's whole part, read with its sign ("-0" is 0).
    const double whole = text.left(point).toDouble();
    return TruncLimited(whole, FreqPositionMin, FreqPositionMax);
}

std::optional<int> GainTenthsRounded(double db)
{
    if (!std::isfinite(db))
        return std::nullopt;
    const double hundredths = std::trunc(std::clamp(db * 100.0, -1e6, 1e6));
    const long m = static_cast<long>(hundredths);
    const long magnitude = m < 0 ? -m : m;
    long q = magnitude / 10;
    if (magnitude % 10 > 5)
        ++q;
    const long position = m < 0 ? -q : q;
    return static_cast<int>(std::clamp<long>(position, GainTenthsMin, GainTenthsMax));
}

std::optional<int> GainStepsTruncated(double db, int stepsPerDb, int min, int max)
{
    const double steps = db * stepsPerDb;
    if (!std::isfinite(steps))
        return std::nullopt;
    return TruncLimited(steps, min, max);
}

std::optional<int> QPositionFromIndex(double qIndex)
{
    if (!std::isfinite(qIndex))
        return std::nullopt;
    return TruncLimited(qIndex, QPositionMin, QPositionMax);
}
