#include "PeqTypedEntry.h"

#include "Encodings.h"
#include "PeqNumberText.h"
#include "PeqTables.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes the last n characters off the text when it holds the unit anywhere.
// The unit is written the way users type it at the end; the rule only asks
// whether it occurs.
bool DropUnit(QString& text, const char* unit, qsizetype n)
{
    if (!text.contains(QLatin1String(unit)))
        return false;
    text.chop(n);
    return true;
}

// Every character is a digit or one of the extra characters given.
bool OnlyDigitsAnd(const QString& text, QLatin1String extra)
{
    return std::all_of(text.begin(), text.end(), [&](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || extra.contains(c);
    });
}

// A plain positive number: digits, commas and at most one point; a text
// that gives no number, zero or a value that is not finite is refused.
std::optional<double> PositiveNumber(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("."))
        return std::nullopt;
    if (!OnlyDigitsAnd(text, QLatin1String(".,")) || text.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    const std::optional<double> value = LeadingNumber(text);
    if (!value || !std::isfinite(*value) || *value <= 0.0)
        return std::nullopt;
    return value;
}

}

std::optional<int> TypedFrequencyPosition(QString text)
{
    for (const char* unit : {"HZ", "Hz", "hZ", "hz"})
        DropUnit(text, unit, 2);
    bool kilo = false;
    for (const char* unit : {"k", "K"})
        kilo = DropUnit(text, unit, 1) || kilo;
    const std::optional<double> value = PositiveNumber(text);
    if (!value)
        return std::nullopt;
    return FreqValueToIndex(*value, kilo) - FreqIndexOffset;
}

std::optional<int> TypedQPosition(const QString& text)
{
    const std::optional<double> value = PositiveNumber(text);
    if (!value)
        return std::nullopt;
    const double q = std::clamp(*value, 0.4, 128.0);
    return std::clamp(QToIndex(q), QPositionMin, QPositionMax);
}

std::optional<int> TypedGainTenths(QString text)
{
    for (const char* unit : {"DB", "Db", "dB", "db"})
        DropUnit(text, unit, 2);
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("."))
        return std::nullopt;
    if (!OnlyDigitsAnd(text, QLatin1String(".,-")) || text.count(QLatin1Char('.')) > 1 ||
        text.count(QLatin1Char('-')) > 1)
        return std::nullopt;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        if (point + 1 >= text.size())
            return std::nullopt;
        text.truncate(point + 2);  // one decimal, the rest dropped unrounded
    }
    const std::optional<double> value = LeadingNumber(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    const double db = std::clamp(*value, -12.0, 12.0);
    // Through a 32-bit float, so that 0.3 * 10 = 3.0000000000000004 lands on 3.
    const float tenths = static_cast<float>(db * 10.0);
    return std::clamp(static_cast<int>(std::trunc(tenths)), GainTenthsMin, GainTenthsMax);
}
