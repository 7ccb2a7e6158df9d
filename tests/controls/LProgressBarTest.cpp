// The level meter: which segments a level lights, read from its pixels.
#include "LProgressBar.h"

#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Indexed by group: 0 for the first colour pair, 1 for the second, 2 for the third. qRgb sets full
// alpha, so a pixel compared with these needs its alpha forced on too.
const QRgb Dim[3] = {qRgb(128, 0, 0), qRgb(128, 128, 0), qRgb(0, 128, 0)};
const QRgb Lit[3] = {qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 0)};
const QRgb LimiterDim = qRgb(155, 78, 0);
const QRgb LimiterLit = qRgb(255, 164, 70);

// Initialised by position throughout, so the field order matters: {1, 2, 6, 9, 199} means groups
// of 1, 2 and 6 segments, Max 9 and a height of 199.
struct Meter {
    int first;
    int second;
    int third;
    int max;
    int height;
};

void Configure(LProgressBar& bar, const Meter& m)
{
    bar.SetFirstNum(m.first);
    bar.SetSecondNum(m.second);
    bar.SetThirdNum(m.third);
    bar.SetMax(m.max);
    // Shown samples column 7, the middle of this fixed width.
    bar.resize(14, m.height);
}

// What each segment shows, top first: 'd' for its group's dim colour, 'L'
// for its lit colour, '?' for anything else; read in the middle of the
// segment's share of the height.
std::string Shown(LProgressBar& bar, const QRgb* dim, const QRgb* lit, const Meter& m)
{
    // grab renders the widget although no test calls show().
    const QImage image = bar.grab().toImage();
    // The count comes from m, not from the bar, so m must describe the bar's current groups and
    // height or the wrong rows are read. With no segments the loop is skipped, and with it the
    // division by n.
    const int n = m.first + m.second + m.third;
    std::string shown;
    for (int k = 0; k < n; ++k) {
        const int group = k < m.first ? 0 : (k < m.first + m.second ? 1 : 2);
        // For a height of 199 and 9 segments, k = 0 reads row 199 * 1 / 18 = 11 and k = 8 reads
        // row 199 * 17 / 18 = 187.
        const int y = m.height * (2 * k + 1) / (2 * n);
        const QRgb pixel = image.pixel(7, y) | 0xFF000000u;
        shown += pixel == dim[group] ? 'd' : (pixel == lit[group] ? 'L' : '?');
    }
    return shown;
}

TEST(LProgressBar, LevelsLightSegmentsFromTheBottom)
{
    struct Case {
        const char* what;
        Meter meter;
        std::vector<int> positions;
        const char* shown;  // top segment first
        int stored;
    };
    const Meter input{1, 2, 6, 9, 199};
    const Meter output{1, 3, 4, 8, 179};
    // Where Max differs from the segment count, the level is divided by Max / segments: 9 / 1.25 =
    // 7.2 lights 7 of 8.
    const Case cases[] = {
        {"input 0", input, {0}, "ddddddddd", 0},
        {"input 1", input, {1}, "ddddddddL", 1},
        {"input 7", input, {7}, "ddLLLLLLL", 7},
        {"input 9", input, {9}, "LLLLLLLLL", 9},
        {"input 12", input, {12}, "LLLLLLLLL", 9},
        {"input down again", input, {9, 2}, "dddddddLL", 2},
        {"input far above", input, {INT_MAX}, "LLLLLLLLL", 9},
        {"input far below", input, {5, INT_MIN}, "ddddddddd", 0},
        {"input 3", input, {3}, "ddddddLLL", 3},
        {"output 2", output, {2}, "ddddddLL", 2},
        {"output 5", output, {5}, "dddLLLLL", 5},
        {"output 8 then 3", output, {8, 3}, "dddddLLL", 3},
        {"Max 10, 8 segments: step 1.25", {1, 3, 4, 10, 132}, {9}, "dLLLLLLL", 9},
        {"Max 10, 8 segments, full", {1, 3, 4, 10, 132}, {10}, "LLLLLLLL", 10},
        {"Max 1, 3 segments: the float step", {1, 1, 1, 1, 132}, {1}, "LLL", 1},
        {"a Max that is not positive", {1, 1, 3, 0, 132}, {3}, "ddddL", 0},
        {"no segments", {0, 0, 0, 9, 132}, {5}, "", 5},
    };
    for (const Case& c : cases) {
        LProgressBar bar;
        Configure(bar, c.meter);
        // Applied in order to one bar, so {9, 2} also checks that segments lit by 9 go dim again.
        for (int p : c.positions)
            bar.SetPosition(p);
        EXPECT_EQ(Shown(bar, Dim, Lit, c.meter), c.shown) << c.what;
        EXPECT_EQ(bar.Position(), c.stored) << c.what;
    }
}

TEST(LProgressBar, BelowMinIsMin)
{
    LProgressBar bar;
    const Meter m{1, 2, 6, 9, 199};
    Configure(bar, m);
    // With the default Min of 0, the -5 below would be stored as 0.
    bar.SetMin(-10);
    bar.SetPosition(-5);
    EXPECT_EQ(bar.Position(), -5);
    // Lighting counts from zero, not from Min: -5 is five above Min and still lights nothing.
    EXPECT_EQ(Shown(bar, Dim, Lit, m), "ddddddddd");
    bar.SetPosition(-50);
    EXPECT_EQ(bar.Position(), -10);
}

TEST(LProgressBar, LimiterLight)
{
    LProgressBar bar;
    const Meter m{0, 1, 0, 1, 22};
    Configure(bar, m);
    bar.SetSecondColor(QColor(155, 78, 0));
    bar.SetLSecondColor(QColor(255, 164, 70));
    // Groups 0 and 2 have no segments here, so their zero entries are never compared.
    const QRgb dim[3] = {0, LimiterDim, 0};
    const QRgb lit[3] = {0, LimiterLit, 0};
    EXPECT_EQ(Shown(bar, dim, lit, m), "d");
    bar.SetPosition(1);
    EXPECT_EQ(Shown(bar, dim, lit, m), "L");
    bar.SetPosition(0);
    EXPECT_EQ(Shown(bar, dim, lit, m), "d");
}

TEST(LProgressBar, SameLevelTwiceChangesNothingEvenAfterAColourChange)
{
    LProgressBar bar;
    const Meter m{1, 2, 6, 9, 199};
    Configure(bar, m);
    bar.SetPosition(3);
    bar.SetThirdColor(QColor(0, 0, 255));  // every group 3 segment, lit or not
    bar.SetPosition(3);
    const QRgb dim[3] = {Dim[0], Dim[1], qRgb(0, 0, 255)};
    // The colour setter painted the three lit segments in the new dim colour, and repeating level
    // 3 did not light them again. Level 4 does.
    EXPECT_EQ(Shown(bar, dim, Lit, m), "ddddddddd");
    bar.SetPosition(4);
    EXPECT_EQ(Shown(bar, dim, Lit, m), "dddddLLLL");
}

TEST(LProgressBar, NewLitColourRepaintsLitSegmentsOnly)
{
    LProgressBar bar;
    const Meter m{1, 2, 6, 9, 199};
    Configure(bar, m);
    bar.SetPosition(2);
    bar.SetLThirdColor(QColor(0, 255, 255));
    const QRgb lit[3] = {Lit[0], Lit[1], qRgb(0, 255, 255)};
    EXPECT_EQ(Shown(bar, Dim, lit, m), "dddddddLL");
    EXPECT_EQ(bar.LThirdColor(), QColor(0, 255, 255));
}

TEST(LProgressBar, GroupSizeChangeShowsAllDimUntilTheNextLevel)
{
    LProgressBar bar;
    Configure(bar, {1, 2, 6, 9, 199});
    bar.SetPosition(9);
    bar.SetFirstNum(2);
    const Meter m{2, 2, 6, 9, 199};
    // The level of 9 set before the regrouping is not shown on the ten new segments.
    EXPECT_EQ(bar.SegmentCount(), 10);
    EXPECT_EQ(Shown(bar, Dim, Lit, m), "dddddddddd");
    bar.SetPosition(4);
    EXPECT_EQ(Shown(bar, Dim, Lit, m), "ddddddLLLL");
    // A negative size is stored as 0, leaving 2 + 2 segments.
    bar.SetThirdNum(-4);
    EXPECT_EQ(bar.ThirdNum(), 0);
    EXPECT_EQ(bar.SegmentCount(), 4);
}

TEST(LProgressBar, SegmentsOverlapSoThatNoGapShows)
{
    LProgressBar bar;
    Configure(bar, {1, 2, 6, 9, 199});
    // Each share is 199 / 9 = 22.1 rows; a rectangle starts one row above its share and is 24
    // high. Segment 0 thus covers rows -1 to 22 and segment 1 starts at 21, so they share rows 21
    // and 22.
    EXPECT_EQ(bar.SegmentRect(0), QRect(0, -1, 14, 24));
    EXPECT_EQ(bar.SegmentRect(1), QRect(0, 21, 14, 24));
    EXPECT_EQ(bar.SegmentRect(8), QRect(0, 175, 14, 24));
    // An index past the last segment gives a null rectangle.
    EXPECT_EQ(bar.SegmentRect(9), QRect());
    // One black line between two segments, none of the body showing.
    const QImage image = bar.grab().toImage();
    // In the shared rows the lower segment wins: row 21 is its black edge and row 22 its body,
    // while row 20 still belongs to segment 0.
    EXPECT_EQ(image.pixel(7, 21) | 0xFF000000u, qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(7, 22) | 0xFF000000u, Dim[1]);
    EXPECT_EQ(image.pixel(7, 20) | 0xFF000000u, Dim[0]);
}

TEST(LProgressBar, ResizeKeepsTheLitState)
{
    LProgressBar bar;
    Configure(bar, {1, 2, 6, 9, 199});
    bar.SetPosition(4);
    const Meter taller{1, 2, 6, 9, 300};
    // No SetPosition follows, so the four lit segments must survive the new layout by themselves.
    bar.resize(14, 300);
    EXPECT_EQ(Shown(bar, Dim, Lit, taller), "dddddLLLL");
}

TEST(LProgressBar, ConstructedMeter)
{
    LProgressBar bar;
    EXPECT_EQ(bar.size(), QSize(14, 132));
    EXPECT_EQ(bar.SegmentCount(), 5);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.FirstColor(), QColor(128, 0, 0));
    EXPECT_EQ(bar.LSecondColor(), QColor(255, 255, 0));
    EXPECT_EQ(bar.SegmentColor(4), QColor(0, 128, 0));
    EXPECT_FALSE(bar.SegmentColor(5).isValid());
    // Configure is not called here; this meter restates the constructor's own groups of 1, 1 and
    // 3, so that Shown reads the right rows.
    EXPECT_EQ(Shown(bar, Dim, Lit, {1, 1, 3, 100, 132}), "ddddd");
}

}
