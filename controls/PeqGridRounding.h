#pragma once

#include <QString>

#include <optional>

// How the band panels put a value given by their owner on a grid. Each gives
// no position for a value that is not a finite number (and the frequency rule
// for a frequency that is not above zero): the panel then keeps what it had.

// Frequency position of Hz: the distance from 1 kHz in 1/30 octaves, written
// with two decimals; a first decimal of 6 or more moves it one step away from
// zero before the decimals are cut off (12.55 -> 12, 12.60 -> 13,
// -12.61 -> -13, -0.30 -> 0). Limited to -170..130.
std::optional<int> FreqPositionFromHz(double hz);

// The same rule with x first rounded to three significant digits (halves away
// from zero) and written with two decimals, so that from 10 up the fraction
// counts from .55 (12.56 -> 13, 12.54 -> 12) and from 100 up from .5
// (123.5 -> 124); below 10 the result is FreqPositionFromHz's. A moved value
// is written in general form before the cut. Limited to -170..130.
std::optional<int> FreqPositionFromHzThreeDigits(double hz);

// The pieces of these frequency rules, shared with a panel that writes the
// distance in a form of its own.
//
// The distance x of Hz from 1 kHz in 1/30 octaves, ln(Hz * 0.001) /
// ln(2^(1/30)); nothing for a frequency that is not a finite number above
// zero.
std::optional<double> FreqDistanceOfHz(double hz);
// The step over a written distance: when the first digit after the point of
// `written` is 6 or more, `moved` (the distance as the rule moves it) goes one
// unit away from zero and `rewrite` writes it again; the text is then cut at
// the point, and its whole part read with its sign ("-0.30" is 0), limited
// to -170..130, is the position.
int FreqPositionOfWrittenDistance(QString written, double moved, QString (*rewrite)(double));

// Gain position in 0.1 dB steps from dB: the hundredths truncated toward
// zero, then a hundredths digit above 5 rounds the tenths away from zero
// (3.47 -> 35, 3.45 -> 34, -4.3 held as -4.2999... -> -43). Limited to -120..120.
std::optional<int> GainTenthsRounded(double db);

// Gain position of dB * stepsPerDb truncated toward zero (10 for 0.1 dB
// steps), limited to min..max.
std::optional<int> GainStepsTruncated(double db, int stepsPerDb, int min, int max);

// Q position of a Q index: truncated toward zero, limited to 0..100.
std::optional<int> QPositionFromIndex(double qIndex);
