#pragma once

#include "FilterTables.h"

#include <QRgb>

#include <array>

// The value grids of the band panels. They are the grids of the parameter
// image, so a row's positions convert to the processor's indexes by an offset.

// 2^(1/30): one step of the frequency grid. Powers are taken of this constant
// and the way back uses its logarithm, so both directions agree exactly.
inline constexpr double FreqGridBase = 1.023373891996775;

// Row positions. A frequency position is the image's frequency index - 170
// (0 = 1 kHz), a Q position is the image's Q index, a gain position counts the
// panel's gain steps from 0 dB.
inline constexpr int FreqPositionMin = -170;
inline constexpr int FreqPositionMax = 130;
inline constexpr int FreqIndexOffset = 170;
inline constexpr int QPositionMin = 0;
inline constexpr int QPositionMax = 100;
inline constexpr int QPositionStart = 20;
inline constexpr int GainTenthsMin = -120;
inline constexpr int GainTenthsMax = 120;
// The gain grid of the panels that step in half dB (-12..12 dB).
inline constexpr int GainHalfStepsMin = -24;
inline constexpr int GainHalfStepsMax = 24;

// Q values by Q position. A fixed list, not a formula: the processor's own
// table, which follows 0.4 * 1.0594^p only roughly.
inline constexpr std::array<double, 101> QValueTable{
    0.4,  0.42, 0.45, 0.47, 0.5,  0.53, 0.56, 0.59, 0.63, 0.67,  //
    0.71, 0.75, 0.79, 0.84, 0.89, 0.94, 1,    1.06, 1.12, 1.19,  //
    1.26, 1.3,  1.4,  1.5,  1.6,  1.7,  1.8,  1.9,  2,    2.1,   //
    2.2,  2.4,  2.5,  2.7,  2.8,  3,    3.2,  3.4,  3.6,  3.8,   //
    4,    4.2,  4.5,  4.8,  5,    5.3,  5.7,  6,    6.3,  6.7,   //
    7.1,  7.6,  8,    8.5,  9,    9.5,  10.1, 10.7, 11.3, 12,    //
    12.7, 13.5, 14,   15,   16,   17,   18,   19,   20,   21,    //
    23,   24,   25,   27,   29,   30,   32,   34,   36,   38,    //
    40,   43,   45,   48,   51,   54,   57,   60,   64,   68,    //
    72,   76,   81,   85,   91,   96,   102,  108,  114,  121,   //
    128};

// Font colours of the band numbers, row i taking entry i mod 14: the same
// cycle the response graph colours a band's block with.
inline constexpr std::array<QRgb, 14> BandNumberColors = [] {
    std::array<QRgb, 14> colors{};
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const Rgb c = FilterTables::BlockColor[i];
        colors[i] = qRgb(c.r, c.g, c.b);
    }
    return colors;
}();

// Frequency index 0..300 of a typed value (in kHz when kilo is set): nearest
// grid step, an exact half rounding down, limited to 0..300. A value that is
// not a positive number gives 0 and +infinity 300; the panels refuse zero
// before they get here.
int FreqValueToIndex(double value, bool kilo);

// Hz of a frequency position, 1000 * FreqGridBase^position.
double FreqPositionToHz(int position);
