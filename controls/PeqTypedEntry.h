#pragma once

#include <QString>

#include <optional>

// The rules for a value typed into a band panel's field. Each gives the new
// row position, or nothing when the text is refused: then the field shows the
// stored value again. A text must give a number; the text "0" is refused, any
// other frequency or Q that reads as zero gives the lowest of its grid.

// Frequency: an "Hz" in any letter case and a "k"/"K" (kilo) are taken off the
// end; digits, points and commas only, at most one point; the leading number
// goes through FreqValueToIndex. Gives a frequency position (-170..130).
std::optional<int> TypedFrequencyPosition(QString text);

// Q: digits, points and commas only, at most one point; limited to 0.4..128,
// then QToIndex. Gives a Q position (0..100).
std::optional<int> TypedQPosition(const QString& text);

// Gain: a "dB" in any letter case is taken off the end; digits, points,
// commas and minus signs only, at most one point and one minus; one decimal
// kept without rounding; limited to -12..12 dB. Gives a position in 0.1 dB
// steps (-120..120).
std::optional<int> TypedGainTenths(QString text);

// Gain in half-dB steps: the text checks of TypedGainTenths; then, with a
// point, the first decimal decides: above 5 the text is cut after it, below 5
// only the whole number before the point stays (3.45 -> 3, -0.4 -> 0), 5
// keeps the text. Limited to -12..12 dB and truncated toward zero to a half
// dB (3.7 -> 3.5, -3.7 -> -3.5). Refused besides: nothing after the point, a
// first character after it that is not a digit ("3.-", "3.,"), and a first
// decimal below 5 with no whole number before the point (".3", "-.3", "1,2.3")
// or one beyond an int. Gives a position in 0.5 dB steps (-24..24).
std::optional<int> TypedGainHalfSteps(QString text);

// The pieces of these rules, for a panel that takes fewer characters and then
// applies the rest of a rule above or a rule of its own.

// Each of "HZ", "Hz", "hZ", "hz" that the text holds anywhere takes its last
// two characters off, then each of "k", "K" its last character (users type
// the unit at the end; the rule only asks whether it occurs). Gives whether a
// kilo was taken off.
bool DropFrequencyUnits(QString& text);
// The same with "DB", "Db", "dB", "db".
void DropGainUnit(QString& text);
// Every character is a digit or one of the extra characters given.
bool OnlyDigitsAnd(const QString& text, QLatin1String extra);
// A number typed without a sign: not empty or ".", digits and the extra
// characters only, at most one point; the value of its leading number (a
// comma ends it), which must be finite. What a zero means is the caller's.
std::optional<double> UnsignedTypedNumber(const QString& text, QLatin1String extra);
