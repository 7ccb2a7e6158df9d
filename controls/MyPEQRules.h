#pragma once

#include <QString>

#include <optional>

// The value rules of the simple band panel (TMyPEQ): its texts, its way of
// putting a frequency on the grid and its rules for typed values. Values are
// 32-bit floats; the grids are those of the other band panels (frequency
// -170..130, Q 0..100) except the gain, which counts half-dB steps (-24..24).
// Each typed rule gives the new position, or nothing when the text is refused;
// the panel then shows the stored value again. The Q texts are the other
// panels' (QPositionText: the table's values as 32-bit floats give the same
// texts), the gain texts their general form (GainGeneralText).

inline constexpr int MyPEQGainStepMin = -24;
inline constexpr int MyPEQGainStepMax = 24;
inline constexpr float MyPEQDbPerGainStep = 0.5f;

// "%4.2fKHz" / "%4.1fHz" of the frequency of a position, the frequency being
// held as a 32-bit float.
QString MyPEQFreqText(int position);
// dB of a gain position in half-dB steps, in the general decimal form
// followed by "dB" ("0dB", "-3.5dB").
QString MyPEQGainStepText(int steps);

// Frequency position of Hz: the distance from 1 kHz in 1/30 octaves, written
// in the general decimal form (never an exponent); a first decimal of 6 or
// more moves it one step away from zero before the decimals are cut off
// (45.56 -> 45, 45.6 -> 46, -0.6 -> -1). Limited to -170..130. Nothing for a
// frequency that is not a finite number above zero.
std::optional<int> MyPEQFreqPositionFromHz(float hz);

// Typed frequency: an "Hz" in any letter case and a "k"/"K" (kilo) are taken
// off the end; then digits and at most one point only (a comma is refused),
// not exactly "0". A value that reads as zero otherwise ("00") gives the
// bottom of the grid.
std::optional<int> MyPEQTypedFreqPosition(QString text);

// Typed Q: digits and at most one point only (a comma is refused); a value
// that reads as zero is refused. 200 gives position 100, 0.01 gives 0.
std::optional<int> MyPEQTypedQPosition(const QString& text);

// Typed gain in half-dB steps: a "dB" in any letter case is taken off the end;
// digits, at most one point and at most one minus, which must come first.
// With a point, a first decimal above 5 is kept alone, below 5 drops the
// decimals, 5 keeps the text (so the gain is truncated toward zero to a
// multiple of 0.5 dB: 3.7 -> 3.5, -0.4 -> 0); nothing after the point, or no
// whole number before a dropped decimal (".3"), is refused. Limited to
// -12..12 dB.
std::optional<int> MyPEQTypedGainSteps(QString text);
