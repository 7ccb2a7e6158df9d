#pragma once

#include "FilterSection.h"
#include "Rgb.h"

#include <array>
#include <string_view>

// Constant tables of the curve drawing. The slope tables are the processor's
// own prototype coefficients with the processor's rounding, kept digit for
// digit (order 8 Bessel included): the drawing shows what the processor does.
namespace FilterTables {

// Band block colour by section index.
inline constexpr std::array<Rgb, 14> BlockColor{
    Colors::Red,  Colors::Yellow, Colors::Fuchsia, Colors::Aqua,  Colors::Lime,  Colors::Blue, Colors::SkyBlue,
    Colors::Purple, Colors::Teal, Colors::Maroon,  Colors::Cream, Colors::Olive, Colors::Gray, Colors::Navy};

// Summed curve colour by channel: InA..InD, Out1..Out8.
inline constexpr std::array<Rgb, 12> ChannelColor{
    Colors::Purple, Colors::Olive, Colors::Teal, Colors::Maroon, Colors::Red,     Colors::Lime,
    Colors::Yellow, Colors::Blue,  Colors::Fuchsia, Colors::Aqua, Colors::SkyBlue, Colors::Cream};

// Filter code of a PEQ band by the band panel's type index 0..6.
inline constexpr std::array<int, 7> PeqFilterCode{
    FilterCode::Peak,     FilterCode::LowShelf, FilterCode::HighShelf, FilterCode::LowPass2,
    FilterCode::HighPass2, FilterCode::AllPass1, FilterCode::AllPass2};

// A type index outside the table draws as a flat band.
inline constexpr int PeqTypeToFilterCode(int type)
{
    return type >= 0 && type < static_cast<int>(PeqFilterCode.size()) ? PeqFilterCode[static_cast<std::size_t>(type)]
                                                                       : FilterCode::Flat;
}

inline constexpr int SlopeCodes = 21;  // 0 bypass, 1..20 the slope list

// Design row by slope code: 0 flat, 1..8 Butterworth order 1..8,
// 9..16 Bessel order 1..8, 17..20 Linkwitz-Riley 12..48 dB/octave.
inline constexpr std::array<int, SlopeCodes> SlopeRow{0,  1, 9,  2, 10, 17, 3, 11, 4,  12, 18,
                                                      5, 13, 6, 14, 19, 7, 15, 8, 16, 20};

// Butterworth rows 1..8 (index row - 1): entry 0 is 1 for a first-order
// stage 1/(1 + s), entries 1..4 the damping A of stages 1/(1 + A s + s^2).
inline constexpr std::array<std::array<float, 5>, 8> Butterworth{{
    {1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 1.4142f, 0.0f, 0.0f, 0.0f},
    {1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.7654f, 1.8478f, 0.0f, 0.0f},
    {1.0f, 0.618f, 1.618f, 0.0f, 0.0f},
    {0.0f, 0.5176f, 1.4142f, 1.9319f, 0.0f},
    {1.0f, 0.445f, 1.247f, 1.8019f, 0.0f},
    {0.0f, 0.3902f, 1.1111f, 1.6629f, 1.9616f},
}};

// Bessel rows 9..16 (index row - 9), -3 dB at the corner: entry 0 the a of a
// first-order stage 1/(1 + a s), entry 1 unused, entries 2k, 2k+1 the (a, b)
// of stage k of 1/(1 + a s + b s^2).
inline constexpr std::array<std::array<float, 10>, 8> Bessel{{
    {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.3617f, 0.618f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.756f, 0.0f, 0.9996f, 0.4772f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.3397f, 0.4889f, 0.7743f, 0.389f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.6656f, 0.0f, 1.1402f, 0.4128f, 0.6216f, 0.3245f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.2217f, 0.3887f, 0.9686f, 0.3505f, 0.5131f, 0.2756f, 0.0f, 0.0f},
    {0.5937f, 0.0f, 1.0944f, 0.3395f, 0.8304f, 0.3011f, 0.4332f, 0.2381f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.1112f, 0.3162f, 0.9754f, 0.2979f, 0.7202f, 0.2621f, 0.3728f, 0.2087f},
}};

// What the slope lists show, by slope code - 1.
inline constexpr std::array<std::string_view, SlopeCodes - 1> SlopeItemText{
    "BW -6",  "BL -6",  "BW -12", "BL -12", "LK -12", "BW -18", "BL -18", "BW -24", "BL -24", "LK -24",
    "BW -30", "BL -30", "BW -36", "BL -36", "LK -36", "BW -42", "BL -42", "BW -48", "BL -48", "LK -48"};

// Eleven-character names by slope code.
inline constexpr std::array<std::string_view, SlopeCodes> SlopeName{
    "  BYPASS   ", "BUTTER-06dB", "BESSEL-06dB", "BUTTER-12dB", "BESSEL-12dB", "LINK/R-12dB", "BUTTER-18dB",
    "BESSEL-18dB", "BUTTER-24dB", "BESSEL-24dB", "LINK/R-24dB", "BUTTER-30dB", "BESSEL-30dB", "BUTTER-36dB",
    "BESSEL-36dB", "LINK/R-36dB", "BUTTER-42dB", "BESSEL-42dB", "BUTTER-48dB", "BESSEL-48dB", "LINK/R-48dB"};

}  // namespace FilterTables
