#pragma once

#include <QString>

#include <optional>

// Number texts of the band panels. Always a point as decimal separator, never
// the user's locale: the typed-entry rules read these texts back.

// Like printf "%W.Df" in the C locale. A value that rounds to zero is written
// without a minus sign.
QString FormatFixed(double value, int decimals, int width = 1);

// "%4.2fKHz" of the kHz value from 1000 Hz up, else "%4.1fHz".
QString FrequencyText(double hz);
// "%1.2f" of the Q value at a Q position (limited to 0..100).
QString QPositionText(int position);
// "%1.1fdB".
QString GainTenthText(double db);

// The value of the leading part of a text that forms a decimal number (an
// optional minus, digits, an optional point and digits; at least one digit),
// as the C library reads it: '1,5' is 1, '1-2' is 1, '-.5' is -0.5. Empty
// when the text does not start with a number.
std::optional<double> LeadingNumber(const QString& text);
