#pragma once

#include <QString>

#include <optional>

// The rules for a value typed into a band panel's field. Each gives the new
// row position, or nothing when the text is refused: then the field shows the
// stored value again. A text must give a number; a frequency or Q of zero is
// refused rather than converted.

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
