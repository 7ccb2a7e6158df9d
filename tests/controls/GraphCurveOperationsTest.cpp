// The response graph's curve operations that the editor does not use:
// curves with x values, styles, copying between graphs, plot width, clear.
#include "GraphTestSupport.h"
#include "LMyFFTDrawPhase.h"
#include "ResponseGraphForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {
using V = std::vector<double>;

// Without x values the points are numbered from 0. With a first and last x they are spread evenly
// with both ends included: three points from 100 to 200 are 50 apart. The x range of a new graph
// follows the curve, which the last two checks rely on.
TEST(GraphCurves, XValuesOfEachKindOfDrawing)
{
    struct Case {
        const char* what;
        std::function<void(LMyFFTDrawPhase&)> draw;
        V x;
    };
    const V y{1.0, 2.0, 3.0};
    const Case cases[] = {
        {"indexes", [&](LMyFFTDrawPhase& g) { g.FFTDraw(y, 5, Colors::Red, 0); }, {0.0, 1.0, 2.0}},
        {"given", [&](LMyFFTDrawPhase& g) { g.FFTDraw(V{10.0, 20.0, 40.0}, y, 5, Colors::Red, 0); }, {10.0, 20.0, 40.0}},
        {"given, the shorter list counts",
         [&](LMyFFTDrawPhase& g) { g.FFTDraw(V{10.0, 20.0}, y, 5, Colors::Red, 0); }, {10.0, 20.0}},
        {"evenly spaced", [&](LMyFFTDrawPhase& g) { g.FFTDraw(y, 100.0, 200.0, 5, Colors::Red, 0); },
         {100.0, 150.0, 200.0}},
    };
    for (const Case& c : cases) {
        LMyFFTDrawPhase g;
        c.draw(g);
        V x;
        ASSERT_TRUE(g.GetPlotX(5, x)) << c.what;
        EXPECT_EQ(x, c.x) << c.what;
        int n = -1;
        ASSERT_TRUE(g.GetPlotNumPoints(5, n)) << c.what;
        EXPECT_EQ(n, static_cast<int>(c.x.size())) << c.what;
        EXPECT_EQ(g.XMin(), c.x.front()) << c.what;  // auto-scaled to the x values
        EXPECT_EQ(g.XMax(), c.x.back()) << c.what;
    }
}

TEST(GraphCurves, ByIdOperationsOnAMissingCurve)
{
    LMyFFTDrawPhase g;
    g.FFTDraw(V{1.0}, 1, Colors::Red, 0);
    // Marker values that no call may change: a getter that returns false has to leave its output
    // argument as it was.
    V values{9.0};
    int n = 7;
    EXPECT_FALSE(g.GetPlotX(2, values));
    EXPECT_FALSE(g.GetPlotY(2, values));
    EXPECT_EQ(values, V{9.0});
    EXPECT_FALSE(g.GetPlotNumPoints(-1, n));
    EXPECT_FALSE(g.GetPlotStyle(2, n));
    EXPECT_EQ(n, 7);
    // The style comes first and the id second here, the reverse of GetPlotStyle. A failed set must
    // not create curve 2 either.
    EXPECT_FALSE(g.SetPlotStyle(1, 2));
    EXPECT_FALSE(g.HasPlot(2));
}

// Styles run from 0 to 4 and others move to the nearer end, both when drawing (9 becomes 4) and
// when set later (-2 becomes 0). The calls still succeed.
TEST(GraphCurves, StylesAreHeldToTheirRange)
{
    struct Case {
        int in, kept;
    };
    LMyFFTDrawPhase g;
    g.FFTDraw(V{1.0, 2.0}, 3, Colors::Red, 9);
    int style = -1;
    ASSERT_TRUE(g.GetPlotStyle(3, style));
    EXPECT_EQ(style, 4);
    for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{-2, 0}, Case{5, 4}}) {
        ASSERT_TRUE(g.SetPlotStyle(c.in, 3));
        ASSERT_TRUE(g.GetPlotStyle(3, style));
        EXPECT_EQ(style, c.kept) << c.in;
    }
}

TEST(GraphCurves, EachStyleDrawsItsOwnPicture)
{
    LMyFFTDrawPhase g;
    g.resize(400, 200);
    // With automatic scaling off, the fixed ranges keep the three points well inside the plot, so
    // markers are not cut at its edge and the counts can be compared.
    g.SetXAutoScale(false);
    g.SetYAutoScale(false);
    g.SetXYMinMax(0.0, 4.0, 0.0, 3.0);
    g.SetPointSize(6);
    g.FFTDraw(V{1.0, 2.0, 3.0}, V{1.0, 2.0, 1.0}, 3, Colors::Blue, 0);
    // Redraws curve 3 in the given style and counts the blue pixels within the plot area, leaving
    // out the labels around it.
    const auto blue = [&](int style) {
        EXPECT_TRUE(g.SetPlotStyle(style, 3));
        g.Redraw();
        const QImage shot = g.Snapshot();
        return CountColour(shot, g.PlotRect(), 0x0000ff);
    };
    // The counts tell the styles apart by order, not by exact numbers: a filled marker covers more
    // than an open one, and adding the line to either kind adds pixels.
    const int line = blue(0);
    const int filled = blue(1);
    const int open = blue(2);
    const int lineAndFilled = blue(3);
    const int lineAndOpen = blue(4);
    EXPECT_GT(line, 0);
    EXPECT_GT(open, 0);
    EXPECT_GT(filled, open);
    EXPECT_GT(lineAndOpen, open);
    EXPECT_GT(lineAndFilled, lineAndOpen);
    EXPECT_GT(lineAndFilled, filled);
}

// Lists the curves present in ascending order. It looks at ids 0 to 9 only, so a test using it has
// to stay within them.
std::vector<int> Ids(const LMyFFTDrawPhase& g)
{
    std::vector<int> ids;
    for (int id = 0; id < 10; ++id) {
        if (g.HasPlot(id))
            ids.push_back(id);
    }
    return ids;
}

TEST(GraphCurves, CopyingCurvesBetweenGraphs)
{
    LMyFFTDrawPhase from;
    from.FFTDraw(V{1.0, 2.0}, 1, Colors::Red, 0);
    from.FFTDraw(V{3.0}, 2, Colors::Blue, 2);

    LMyFFTDrawPhase to;
    to.FFTDraw(V{5.0}, 2, Colors::Lime, 0);
    to.FFTDraw(V{6.0}, 7, Colors::Lime, 0);

    // Assigning replaces the curves, appending merges them by id. Curve 7 stays, curve 1 is added
    // with its own red, and curve 2 exists in both: it takes the value 3 but stays lime.
    LMyFFTDrawPhase appended;
    appended.AssignPlotData(to);
    appended.AppendPlotData(from);
    EXPECT_EQ(Ids(appended), (std::vector<int>{1, 2, 7}));
    V y;
    ASSERT_TRUE(appended.GetPlotY(2, y));
    EXPECT_EQ(y, V{3.0});  // values taken over, colour kept
    QColor colour;
    ASSERT_TRUE(appended.GetPlotColor(2, colour));
    EXPECT_EQ(colour, QColor(0, 255, 0));
    ASSERT_TRUE(appended.GetPlotColor(1, colour));
    EXPECT_EQ(colour, QColor(255, 0, 0));

    // Assigning drops curve 7, which the source does not have, and takes over the style as well as
    // the values.
    to.AssignPlotData(from);
    EXPECT_EQ(Ids(to), (std::vector<int>{1, 2}));
    int style = 0;
    ASSERT_TRUE(to.GetPlotStyle(2, style));
    EXPECT_EQ(style, 2);

    // A graph appended to itself stays as it is.
    from.AppendPlotData(from);
    EXPECT_EQ(Ids(from), (std::vector<int>{1, 2}));
    ASSERT_TRUE(from.GetPlotY(1, y));
    EXPECT_EQ(y, (V{1.0, 2.0}));
}

TEST(GraphCurves, CopyingPropertiesBetweenGraphs)
{
    LMyFFTDrawPhase editor;
    ApplyResponseGraphForm(editor);
    editor.SetXLabelFormat(TStringFloatFormat::sffFixed);
    editor.SetPlotTitle(QStringLiteral("In A"));
    editor.FFTDraw(V{1.0, 2.0}, 4, Colors::Red, 0);

    LMyFFTDrawPhase props;
    // Has a curve of its own, to show that copying properties neither removes it nor brings in
    // curve 4.
    props.FFTDraw(V{8.0}, 9, Colors::Red, 0);
    props.AssignPlotProperties(editor);
    EXPECT_EQ(props.XMin(), 966.0);
    EXPECT_EQ(props.XMax(), 3840.0);
    EXPECT_FALSE(props.XAutoScale());
    EXPECT_EQ(props.GetSampleRate(), LMyFFTDrawPhase::SampleRate::n96000);
    EXPECT_EQ(props.XLabelFormat(), TStringFloatFormat::sffFixed);
    EXPECT_EQ(props.PlotTitle(), QStringLiteral("In A"));
    EXPECT_EQ(Ids(props), std::vector<int>{9});  // curves stay

    LMyFFTDrawPhase whole;
    whole.AssignPlot(editor);
    EXPECT_EQ(Ids(whole), std::vector<int>{4});
    EXPECT_EQ(whole.PlotTitle(), QStringLiteral("In A"));
    // Both graphs get the same size, since images of different sizes never compare equal.
    whole.resize(1070, 255);
    editor.resize(1070, 255);
    EXPECT_EQ(whole.Snapshot(), editor.Snapshot());
}

TEST(GraphCurves, PlotWidthIsHeldToTheControl)
{
    struct Case {
        int in, width;
    };
    // Widths are held between 0 and the 500 pixels of the control. A curve is then drawn at each
    // width, 0 included, and the image must keep the full size of the control.
    for (const Case& c : {Case{300, 300}, Case{0, 0}, Case{-5, 0}, Case{1 << 30, 500}}) {
        LMyFFTDrawPhase g;  // 500 wide
        g.Snapshot();
        g.SetPlotWidth(c.in);
        EXPECT_EQ(g.GetPlotWidth(), c.width) << c.in;
        g.FFTDraw(V{1.0, -1.0}, 1, Colors::Red, 0);
        EXPECT_EQ(g.Snapshot().size(), QSize(500, 250)) << c.in;
    }
}

// ClearPlot blanks the picture but keeps the curves and settings: a Redraw without a new FFTDraw
// gives back the identical image.
TEST(GraphCurves, ClearPlotLeavesTheBackgroundUntilRedrawn)
{
    LMyFFTDrawPhase g;
    ApplyResponseGraphForm(g);
    g.resize(530, 255);
    g.FFTDraw(std::vector<double>(4096, 3.0), 1, Colors::Red, 0);
    const QImage drawn = g.Snapshot();
    g.ClearPlot();
    const QImage cleared = g.Snapshot();
    // The count equals the number of pixels in the image, so labels and grid are gone too, not
    // just the curve.
    EXPECT_EQ(CountColour(cleared, cleared.rect(), 0x000000), cleared.width() * cleared.height());
    g.Redraw();
    EXPECT_EQ(g.Snapshot(), drawn);
}

TEST(GraphCurves, LineSizeIsKept)
{
    LMyFFTDrawPhase g;
    g.SetLineSize(3);
    EXPECT_EQ(g.LineSize(), 3);
}
}  // namespace
