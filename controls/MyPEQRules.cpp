#include "MyPEQRules.h"

#include "PeqGridRounding.h"
#include "PeqNumberText.h"
#include "PeqTables.h"
#include "PeqTypedEntry.h"

#include <algorithm>

QString MyPEQFreqText(int position)
{
    const int p = std::clamp(position, FreqPositionMin, FreqPositionMax);
    return FrequencyText(static_cast<float>(FreqPositionToHz(p)));
}

QString MyPEQGainStepText(int steps)
{
    return GainGeneralText(static_cast<float>(steps) * MyPEQDbPerGainStep);
}

std::optional<int> MyPEQFreqPositionFromHz(float hz)
{
    const std::optional<double> x = FreqDistanceOfHz(hz);
    if (!x)
        return std::nullopt;
    // The rule reads the general decimal text of x, so a value whose 15
    // significant digits end in ...6 counts by that text, not by its binary
    // value; the distance itself moves.
    return FreqPositionOfWrittenDistance(GeneralText(*x), *x, GeneralText);
}

std::optional<int> MyPEQTypedFreqPosition(QString text)
{
    const bool kilo = DropFrequencyUnits(text);
    // No comma; of the zeros only the text "0" itself is refused.
    if (text == QLatin1String("0"))
        return std::nullopt;
    const std::optional<double> value = UnsignedTypedNumber(text, QLatin1String("."));
    if (!value)
        return std::nullopt;
    return FreqValueToIndex(*value, kilo) - FreqIndexOffset;
}

std::optional<int> MyPEQTypedQPosition(const QString& text)
{
    // No comma; the rest is the other panels' rule, which gives a Q that
    // reads as zero the lowest Q rather than dividing by it in QToIndex.
    if (!OnlyDigitsAnd(text, QLatin1String(".")))
        return std::nullopt;
    return TypedQPosition(text);
}

std::optional<int> MyPEQTypedGainSteps(QString text)
{
    DropGainUnit(text);
    // No comma, and a minus only first ("3-2" is no number); the rest is the
    // half-dB rule of the other panels.
    if (!OnlyDigitsAnd(text, QLatin1String(".-")) || text.lastIndexOf(QLatin1Char('-')) > 0)
        return std::nullopt;
    return TypedGainHalfSteps(text);
}
