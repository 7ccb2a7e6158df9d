// The XY plot of the transfer curves: where its points land, read from its
// pixels, and what it does with bad input.
#include "LXYPlot.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QRgb Frame = qRgb(0, 0, 255);  // the axis colour, unique in the picture
const QRgb Background = qRgb(0, 0, 0);

// A plot of -100..+20 on both axes, as the dynamics pages use it.
struct PlotFixture : ::testing::Test {
    PlotFixture()
    {
        plot.resize(320, 220);
        plot.SetAxisColor(QColor(Frame));
        plot.SetGridColor(QColor(30, 30, 30));
        plot.SetBackgroundColor(QColor(Background));
        plot.SetXAxis(-100.0, 20.0, 20.0);
        plot.SetYAxis(-100.0, 20.0, 10.0);
        plot.SetChannelCount(2);
        plot.SetChannelColor(0, Qt::white);
        plot.SetChannelLineWidth(0, 2);
        plot.SetChannelColor(1, QColor(255, 128, 128));
        plot.SetChannelLineWidth(1, 5);
        plot.SetChannelLineStyle(1, Qt::DotLine);
        plot.SetChannelMarkers(1, true, 5);
    }

    QImage Picture() { return plot.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The frame drawn around the plot area, found from its colour alone.
    static QRect FrameOf(const QImage& image)
    {
        int left = image.width(), top = image.height(), right = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) | 0xFF000000u) == Frame) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return QRect(QPoint(left, top), QPoint(right, bottom));
    }

    // Where (x, y) in dB must appear inside that frame.
    static QPoint Expected(const QRect& frame, double x, double y)
    {
        const double spanX = frame.right() - frame.left();
        const double spanY = frame.bottom() - frame.top();
        return {static_cast<int>(std::lround(frame.left() + (x + 100.0) / 120.0 * spanX)),
                static_cast<int>(std::lround(frame.bottom() - (y + 100.0) / 120.0 * spanY))};
    }

    // Whether a pixel near p (within d) is close to colour c.
    static bool Near(const QImage& image, QPoint p, QRgb c, int d = 1)
    {
        for (int dy = -d; dy <= d; ++dy)
            for (int dx = -d; dx <= d; ++dx) {
                const QRgb px = image.pixel(p.x() + dx, p.y() + dy);
                if (std::abs(qRed(px) - qRed(c)) <= 24 && std::abs(qGreen(px) - qGreen(c)) <= 24 &&
                    std::abs(qBlue(px) - qBlue(c)) <= 24)
                    return true;
            }
        return false;
    }

    LXYPlot plot;
};

TEST_F(PlotFixture, FrameSitsInsideTheControlWithRoomForLabels)
{
    const QImage image = Picture();
    const QRect frame = FrameOf(image);
    ASSERT_TRUE(frame.isValid());
    EXPECT_GT(frame.left(), 10);  // y labels to the left
    EXPECT_LT(frame.bottom(), 220 - 10);  // x labels below
    EXPECT_GT(frame.width(), 200);
    EXPECT_GT(frame.height(), 150);
    // The mapping the plot reports is the one it paints with.
    for (const auto& [x, y] : {std::pair{-100.0, -100.0}, std::pair{20.0, 20.0}, std::pair{-40.0, 0.0}}) {
        const QPointF p = plot.ToPixel(x, y);
        const QPoint e = Expected(frame, x, y);
        EXPECT_NEAR(p.x(), e.x(), 1.0) << x << "," << y;
        EXPECT_NEAR(p.y(), e.y(), 1.0) << x << "," << y;
    }
}

TEST_F(PlotFixture, ChannelsDrawTheirPointsInTheirColours)
{
    // Channel 0: the unity line of a 1:1 compressor; channel 1: one point.
    plot.AddXY(0, 20.0, 20.0);
    plot.AddXY(0, -100.0, -100.0);
    plot.AddXY(1, -70.0, -10.0);
    EXPECT_EQ(plot.Count(0), 2);
    EXPECT_EQ(plot.Count(1), 1);
    EXPECT_EQ(plot.Point(1, 0), QPointF(-70.0, -10.0));

    const QImage image = Picture();
    const QRect frame = FrameOf(image);
    for (double v : {-80.0, -40.0, 0.0})
        EXPECT_TRUE(Near(image, Expected(frame, v, v), qRgb(255, 255, 255))) << "line at " << v;
    // Off the line: only background or grid.
    EXPECT_FALSE(Near(image, Expected(frame, -40.0, 0.0), qRgb(255, 255, 255), 2));
    EXPECT_TRUE(Near(image, Expected(frame, -70.0, -10.0), qRgb(255, 128, 128), 0));
    // The symbol is 5 pixels wide: 4 pixels off its centre is clear of it.
    const QPoint marker = Expected(frame, -70.0, -10.0);
    EXPECT_FALSE(Near(image, marker + QPoint(5, 0), qRgb(255, 128, 128), 0));

    plot.Clear(0);
    EXPECT_EQ(plot.Count(0), 0);
    const QImage cleared = Picture();
    for (double v : {-80.0, -40.0, 0.0})
        EXPECT_FALSE(Near(cleared, Expected(frame, v, v), qRgb(255, 255, 255), 0)) << "still at " << v;
    EXPECT_TRUE(Near(cleared, marker, qRgb(255, 128, 128), 0));
}

TEST_F(PlotFixture, DottedChannelLeavesGapsAlongItsLine)
{
    plot.SetChannelMarkers(1, false, 5);
    plot.AddXY(1, -100.0, -50.0);
    plot.AddXY(1, 20.0, -50.0);
    const QImage image = Picture();
    const QRect frame = FrameOf(image);
    const int y = Expected(frame, 0.0, -50.0).y();
    int lit = 0;
    int dark = 0;
    for (int x = frame.left() + 10; x < frame.right() - 10; ++x) {
        const QRgb px = image.pixel(x, y);
        if (qRed(px) > 200 && qGreen(px) > 90 && qGreen(px) < 170)
            ++lit;
        else
            ++dark;
    }
    EXPECT_GT(lit, 20);
    EXPECT_GT(dark, 20);
}

TEST_F(PlotFixture, BadInputIsIgnored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    plot.AddXY(-1, 0.0, 0.0);
    plot.AddXY(2, 0.0, 0.0);
    plot.AddXY(0, nan, 0.0);
    plot.AddXY(0, 0.0, inf);
    plot.Clear(7);
    EXPECT_EQ(plot.Count(0), 0);
    EXPECT_EQ(plot.Count(2), 0);
    EXPECT_EQ(plot.Point(0, 0), QPointF());
    EXPECT_EQ(plot.Point(5, -1), QPointF());
    EXPECT_FALSE(plot.ChannelColor(9).isValid());

    // An empty or reversed range keeps the axis as it was.
    plot.SetXAxis(5.0, 5.0, 1.0);
    plot.SetYAxis(10.0, -10.0, 1.0);
    plot.SetYAxis(nan, 1.0, 1.0);
    EXPECT_EQ(plot.XAxis().min, -100.0);
    EXPECT_EQ(plot.XAxis().max, 20.0);
    EXPECT_EQ(plot.YAxis().min, -100.0);
    EXPECT_EQ(plot.YAxis().max, 20.0);

    // No step, or a tiny one, still paints.
    plot.SetXAxis(-100.0, 20.0, 0.0);
    plot.SetYAxis(-100.0, 20.0, 1e-9);
    plot.AddXY(0, 0.0, 0.0);
    EXPECT_FALSE(Picture().isNull());
    plot.SetChannelCount(-3);
    EXPECT_EQ(plot.ChannelCount(), 0);
    EXPECT_FALSE(Picture().isNull());
}

}  // namespace
