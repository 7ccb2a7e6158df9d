// The band texts beside a point of the response graph stay inside the plot,
// whichever corner the point is near.
#include "GraphReadout.h"
#include "GraphTestSupport.h"
#include "LMyFFTDrawPhase.h"
#include "ResponseGraphForm.h"

#include <gtest/gtest.h>

namespace {

const QRect Plot(0, 0, 1070, 245);
constexpr QSize Texts(48, 37);

struct Corner {
    const char* name;
    QPoint point;
};
const Corner Corners[] = {
    {"TopLeft", {3, 2}},
    {"TopRight", {1066, 2}},
    {"BottomLeft", {3, 242}},
    {"BottomRight", {1066, 242}},
};

// As the overlay asks: 20 pixels left of the point, below it or above it.
TEST(GraphReadout, StaysInsideThePlotNearEachCorner)
{
    for (const Corner& c : Corners) {
        for (const int offset : {20, -69}) {
            const QRect preferred(c.point + QPoint(-20, offset), Texts);
            const QRect placed = GraphReadout::Inside(preferred, c.point, Plot);
            EXPECT_TRUE(Plot.contains(placed)) << c.name << " offset " << offset;
            EXPECT_EQ(placed.size(), Texts) << c.name;
            // The texts never cover the point itself.
            EXPECT_FALSE(placed.contains(c.point)) << c.name << " offset " << offset;
        }
    }
}

TEST(GraphReadout, KeepsThePreferredPlaceWhereItFits)
{
    const QPoint centre(500, 120);
    for (const int offset : {20, -69}) {
        const QRect preferred(centre + QPoint(-20, offset), Texts);
        EXPECT_EQ(GraphReadout::Inside(preferred, centre, Plot), preferred);
    }
}

// Mirrored across the point where the mirror fits, so that the texts keep
// their distance from it: near the right edge they end 20 pixels right of
// it, near the bottom they end 20 pixels above it.
TEST(GraphReadout, FlipsToTheOtherSideOfThePoint)
{
    const QPoint p(1045, 230);
    const QRect placed = GraphReadout::Inside(QRect(p + QPoint(-20, 20), Texts), p, Plot);
    EXPECT_EQ(placed.right(), p.x() + 20);
    EXPECT_EQ(placed.bottom(), p.y() - 20);
}

// What the graph really draws: the ink of the texts of a band near a corner
// is all of the ink they have in the middle of the plot.
class GraphReadoutPixels : public ::testing::TestWithParam<double>
{
protected:
    // Ink inside the plot of "Q:1.41", "20.16KHz" and the gain, with the band
    // at fractions fx, fy of the plot's width and height (fy from the top).
    int Ink(double fx, double fy)
    {
        LMyFFTDrawPhase g;
        ApplyResponseGraphForm(g);
        g.resize(1070, 255);
        g.SetGridColor(g.BackgroundColor());
        g.SetAxisColor(g.BackgroundColor());
        g.show();
        const double gain = GetParam();
        const double span = g.YMax() - g.YMin();
        const double yMax = gain + fy * span;
        g.SetXYMinMax(g.XMin(), g.XMax(), yMax - span, yMax);
        const QRect plot = g.PlotRect();
        const double x = g.PlotX(plot.left() + static_cast<int>(fx * (plot.width() - 1)));
        g.DrawParam(0, gain, x, 20160.0f, 1.41, Colors::Yellow);
        g.SetCurveDisplay(true);
        g.UpdateCurvePage();
        const QImage img = g.Snapshot();
        const QRgb background = g.BackgroundColor().rgb();
        int n = 0;
        for (int py = plot.top(); py <= plot.bottom(); ++py)
            for (int px = plot.left(); px <= plot.right(); ++px)
                n += (img.pixel(px, py) & 0xffffffu) != (background & 0xffffffu);
        return n;
    }
};

TEST_P(GraphReadoutPixels, TextsNearACornerAreWhole)
{
    const int whole = Ink(0.5, 0.5);
    ASSERT_GT(whole, 0);
    const struct {
        const char* name;
        double fx, fy;
    } corners[] = {{"top left", 0.005, 0.01}, {"top right", 0.995, 0.01},
                   {"bottom left", 0.005, 0.99}, {"bottom right", 0.995, 0.99}};
    for (const auto& c : corners)
        EXPECT_EQ(Ink(c.fx, c.fy), whole) << c.name;
}

// A raised band's texts go below it, a lowered one's above.
INSTANTIATE_TEST_SUITE_P(RaisedAndLowered, GraphReadoutPixels, ::testing::Values(3.0, -3.0));

}  // namespace
