#pragma once

#include <QString>

// The number forms of the response graph's labels and mouse readout.
enum class TStringFloatFormat { sffGeneral, sffExponent, sffFixed, sffNumber, sffCurrency };

// v with precision significant digits (1 to 17) in the given form, the same
// whatever the user's locale:
// - sffGeneral: the shorter of fixed and scientific, no trailing zeros;
// - sffExponent: "d.dddE+dd", digits the least number of exponent digits (0 to 4);
// - sffFixed, sffNumber (thousands separated by ","), sffCurrency ("$1,234.50",
//   a negative amount in brackets): digits decimals (0 to 18), the general
//   form when v has more integer digits than precision.
// digits does not pad the general form's exponent: the graph's layout
// measures the widest label in that form.
QString FloatToStrF(double v, TStringFloatFormat format, int precision, int digits);
