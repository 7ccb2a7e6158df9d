// The pointer on a channel's response graph, with synthetic mouse events:
// pressing a band's or a cut's block, dragging it (each move one command to
// the processor), hovering, and the presses that must take nothing.
#include "EditorFixture.h"

#include "Bytes.h"
#include "Commands.h"
#include "Encodings.h"
#include "FMainFormats.h"
#include "FilterTables.h"
#include "PeqEdit.h"
#include "Plot.h"

#include <QMouseEvent>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr std::uint8_t PeqCode = CM_QDR_PEQ::kCode;
constexpr std::uint8_t HighPassCode = CM_QDR_HIGH_PASS::kCode;
constexpr std::uint8_t LowPassCode = CM_QDR_LOW_PASS::kCode;

void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void Press(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    Mouse(target, QEvent::MouseButtonPress, at, button, button);
}

void Move(QWidget* target, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
{
    Mouse(target, QEvent::MouseMove, at, Qt::NoButton, buttons);
}

void Release(QWidget* target, QPoint at)
{
    Mouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// The frequency grid written out: index 170 is 1 kHz, each step 1/30
// octave; a frequency between two steps takes the nearer one, an exact half
// the lower.
double GridHz(int index)
{
    return 1000.0 * std::pow(2.0, (index - 170) / 30.0);
}

int GridIndex(double hz)
{
    const double x = 30.0 * std::log2(hz / 1000.0) + 170.0;
    const double i = std::trunc(x);
    return static_cast<int>(x - i > 0.5 ? i + 1 : i);
}

// Where a pointer place puts a dragged band: the log frequency axis of the
// graph and its dB axis (values read downward), 19.7 Hz .. 20160 Hz on the
// frequency grid and -12..+12 dB in 0.1 dB steps, a band below 0 dB landing
// one dB under the pointer.
struct DragTarget {
    double hz;
    int freqIndex;
    int gainWord;
};

DragTarget Expected(const LMyFFTDrawPhase& graph, QPoint at, double bandGainDb)
{
    const QRect plot = graph.PlotRect();
    const double xv = graph.XMin() + (at.x() - plot.left()) / double(plot.width()) * (graph.XMax() - graph.XMin());
    double hz = std::pow(10.0, std::log10(48000.0) * xv / 4096.0);
    hz = GridHz(GridIndex(hz));
    if (hz < 19.6)
        hz = 19.7;
    else if (hz > 20160.0)
        hz = 20160.0;
    double v = (at.y() - plot.top()) / double(plot.height()) * (graph.YMax() - graph.YMin()) + graph.YMin();
    if (bandGainDb < 0.0)
        v += 1.0;
    v = std::clamp(v, -12.0, 12.0);
    return {hz, GridIndex(hz), static_cast<int>(std::trunc(-v * 10.0)) + 120};
}

class GraphDragTest : public EditorFixture {
protected:
    void ShowChannelPage(const char* suffix)
    {
        main().show();
        main().rzbMenuInAClick(Get<LBitmapButton>(QStringLiteral("rzbMenu") + QLatin1String(suffix)));
        QApplication::processEvents();
        graph = Get<LMyFFTDrawPhase>(QStringLiteral("fftDraw") + QLatin1String(suffix));
        panel = Get<TMyPEQAllpass>(QStringLiteral("peqPeq") + QLatin1String(suffix));
        ASSERT_TRUE(graph && panel);
        ASSERT_TRUE(graph->isVisible());
        ASSERT_GT(graph->GetPlotWidth(), 0);
    }

    // A block's place in the control.
    QPoint BlockAt(int index) const { return graph->GetBlockPos(index) + graph->PlotRect().topLeft(); }

    // Control place of a frequency and a level as the graph draws them.
    QPoint At(double hz, double db) const
    {
        const QPoint plot = graph->PlotRect().topLeft();
        return {plot.x() + static_cast<int>(std::lround(graph->ScreenX(graph->FrequencyX(hz)))),
                plot.y() + static_cast<int>(std::lround(graph->ScreenY(db)))};
    }

    // A place at 0 dB at least `clear` pixels from every block the graph has
    // placed for the channel, near the given frequency.
    QPoint FreeSpot(double hz, int clear = 12) const
    {
        for (int step = 0; step < 200; ++step) {
            for (int sign : {1, -1}) {
                const QPoint at = At(hz, 0.0) + QPoint(sign * step, 0);
                bool free = true;
                for (int b : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11})
                    free = free && std::abs(BlockAt(b).x() - at.x()) >= clear;
                if (free)
                    return at;
            }
        }
        ADD_FAILURE() << "no free place on the graph";
        return {};
    }

    std::optional<WireFrame> NextFrame(std::uint8_t code, std::size_t before)
    {
        if (!WaitForFrames(code, before + 1))
            return std::nullopt;
        return Frames(code).back();
    }

    // Counts every command the window hands to the link.
    void RecordSends()
    {
        main().OnSendForTest = [this](const LCmd&, bool) { ++sendCount; };
    }

    LMyFFTDrawPhase* graph = nullptr;
    TMyPEQAllpass* panel = nullptr;
    int sendCount = 0;
};

// ---- geometry ------------------------------------------------------------------------------

TEST_F(GraphDragTest, PointerPlacesMatchWhatTheGraphDraws)
{
    ShowChannelPage("InA");
    // Where the graph draws 1 kHz at +6 dB, a drag puts the band.
    const DragTarget t = Expected(*graph, At(1000.0, 6.0), 0.0);
    EXPECT_NEAR(t.freqIndex, 170, 1);
    EXPECT_NEAR(t.gainWord, 180, 1);
    // Every band block stands where the graph draws its frequency and gain.
    for (int b = 0; b < 8; ++b) {
        SCOPED_TRACE(b);
        const QPoint drawn = At(panel->GetFreqValue(b), panel->GetGainValue(b));
        EXPECT_NEAR(BlockAt(b).x(), drawn.x(), 1);
        EXPECT_NEAR(BlockAt(b).y(), drawn.y(), 1);
    }
}

// ---- band drag -----------------------------------------------------------------------------

TEST_F(GraphDragTest, DraggingBandOneMovesItAlongTheAxesWithOneCommandPerMove)
{
    GoOnline();
    ShowChannelPage("InA");
    Plot* plot = main().CurvePage(0);
    ASSERT_NE(plot, nullptr);
    // Band 3 current first: the press makes band 1 current.
    Get<LBitmapButton>(QStringLiteral("rzbEq3InA"))->click();
    ASSERT_EQ(panel->GetNowIndex(), 2);
    const PeqBand start = main().Unit()->GetPeqBand(0, 0);

    Press(graph, BlockAt(0));
    EXPECT_EQ(main().SelectedGraphPoint, 0);
    EXPECT_EQ(panel->GetNowIndex(), 0);
    EXPECT_TRUE(Get<LBitmapButton>(QStringLiteral("rzbEq1InA"))->Down());
    EXPECT_FALSE(Get<LBitmapButton>(QStringLiteral("rzbEq3InA"))->Down());
    RunTimers();
    Settle();
    EXPECT_TRUE(Frames(PeqCode).empty()) << "a press sends nothing";
    const QImage before = graph->Snapshot();

    const int right = graph->width() - 1;
    const int bottom = graph->height() - 1;
    // Worked by hand: index = 30 log2(Hz / 1000) + 170 to the nearest step,
    // word = 120 + 10 dB (a band below 0 dB lands 1 dB under the pointer);
    // the pointer's pixel may put either one step off.
    struct Row {
        const char* what;
        QPoint at;
        int freqIndex;
        int gainWord;
    };
    const Row rows[] = {
        {"1 kHz at +6 dB", At(1000.0, 6.0), 170, 180},
        {"100 Hz at -3 dB", At(100.0, -3.0), 70, 90},                           // 70.34
        {"5 kHz at -3 dB, from below 0 dB", At(5000.0, -3.0), 240, 80},          // 239.66; -4 dB
        {"above +12 dB", At(2000.0, 16.0), 200, 240},                            // +15 dB, held at +12
        {"below -12 dB", At(300.0, -16.5), 118, 0},                              // 117.89
        {"far left", QPoint(0, At(1000.0, 0.0).y()), 0, 110},                    // held at 19.7 Hz; -1 dB
        {"far right", QPoint(right, At(1000.0, 3.0).y()), 300, 140},             // held at 20160 Hz; +2 dB
        {"bottom right corner", QPoint(right, bottom), 300, 0},
        {"back to 1 kHz", At(1000.0, 2.0), 170, 130},                            // +1 dB
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const DragTarget t = Expected(*graph, row.at, panel->GetGainValue(0));
        EXPECT_NEAR(t.freqIndex, row.freqIndex, 1);
        EXPECT_NEAR(t.gainWord, row.gainWord, 1);
        const std::size_t count = Frames(PeqCode).size();
        Move(graph, row.at);
        const auto frame = NextFrame(PeqCode, count);
        ASSERT_TRUE(frame);
        Settle();
        EXPECT_EQ(Frames(PeqCode).size(), count + 1) << "one command per move";
        const std::vector<std::uint8_t> payload{0,
                                                0,
                                                static_cast<std::uint8_t>(t.gainWord & 0xFF),
                                                static_cast<std::uint8_t>(t.gainWord >> 8),
                                                static_cast<std::uint8_t>(t.freqIndex & 0xFF),
                                                static_cast<std::uint8_t>(t.freqIndex >> 8),
                                                start.q,
                                                start.type,
                                                0};
        EXPECT_EQ(frame->payload, payload);
        // The panel and the image follow; the curve, bar and block after the timer.
        EXPECT_NEAR(panel->GetFreqValue(0), GridHz(t.freqIndex), t.hz * 1e-6);
        EXPECT_NEAR(panel->GetGainValue(0), (t.gainWord - 120) * 0.1, 1e-9);
        RunTimers();
        const FilterSection* section = plot->Section(0);
        ASSERT_NE(section, nullptr);
        EXPECT_NEAR(section->freqHz, t.hz, t.hz * 1e-6);  // the pointer's, limits included
        EXPECT_NEAR(section->gainDb, (t.gainWord - 120) * 0.1, 1e-6);
        EXPECT_EQ(Get<LTrackBar>(QStringLiteral("isEqFreqInA"))->Position(), t.freqIndex);
        EXPECT_EQ(Get<LTrackBar>(QStringLiteral("isEqGainInA"))->Position(), t.gainWord);
        EXPECT_EQ(Get<LValueEdit>(QStringLiteral("cvdEqFreqInA"))->text(), DisplayText::BarFrequency(t.hz));
        EXPECT_NEAR(BlockAt(0).x(), At(t.hz, 0.0).x(), 1);
    }
    EXPECT_NE(graph->Snapshot(), before);
    EXPECT_TRUE(Get<QLabel>(QStringLiteral("lbFftParamInA"))->isVisible());

    // The release lets go and sends nothing; later moves only hover.
    const std::size_t count = Frames(PeqCode).size();
    Release(graph, At(1000.0, 2.0));
    EXPECT_EQ(main().SelectedGraphPoint, -1);
    Move(graph, At(3000.0, -5.0), Qt::NoButton);
    RunTimers();
    Settle();
    EXPECT_EQ(Frames(PeqCode).size(), count);
    const ImageBytes image = fake.Image();
    const std::size_t band = ChannelBlock(0) + Layout::InputFields.peq;
    const PeqBand held{ReadWord(image, band), ReadWord(image, band + 2), image[band + 4], image[band + 5]};
    EXPECT_EQ(held, main().Unit()->GetPeqBand(0, 0));
}

// ---- a release that never comes ----------------------------------------------------------

// Each way a held band can lose its release: afterwards nothing is held, a
// hover moves nothing, and the band table's edits reach the processor again.
TEST_F(GraphDragTest, ADragWithoutItsReleaseEndsOnTheNextButtonlessMoveOrALostGrab)
{
    GoOnline();
    const struct {
        const char* what;
        std::function<void(LMyFFTDrawPhase&)> lose;
    } ways[] = {
        {"a move with no button held", [](LMyFFTDrawPhase& g) { Move(&g, QPoint(5, 5), Qt::NoButton); }},
        {"the window deactivated",
         [](LMyFFTDrawPhase& g) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(&g, &deactivate);
         }},
        {"the grab taken away",
         [](LMyFFTDrawPhase& g) {
             QEvent ungrab(QEvent::UngrabMouse);
             QApplication::sendEvent(&g, &ungrab);
         }},
        {"the graph hidden by another page",
         [this](LMyFFTDrawPhase&) {
             main().rzbMenuInAClick(Get<LBitmapButton>(QStringLiteral("rzbMenuInB")));
         }},
    };
    double gain = 1.0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        ShowChannelPage("InA");
        Press(graph, BlockAt(0));
        ASSERT_EQ(main().SelectedGraphPoint, 0);
        std::size_t count = Frames(PeqCode).size();
        Move(graph, At(2000.0, 3.0));
        ASSERT_TRUE(NextFrame(PeqCode, count));
        way.lose(*graph);
        EXPECT_EQ(main().SelectedGraphPoint, -1);
        EXPECT_EQ(Get<LValueEdit>(QStringLiteral("cvdLowCutFreqInA"))->palette().color(QPalette::Text),
                  QColor(Qt::black));

        RunTimers();
        Settle();
        count = Frames(PeqCode).size();
        if (graph->isVisible())
            Move(graph, At(300.0, -6.0), Qt::NoButton);
        RunTimers();
        Settle();
        EXPECT_EQ(Frames(PeqCode).size(), count) << "a hover drags nothing";

        gain += 1.0;
        panel->SetGainValue(0, gain);
        const auto frame = NextFrame(PeqCode, count);
        ASSERT_TRUE(frame) << "the band table's edit is sent";
        EXPECT_EQ(frame->payload[2] | frame->payload[3] << 8, 120 + static_cast<int>(gain * 10));
    }
}

// ---- cut drag ------------------------------------------------------------------------------

TEST_F(GraphDragTest, PressingTheLowCutHoldsItWithoutSelectingABand)
{
    GoOnline();
    ShowChannelPage("InA");
    auto* band1 = Get<LBitmapButton>(QStringLiteral("rzbEq1InA"));
    auto* field = Get<LValueEdit>(QStringLiteral("cvdLowCutFreqInA"));
    auto* bar = Get<LTrackBar>(QStringLiteral("isLowCutFreqInA"));
    ASSERT_TRUE(band1 && field && bar);
    ASSERT_EQ(panel->GetNowIndex(), 0);
    const QColor highlight(PeqPanelBase::HighlightColor);
    ASSERT_EQ(panel->FreqEdit(0)->TextColor(), highlight);

    Press(graph, BlockAt(10));
    EXPECT_EQ(main().SelectedGraphPoint, 10);
    EXPECT_EQ(panel->GetNowIndex(), 0);
    EXPECT_TRUE(band1->Down());

    const QPoint to = At(120.0, 4.0);
    const DragTarget t = Expected(*graph, to, 0.0);
    EXPECT_NEAR(t.freqIndex, 78, 1);  // 30 log2(0.12) + 170 = 78.23
    Move(graph, to);
    const auto frame = NextFrame(HighPassCode, 0);
    ASSERT_TRUE(frame);
    const CrossoverRecord x = main().Unit()->GetCrossover(0);
    EXPECT_EQ(frame->payload, (std::vector<std::uint8_t>{0, static_cast<std::uint8_t>(t.freqIndex), 0,
                                                         x.highPassSlope}));
    EXPECT_EQ(x.highPassFreq, t.freqIndex);
    EXPECT_EQ(bar->Position(), t.freqIndex);
    EXPECT_EQ(field->text(), DisplayText::BarFrequency(t.hz));
    // Only the low cut moved: band 1 keeps its values and its pressed button,
    // but its row loses the highlight while the cut's field turns green.
    EXPECT_TRUE(Frames(PeqCode).empty());
    EXPECT_TRUE(Frames(LowPassCode).empty());
    EXPECT_TRUE(band1->Down());
    EXPECT_EQ(panel->GetNowIndex(), 0);
    EXPECT_NE(panel->FreqEdit(0)->TextColor(), highlight);
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(0, 128, 0));

    Release(graph, to);
    EXPECT_EQ(main().SelectedGraphPoint, -1);
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(Get<LValueEdit>(QStringLiteral("cvdHighCutFreqInA"))->palette().color(QPalette::Text),
              QColor(Qt::black));
}

TEST_F(GraphDragTest, DraggingTheHighCutSendsTheLowPass)
{
    GoOnline();
    ShowChannelPage("Out2");
    Press(graph, BlockAt(11));
    ASSERT_EQ(main().SelectedGraphPoint, 11);
    const QPoint to = At(8000.0, -2.0);
    const DragTarget t = Expected(*graph, to, 0.0);
    EXPECT_NEAR(t.freqIndex, 260, 1);  // three octaves above 1 kHz
    Move(graph, to);
    const auto frame = NextFrame(LowPassCode, 0);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->payload[0], 5);
    EXPECT_EQ(frame->payload[1] | frame->payload[2] << 8, t.freqIndex);
    EXPECT_EQ(main().Unit()->GetCrossover(5).lowPassFreq, t.freqIndex);
    EXPECT_EQ(Get<LValueEdit>(QStringLiteral("cvdHighCutFreqOut2"))->palette().color(QPalette::Text),
              QColor(0, 128, 0));
    Release(graph, to);
    Settle();
    EXPECT_TRUE(Frames(PeqCode).empty());
    EXPECT_TRUE(Frames(HighPassCode).empty());
}

// ---- presses that take nothing -----------------------------------------------------------------

TEST_F(GraphDragTest, RightButtonHoldsNothingButTheCrossStillShows)
{
    ShowChannelPage("InA");
    RecordSends();
    const QPoint block = BlockAt(3);
    Move(graph, block + QPoint(0, 30), Qt::NoButton);
    EXPECT_EQ(graph->cursor().shape(), Qt::ArrowCursor);
    Move(graph, block, Qt::NoButton);
    EXPECT_EQ(graph->cursor().shape(), Qt::CrossCursor);
    Move(graph, block, Qt::NoButton);  // the same place: nothing to do
    EXPECT_EQ(graph->cursor().shape(), Qt::CrossCursor);

    Press(graph, block, Qt::RightButton);
    EXPECT_EQ(main().SelectedGraphPoint, -1);
    Move(graph, block + QPoint(40, -20), Qt::RightButton);
    RunTimers();
    EXPECT_EQ(graph->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(sendCount, 0);
}

TEST_F(GraphDragTest, BlocksBeyondTheChannelsBandsAreNeverHit)
{
    ShowChannelPage("InA");
    RecordSends();
    Get<LBitmapButton>(QStringLiteral("rzbEq4InA"))->click();
    ASSERT_EQ(panel->GetNowIndex(), 3);
    // Blocks the graph could hold but In A never places: band 9 (index 8),
    // block 12 (which the high-cut test of a wider search would take) and 35.
    for (int block : {8, 9, 12, 35}) {
        SCOPED_TRACE(block);
        const QPoint at = FreeSpot(block == 8 ? 700.0 : block == 9 ? 3500.0 : block == 12 ? 6000.0 : 300.0);
        graph->DrawBlock(0.0, graph->PlotX(at.x()), FilterTables::BlockColor[0], block, false, 1);
        ASSERT_NEAR(BlockAt(block).x(), at.x(), 1);
        Press(graph, BlockAt(block));
        EXPECT_EQ(main().SelectedGraphPoint, -1);
        Move(graph, BlockAt(block) + QPoint(25, -15));
        Release(graph, BlockAt(block) + QPoint(25, -15));
        EXPECT_EQ(panel->GetNowIndex(), 3);
        EXPECT_TRUE(Get<LBitmapButton>(QStringLiteral("rzbEq4InA"))->Down());
    }
    RunTimers();
    EXPECT_EQ(sendCount, 0);
    EXPECT_EQ(main().Unit()->GetCrossover(0), CrossoverRecord{});
}

TEST_F(GraphDragTest, TheGainPageGraphsSelectAndDragNothing)
{
    main().show();
    QApplication::processEvents();
    ASSERT_EQ(main().CurrentPage, TfmMain::PageGain);
    graph = Get<LMyFFTDrawPhase>(QStringLiteral("fftDraw") + QStringLiteral("InA"));
    panel = Get<TMyPEQAllpass>(QStringLiteral("peqPeqInA"));
    ASSERT_TRUE(graph && panel);
    Get<LBitmapButton>(QStringLiteral("rzbEq5InA"))->click();
    ASSERT_EQ(panel->GetNowIndex(), 4);
    RecordSends();

    for (const char* name : {"fftDrawGainIn", "fftDrawGainOut"}) {
        SCOPED_TRACE(name);
        auto* gainGraph = Get<LMyFFTDrawPhase>(QString::fromLatin1(name));
        ASSERT_NE(gainGraph, nullptr);
        ASSERT_TRUE(gainGraph->isVisible());
        ASSERT_GT(gainGraph->GetPlotWidth(), 0);
        // Blocks of In A's bands 1 and 2 and its low cut, drawn where this
        // graph shows 0 dB: a press on them belongs to no band.
        const QPoint plot = gainGraph->PlotRect().topLeft();
        for (int block : {0, 1, 10}) {
            const double x = gainGraph->FrequencyX(block == 10 ? 19.7 : panel->GetFreqValue(block));
            gainGraph->DrawBlock(0.0, x, FilterTables::BlockColor[0], block, false, 1);
            const QPoint at = gainGraph->GetBlockPos(block) + plot;
            Press(gainGraph, at);
            EXPECT_EQ(main().SelectedGraphPoint, -1);
            Move(gainGraph, at + QPoint(30, -30));
            Move(gainGraph, at + QPoint(0, 0), Qt::NoButton);
            EXPECT_EQ(gainGraph->cursor().shape(), Qt::ArrowCursor);
            Release(gainGraph, at);
        }
    }
    RunTimers();
    EXPECT_EQ(panel->GetNowIndex(), 4);
    EXPECT_TRUE(Get<LBitmapButton>(QStringLiteral("rzbEq5InA"))->Down());
    EXPECT_EQ(sendCount, 0);
}

}  // namespace
