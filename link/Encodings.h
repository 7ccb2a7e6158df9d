#pragma once

#include <cstdint>
#include <string_view>

// Conversions between what the user sees and the processor's encodings,
// shared by the model, the channel editors and the band panels.

// Frequency index 0..300 on a 1/30-octave grid, 170 = 1 kHz.
double FreqIndexToHz(int index);
// Nearest grid index; an exact half rounds down. Not clamped: callers limit to 0..300.
int HzToFreqIndex(double hz);

// PEQ band gain index, 0.1 dB steps, 120 = 0 dB.
double GainIndexToDb(int index);
int GainDbToIndex(double db);

// Q index 0..100 (about 0.40 to 128). The two directions keep their own bases.
double QIndexToValue(std::uint8_t index);
int QToIndex(double q);

enum DelayUnitCode : int { DelayUnitMs = 0, DelayUnitMeter = 1, DelayUnitFeet = 2 };
// Samples at 96 kHz for a value in ms, m or ft, truncated.
int DelayToSamples(double value, int unit);

// True when every character is a digit, a point, a comma or a blank.
bool IsNumericText(std::string_view text);
