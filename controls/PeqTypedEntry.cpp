#include "PeqTypedEntry.h"

#include "Encodings.h"
#include "PeqNumberText.h"
#include "PeqTables.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes the last n characters off the text when it holds the unit anywhere.
bool DropUnit(QString& text, const char* unit, qsizetype n)
{
    if (!text.contains(QLatin1String(unit)))
        return false;
    text.chop(n);
    return true;
}

// A plain number without a sign: digits, commas and at most one point; a
// text that gives no number or a value that is not finite is refused, and so
// is the text "0" itself. Any other zero ("00", "0.0") stands for the lowest
// value of its grid.
std::optional<double> UnsignedNumber(const QString& text)
{
    if (text == QLatin1String("0"))
        return std::nullopt;
    return UnsignedTypedNumber(text, QLatin1String(".,"));
}

// The common checks of a typed gain: a "dB" in any letter case taken off,
// then digits, points, commas and minus signs only, at most one point and one
// minus, and not empty, "-" or ".".
bool GainCharacters(QString& text)
{
    DropGainUnit(text);
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("."))
        return false;
    return OnlyDigitsAnd(text, QLatin1String(".,-")) && text.count(QLatin1Char('.')) <= 1 &&
           text.count(QLatin1Char('-')) <= 1;
}

// A whole number as a plain text: an optional minus and at least one digit,
// within an int.
std::optional<int> WholeNumber(const QString& text)
{
    const QString digits = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    if (digits.isEmpty() || !OnlyDigitsAnd(digits, QLatin1String("")))
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The gain of a text whose decimals are settled: its leading number limited
// to -12..12 dB, in steps of 1/stepsPerDb dB truncated toward zero. Through a
// 32-bit float, so that 0.3 * 10 = 3.0000000000000004 lands on 3.
std::optional<int> GainSteps(const QString& text, int stepsPerDb, int min, int max)
{
    const std::optional<double> value = LeadingNumber(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    const double db = std::clamp(*value, -12.0, 12.0);
    const float steps = static_cast<float>(db * stepsPerDb);
    return std::clamp(static_cast<int>(std::trunc(steps)), min, max);
}

}

bool DropFrequencyUnits(QString& text)
{
    for (const char* unit : {"HZ", "Hz", "hZ", "hz"})
        DropUnit(text, unit, 2);
    bool kilo = false;
    for (const char* unit : {"k", "K"})
        kilo = DropUnit(text, unit, 1) || kilo;
    return kilo;
}

void DropGainUnit(QString& text)
{
    for (const char* unit : {"DB", "Db", "dB", "db"})
        DropUnit(text, unit, 2);
}

bool OnlyDigitsAnd(const QString& text, QLatin1String extra)
{
    return std::all_of(text.begin(), text.end(), [&](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || extra.contains(c);
    });
}

std::optional<double> UnsignedTypedNumber(const QString& text, QLatin1String extra)
{
    if (text.isEmpty() || text == QLatin1String("."))
        return std::nullopt;
    if (!OnlyDigitsAnd(text, extra) || text.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    const std::optional<double> value = LeadingNumber(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<int> TypedFrequencyPosition(QString text)
{
    const bool kilo = DropFrequencyUnits(text);
    const std::optional<double> value = UnsignedNumber(text);
    if (!value)
        return std::nullopt;
    // FreqValueToIndex holds a zero at the bottom of the grid.
    return FreqValueToIndex(*value, kilo) - FreqIndexOffset;
}

std::optional<int> TypedQPosition(const QString& text)
{
    const std::optional<double> value = UnsignedNumber(text);
    if (!value)
        return std::nullopt;
    const double q = std::clamp(*value, 0.4, 128.0);
    return std::clamp(QToIndex(q), QPositionMin, QPositionMax);
}

std::optional<int> TypedGainTenths(QString text)
{
    if (!GainCharacters(text))
        return std::nullopt;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        if (point + 1 >= text.size())
            return std::nullopt;
        text.truncate(point + 2);  // one decimal, the rest dropped unrounded
    }
    return GainSteps(text, 10, GainTenthsMin, GainTenthsMax);
}

std::optional<int> TypedGainHalfSteps(QString text)
{
    if (!GainCharacters(text))
        return std::nullopt;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        if (point + 1 >= text.size())
            return std::nullopt;
        const QChar first = text[point + 1];
        if (first < QLatin1Char('0') || first > QLatin1Char('9'))
            return std::nullopt;
        if (first > QLatin1Char('5')) {
            text.truncate(point + 2);
        } else if (first < QLatin1Char('5')) {
            const std::optional<int> whole = WholeNumber(text.left(point));
            if (!whole)
                return std::nullopt;
            text = QString::number(*whole);
        }
    }
    return GainSteps(text, 2, GainHalfStepsMin, GainHalfStepsMax);
}
