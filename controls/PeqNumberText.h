#pragma once

#include <QString>

#include <optional>

// Number texts of the band panels. Always a point as decimal separator, never
// the user's locale: the typed-entry rules read these texts back.

// Like printf "%W.Df" in the C locale. A value that rounds to zero is written
// without a minus sign.
QString FormatFixed(double value, int decimals, int width = 1);

// The general decimal form: the shortest text of the value with at most 15
// significant digits, no trailing zeros and never an exponent ("0dB" of 0,
// "-1.5" of -1.5, "0.0000043" of 4.3e-6). The band panels' rules cut such
// texts at the point, so an exponent would read as a different number.
QString GeneralText(double value);

// Fixed-point text of the value rounded once, halves away from zero, to at
// most `significant` significant digits and at most `decimals` decimals, then
// written with exactly `decimals` decimals and never an exponent (3 and 2:
// 12.56 -> "12.60", 123.5 -> "124.00", 5.556 -> "5.56", 0.0000043 -> "0.00",
// 1234.5 -> "1230.00"). The rounding reads the value's 18 leading digits.
QString FixedSignificantText(double value, int significant, int decimals);

// "%4.2fKHz" of the kHz value from 1000 Hz up, else "%4.1fHz".
QString FrequencyText(double hz);
// "%1.2f" of the Q value at a Q position (limited to 0..100).
QString QPositionText(int position);
// The Q value at a Q position (limited to 0..100) rounded to three
// significant digits, with two decimals: the texts of QPositionText for every
// entry of the table.
QString QPositionThreeDigitText(int position);
// "%1.1fdB".
QString GainTenthText(double db);
// The dB value in general decimal form followed by "dB" ("0dB", "-4.3dB").
QString GainGeneralText(double db);

// The value of the leading part of a text that forms a decimal number (an
// optional minus, digits, an optional point and digits; at least one digit),
// as the C library reads it: '1,5' is 1, '1-2' is 1, '-.5' is -0.5. Empty
// when the text does not start with a number.
std::optional<double> LeadingNumber(const QString& text);
