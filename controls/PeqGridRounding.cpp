/*
 * Puts values on integer grids, with an empty result for input that has no place on them and a
 * clamp for input beyond their ends. Both frequency rules take one path, from Hz to a logarithmic
 * distance, to a text, to the whole part of that text, and differ in how the distance is written
 * and written again.
 */
#include "PeqGridRounding.h"

#include "PeqNumberText.h"
#include "PeqTables.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole part of a finite value, limited to lo..hi before it becomes an int.
int TruncLimited(double value, int lo, int hi)
{
    // Clamped while still a double, because converting a double outside int's range is undefined.
    // A NaN would pass the clamp, so callers rule it out first.
    return static_cast<int>(std::trunc(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi))));
}

}

std::optional<double> FreqDistanceOfHz(double hz)
{
    if (!std::isfinite(hz) || hz <= 0.0)
        return std::nullopt;
    // A change of logarithm base: 2000 Hz gives 30, 500 Hz gives -30.
    const double x = std::log(hz * 0.001) / std::log(FreqGridBase);
    // A tiny hz can underflow to zero when scaled, and its logarithm is then infinite.
    if (!std::isfinite(x))
        return std::nullopt;
    return x;
}

int FreqPositionOfWrittenDistance(QString written, double moved, QString (*rewrite)(double))
{
    const qsizetype point = written.indexOf(QLatin1Char('.'));
    if (point >= 0 && point + 1 < written.size() && written[point + 1] >= QLatin1Char('6'))
        written = rewrite(moved + (moved < 0.0 ? -1.0 : 1.0));
    // Searched again because the rewritten text can be longer: "9.70" becomes "10.70".
    const qsizetype cut = written.indexOf(QLatin1Char('.'));
    const double whole = (cut >= 0 ? written.left(cut) : written).toDouble();
    return TruncLimited(whole, FreqPositionMin, FreqPositionMax);
}

std::optional<int> FreqPositionFromHz(double hz)
{
    const std::optional<double> x = FreqDistanceOfHz(hz);
    if (!x)
        return std::nullopt;
    // The rule works on the text, so a value that "%1.2f" rounds up to .60
    // (12.596) counts as .6; the distance itself moves.
    const auto twoDecimals = [](double value) { return FormatFixed(value, 2); };
    return FreqPositionOfWrittenDistance(twoDecimals(*x), *x, twoDecimals);
}

std::optional<int> FreqPositionFromHzThreeDigits(double hz)
{
    const std::optional<double> x = FreqDistanceOfHz(hz);
    if (!x)
        return std::nullopt;
    // Here the written value moves, and is written again in general form.
    const QString written = FixedSignificantText(*x, 3, 2);
    return FreqPositionOfWrittenDistance(written, written.toDouble(), GeneralText);
}

std::optional<int> GainTenthsRounded(double db)
{
    if (!std::isfinite(db))
        return std::nullopt;
    const double hundredths = std::trunc(std::clamp(db * 100.0, -1e6, 1e6));
    const long m = static_cast<long>(hundredths);
    const long magnitude = m < 0 ? -m : m;
    long q = magnitude / 10;
    // A digit of exactly 5 stays down: 0.75 dB gives 75 and position 7, while 0.875 dB gives 87
    // and position 9.
    if (magnitude % 10 > 5)
        ++q;
    const long position = m < 0 ? -q : q;
    return static_cast<int>(std::clamp<long>(position, GainTenthsMin, GainTenthsMax));
}

std::optional<int> GainStepsTruncated(double db, int stepsPerDb, int min, int max)
{
    const double steps = db * stepsPerDb;
    // The product is tested, not db, since a finite db can overflow in the multiplication.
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
