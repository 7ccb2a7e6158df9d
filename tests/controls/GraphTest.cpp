#include "GraphTestSupport.h"
#include "LMyFFTDrawPhase.h"
#include "ResponseGraphForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::vector<double> Level(double v, std::size_t n = 4096)
{
    return std::vector<double>(n, v);
}
}  // namespace

TEST(Graph, CurvesAreStoredById)
{
    LMyFFTDrawPhase g;
    const auto y = Level(0.0);
    EXPECT_FALSE(g.FFTDraw(y, 12, Colors::Red, 0));
    EXPECT_TRUE(g.FFTDraw(y, 12, Colors::Blue, 0));  // replaced, colour kept
    QColor colour;
    ASSERT_TRUE(g.GetPlotColor(12, colour));
    EXPECT_EQ(colour, QColor(255, 0, 0));

    EXPECT_TRUE(g.RemovePlot(12));
    EXPECT_FALSE(g.HasPlot(12));
    EXPECT_FALSE(g.FFTDraw(y, 12, Colors::Blue, 0));
    ASSERT_TRUE(g.GetPlotColor(12, colour));
    EXPECT_EQ(colour, QColor(0, 0, 255));

    EXPECT_FALSE(g.RemovePlot(7));
    EXPECT_FALSE(g.GetPlotColor(7, colour));
}

TEST(Graph, CurveValuesAreCopied)
{
    LMyFFTDrawPhase g;
    std::vector<double> y{1.0, 2.0, 3.0};
    g.FFTDraw(y, 3, Colors::Lime, 0);
    y[1] = 99.0;
    std::vector<double> back;
    ASSERT_TRUE(g.GetPlotY(3, back));
    EXPECT_EQ(back, (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST(Graph, PropertyLimits)
{
    LMyFFTDrawPhase g;
    g.SetXAutoScale(false);
    g.SetXMin(1000.0);
    g.SetXMax(1000.0);
    EXPECT_EQ(g.XMax(), 1001.0);
    struct Case {
        int in;
        int pointSize;
    };
    for (const Case& c : {Case{0, 1}, Case{-4, 1}, Case{25, 10}, Case{4, 4}}) {
        g.SetPointSize(c.in);
        EXPECT_EQ(g.PointSize(), c.pointSize) << c.in;
    }
    g.SetNumHorzGrid(-3);
    EXPECT_EQ(g.NumHorzGrid(), 0);
    g.SetNumVertGrid(-1);
    EXPECT_EQ(g.NumVertGrid(), 0);
    g.SetYMax(NaN);  // ignored
    EXPECT_TRUE(std::isfinite(g.YMax()));
}

TEST(Graph, AutoScaleIgnoresValuesThatAreNotFinite)
{
    LMyFFTDrawPhase g;
    g.resize(600, 200);
    g.show();
    std::vector<double> y{-5.0, 1.0, NaN, Inf, 2.0, 7.0, -Inf};
    g.FFTDraw(y, 1, Colors::Red, 0);
    EXPECT_EQ(g.YMin(), -5.0);
    EXPECT_EQ(g.YMax(), 7.0);
    EXPECT_EQ(g.XMin(), 0.0);
    EXPECT_EQ(g.XMax(), 6.0);
    g.UpdateCurvePage();
    const QImage img = g.Snapshot();
    EXPECT_GT(CountColour(img, g.PlotRect(), 0xff0000), 0);
}

TEST(Graph, FrequencyLabelsFollowTheWidth)
{
    struct Case {
        int width;
        int labels;
    };
    for (const Case& c : {Case{800, 10}, Case{799, 4}, Case{1070, 10}, Case{530, 4}}) {
        LMyFFTDrawPhase g;
        ApplyResponseGraphForm(g);
        g.resize(c.width, 255);
        g.Snapshot();
        EXPECT_EQ(g.XLabelTexts().size(), c.labels) << c.width;
    }
}

TEST(Graph, BlockPositions)
{
    LMyFFTDrawPhase g;
    ApplyResponseGraphForm(g);
    g.resize(1070, 255);
    g.Snapshot();  // lays the pages out: plot page 1011 x 230
    struct Case {
        double y, x;
        int index;
        QPoint pos;
    };
    const Case cases[] = {
        {0.0, 966.0, 0, {0, 115}},     {18.0, 3840.0, 1, {1011, 0}},  {-18.0, 2403.0, 2, {505, 230}},
        {9.0, 2624.94, 3, {583, 57}},  {-3.2, 1500.0, 49, {187, 135}},
        // Not finite: never under the mouse.
        {NaN, 1000.0, 4, {-100000, -100000}}, {0.0, Inf, 5, {-100000, -100000}},
        // Huge: held far outside instead of overflowing.
        {0.0, 1e300, 6, {1000000, 115}},
    };
    for (const Case& c : cases) {
        g.DrawBlock(c.y, c.x, Colors::Red, c.index, false, 1);
        EXPECT_EQ(g.GetBlockPos(c.index), c.pos) << c.index;
    }
    // Indices outside 0..49 are ignored.
    g.DrawBlock(1.0, 2000.0, Colors::Red, 50, false, 1);
    g.DrawBlock(1.0, 2000.0, Colors::Red, -1, false, 1);
    g.SetBlockParameter(50, 1000.0, 0.0, 1.0, 1);
    EXPECT_EQ(g.GetBlockPos(50), QPoint(0, 0));
    EXPECT_EQ(g.GetBlockPos(-1), QPoint(0, 0));
    // A block never placed lies at data (0, 0), left of the page.
    EXPECT_EQ(g.GetBlockPos(20), QPoint(-339, 115));

    // A new layout moves the blocks with the page.
    g.resize(530, 255);
    g.Snapshot();
    EXPECT_EQ(g.GetBlockPos(3), QPoint(271, 57));
}

TEST(Graph, OversizedAndBrokenInputIsSafe)
{
    LMyFFTDrawPhase g;
    ApplyResponseGraphForm(g);
    g.resize(1070, 255);
    g.show();
    std::vector<double> curve = Level(3.0, 10000);
    curve[100] = NaN;
    curve[3000] = Inf;
    curve[3001] = -Inf;
    curve[2000] = 1e308;
    g.FFTDraw(curve, 12, Colors::Purple, 0);
    g.DrawParam(0, NaN, Inf, 1000.0f, 1.0, Colors::Yellow);
    g.DrawCurveFill(0, curve);
    g.SetCurveDisplay(true);
    g.SetParameterDisplay(true);
    g.DrawBlock(Inf, NaN, Colors::Red, 0, false, 1);
    g.SetBlockParameter(0, NaN, Inf, -Inf, 1);
    g.DrawBlock(3.0, 2500.0, Colors::Red, 1, false, 7);
    g.SetBlockParameter(1, 1e30, 3.0, NaN, 1 << 30);
    g.DrawTextA(-5000, 5000, 100000, Qt::gray, QStringLiteral("DejaVu Sans"), QStringLiteral("BYPASS"));
    g.DrawLine(NaN, Qt::red, true);
    g.UpdateCurvePage();
    const QImage img = g.Snapshot();
    EXPECT_EQ(img.size(), QSize(1070, 255));
    // The curve is drawn where it is finite.
    EXPECT_GT(CountColour(img, g.PlotRect(), 0x800080), 100);
}

TEST(Graph, HiddenGraphDrawsWhenShownOrGrabbed)
{
    LMyFFTDrawPhase g;
    ApplyResponseGraphForm(g);
    g.resize(1070, 255);
    g.FFTDraw(Level(6.0), 12, Colors::Lime, 0);
    g.UpdateCurvePage();  // hidden: nothing drawn yet
    const QImage img = g.Snapshot();
    // +6 dB is page row 76; the 2-pixel line covers rows 75 and 76.
    EXPECT_EQ(img.pixel(49 + 500, 10 + 76) & 0xffffffu, 0x00ff00u);
    EXPECT_EQ(img.pixel(49 + 500, 10 + 75) & 0xffffffu, 0x00ff00u);
}

TEST(Graph, ParameterTextsOfAllBands)
{
    // With the parameter display on, every circle block but the one being
    // edited carries white texts; a bypassed band (flat) carries none.
    struct Case {
        const char* what;
        int filterCode;
        double gain;
        bool editedHere;
        bool texts;
    };
    const Case cases[] = {
        {"peak", 1, 3.0, false, true},
        {"peak being edited", 1, 3.0, true, false},
        {"bypassed", 10, 0.0, false, false},
        {"allpass", 7, 0.0, false, true},
    };
    for (const Case& c : cases) {
        LMyFFTDrawPhase g;
        ApplyResponseGraphForm(g);
        g.resize(1070, 255);
        g.show();
        g.DrawBlock(c.gain, 2624.94, Colors::Blue, 2, false, 1);  // 1 kHz, page (583, y)
        g.SetBlockParameter(2, 1000.0, c.gain, 1.41, c.filterCode);
        if (c.editedHere)
            g.DrawParam(0, c.gain, 2624.94, 1000.0f, 1.41, Colors::Yellow);
        g.SetParameterDisplay(true);
        g.UpdateCurvePage();
        const QImage img = g.Snapshot();
        // Texts start 20 pixels left of the block and run below it for a
        // boost, above it otherwise; the block's own number is not in range.
        // +3 dB: block row 95, texts from row 115; 0 dB: block row 115,
        // texts from row 46 (Q) or 72 (frequency only).
        const QRect below(49 + 563, 10 + 115, 18, 40);
        const QRect above(49 + 563, 10 + 46, 18, 40);
        const int white = CountColour(img, c.gain > 0.0 ? below : above, 0xffffff);
        EXPECT_EQ(white > 0, c.texts) << c.what;
    }
}
