/*
 * Checks how CalcCrossoverCurve turns a slope code and a corner frequency into sections of a Plot.
 * Up to five stages are designed in sections 13 to 17, and the total goes into section 10 for a
 * high-pass or 11 for a low-pass. Both filters use the same five stage sections, so a second call
 * overwrites the stages of the first but must leave its total alone. Where drawing matters, a
 * RecordingGraph notes what the plot hands over; the curve tests read the sampled responses from
 * the sections.
 */
#include "CrossoverSlopes.h"
#include "FilterTables.h"
#include "Plot.h"
#include "RecordingGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// Code of a stage that passes the signal unchanged; a slope that needs fewer than five stages has
// this code in the others.
constexpr int Flat = 10;

// Codes 11 to 13 are low-pass stages (first order, second order, second order that also uses b),
// and 14 to 16 are the high-pass stages in the same order.
struct StageExpect {
    int code;
    float a;
    float b;
};

// Rounds to the nearest grid point, so a level is read slightly beside the asked frequency: 1000
// Hz gives 2624.94, hence point 2625 at about 1000.16 Hz. The tolerances of the level test have to
// cover this.
std::size_t PointAt(double hz)
{
    return static_cast<std::size_t>(std::lround(FrequencyGrid::DataX(hz)));
}
}  // namespace

// What each slope builds: the five stages and the parameters the total keeps.
TEST(CrossoverSlopes, Cascades)
{
    struct Case {
        int slope;
        bool high;
        std::vector<StageExpect> stages;
        StageExpect total;
    };
    const StageExpect f{Flat, 0.0f, 0.0f};
    // Slope 1 is the odd one: its stages stay flat and the total itself carries the first-order
    // filter. From slope 2 to 20 the total repeats the parameters of the last stage that is not
    // flat, as in slope 8 high, where the 1.8478 of the third stage comes back in the total.
    const std::vector<Case> cases{
        {0, true, {f, f, f, f, f}, {Flat, 0.0f, 0.0f}},
        {1, true, {f, f, f, f, f}, {14, 1.0f, 0.0f}},
        {1, false, {f, f, f, f, f}, {11, 1.0f, 0.0f}},
        {2, true, {{14, 1.0f, 0.0f}, f, f, f, f}, {14, 1.0f, 0.0f}},
        {3, true, {f, {15, 1.4142f, 0.0f}, f, f, f}, {15, 1.4142f, 0.0f}},
        {4, false, {f, {13, 1.3617f, 0.618f}, f, f, f}, {13, 1.3617f, 0.618f}},
        {5, true, {{14, 1.0f, 0.0f}, {14, 1.0f, 0.0f}, f, f, f}, {14, 1.0f, 0.0f}},
        {6, false, {{11, 1.0f, 0.0f}, {12, 1.0f, 0.0f}, f, f, f}, {12, 1.0f, 0.0f}},
        {7, true, {{14, 0.756f, 0.0f}, {16, 0.9996f, 0.4772f}, f, f, f}, {16, 0.9996f, 0.4772f}},
        {8, true, {f, {15, 0.7654f, 0.0f}, {15, 1.8478f, 0.0f}, f, f}, {15, 1.8478f, 0.0f}},
        {8, false, {f, {12, 0.7654f, 0.0f}, {12, 1.8478f, 0.0f}, f, f}, {12, 1.8478f, 0.0f}},
        {9, false, {f, {13, 1.3397f, 0.4889f}, {13, 0.7743f, 0.389f}, f, f}, {13, 0.7743f, 0.389f}},
        {10, true, {{15, 1.4142f, 0.0f}, {15, 1.4142f, 0.0f}, f, f, f}, {15, 1.4142f, 0.0f}},
        {11, false,
         {{11, 1.0f, 0.0f}, {12, 0.618f, 0.0f}, {12, 1.618f, 0.0f}, f, f}, {12, 1.618f, 0.0f}},
        {14, true,
         {f, {16, 1.2217f, 0.3887f}, {16, 0.9686f, 0.3505f}, {16, 0.5131f, 0.2756f}, f},
         {16, 0.5131f, 0.2756f}},
        {15, true,
         {{14, 1.0f, 0.0f}, {14, 1.0f, 0.0f}, {15, 1.0f, 0.0f}, {15, 1.0f, 0.0f}, f}, {15, 1.0f, 0.0f}},
        {16, true,
         {{14, 1.0f, 0.0f}, {15, 0.445f, 0.0f}, {15, 1.247f, 0.0f}, {15, 1.8019f, 0.0f}, f},
         {15, 1.8019f, 0.0f}},
        {18, false,
         {f, {12, 0.3902f, 0.0f}, {12, 1.1111f, 0.0f}, {12, 1.6629f, 0.0f}, {12, 1.9616f, 0.0f}},
         {12, 1.9616f, 0.0f}},
        {19, false,
         {f, {13, 1.1112f, 0.3162f}, {13, 0.9754f, 0.2979f}, {13, 0.7202f, 0.2621f}, {13, 0.3728f, 0.2087f}},
         {13, 0.3728f, 0.2087f}},
        {20, true,
         {{15, 1.8478f, 0.0f}, {15, 1.8478f, 0.0f}, {15, 0.7654f, 0.0f}, {15, 0.7654f, 0.0f}, f},
         {15, 0.7654f, 0.0f}},
        // Codes beyond the table draw as bypass.
        {21, true, {f, f, f, f, f}, {Flat, 0.0f, 0.0f}},
        {-1, false, {f, f, f, f, f}, {Flat, 0.0f, 0.0f}},
        {255, false, {f, f, f, f, f}, {Flat, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slope " << c.slope << (c.high ? " high" : " low"));
        // Declared before the plot that receives its address, so it is destroyed after the plot.
        RecordingGraph graph;
        Plot plot(&graph);
        ASSERT_TRUE(CalcCrossoverCurve(plot, c.high, c.slope, 100.0));
        for (int k = 0; k < 5; ++k) {
            const FilterSection& s = *plot.Section(13 + k);
            const StageExpect& e = c.stages[static_cast<std::size_t>(k)];
            EXPECT_EQ(s.filterCode, e.code) << "stage " << k;
            EXPECT_EQ(s.coefA, e.a) << "stage " << k;
            EXPECT_EQ(s.coefB, e.b) << "stage " << k;
            // A flat stage sits at 1000 Hz whatever corner was asked for; only stages that filter
            // take the 100 Hz.
            EXPECT_EQ(s.freqHz, e.code == Flat ? 1000.0 : 100.0) << "stage " << k;
            EXPECT_EQ(s.q, 0.05);
        }
        const FilterSection& t = *plot.Section(c.high ? 10 : 11);
        EXPECT_EQ(t.filterCode, c.total.code);
        EXPECT_EQ(t.coefA, c.total.a);
        EXPECT_EQ(t.coefB, c.total.b);
        // Unlike a flat stage, the total keeps the requested corner even for a bypass slope.
        EXPECT_EQ(t.freqHz, 100.0);
        EXPECT_EQ(t.gainDb, 0.0);

        // The block: at the corner on the 0 dB line, "HPF" or "LPF" shape.
        ASSERT_EQ(graph.blocks.size(), 1u);
        EXPECT_EQ(graph.blocks[0].index, c.high ? 10 : 11);
        EXPECT_EQ(graph.blocks[0].y, 0.0);
        EXPECT_NEAR(graph.blocks[0].x, 1749.96, 0.01);  // 4096 * 2 / log10(48000)
        EXPECT_EQ(graph.blocks[0].shape, c.high ? 3 : 2);
        ASSERT_EQ(graph.parameters.size(), 1u);
        EXPECT_EQ(graph.parameters[0].freqHz, 100.0);
        EXPECT_EQ(graph.parameters[0].q, 0.05);
        EXPECT_EQ(graph.parameters[0].filterCode, c.total.code);
        // Nothing is drawn as a curve: the caller draws the sum.
        EXPECT_TRUE(graph.curves.empty());
    }
}

TEST(CrossoverSlopes, TotalIsTheSumOfStages)
{
    for (bool phase : {false, true}) {
        // Starts at 2 because slope 1 filters in the total while its stages are flat, so there the
        // sum would not match.
        for (int slope = 2; slope <= 20; ++slope) {
            Plot plot;
            plot.SetPhaseMode(phase);
            ASSERT_TRUE(CalcCrossoverCurve(plot, false, slope, 2000.0));
            const auto& total = plot.Section(11)->response;
            for (std::size_t i = 0; i < total.size(); i += 97) {
                double sum = 0.0;
                for (int k = 13; k <= 17; ++k)
                    sum += plot.Section(k)->response[i];
                ASSERT_DOUBLE_EQ(total[i], sum) << "slope " << slope << " point " << i;
            }
        }
    }
}

TEST(CrossoverSlopes, CornerLevels)
{
    struct Case {
        int slope;
        bool high;
        double hz;
        double atHz;
        double expectDb;
        double tolerance;
    };
    // Expected levels follow from the order of the filter: -3.01 dB is half the power, and two
    // equal halves in series (slopes 5, 10 and 20) give -6.02 dB. Three octaves below a
    // first-order corner, 10 * log10(1 + 8 * 8) gives the 18.13 dB of the second slope 1 row.
    const Case cases[] = {
        {0, true, 1000.0, 1000.0, 0.0, 0.0},
        {1, true, 1000.0, 1000.0, -3.01, 0.01},
        {1, true, 1000.0, 125.0, -18.13, 0.05},   // 6 dB per octave below the corner
        {1, false, 1000.0, 8000.0, -18.32, 0.02},  // above it, pre-warped
        {3, true, 100.0, 100.0, -3.01, 0.01},
        {5, true, 1000.0, 1000.0, -6.02, 0.01},
        {10, false, 1000.0, 1000.0, -6.02, 0.01},
        {20, true, 1000.0, 1000.0, -6.02, 0.01},
        {8, false, 1000.0, 1000.0, -3.01, 0.01},
        {12, true, 1000.0, 1000.0, -3.01, 0.02},  // Bessel rows are -3 dB at the corner
        {19, false, 1000.0, 1000.0, -3.01, 0.05},
        {18, true, 1000.0, 500.0, -48.10, 0.01},  // 48 dB per octave; the point is at 500.59 Hz
    };
    for (const Case& c : cases) {
        Plot plot;
        ASSERT_TRUE(CalcCrossoverCurve(plot, c.high, c.slope, c.hz));
        EXPECT_NEAR(plot.Section(c.high ? 10 : 11)->response[PointAt(c.atHz)], c.expectDb, c.tolerance)
            << "slope " << c.slope;
    }
}

TEST(CrossoverSlopes, SecondFilterLeavesFirstTotal)
{
    Plot plot;
    ASSERT_TRUE(CalcCrossoverCurve(plot, true, 8, 100.0));
    // This has to be a copy: a reference would follow the section and compare it with itself after
    // the second call.
    const auto highTotal = plot.Section(10)->response;
    ASSERT_TRUE(CalcCrossoverCurve(plot, false, 3, 5000.0));
    EXPECT_EQ(plot.Section(10)->response, highTotal);
    EXPECT_EQ(plot.Section(14)->filterCode, 12);  // the low-pass stage now
    EXPECT_EQ(plot.Section(14)->freqHz, 5000.0);
    // Slope 8 and slope 3 both leave the first stage flat, so this shows only that the second call
    // did not put a filter there.
    EXPECT_EQ(plot.Section(13)->filterCode, Flat);
}

TEST(CrossoverSlopes, PhaseOfStagesIsNotWrapped)
{
    Plot plot;
    plot.SetPhaseMode(true);
    // Phase is stored in units of ten degrees, so -720 degrees reads as -72.
    ASSERT_TRUE(CalcCrossoverCurve(plot, false, 18, 1000.0));  // Butterworth order 8
    // Eight poles: -720 degrees near half the sample rate, kept unwrapped.
    EXPECT_NEAR(plot.Section(11)->response[4095], -72.0, 0.5);
    plot.DrawSum(4);
    // Section 12 holds the sum, whose phase is wrapped into the half-open range above -180 and up
    // to +180 degrees. Wrapping the stages or the total earlier would lose the whole turns.
    const double wrapped = plot.Section(12)->response[4095];
    EXPECT_GT(wrapped, -18.0);
    EXPECT_LE(wrapped, 18.0);
}

TEST(CrossoverSlopes, BaseOutsideThePlotIsRefused)
{
    for (int base : {-1, 20, 27, 1000}) {
        RecordingGraph graph;
        Plot plot(&graph);
        EXPECT_FALSE(CalcCrossoverCurve(plot, true, 8, 1000.0, base)) << base;
        EXPECT_TRUE(graph.calls.empty());
        // HighShelf is the code a new plot's sections start with, so finding it everywhere shows
        // that a refused call wrote nothing before it returned.
        for (int i = 0; i < PlotSection::Count; ++i)
            ASSERT_EQ(plot.Section(i)->filterCode, FilterCode::HighShelf) << base;
    }
}

TEST(CrossoverSlopes, TablesAsTheProcessorHasThem)
{
    // Row for each slope code. The rows are a permutation of 0 to 20, so no two codes share one:
    // code 2 uses row 9 and code 3 uses row 2.
    const int rows[] = {0, 1, 9, 2, 10, 17, 3, 11, 4, 12, 18, 5, 13, 6, 14, 19, 7, 15, 8, 16, 20};
    for (std::size_t code = 0; code < 21; ++code)
        EXPECT_EQ(FilterTables::SlopeRow[code], rows[code]) << code;
    EXPECT_EQ(FilterTables::SlopeName[0], "  BYPASS   ");
    EXPECT_EQ(FilterTables::SlopeName[19], "BESSEL-48dB");
    EXPECT_EQ(FilterTables::SlopeItemText[9], "LK -24");
    // Names are padded with blanks to a fixed width of 11 characters, which a new or edited name
    // has to keep.
    for (auto name : FilterTables::SlopeName)
        EXPECT_EQ(name.size(), 11u);
}
