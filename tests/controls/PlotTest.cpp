/*
 * Checks how a plot sums, draws and reports its filter sections. A test fills section responses or
 * sets section parameters, asks the plot for a drawing, then reads either the sum section's
 * response or the calls kept by a recording graph, which paints nothing. A plot without a graph
 * still computes, so the sum tests can go without one. Phase responses count in tens of degrees:
 * half a turn is 18 and a full turn 36.
 */
#include "FilterTables.h"
#include "Plot.h"
#include "RecordingGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The range is open at -18 and closed at 18, so -18 comes back as 18, and so do 54, 90 and -90.
// Other sums move by whole turns of 36: 1000 - 28 * 36 = -8, and 126.5 - 4 * 36 = -17.5.
TEST(WrapPhaseSum, IntoHalfOpenTurn)
{
    struct Case {
        double sum;
        double wrapped;
    };
    const Case cases[] = {
        {0.0, 0.0},     {17.5, 17.5},   {18.0, 18.0},   {-18.0, 18.0},  {-17.5, -17.5}, {20.0, -16.0},
        {-20.0, 16.0},  {54.0, 18.0},   {-60.0, 12.0},  {60.0, -12.0},  {90.0, 18.0},   {-90.0, 18.0},
        {126.5, -17.5}, {-126.5, 17.5}, {1000.0, -8.0}, {-1000.0, 8.0}, {36.0, 0.0},   {-36.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WrapPhaseSum(c.sum), c.wrapped, 1e-12) << c.sum;
    EXPECT_TRUE(std::isnan(WrapPhaseSum(std::numeric_limits<double>::quiet_NaN())));
}

// Twelve sections of -180 degrees each sum to -6 turns, beyond the two
// turns a fixed number of corrections could undo.
TEST(PlotSum, ManyBandsWrapInPhaseMode)
{
    struct Case {
        double perSection;
        double wrapped;
    };
    // Twelve times the section value, moved by whole turns: 12 * -17 = -204, plus six turns is 12;
    // 12 * 9.5 = 114, less three turns is 6.
    const Case cases[] = {{-18.0, 0.0}, {-17.0, 12.0}, {15.0, 0.0}, {16.0, 12.0}, {9.5, 6.0}};
    for (const Case& c : cases) {
        Plot plot;
        plot.SetPhaseMode(true);
        for (int i = 0; i < PlotSection::SummedCount; ++i)
            plot.Section(i)->response.fill(c.perSection);
        ASSERT_TRUE(plot.DrawSum(0));
        for (double v : plot.Section(PlotSection::Sum)->response)
            ASSERT_NEAR(v, c.wrapped, 1e-9) << c.perSection;
    }
}

TEST(PlotSum, MagnitudeIsNotWrapped)
{
    Plot plot;
    for (int i = 0; i < PlotSection::SummedCount; ++i)
        plot.Section(i)->response.fill(-40.0);
    plot.Section(PlotSection::FirstStage)->response.fill(100.0);  // not part of the sum
    // Twelve sections at -40 add up to exactly -480 in a double, so no tolerance is needed.
    // Wrapping by mistake would give -480 + 13 * 36 = -12.
    ASSERT_TRUE(plot.DrawSum(5));
    for (double v : plot.Section(PlotSection::Sum)->response)
        ASSERT_EQ(v, -480.0);
}

TEST(PlotSum, DrawsChannelColourAsCurve12)
{
    RecordingGraph graph;
    Plot plot(&graph);
    // The recording graph answers false from FFTDraw, yet DrawSum must return true, so its result
    // does not follow the graph's answer.
    for (int ch = 0; ch < 12; ++ch)
        ASSERT_TRUE(plot.DrawSum(ch));
    ASSERT_EQ(graph.curves.size(), 12u);
    // Indexed by channel. The curve id and style are the same for all twelve, which leaves the
    // colour to tell the channels apart.
    const Rgb expected[] = {{128, 0, 128}, {128, 128, 0}, {0, 128, 128},   {128, 0, 0},
                            {255, 0, 0},   {0, 255, 0},   {255, 255, 0},   {0, 0, 255},
                            {255, 0, 255}, {0, 255, 255}, {166, 202, 240}, {255, 251, 240}};
    for (std::size_t ch = 0; ch < 12; ++ch) {
        EXPECT_EQ(graph.curves[ch].id, 12);
        EXPECT_EQ(graph.curves[ch].colour, expected[ch]) << ch;
        EXPECT_EQ(graph.curves[ch].style, 0);
        EXPECT_EQ(graph.curves[ch].y.size(), 4096u);
    }
}

TEST(Plot, StartsFlatInMagnitudeMode)
{
    Plot plot;
    EXPECT_FALSE(plot.GetPhaseMode());
    for (int i = 0; i < PlotSection::Count; ++i) {
        const FilterSection& s = *plot.Section(i);
        EXPECT_EQ(s.filterCode, FilterCode::HighShelf);
        EXPECT_EQ(s.freqHz, 1000.0);
        EXPECT_EQ(s.q, 0.4);
        EXPECT_FALSE(s.phaseMode);
        for (double v : s.response)
            ASSERT_EQ(v, 0.0);
    }
}

TEST(Plot, PhaseModeReachesEverySectionWithoutRecomputing)
{
    Plot plot;
    SetSectionParams(*plot.Section(3), 6.0, 1000.0, 1.0, FilterCode::Peak);
    // A copy, because the comparison below needs the curve as it was before the switch.
    const auto before = plot.Section(3)->response;
    // The switch only sets flags: the response keeps its magnitude values until the parameters are
    // set again. Code that wants a phase curve therefore sets the mode first.
    plot.SetPhaseMode(true);
    EXPECT_TRUE(plot.GetPhaseMode());
    for (int i = 0; i < PlotSection::Count; ++i)
        EXPECT_TRUE(plot.Section(i)->phaseMode);
    EXPECT_EQ(plot.Section(3)->response, before);
}

// Indices that arrive from outside are refused, never followed.
TEST(Plot, OutsideIndicesAreRefused)
{
    RecordingGraph graph;
    Plot plot(&graph);
    for (int i : {-1, 27, 1000})
        EXPECT_EQ(plot.Section(i), nullptr) << i;
    for (int ch : {-1, 12, 99})
        EXPECT_FALSE(plot.DrawSum(ch)) << ch;
    for (int i : {-1, 27})
        EXPECT_FALSE(plot.DrawSection(i, Colors::Red)) << i;
    // Blocks exist for the sections that have a block colour, 0..13.
    for (int i : {-1, 14, 26, 27})
        EXPECT_FALSE(plot.DrawSectionBlock(i, 0.0f, 1)) << i;
    // This call returns nothing, so the empty call list is the only sign that section 27 was
    // refused.
    plot.ShowSectionParam(1, 27, 3.0f, 1.0f, true);
    EXPECT_TRUE(graph.calls.empty());
}

TEST(Plot, SectionBlockCarriesSectionValues)
{
    RecordingGraph graph;
    Plot plot(&graph);
    SetSectionParams(*plot.Section(2), 4.5, 1000.0, 2.5, FilterCode::LowShelf);
    ASSERT_TRUE(plot.DrawSectionBlock(2, 4.5f, 1));
    // The corner of 96000 Hz lies past the 48000 Hz end of the axis, to test the limit checked
    // below.
    SetSectionParams(*plot.Section(13), 0.0, 48000.0 * 2, 0.05, FilterCode::Flat);
    ASSERT_TRUE(plot.DrawSectionBlock(13, 0.0f, 3));
    const std::vector<std::string> order{"DrawBlock", "SetBlockParameter", "DrawBlock", "SetBlockParameter"};
    EXPECT_EQ(graph.calls, order);

    EXPECT_NEAR(graph.blocks[0].x, 2624.94, 0.01);  // 4096 log10(1000) / log10(48000)
    EXPECT_EQ(graph.blocks[0].y, 4.5);
    EXPECT_EQ(graph.blocks[0].colour, (Rgb{255, 0, 255}));
    EXPECT_EQ(graph.blocks[0].index, 2);
    EXPECT_FALSE(graph.blocks[0].hidden);
    EXPECT_EQ(graph.blocks[0].shape, 1);
    EXPECT_EQ(graph.parameters[0].freqHz, 1000.0);
    EXPECT_EQ(graph.parameters[0].gainDb, 4.5);
    EXPECT_EQ(graph.parameters[0].q, 2.5);
    EXPECT_EQ(graph.parameters[0].filterCode, 2);

    // A corner beyond half the sample rate is held below it.
    EXPECT_EQ(graph.blocks[1].colour, (Rgb{0, 0, 128}));
    // x reaches 4096 only at 48000 Hz; 47999 Hz falls just short of it.
    EXPECT_LT(graph.blocks[1].x, 4096.0);
    EXPECT_EQ(graph.parameters[1].freqHz, 47999.0);
}

TEST(Plot, SectionParamShowAndHide)
{
    RecordingGraph graph;
    Plot plot(&graph);
    SetSectionParams(*plot.Section(0), 3.0, 250.0, 1.0, FilterCode::Peak);
    // Section 0 holds gain 3 and Q 1, so 9 and 7.5 in the record can only come from the caller,
    // while 250 Hz can only come from the section.
    plot.ShowSectionParam(0, -4, 9.0f, 7.5f, true);  // negative counts as section 0
    // Hiding asks for nothing but SetCurveDisplay(false), hence four calls in all and a single
    // DrawParam.
    plot.ShowSectionParam(0, 0, 9.0f, 7.5f, false);
    const std::vector<std::string> order{"DrawParam", "DrawCurveFill", "SetCurveDisplay", "SetCurveDisplay"};
    EXPECT_EQ(graph.calls, order);
    ASSERT_EQ(graph.params.size(), 1u);
    EXPECT_EQ(graph.params[0].displayType, 0);
    EXPECT_EQ(graph.params[0].y, 9.0);  // the caller's gain and Q
    EXPECT_EQ(graph.params[0].q, 7.5);
    EXPECT_EQ(graph.params[0].freqHz, 250.0f);
    EXPECT_NEAR(graph.params[0].x, 2098.15, 0.01);
    EXPECT_EQ(graph.params[0].colour, (Rgb{255, 255, 0}));
    EXPECT_EQ(graph.fills[0].size(), 4096u);
    EXPECT_EQ(graph.displays, (std::vector<bool>{true, false}));
}

TEST(PeqTypes, FilterCodes)
{
    // Indexed by type. The codes are not in step with the types: type 3 gives 5 and type 4 gives
    // 4. Types outside 0..6 give 10.
    const int expected[] = {1, 2, 3, 5, 4, 7, 17};
    for (int t = 0; t < 7; ++t)
        EXPECT_EQ(FilterTables::PeqTypeToFilterCode(t), expected[t]) << t;
    EXPECT_EQ(FilterTables::PeqTypeToFilterCode(-1), 10);
    EXPECT_EQ(FilterTables::PeqTypeToFilterCode(7), 10);
}
