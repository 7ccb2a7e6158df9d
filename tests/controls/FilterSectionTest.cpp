/*
 * Checks the design of a single filter section and the frequency grid its curve is sampled on.
 * Setting the parameters brings them into range, stores them and fills the response with one value
 * per grid point. Those values are decibels, or phase in units of ten degrees when phaseMode is
 * set beforehand. CalcBiquadCoefficients returns no value for a section that cannot be designed,
 * and the response of such a section is exactly zero.
 */
#include "FilterSection.h"
#include "FrequencyGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// Index of the highest grid point, which lies just under 48000 Hz.
constexpr std::size_t Last = FrequencyGrid::Points - 1;

// Grid point nearest to a frequency (points are 1/876 decade apart).
std::size_t PointAt(double hz)
{
    return static_cast<std::size_t>(std::lround(FrequencyGrid::DataX(hz)));
}

// Sets phaseMode before the parameters, because SetSectionParams computes the response and has to
// know which kind to fill. Mind the order of arguments: this helper takes the frequency before the
// gain, SetSectionParams the gain before the frequency.
FilterSection Designed(int code, double hz, double gainDb, double q, bool phase = false)
{
    FilterSection s;
    s.phaseMode = phase;
    SetSectionParams(s, gainDb, hz, q, code);
    return s;
}
}  // namespace

// Point i lies at 48000 to the power i / 4096, so neighbours differ by a constant factor of about
// 1.0026. Point 0 is 1 Hz, and 48000 Hz itself would be point 4096, one past the last.
TEST(FrequencyGrid, EndsAndSpacing)
{
    EXPECT_DOUBLE_EQ(FrequencyGrid::FrequencyAt(0), 1.0);
    EXPECT_NEAR(FrequencyGrid::FrequencyAt(4095), 47873.85, 0.01);
    EXPECT_LT(FrequencyGrid::FrequencyAt(4095), 48000.0);
    EXPECT_NEAR(FrequencyGrid::FrequencyAt(2048), 219.089, 0.001);  // sqrt(48000)
    EXPECT_NEAR(FrequencyGrid::DataX(1000.0), 2624.94, 0.01);
    EXPECT_NEAR(FrequencyGrid::DataX(48000.0), 4096.0, 1e-9);
}

// Designs that must leave the signal untouched at every point, in both modes.
TEST(FilterSection, UnityDesigns)
{
    struct Case {
        int code;
        double gain;
    };
    // The last row gives the flat code a gain of 9 dB, which must have no effect.
    const Case cases[] = {{FilterCode::Peak, 0.0}, {FilterCode::LowShelf, 0.0}, {FilterCode::HighShelf, 0.0},
                          {FilterCode::Flat, 0.0}, {FilterCode::Flat, 9.0}};
    for (const Case& c : cases) {
        for (bool phase : {false, true}) {
            const FilterSection s = Designed(c.code, 1000.0, c.gain, 0.707, phase);
            for (double v : s.response)
                ASSERT_NEAR(v, 0.0, 1e-12) << "code " << c.code << " phase " << phase;
        }
    }
}

// In decibels a cut is the negative of the boost with the same corner and q, so the two curves
// must cancel at each point.
TEST(FilterSection, CutMirrorsBoost)
{
    for (int code : {FilterCode::Peak, FilterCode::LowShelf, FilterCode::HighShelf}) {
        const FilterSection boost = Designed(code, 1000.0, 6.0, 1.41);
        const FilterSection cut = Designed(code, 1000.0, -6.0, 1.41);
        for (std::size_t i = 0; i < boost.response.size(); ++i)
            ASSERT_NEAR(boost.response[i] + cut.response[i], 0.0, 1e-9) << "code " << code << " point " << i;
    }
}

TEST(FilterSection, MagnitudeLandmarks)
{
    struct Case {
        const char* what;
        int code;
        double hz, gain, q;
        double atHz;
        double expectDb;
        double tolerance;
    };
    // A q of 0.707 is about 1 / sqrt(2), which puts a second-order corner at -3.01 dB. Shelves are
    // read far from their corner, at 1 Hz and 20000 Hz, where they have settled on full gain or
    // none. The all-pass is read away from its corner, with a tolerance that covers only rounding.
    const Case cases[] = {
        {"peak centre", FilterCode::Peak, 1000.0, 6.0, 1.41, 1000.0, 6.0, 0.02},
        {"low shelf below", FilterCode::LowShelf, 1000.0, 6.0, 0.707, 1.0, 6.0, 0.001},
        {"low shelf above", FilterCode::LowShelf, 1000.0, 6.0, 0.707, 20000.0, 0.0, 0.05},
        {"high shelf below", FilterCode::HighShelf, 1000.0, 6.0, 0.707, 1.0, 0.0, 0.001},
        {"high shelf above", FilterCode::HighShelf, 1000.0, 6.0, 0.707, 20000.0, 6.0, 0.05},
        {"high-pass corner", FilterCode::HighPass2, 1000.0, 0.0, 0.707, 1000.0, -3.01, 0.02},
        {"low-pass corner", FilterCode::LowPass2, 1000.0, 0.0, 0.707, 1000.0, -3.01, 0.02},
        // The band-pass numerator doubles the constant-peak design: +6 dB.
        {"band-pass centre", FilterCode::BandPass, 1000.0, 0.0, 1.0, 1000.0, 6.02, 0.01},
        {"first-order low-pass corner", FilterCode::LowPass1, 1000.0, 0.0, 1.0, 1000.0, -3.01, 0.02},
        {"first-order high-pass corner", FilterCode::HighPass1, 1000.0, 0.0, 1.0, 1000.0, -3.01, 0.02},
        {"all-pass", FilterCode::AllPass2, 1000.0, 0.0, 3.0, 5000.0, 0.0, 1e-9},
    };
    for (const Case& c : cases) {
        const FilterSection s = Designed(c.code, c.hz, c.gain, c.q);
        EXPECT_NEAR(s.response[PointAt(c.atHz)], c.expectDb, c.tolerance) << c.what;
    }
}

TEST(FilterSection, PhaseBranches)
{
    // High-pass: starts near +180 degrees, falls towards 0, never below 0.
    const FilterSection hp = Designed(FilterCode::HighPass2, 1000.0, 0.0, 0.707, true);
    // 18.0 stands for 180 degrees; the limits below use the same scale, so -9.0 is -90 degrees and
    // 4.5 is 45 degrees.
    EXPECT_NEAR(hp.response[0], 18.0, 0.01);
    EXPECT_NEAR(hp.response[Last], 0.0, 0.2);
    for (double v : hp.response)
        ASSERT_GE(v, 0.0);

    // Low-pass: 0 down to -180 degrees, never above 0.
    const FilterSection lp = Designed(FilterCode::LowPass2, 1000.0, 0.0, 0.707, true);
    EXPECT_NEAR(lp.response[PointAt(1000.0)], -9.0, 0.05);
    for (double v : lp.response)
        ASSERT_LE(v, 0.0);

    // All-pass 2: at most 0 up to its corner, half a turn added above it.
    const FilterSection ap = Designed(FilterCode::AllPass2, 1000.0, 0.0, 0.707, true);
    for (std::size_t i = 0; i < ap.response.size(); ++i) {
        // The corner falls between points 2624 (about 997.5 Hz) and 2625 (about 1000.16 Hz), so
        // the change of sign is expected from point 2625 on.
        if (FrequencyGrid::FrequencyAt(static_cast<int>(i)) > 1000.0)
            ASSERT_GE(ap.response[i], 0.0) << i;
        else
            ASSERT_LE(ap.response[i], 0.0) << i;
    }

    // The inverted first-order high-pass is drawn with the plain one's phase.
    const FilterSection hp1 = Designed(FilterCode::HighPass1, 1000.0, 0.0, 1.0, true);
    EXPECT_NEAR(hp1.response[PointAt(1000.0)], 4.5, 0.05);

    // Shelves: boost and cut stay continuous through their corner.
    const FilterSection ls = Designed(FilterCode::LowShelf, 1000.0, 12.0, 2.0, true);
    const FilterSection hs = Designed(FilterCode::HighShelf, 1000.0, -12.0, 2.0, true);
    for (std::size_t i = 1; i < ls.response.size(); ++i) {
        // One unit is 10 degrees. A wrong branch at the corner would show as a jump of half a
        // turn, 18 units, between neighbours.
        ASSERT_LT(std::abs(ls.response[i] - ls.response[i - 1]), 1.0) << i;
        ASSERT_LT(std::abs(hs.response[i] - hs.response[i - 1]), 1.0) << i;
    }
}

// A code without a design gives the flat section, whatever was designed
// before it (by this section or any other).
TEST(FilterSection, UnknownCodeIsFlat)
{
    // A section designed first, so that coefficients kept anywhere outside a section would show up
    // in the ones below.
    FilterSection other;
    SetSectionParams(other, 12.0, 100.0, 5.0, FilterCode::Peak);
    for (int code : {0, -1, 18, 1000}) {
        for (bool phase : {false, true}) {
            FilterSection s;
            s.phaseMode = phase;
            // The section gets a real curve first; if the unknown code merely skipped the
            // calculation, the old peak would remain and the zero check would fail.
            SetSectionParams(s, 6.0, 1000.0, 1.0, FilterCode::Peak);
            SetSectionParams(s, 6.0, 1000.0, 1.0, code);
            EXPECT_FALSE(CalcBiquadCoefficients(s).has_value()) << code;
            for (double v : s.response)
                ASSERT_EQ(v, 0.0) << "code " << code;
        }
    }
}

TEST(FilterSection, StageDesignsWithoutCoefficientsAreFlat)
{
    // A first-order stage divides by A, a Bessel stage by B.
    for (int code : {FilterCode::XoLowPass1, FilterCode::XoLowPass2B}) {
        FilterSection s;
        // The two zeros at the end are A and B. Dividing by them would give infinite coefficients,
        // so the section has to fall back to flat.
        SetSectionParamsFull(s, 0.0, 1000.0, 0.05, code, 0.0f, 0.0f);
        EXPECT_FALSE(CalcBiquadCoefficients(s).has_value()) << code;
        for (double v : s.response)
            ASSERT_EQ(v, 0.0) << code;
    }
}

// Corners stay below half the sample rate; values that are not finite take
// the neutral value, so no curve point is ever infinite or undefined.
TEST(FilterSection, OutsideValuesAreKeptInRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double gain, hz, q;
        double expectGain, expectHz, expectQ;
    };
    // Finite values are held to the nearest limit: 96000 Hz becomes 47999, -50 Hz becomes 1, a
    // gain of 500 becomes 100 and a q of -2 becomes 0.001. Infinities do not go to a limit but
    // take the neutral value, like NaN: gain 0, 1000 Hz, q 1.
    const Case cases[] = {
        {0.0, 48000.0, 1.0, 0.0, 47999.0, 1.0},  {0.0, 96000.0, 1.0, 0.0, 47999.0, 1.0},
        {0.0, 0.0, 1.0, 0.0, 1.0, 1.0},          {0.0, -50.0, 1.0, 0.0, 1.0, 1.0},
        {nan, nan, nan, 0.0, 1000.0, 1.0},       {inf, inf, inf, 0.0, 1000.0, 1.0},
        {-inf, -inf, 0.0, 0.0, 1000.0, 0.001},   {500.0, 1000.0, -2.0, 100.0, 1000.0, 0.001},
    };
    for (const Case& c : cases) {
        for (int code : {FilterCode::Peak, FilterCode::LowShelf, FilterCode::HighShelf, FilterCode::LowPass2,
                         FilterCode::HighPass2, FilterCode::BandPass, FilterCode::AllPass2}) {
            for (bool phase : {false, true}) {
                const FilterSection s = Designed(code, c.hz, c.gain, c.q, phase);
                // The section stores the corrected values, not the ones passed in, so a reader of
                // its fields sees what the curve was computed from.
                EXPECT_EQ(s.gainDb, c.expectGain);
                EXPECT_EQ(s.freqHz, c.expectHz);
                EXPECT_EQ(s.q, c.expectQ);
                for (double v : s.response)
                    ASSERT_TRUE(std::isfinite(v)) << "code " << code << " hz " << c.hz;
            }
        }
    }
}

// SetSectionParams has no arguments for A and B and must leave them alone, so a stage set up by
// SetSectionParamsFull can be moved to another corner without losing its shape.
TEST(FilterSection, ParamsKeepStageCoefficients)
{
    FilterSection s;
    SetSectionParamsFull(s, 0.0, 200.0, 0.05, FilterCode::XoHighPass2B, 1.3617f, 0.618f);
    SetSectionParams(s, 0.0, 300.0, 0.05, FilterCode::XoHighPass2B);
    EXPECT_EQ(s.coefA, 1.3617f);
    EXPECT_EQ(s.coefB, 0.618f);
    EXPECT_EQ(s.freqHz, 300.0);
}

TEST(FilterSection, ComplexHelpers)
{
    // The inputs and results are exactly representable, so plain equality is enough; 3 and -4 give
    // a magnitude of 5.
    const Complex sum = ComplexAdd({1.5, -2.0}, {0.5, 5.0});
    EXPECT_EQ(sum.re, 2.0);
    EXPECT_EQ(sum.im, 3.0);
    EXPECT_EQ(ComplexAbs({3.0, -4.0}), 5.0);
}
