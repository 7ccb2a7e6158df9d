// Screenshots of a channel graph drawn off-screen with the editor's form
// values and fixed fonts; the checks look at colour regions, not glyphs.
#include "CrossoverSlopes.h"
#include "GraphTestSupport.h"
#include "LMyFFTDrawPhase.h"
#include "Plot.h"
#include "ResponseGraphForm.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
constexpr QRgb Purple = 0x800080;
constexpr QRgb PurpleUnderFill = 0x800f80;  // the curve seen through the band's fill
constexpr QRgb Red = 0xff0000;
constexpr QRgb Cream = 0xfffbf0;
constexpr QRgb White = 0xffffff;
constexpr QRgb Axis = 0x008c00;
constexpr QRgb Grid = 0x004800;
constexpr QRgb LabelGrey = 0xb4b4b4;
constexpr QRgb FillOnBlack = 0x0f0f0f;  // grey (128) at alpha 30 over black

// Plot page of a 255-pixel high graph with these fonts: left 49, top 10,
// 230 high; 1011 wide on a 1070 graph and 471 on a 530 graph.
constexpr int PlotLeft = 49;
constexpr int PlotTop = 10;

// Channel InA with a +9 dB peak at 1 kHz, Q 2 (band 1, being edited) and
// a Butterworth 24 dB/octave high-pass at 100 Hz.
struct ChannelShot {
    std::unique_ptr<LMyFFTDrawPhase> graph = std::make_unique<LMyFFTDrawPhase>();
    Plot plot{graph.get()};

    ChannelShot(int width, bool phase)
    {
        ApplyResponseGraphForm(*graph);
        ApplyResponseGraphMode(*graph, phase);
        graph->resize(width, 255);
        graph->show();
        plot.SetPhaseMode(phase);
        SetSectionParams(*plot.Section(0), 9.0, 1000.0, 2.0, FilterCode::Peak);
        plot.DrawSectionBlock(0, 9.0f, 1);
        CalcCrossoverCurve(plot, true, 8, 100.0);
        plot.DrawSum(0);
        plot.ShowSectionParam(0, 0, 9.0f, 2.0f, true);
        graph->UpdateCurvePage();
    }
    QImage Shot() { return graph->Snapshot(); }
};

// A rectangle given in plot-page pixels, as control pixels.
QRect OnPage(int x, int y, int w, int h)
{
    return {PlotLeft + x, PlotTop + y, w, h};
}

QRgb PagePixel(const QImage& img, int x, int y)
{
    return img.pixel(PlotLeft + x, PlotTop + y) & 0xffffffu;
}
}  // namespace

TEST(GraphScreenshot, WideChannelGraph)
{
    ChannelShot c(1070, false);
    ASSERT_EQ(c.graph->GetPlotWidth(), 1011);
    ASSERT_EQ(c.graph->GetPlotHeight(), 230);
    const QImage img = c.Shot();

    // Band 1's block at 1 kHz / +9 dB, page (583, 57): red circle, white number above.
    EXPECT_EQ(c.graph->GetBlockPos(0), QPoint(583, 57));
    EXPECT_GE(CountColour(img, OnPage(577, 51, 13, 13), Red), 20);
    EXPECT_GE(CountColour(img, OnPage(578, 32, 18, 20), White), 5);

    // The curve 12 pixels right of the peak, just under +9 dB (rows 52..66).
    const QRect column = OnPage(595, 52, 1, 15);
    EXPECT_GE(CountColour(img, column, Purple) + CountColour(img, column, PurpleUnderFill), 1);
    // Far below the corner of the high-pass it is off the page.
    EXPECT_EQ(CountColour(img, OnPage(100, 0, 1, 230), Purple), 0);

    // The band's translucent fill between the curve and 0 dB.
    EXPECT_EQ(PagePixel(img, 650, 100), FillOnBlack);

    // Grid and axes: 0 dB line and the 100 Hz decade line in the axis
    // colour, -15 dB and 200 Hz lines in the grid colour.
    EXPECT_EQ(PagePixel(img, 100, 115), Axis);
    EXPECT_EQ(PagePixel(img, 275, 200), Axis);
    EXPECT_EQ(PagePixel(img, 368, 200), Grid);
    EXPECT_EQ(PagePixel(img, 900, 210), Grid);
    EXPECT_EQ(PagePixel(img, 900, 205), 0x000000u);

    // The high-pass block at 100 Hz on the 0 dB line, page (275, 115):
    // cream square with the white "HPF" tag above it and no number.
    EXPECT_EQ(c.graph->GetBlockPos(10), QPoint(275, 115));
    EXPECT_GE(CountColour(img, OnPage(269, 109, 13, 13), Cream), 20);
    EXPECT_GE(CountColour(img, OnPage(265, 93, 30, 16), White), 5);

    // Frequency labels: the 5 kHz label is there on a wide graph.
    EXPECT_GE(CountColour(img, QRect(832, 240, 31, 15), LabelGrey), 5);
    const QStringList wideLabels{"20Hz",  "100Hz", "1KHz",  "10KHz", "20KHz",
                                 "50Hz",  "200Hz", "500Hz", "2KHz",  "5KHz"};
    EXPECT_EQ(c.graph->XLabelTexts(), wideLabels);
}

TEST(GraphScreenshot, NarrowGraphHasFourFrequencyLabels)
{
    ChannelShot c(530, false);
    ASSERT_EQ(c.graph->GetPlotWidth(), 471);
    const QImage img = c.Shot();
    // Where a 5 kHz label would be (control x 421) there is none; the
    // 1 kHz label (control x 320) is there.
    EXPECT_EQ(CountColour(img, QRect(406, 240, 31, 15), LabelGrey), 0);
    EXPECT_GE(CountColour(img, QRect(306, 240, 29, 15), LabelGrey), 5);
    const QStringList narrowLabels{"20Hz", "100Hz", "1KHz", "10KHz"};
    EXPECT_EQ(c.graph->XLabelTexts(), narrowLabels);
}

TEST(GraphScreenshot, LabelSetOfMagnitudeAndPhase)
{
    struct Case {
        bool phase;
        QStringList texts;
        bool labelAtPlus90;  // control rows 64..70
        bool labelAtPlus12;  // control rows 45..51
    };
    const Case cases[] = {
        {false, {"+18dB", "-18dB", "-12dB", "-6dB", "0dB", "+6dB", "+12dB"}, false, true},
        {true, {"+180", "-180", "-90", "0", "+90"}, true, false},
    };
    for (const Case& k : cases) {
        ChannelShot c(1070, k.phase);
        const QImage img = c.Shot();
        EXPECT_EQ(c.graph->YLabelTexts(), k.texts) << k.phase;
        EXPECT_EQ(CountColour(img, QRect(0, 64, PlotLeft, 7), LabelGrey) > 0, k.labelAtPlus90) << k.phase;
        EXPECT_EQ(CountColour(img, QRect(0, 45, PlotLeft, 7), LabelGrey) > 0, k.labelAtPlus12) << k.phase;
    }
}

// The overlay is composed anew from the plot page each time, so its
// translucent fill does not darken with every refresh.
TEST(GraphScreenshot, FillTintIsTheSameAfterManyRefreshes)
{
    ChannelShot c(1070, false);
    const QImage once = c.Shot();
    for (int i = 0; i < 5; ++i) {
        c.plot.ShowSectionParam(0, 0, 9.0f, 2.0f, true);
        c.graph->UpdateCurvePage();
    }
    const QImage many = c.Shot();
    EXPECT_EQ(PagePixel(many, 650, 100), FillOnBlack);
    EXPECT_EQ(once, many);

    // Turning the display off and on again shows the same fill.
    c.plot.ShowSectionParam(0, 0, 9.0f, 2.0f, false);
    c.graph->UpdateCurvePage();
    EXPECT_EQ(PagePixel(c.Shot(), 650, 100), 0x000000u);
    c.graph->SetCurveDisplay(true);
    c.graph->UpdateCurvePage();
    EXPECT_EQ(c.Shot(), once);
}
