// The response graph's mouse navigation on a bare control, driven through
// the operations an owner calls from its mouse handlers.
#include "GraphTestSupport.h"
#include "LMyFFTDrawPhase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {
constexpr QRgb Green = 0x00ff00;  // the coordinate font's colour
constexpr QRgb White = 0xffffff;

// The four ends of the axes in data units; on the log graph these are the values themselves, not
// their exponents.
struct Ranges {
    double xMin, xMax, yMin, yMax;
};

// A bare graph laid out, with ranges of one data unit per pixel: x 0..W,
// y 0..H (W and H the plot page's size).
struct BareGraph {
    LMyFFTDrawPhase g;
    int w = 0;
    int h = 0;

    // The order matters. Auto-scaling goes off first, so that curves drawn later leave the ranges
    // alone. Snapshot then lays the pages out, and only after that are the plot width and height
    // read, because the linear ranges are built from them.
    explicit BareGraph(bool log = false)
    {
        g.SetXAutoScale(false);
        g.SetYAutoScale(false);
        g.Snapshot();
        w = g.GetPlotWidth();
        h = g.GetPlotHeight();
        if (log) {
            g.SetXAxisFormat(LMyFFTDrawPhase::AxisFormat::Log);
            g.SetYAxisFormat(LMyFFTDrawPhase::AxisFormat::Log);
            // Three decades in x and two in y; the expected values of the log cases, computed with
            // Decades, rest on these spans.
            g.SetXYMinMax(1.0, 1000.0, 1.0, 100.0);
        } else {
            g.SetXYMinMax(0.0, w, 0.0, h);
        }
    }
    // A position given in plot-page pixels, as control pixels.
    QPoint At(int x, int y) const { return g.PlotRect().topLeft() + QPoint(x, y); }
    // Press, one single move to the far end and release there. Positions are plot-page pixels and
    // go through At, since the graph's mouse operations take control pixels.
    void Drag(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint from, QPoint to)
    {
        g.MouseDown1(button, mods, At(from.x(), from.y()).x(), At(from.x(), from.y()).y());
        g.MouseMove1(mods, At(to.x(), to.y()).x(), At(to.x(), to.y()).y());
        g.MouseUp1(button, mods, At(to.x(), to.y()).x(), At(to.x(), to.y()).y());
    }
    Ranges Now() const { return {g.XMin(), g.XMax(), g.YMin(), g.YMax()}; }
    // The 120 x 60 pixels at the top right of the control, where the coordinate readout is looked
    // for. It is in control pixels and so needs no At.
    QRect CoordinateCorner() const { return {g.width() - 120, 0, 120, 60}; }
};

void ExpectRanges(const Ranges& got, const Ranges& want, const char* what)
{
    // The tolerance is 1e-9 for wanted values up to 1 and grows with larger ones: for a wanted
    // 1000 it is 1e-6. A NaN on either side compares false and so fails.
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); };
    EXPECT_TRUE(near(got.xMin, want.xMin)) << what << " xMin " << got.xMin << " want " << want.xMin;
    EXPECT_TRUE(near(got.xMax, want.xMax)) << what << " xMax " << got.xMax << " want " << want.xMax;
    EXPECT_TRUE(near(got.yMin, want.yMin)) << what << " yMin " << got.yMin << " want " << want.yMin;
    EXPECT_TRUE(near(got.yMax, want.yMax)) << what << " yMax " << got.yMax << " want " << want.yMax;
}

struct DragCase {
    const char* name;
    bool log;
    bool mouseControl;
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
    QPoint from, to;  // plot-page pixels
    // A function and not fixed numbers, because the plot page's size is known only once the graph
    // has been laid out.
    std::function<Ranges(double w, double h)> want;
};

class GraphDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(GraphDrag, MovesTheRanges)
{
    const DragCase& c = GetParam();
    BareGraph b(c.log);
    b.g.SetMouseControl(c.mouseControl);
    b.Drag(c.button, c.mods, c.from, c.to);
    ExpectRanges(b.Now(), c.want(b.w, b.h), c.name);
}

// On the log graph x spans 3 decades over w pixels and y 2 over h.
double Decades(double pixels, double decades, double extent)
{
    // The factor that a shift by so many pixels stands for. A shift over the full extent of a
    // 3-decade axis gives 10^3 = 1000, over a third of it 10.
    return std::pow(10.0, pixels * decades / extent);
}

// Pixel rows count downward while y grows upward, so a move down raises the y range. Panning from
// (50, 50) to (90, 80) gives x -40 and y +30: the data point x = 50 is then at pixel 50 + 40 = 90,
// still under the pointer. With Alt just the upper ends move, and an axis that would turn over
// keeps its range while the other still follows. The Ctrl rectangle may be drawn in any direction:
// corners (110, 70) and (10, 20) give x 10..110 and y h - 70..h - 20.
const DragCase DragCases[] = {
    {"PanFollowsThePointer", false, true, Qt::LeftButton, {}, {50, 50}, {90, 80},
     [](double w, double h) { return Ranges{-40, w - 40, 30, h + 30}; }},
    {"PanBackAndUp", false, true, Qt::LeftButton, {}, {90, 80}, {60, 20},
     [](double w, double h) { return Ranges{30, w + 30, -60, h - 60}; }},
    {"AltStretchHoldsTheLowerEnds", false, true, Qt::LeftButton, Qt::AltModifier, {50, 80}, {90, 50},
     [](double w, double h) { return Ranges{0, w - 40, 0, h - 30}; }},
    {"AltShrinkWidensTheRanges", false, true, Qt::LeftButton, Qt::AltModifier, {90, 50}, {50, 80},
     [](double w, double h) { return Ranges{0, w + 40, 0, h + 30}; }},
    {"AltStretchThatWouldTurnAnAxisOverLeavesIt", false, true, Qt::LeftButton, Qt::AltModifier, {0, 0}, {2000, 80},
     [](double w, double h) { return Ranges{0, w, 0, h + 80}; }},
    {"CtrlZoomRectangleBecomesTheRanges", false, true, Qt::LeftButton, Qt::ControlModifier, {110, 70}, {10, 20},
     [](double, double h) { return Ranges{10, 110, h - 70, h - 20}; }},
    {"CtrlZoomWithoutWidthChangesNothing", false, true, Qt::LeftButton, Qt::ControlModifier, {50, 20}, {50, 90},
     [](double w, double h) { return Ranges{0, w, 0, h}; }},
    {"CtrlZoomWithoutHeightChangesNothing", false, true, Qt::LeftButton, Qt::ControlModifier, {20, 50}, {90, 50},
     [](double w, double h) { return Ranges{0, w, 0, h}; }},
    {"RightButtonChangesNothing", false, true, Qt::RightButton, {}, {50, 50}, {90, 80},
     [](double w, double h) { return Ranges{0, w, 0, h}; }},
    {"MouseControlOffChangesNothing", false, false, Qt::LeftButton, {}, {50, 50}, {90, 80},
     [](double w, double h) { return Ranges{0, w, 0, h}; }},
    {"LogPanMultiplies", true, true, Qt::LeftButton, {}, {50, 50}, {90, 80},
     [](double w, double h) {
         // Panning a log axis scales both of its ends by one factor, so their ratio stays 1000 in
         // x and 100 in y. Right divides x, down multiplies y.
         const double fx = Decades(40, 3, w), fy = Decades(30, 2, h);
         return Ranges{1 / fx, 1000 / fx, fy, 100 * fy};
     }},
    {"LogAltStretchDividesTheUpperEnds", true, true, Qt::LeftButton, Qt::AltModifier, {50, 80}, {90, 50},
     [](double w, double h) { return Ranges{1, 1000 / Decades(40, 3, w), 1, 100 / Decades(30, 2, h)}; }},
};

// RowName turns each row's name into the test's name, so names must be unique and hold only
// letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, GraphDrag, ::testing::ValuesIn(DragCases), RowName<DragCase>);

TEST(GraphNavigation, MovesAddUpDuringOneDrag)
{
    BareGraph b;
    b.g.MouseDown1(Qt::LeftButton, {}, b.At(10, 10).x(), b.At(10, 10).y());
    // Ten moves of 2 pixels make 20 in all. If each distance from the press point were added on
    // top of the last, the sum would be 2 + 4 + ... + 20 = 110.
    for (int x = 12; x <= 30; x += 2)
        b.g.MouseMove1({}, b.At(x, 10).x(), b.At(x, 10).y());
    b.g.MouseUp1(Qt::LeftButton, {}, b.At(30, 10).x(), b.At(30, 10).y());
    ExpectRanges(b.Now(), {-20, b.w - 20.0, 0, double(b.h)}, "ten steps");
    // Released: moving on pans no more.
    b.g.MouseMove1({}, b.At(80, 80).x(), b.At(80, 80).y());
    ExpectRanges(b.Now(), {-20, b.w - 20.0, 0, double(b.h)}, "after release");
}

TEST(GraphNavigation, DoubleClickSetsTheRangesToTheData)
{
    BareGraph b;
    const std::vector<double> y{-2.0, 5.0, 1.0};
    b.g.FFTDraw(y, 1, Colors::Red, 0);  // auto-scaling is off: the ranges stay
    ExpectRanges(b.Now(), {0, double(b.w), 0, double(b.h)}, "drawn");
    b.g.SetMouseControl(false);
    b.g.DblClick1();
    ExpectRanges(b.Now(), {0, double(b.w), 0, double(b.h)}, "mouse control off");
    b.g.SetMouseControl(true);
    b.g.DblClick1();
    // Three values at x = 0, 1 and 2 give x 0..2; y takes the smallest and largest value, -2 and
    // 5.
    ExpectRanges(b.Now(), {0, 2, -2, 5}, "double click");
}

TEST(GraphNavigation, MousePositionInDataUnits)
{
    BareGraph b;
    b.g.MouseMove1({}, b.At(40, 30).x(), b.At(40, 30).y());
    EXPECT_NEAR(b.g.MouseX(), 40.0, 1e-9);
    // Row 30 counts from the top of the page, so y is h - 30; row h is y = 0.
    EXPECT_NEAR(b.g.MouseY(), b.h - 30.0, 1e-9);
    b.g.SetMouseControl(false);  // the readout does not need it
    b.g.MouseMove1({}, b.At(0, b.h).x(), b.At(0, b.h).y());
    EXPECT_NEAR(b.g.MouseX(), 0.0, 1e-9);
    EXPECT_NEAR(b.g.MouseY(), 0.0, 1e-9);
}

TEST(GraphNavigation, ReadoutOnTheCoordinatePage)
{
    struct Case {
        const char* what;
        bool showCoordinates;
        bool dragging;
        Qt::KeyboardModifiers mods;
        bool readout;
    };
    const Case cases[] = {
        {"plain move", true, false, {}, true},
        {"coordinates hidden", false, false, {}, false},
        {"while panning", true, true, {}, false},
        {"while stretching", true, true, Qt::AltModifier, false},
        {"while zooming", true, true, Qt::ControlModifier, true},
    };
    for (const Case& c : cases) {
        BareGraph b;
        b.g.SetShowCoordinates(c.showCoordinates);
        // No readout before the first move, so green found later can only come from that move.
        EXPECT_EQ(CountColour(b.g.Snapshot(), b.CoordinateCorner(), Green), 0) << c.what;
        if (c.dragging)
            b.g.MouseDown1(Qt::LeftButton, c.mods, b.At(40, 40).x(), b.At(40, 40).y());
        b.g.MouseMove1(c.mods, b.At(60, 50).x(), b.At(60, 50).y());
        // The button is still down here in the dragging cases. Panning and stretching suppress the
        // readout, zooming does not.
        EXPECT_EQ(CountColour(b.g.Snapshot(), b.CoordinateCorner(), Green) > 0, c.readout) << c.what;
    }
}

TEST(GraphNavigation, ZoomRectangleShowsWhileDragging)
{
    BareGraph b;
    // A QRect made from two points includes both, so this is one row of 81 pixels, the rectangle's
    // upper side.
    const QRect topEdge(b.At(20, 20), b.At(100, 20));
    const int before = CountColour(b.g.Snapshot(), topEdge, White);
    b.g.MouseDown1(Qt::LeftButton, Qt::ControlModifier, b.At(20, 20).x(), b.At(20, 20).y());
    b.g.MouseMove1(Qt::ControlModifier, b.At(100, 60).x(), b.At(100, 60).y());
    // More than 20 extra white pixels of the 81 are enough; the check does not ask for an unbroken
    // line.
    EXPECT_GT(CountColour(b.g.Snapshot(), topEdge, White), before + 20);
    b.g.MouseUp1(Qt::LeftButton, Qt::ControlModifier, b.At(100, 60).x(), b.At(100, 60).y());
    // Released: the rectangle is gone.
    EXPECT_EQ(CountColour(b.g.Snapshot(), topEdge, White), 0);
}

TEST(GraphNavigation, ChangeRaisesOnChange)
{
    LMyFFTDrawPhase g;
    std::vector<LMyFFTDrawPhase*> senders;
    QObject::connect(&g, &LMyFFTDrawPhase::OnChange, [&](LMyFFTDrawPhase* s) { senders.push_back(s); });
    g.Change();
    // The signal hands over the graph that raised it, exactly once for one Change.
    EXPECT_EQ(senders, std::vector<LMyFFTDrawPhase*>{&g});
}
}  // namespace
