// The overlay curves of the response graphs and the magnitude/phase choice,
// offline: which copies an edit makes stale, when they are copied and drawn,
// what the overlay buttons draw, the axis of each mode, and the pages of a
// link group's members.
#include "EditorFixture.h"

#include "FilterTables.h"
#include "ParameterImage.h"
#include "Plot.h"

#include <QRadioButton>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Curve = std::vector<double>;
constexpr int GainIn = TfmMain::GraphGainIn;
constexpr int GainOut = TfmMain::GraphGainOut;

class OverlayTest : public EditorFixture {
protected:
    template <typename T>
    T& Need(const QString& name)
    {
        T* c = main().Find<T>(name);
        if (!c)
            throw std::runtime_error("missing control " + name.toStdString());
        return *c;
    }
    LBitmapButton& Button(const char* name) { return Need<LBitmapButton>(QString::fromLatin1(name)); }

    // The channel's summed response as its own Plot holds it.
    Curve Sum(int ch) const
    {
        const auto& r = main().CurvePage(ch)->Section(PlotSection::Sum)->response;
        return {r.begin(), r.end()};
    }
    Curve Held(int graph, int section) const
    {
        const auto& r = main().CurvePage(graph)->Section(section)->response;
        return {r.begin(), r.end()};
    }
    // What graph g draws as curve id; empty when it draws no such curve.
    Curve Drawn(int graph, int id) const
    {
        Curve y;
        main().Graph(graph)->GetPlotY(id, y);
        return y;
    }

    // A user's edit of band 1 of the channel through its band panel: a new
    // gain each time, so that the sum changes.
    void Edit(int ch)
    {
        auto& panel = Need<TMyPEQAllpass>(QStringLiteral("peqPeq") + TfmMain::ChannelSuffix(ch));
        gain_ = gain_ >= 9.0 ? -9.0 : gain_ + 3.0;
        panel.SetNowIndex(0);
        panel.SetGainValue(0, gain_);
    }

    void ShowPage(const QString& name) { Need<LBitmapButton>(QStringLiteral("rzbMenu") + name).click(); }
    void ShowPage(int ch) { ShowPage(TfmMain::ChannelSuffix(ch)); }

    void ClearMasks() { main().OverlayDirty.fill(0); }

    // Off without a click, and its curve off the graph.
    void SwitchOff(const char* name, int graph, int id)
    {
        Button(name).SetDown(false);
        main().CurvePage(graph)->RemoveCurve(id);
    }

    double gain_ = 0.0;
};

// The mask every graph should hold after an edit of ch from clear masks.
std::array<std::uint16_t, TfmMain::GraphCount> MasksAfterEditOf(int ch)
{
    std::array<std::uint16_t, TfmMain::GraphCount> m{};
    for (int g = SideFirst(ch); g < SideFirst(ch) + SideCount(ch); ++g)
        m[static_cast<std::size_t>(g)] = static_cast<std::uint16_t>(1u << SideBit(ch));
    m[IsInputChannel(ch) ? GainIn : GainOut] = static_cast<std::uint16_t>(1u << ch);
    return m;
}

// ---- dirty masks -------------------------------------------------------------------------

TEST_F(OverlayTest, AnEditMarksItsChannelStaleOnEveryGraphOfItsSideOnly)
{
    struct Row {
        int ch;
        bool cut;  // through the model's low-cut setter instead of the band panel
    };
    const Row rows[] = {{0, false}, {1, false}, {3, false}, {4, false}, {9, false}, {11, false}, {2, true}, {7, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ch);
        ClearMasks();
        if (row.cut) {
            CrossoverRecord rec = main().Unit()->GetCrossover(row.ch);
            rec.highPassFreq = static_cast<std::uint16_t>(rec.highPassFreq + 5);
            main().Unit()->SetHighPass(row.ch, rec);
        } else {
            Edit(row.ch);
        }
        EXPECT_EQ(main().OverlayDirty, MasksAfterEditOf(row.ch));
    }
}

TEST_F(OverlayTest, ShowingAPageCopiesOnlyItsStaleOverlaysAndDrawsThoseSwitchedOn)
{
    ShowPage(0);
    Button("vrbShowBInA").click();  // on
    SwitchOff("vrbShowCInA", 0, 20);
    SwitchOff("vrbShowDInA", 0, 21);
    ShowPage(QStringLiteral("Gain"));
    ClearMasks();

    const Curve heldB = Held(0, 19);
    Edit(1);
    Edit(2);
    // An edit on another page only sets bits: In A's graph keeps its copy.
    EXPECT_EQ(Held(0, 19), heldB);
    EXPECT_EQ(Drawn(0, 19), heldB);
    EXPECT_NE(Sum(1), heldB);
    EXPECT_EQ(main().OverlayDirty[0], 0b0110);

    ShowPage(0);
    EXPECT_EQ(main().OverlayDirty[0], 0);
    EXPECT_EQ(Held(0, 19), Sum(1));
    EXPECT_EQ(Drawn(0, 19), Sum(1));
    // Copied, but switched off: not drawn.
    EXPECT_EQ(Held(0, 20), Sum(2));
    EXPECT_TRUE(Drawn(0, 20).empty());
    // The other graphs of the side copy when their own pages are shown.
    EXPECT_EQ(main().OverlayDirty[3], 0b0110);
    ShowPage(3);
    EXPECT_EQ(main().OverlayDirty[3], 0);
    EXPECT_EQ(Held(3, 19), Sum(1));
}

TEST_F(OverlayTest, ARefreshThenTheOutputGainGraphDrawsEveryOutputSwitchedOn)
{
    for (int c = 4; c < 12; c += 2)
        Button(("vrbShow" + std::to_string(c - 3) + "Gain").c_str()).SetDown(true);
    for (int c = 5; c < 12; c += 2)
        SwitchOff(("vrbShow" + std::to_string(c - 3) + "Gain").c_str(), GainOut, c);
    main().RefreshControlsFromImage();
    ShowPage(4);
    ShowPage(QStringLiteral("Gain"));
    for (int c = 4; c < 12; ++c) {
        SCOPED_TRACE(c);
        if (c % 2 == 0)
            EXPECT_EQ(Drawn(GainOut, c), Sum(c));
        else
            EXPECT_TRUE(Drawn(GainOut, c).empty());
    }
    // The switched-off ones stay stale until drawn (the refresh also sets
    // the unused input bits of this graph).
    EXPECT_EQ(main().OverlayDirty[GainOut] & 0xFF0, 0b1010'1010'0000);
}

// ---- overlay buttons --------------------------------------------------------------------

TEST_F(OverlayTest, AnOverlayButtonDrawsTheChannelsCurrentCurve)
{
    struct Row {
        const char* button;
        const char* page;
        int graph;
        int ch;
        int id;
        int bit;
    };
    const Row rows[] = {
        {"vrbShowBInA", "InA", 0, 1, 19, 1},   {"vrbShowAInD", "InD", 3, 0, 18, 0},
        {"vrbShow8Out1", "Out1", 4, 11, 25, 7}, {"vrbShow1Out5", "Out5", 8, 4, 18, 0},
        {"vrbShowBGain", "Gain", GainIn, 1, 1, 1}, {"vrbShow3Gain", "Gain", GainOut, 6, 6, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        ShowPage(QString::fromLatin1(row.page));
        SwitchOff(row.button, row.graph, row.id);
        // Changed while its page is shown: the held copy is stale.
        Edit(row.ch);
        ASSERT_NE(main().OverlayDirty[static_cast<std::size_t>(row.graph)] & 1u << row.bit, 0u);
        ASSERT_NE(Held(row.graph, row.id), Sum(row.ch));

        Button(row.button).click();
        EXPECT_TRUE(Button(row.button).Down());
        EXPECT_EQ(Drawn(row.graph, row.id), Sum(row.ch));
        EXPECT_EQ(main().OverlayDirty[static_cast<std::size_t>(row.graph)] & 1u << row.bit, 0u);

        Button(row.button).click();
        EXPECT_TRUE(Drawn(row.graph, row.id).empty());
        // Off and on again draws the held copy.
        const Curve held = Held(row.graph, row.id);
        Button(row.button).click();
        EXPECT_EQ(Drawn(row.graph, row.id), held);
        EXPECT_EQ(Drawn(row.graph, row.id), Sum(row.ch));
        ShowPage(QStringLiteral("Matrix"));
    }
}

// ---- magnitude and phase ------------------------------------------------------------------

TEST_F(OverlayTest, MagnitudeAndPhaseSwitchTheAxisAndTheCurves)
{
    ShowPage(0);
    Edit(0);
    auto& graph = *main().Graph(0);
    auto& mag = Need<QRadioButton>(QStringLiteral("rbShowGainInA"));
    auto& phase = Need<QRadioButton>(QStringLiteral("rbShowPhaseInA"));
    const Curve magnitude = Sum(0);
    const QColor yellow(255, 255, 0);
    const QColor silver(192, 192, 192);

    struct Row {
        QRadioButton* clicked;
        bool phase;
        int horzGrid;
        const char* label;
        double scale;
        const char* top;
        const char* bottom;
    };
    const Row rows[] = {
        {&phase, true, 7, "", 10.0, "+180", "-180"},
        {&mag, false, 11, "dB", 1.0, "+18dB", "-18dB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ClearMasks();
        row.clicked->click();
        EXPECT_EQ(main().CurvePage(0)->GetPhaseMode(), row.phase);
        EXPECT_EQ(graph.NumHorzGrid(), row.horzGrid);
        EXPECT_EQ(graph.YLabel(), QString::fromLatin1(row.label));
        EXPECT_EQ(graph.YLabelScale(), row.scale);
        EXPECT_EQ(graph.YMax(), 18.0);
        EXPECT_EQ(graph.YMin(), -18.0);
        graph.Snapshot();
        const QStringList labels = graph.YLabelTexts();
        ASSERT_GE(labels.size(), 2);
        EXPECT_EQ(labels[0], QString::fromLatin1(row.top));
        EXPECT_EQ(labels[1], QString::fromLatin1(row.bottom));
        EXPECT_EQ(row.clicked->palette().color(QPalette::WindowText), yellow);
        EXPECT_EQ((row.phase ? mag : phase).palette().color(QPalette::WindowText), silver);
        // The own curves in the new mode; the other graphs of the side are told.
        EXPECT_EQ(Drawn(0, PlotSection::Sum), Sum(0));
        EXPECT_EQ(main().OverlayDirty, MasksAfterEditOf(0));
        if (row.phase)
            EXPECT_NE(Sum(0), magnitude);
        else
            for (std::size_t i = 0; i < magnitude.size(); ++i)
                ASSERT_NEAR(Sum(0)[i], magnitude[i], 1e-9) << i;
    }

    // Magnitude again: nothing happens.
    ClearMasks();
    const Curve before = Sum(0);
    mag.click();
    EXPECT_EQ(main().OverlayDirty, (std::array<std::uint16_t, TfmMain::GraphCount>{}));
    EXPECT_EQ(Sum(0), before);
    EXPECT_EQ(graph.NumHorzGrid(), 11);
}

TEST_F(OverlayTest, AnOverlayShowsTheOtherChannelInItsOwnMode)
{
    ShowPage(1);
    Button("vrbShowAInB").click();
    ShowPage(0);
    Edit(0);
    Need<QRadioButton>(QStringLiteral("rbShowPhaseInA")).click();
    const Curve phaseA = Sum(0);
    ShowPage(1);
    EXPECT_EQ(Drawn(1, 18), phaseA);
    // In B's own graph stays in magnitude.
    EXPECT_FALSE(main().CurvePage(1)->GetPhaseMode());
    EXPECT_EQ(main().Graph(1)->YLabel(), QStringLiteral("dB"));
    // Back to magnitude: the overlay follows on the next showing.
    ShowPage(0);
    Need<QRadioButton>(QStringLiteral("rbShowGainInA")).click();
    ShowPage(1);
    EXPECT_EQ(Drawn(1, 18), Sum(0));
    EXPECT_NE(Drawn(1, 18), phaseA);
}

// ---- link groups -----------------------------------------------------------------------------

// In A leads In B and In D; In C stands alone.
class OverlayLinkTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        main().SetUpdating(true);
        for (const auto& [ch, word] : {std::pair{0, 0b1011}, {1, 0}, {2, 0b0100}, {3, 0}})
            main().Unit()->SetLink(ch, static_cast<std::uint16_t>(word));
        main().SetUpdating(false);
        ASSERT_EQ(main().PageChannel(3), 0);
    }
    bool Shown(const char* name) { return !Need<QWidget>(QString::fromLatin1(name)).isHidden(); }
};

TEST_F(OverlayLinkTest, AMemberOffersNoOverlayAndItsCurvesLeaveTheGraphs)
{
    ShowPage(0);
    Button("vrbShowBInA").click();
    Button("vrbShowBGain").click();
    ASSERT_FALSE(Drawn(0, 19).empty());
    ASSERT_FALSE(Drawn(GainIn, 1).empty());
    main().OverlayDirty.fill(0xFFFF);

    main().ShowChannelOverlayButtons(1, false);
    for (const char* name : {"vrbShowBInA", "vrbShowBInC", "vrbShowBInD", "vrbShowBGain"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Button(name).isHidden());
        EXPECT_FALSE(Button(name).Down());
    }
    EXPECT_FALSE(Button("vrbShowCInA").isHidden());
    EXPECT_TRUE(Drawn(0, 19).empty());
    EXPECT_TRUE(Drawn(GainIn, 1).empty());
    for (int g : {0, 2, 3})
        EXPECT_EQ(main().OverlayDirty[static_cast<std::size_t>(g)], 0xFFFD) << g;
    EXPECT_EQ(main().OverlayDirty[1], 0xFFFF);
    EXPECT_EQ(main().OverlayDirty[GainIn], 0xFFFD);
    EXPECT_EQ(main().OverlayDirty[GainOut], 0xFFFF);

    // Offered again: shown, still off.
    main().ShowChannelOverlayButtons(1, true);
    for (const char* name : {"vrbShowBInA", "vrbShowBInC", "vrbShowBInD", "vrbShowBGain"}) {
        EXPECT_FALSE(Button(name).isHidden()) << name;
        EXPECT_FALSE(Button(name).Down()) << name;
    }
    // An output alike: the curve id is its place among the outputs.
    Button("vrbShow3Out1").click();
    ASSERT_FALSE(Drawn(4, 20).empty());
    main().ShowChannelOverlayButtons(6, false);
    EXPECT_TRUE(Button("vrbShow3Out1").isHidden());
    EXPECT_TRUE(Button("vrbShow3Out8").isHidden());
    EXPECT_TRUE(Button("vrbShow3Gain").isHidden());
    EXPECT_TRUE(Drawn(4, 20).empty());
}

TEST_F(OverlayLinkTest, AMembersPageBringsItsLeadersGraphUpToDate)
{
    ShowPage(0);
    Button("vrbShowCInA").click();
    ShowPage(QStringLiteral("Gain"));
    ClearMasks();
    Edit(2);
    ASSERT_NE(Drawn(0, 20), Sum(2));

    ShowPage(3);
    EXPECT_TRUE(Shown("rzgFftInA"));
    EXPECT_FALSE(Shown("rzgFftInD"));
    EXPECT_EQ(Drawn(0, 20), Sum(2));
    EXPECT_EQ(main().OverlayDirty[0], 0);
    // The member's own graph is not shown and keeps its bit.
    EXPECT_EQ(main().OverlayDirty[3], 0b0100);

    // A refresh on the member's page brings the leader's graph up to date too.
    Edit(2);
    main().RefreshControlsFromImage();
    EXPECT_EQ(Drawn(0, 20), Sum(2));
}

TEST_F(OverlayLinkTest, LeavingAMembersPageHidesThePairItShowed)
{
    struct Step {
        const char* page;
        const char* shown;  // the pair on screen afterwards
    };
    const Step steps[] = {{"InD", "InA"}, {"InC", "InC"}, {"InB", "InA"}, {"Gain", "Gain"},
                          {"InD", "InA"}, {"InB", "InA"}, {"Out2", "Out2"}, {"InA", "InA"}};
    const QStringList pairs = {QStringLiteral("InA"), QStringLiteral("InB"), QStringLiteral("InC"),
                               QStringLiteral("InD"), QStringLiteral("Out2"), QStringLiteral("Gain")};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.page);
        ShowPage(QString::fromLatin1(step.page));
        for (const QString& pair : pairs) {
            const bool expected = pair == QLatin1String(step.shown);
            EXPECT_EQ(!Need<QWidget>(QStringLiteral("rzgFft") + pair).isHidden(), expected) << pair.toStdString();
            EXPECT_EQ(!Need<QWidget>(QStringLiteral("rzgParam") + pair).isHidden(), expected) << pair.toStdString();
        }
    }
    EXPECT_EQ(Need<QLabel>(QStringLiteral("lbFftChannelInA")).text(), QStringLiteral("InA"));
}

}  // namespace
