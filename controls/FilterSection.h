#pragma once

#include "FrequencyGrid.h"
#include "ResponseCurve.h"

#include <array>
#include <cmath>
#include <optional>

// Filter codes: the design of one second-order section.
namespace FilterCode {
inline constexpr int Peak = 1;
inline constexpr int LowShelf = 2;
inline constexpr int HighShelf = 3;
inline constexpr int HighPass2 = 4;
inline constexpr int LowPass2 = 5;
inline constexpr int BandPass = 6;
inline constexpr int AllPass1 = 7;
inline constexpr int LowPass1 = 8;
inline constexpr int HighPass1 = 9;  // inverted sign
inline constexpr int Flat = 10;
inline constexpr int XoLowPass1 = 11;    // 1/(1 + A s)
inline constexpr int XoLowPass2 = 12;    // 1/(1 + A s + s^2)
inline constexpr int XoLowPass2B = 13;   // 1/(1 + A s + B s^2)
inline constexpr int XoHighPass1 = 14;   // the three above with s -> 1/s
inline constexpr int XoHighPass2 = 15;
inline constexpr int XoHighPass2B = 16;
inline constexpr int AllPass2 = 17;

inline constexpr bool IsValid(int code) { return code >= Peak && code <= AllPass2; }
}  // namespace FilterCode

// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2), a0 = 1.
struct BiquadCoef {
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

// One biquad of the processor, designed by the bilinear transform at 96 kHz
// and its response on the frequency grid: magnitude in dB, or phase in units
// of 10 degrees (180 degrees = 18) so that both share the graph's +-18 axis.
struct FilterSection {
    float coefA = 0.0f;  // crossover prototype coefficients (codes 11..16)
    float coefB = 0.0f;
    bool phaseMode = false;
    int filterCode = FilterCode::Flat;
    double freqHz = 1000.0;
    double gainDb = 0.0;
    double q = 0.707;
    ResponseCurve response;
};

// Limits every stored parameter is kept within, so that a design never
// meets a corner at or above half the sample rate or a value that is not finite.
namespace SectionLimits {
inline constexpr double MinHz = 1.0;
inline constexpr double MaxHz = 47999.0;
inline constexpr double MaxGainDb = 100.0;
inline constexpr double MinQ = 0.001;
inline constexpr double MaxQ = 10000.0;
}  // namespace SectionLimits

// Stores the parameters (A and B stay) and recomputes the response.
void SetSectionParams(FilterSection& s, double gainDb, double freqHz, double q, int filterCode);
// The same, and stores the crossover prototype coefficients.
void SetSectionParamsFull(FilterSection& s, double gainDb, double freqHz, double q, int filterCode,
                          float a, float b);
// Stores the parameters like SetSectionParamsFull without computing anything.
void StoreSectionParams(FilterSection& s, double gainDb, double freqHz, double q, int filterCode,
                        float a, float b);

// Designs the section and fills its response. A code outside 1..17, or a
// design whose coefficients are not finite, gives the flat section.
void CalcSectionResponse(FilterSection& s);

// The design of the section's code; nothing for a code outside 1..17 or
// parameters that give coefficients that are not finite.
std::optional<BiquadCoef> CalcBiquadCoefficients(const FilterSection& s);

// Fills a response from given coefficients (the section's code picks the
// phase branch), for callers that already hold the design.
void EvaluateResponse(FilterSection& s, const BiquadCoef& c);

struct Complex {
    double re = 0.0;
    double im = 0.0;
};
inline Complex ComplexAdd(Complex x, Complex y) { return {x.re + y.re, x.im + y.im}; }
inline double ComplexAbs(Complex x) { return std::sqrt(x.re * x.re + x.im * x.im); }
