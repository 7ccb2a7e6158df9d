/*
 * Checks where the main window puts its controls at several window sizes, against a table of
 * values worked out by hand. A fixture gives each test a fresh window, resizes it and compares the
 * table's design or large column with the live widgets, while a helper collects the tops of the
 * scale labels so that two sizes can be compared label by label. The sizes within the first test
 * run in a fixed order, because a dimension below the design keeps what the size before it had
 * set. The second test derives the delay handles' places from track bar positions.
 */
#include "LayoutTestWindow.h"

#include "EditorLook.h"
#include "LTrackBar.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {
// Failure messages print the edge as its number: 0 left, 1 top, 2 width, 3 height.
enum class Edge { Left, Top, Width, Height };

// A row pins a single edge, so a control whose edges follow different rules has several rows.
// pbMatrix has four: its left and width grow by 60, its top by 10 and its height by 90.
struct Expect {
    const char* name;
    Edge edge;
    int design;  // 1124 x 727
    // h is the extra width, 1304 - 1124 = 180, and N the extra height, 817 - 727 = 90; g is h / 2
    // and k is h / 3. The left of plMatrixOut1 grows from 561 to 681, which is 2k.
    int large;   // 1304 x 817: h = 180, g = 90, k = 60, N = 90
};

// A sample of every kind of rule, each value worked out by hand.
const Expect Sample[] = {
    {"rzgMain", Edge::Height, 629, 719},
    {"rzgMain", Edge::Width, 1112, 1292},
    {"rzgFunction", Edge::Width, 1115, 1295},
    {"rzbMenuLink", Edge::Left, 1040, 1220},
    {"rzgFftGate", Edge::Height, 284, 374},
    {"rzgFftOut3", Edge::Width, 1112, 1292},
    {"rzgParamInA", Edge::Left, 20, 110},
    {"rzgParamMatrix", Edge::Top, 292, 382},
    {"fftDrawInA", Edge::Width, 1070, 1250},
    {"fftDrawOut8", Edge::Height, 255, 345},
    {"vrbEqBypassOut2", Edge::Left, 776, 956},
    {"vrbEqResetInC", Edge::Left, 857, 1037},
    {"vrbEqShowAllOut8", Edge::Left, 934, 1114},
    {"rzgFftShowChInD", Edge::Left, 460, 550},
    {"rzgFftShowChOut5", Edge::Left, 420, 510},
    {"fftDrawGainIn", Edge::Width, 530, 620},
    {"fftDrawGainOut", Edge::Left, 550, 640},
    {"fftDrawGainOut", Edge::Height, 255, 345},
    {"rzgFftShowChIn", Edge::Left, 180, 270},
    {"rzgFftShowChOut", Edge::Left, 662, 842},
    {"lbFftGainOut", Edge::Left, 600, 690},
    {"plFftDelayOut", Edge::Left, 560, 650},
    {"plFftDelayIn", Edge::Height, 234, 324},
    {"lbFftDelayIn", Edge::Width, 520, 610},
    {"lbDelayLineOut4", Edge::Width, 475, 565},
    {"imDelayInC", Edge::Top, 129, 183},       // a = 3 * 18
    {"lbDelayLineInC", Edge::Top, 119, 173},
    {"lbDelayShowInD", Edge::Top, 189, 261},   // a = 4 * 18
    {"imDelayOut8", Edge::Top, 198, 286},      // b = 11 * 8 + 196
    {"lbDelayShowOut1", Edge::Top, 8, 19},     // b = 11 * 1 + 0
    {"plMatrixInD", Edge::Top, 218, 290},
    {"plMatrixOut5", Edge::Top, 143, 193},
    {"plMatrixOut1", Edge::Left, 561, 681},
    {"plMatrixOut8", Edge::Width, 510, 570},
    {"plMatrixInB", Edge::Width, 415, 475},
    {"pbMatrix", Edge::Left, 465, 525},
    {"pbMatrix", Edge::Top, 38, 48},
    {"pbMatrix", Edge::Width, 97, 157},
    {"pbMatrix", Edge::Height, 210, 300},
    {"lbMatrixGateInB", Edge::Left, 134, 156},
    {"lbMatrixGateInB", Edge::Width, 50, 58},
    {"lbMatrixChNameInA", Edge::Width, 70, 78},
    {"spMatrixNameInA", Edge::Width, 58, 66},
    {"lbMatrixCompOut2", Edge::Left, 180, 200},
    {"lbMatrixChNameOut3", Edge::Left, 419, 465},
    {"lbMatrixChNameOut3", Edge::Width, 80, 87},
    {"spMatrixNameOut3", Edge::Left, 416, 462},
    {"spMatrixMuteOut6", Edge::Width, 50, 57},
    {"ipComp", Edge::Width, 587, 767},
    {"ipComp", Edge::Height, 230, 320},
    {"lbCompName", Edge::Width, 538, 718},
    {"plLevelCompOut4", Edge::Left, 818, 998},
    {"plLevelCompOut", Edge::Height, 247, 337},
    {"pbLevelCompOut", Edge::Height, 185, 265},
    {"pbLevelCompOut", Edge::Top, 43, 53},
    {"pbLimitCompOut", Edge::Height, 22, 32},
    {"pbLevelCompOut7", Edge::Top, 55, 65},
    {"pbLimitCompOut7", Edge::Height, 22, 32},
    {"ipGate", Edge::Width, 810, 990},
    {"lbGateName", Edge::Width, 759, 939},
    {"plLevelGateInD", Edge::Left, 1032, 1212},
    {"plLevelGateInA", Edge::Height, 247, 337},
    {"pbLevelGateIn", Edge::Height, 208, 288},
    {"pbLevelGateInB", Edge::Height, 208, 298},
    {"pbLevelGateInB", Edge::Top, 32, 42},
    {"imLeftUpBase", Edge::Height, 256, 346},
    {"imLeftUpBase", Edge::Width, 1082, 1262},
    {"imRightDownBase", Edge::Top, 256, 346},
    {"imRightDownBase", Edge::Left, 1077, 1257},
    {"rzgPreset", Edge::Top, 626, 716},
    {"rzgPreset", Edge::Left, 10, 100},
};

int Read(const QWidget* c, Edge e)
{
    switch (e) {
    case Edge::Left: return c->x();
    case Edge::Top: return c->y();
    case Edge::Width: return c->width();
    case Edge::Height: return c->height();
    }
    // The four enumerators return above. Without this line, another value would run off the end of
    // the function, which is undefined behaviour.
    return 0;
}

// The order matters: a label's place in the array decides how far the test expects it to move, 10
// pixels for the first and 90 for the ninth.
const char* const CompScale[] = {"lbLimitCompOut", "lbClipCompOut", "lb12CompOut", "lb5CompOut", "lb0CompOut",
                                 "lbN5CompOut", "lbN15CompOut", "lbN30CompOut", "lbN60CompOut"};
const char* const GateScale[] = {"lbClipGateIn", "lb12GateIn", "lb5GateIn", "lb0GateIn", "lbN5GateIn",
                                 "lbN15GateIn", "lbN20GateIn", "lbN30GateIn", "lbN60GateIn"};

// Every scale label (big meters and each channel's) with its top.
std::vector<std::pair<QString, int>> ScaleTops(TfmMain& w)
{
    std::vector<std::pair<QString, int>> tops;
    // The parameter is a reference to an array of exactly nine names, so a scale of another length
    // does not compile. The index arithmetic on the result depends on that nine.
    const auto add = [&](const char* const(&scale)[9], const QString& suffix) {
        for (const char* name : scale) {
            const QString full = QString::fromLatin1(name) + suffix;
            QWidget* c = w.FindControl(full);
            EXPECT_NE(c, nullptr) << full.toStdString();
            // A missing control is reported but still gets an entry, with top 0, so the labels
            // after it keep their index.
            tops.emplace_back(full, c ? c->y() : 0);
        }
    };
    // The two big scales come first, then outputs 1 to 8, then inputs A to D. That makes 14 blocks
    // of nine, where j / 9 is the block and j % 9 the label within it.
    add(CompScale, QString());
    add(GateScale, QString());
    for (int n = 1; n <= 8; ++n)
        add(CompScale, QString::number(n));
    for (const char* l : {"A", "B", "C", "D"})
        add(GateScale, QString::fromLatin1(l));
    return tops;
}

class MainWindowLayout : public ::testing::Test {
protected:
    // The window member is constructed before SetUp runs, so the look is applied to an existing
    // window that has not been shown yet.
    void SetUp() override { ApplyEditorLook(*qApp); }

    void ResizeTo(int width, int height)
    {
        w->resize(width, height);
        // Lets the pending resize and layout events run before anything is measured.
        QApplication::processEvents();
        // The expected values hold for exactly this size, so a size the platform did not grant has
        // to fail here. The assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(w->width(), width);
        ASSERT_EQ(w->height(), height);
    }

    void ExpectSample(bool large)
    {
        for (const Expect& e : Sample) {
            QWidget* c = w->FindControl(QString::fromLatin1(e.name));
            // Stops the helper at the first missing control, since Read would dereference null; a
            // wrong value only records a failure and the remaining rows are still compared.
            ASSERT_NE(c, nullptr) << e.name;
            EXPECT_EQ(Read(c, e.edge), large ? e.large : e.design) << e.name << " edge " << static_cast<int>(e.edge);
        }
    }

    // The central widget must be a QScrollArea: the cast gives null otherwise, and callers use the
    // result directly.
    QScrollArea* Scroll() { return qobject_cast<QScrollArea*>(w->centralWidget()); }

    LayoutTestWindow w;
};
}  // namespace

TEST_F(MainWindowLayout, RulesAtDesignLargerAndSmallerSizes)
{
    w->show();
    ResizeTo(1124, 727);
    ExpectSample(false);
    EXPECT_EQ(w->ExtraHeight, 0);
    const auto designTops = ScaleTops(*w);
    // 18 labels on the big scales and 108 on the channels' scales, 126 in all.
    ASSERT_EQ(designTops.size(), 2u * 9u + 12u * 9u);

    ResizeTo(1304, 817);
    ExpectSample(true);
    EXPECT_EQ(w->ExtraHeight, 90);
    // 90 pixels more height move the i-th label of a scale down by 10 i.
    const auto largeTops = ScaleTops(*w);
    // Entry 0 should move by 10, entry 8 by 90, and entry 9, the first label of the next scale, by
    // 10 again.
    for (std::size_t j = 0; j < largeTops.size(); ++j)
        EXPECT_EQ(largeTops[j].second, designTops[j].second + 10 * static_cast<int>(j % 9 + 1))
            << largeTops[j].first.toStdString();
    EXPECT_FALSE(Scroll()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(Scroll()->verticalScrollBar()->isVisible());

    // Smaller than the design: nothing moves, the window scrolls.
    ResizeTo(1000, 600);
    // The large column applies because the step before was 1304 x 817; the check depends on that
    // order.
    ExpectSample(true);
    EXPECT_EQ(w->ExtraHeight, 90);
    EXPECT_TRUE(Scroll()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(Scroll()->verticalScrollBar()->isVisible());

    // Narrower only: the vertical rules still apply, the horizontal ones not.
    ResizeTo(1000, 727);
    // A height of 727 equals the design, so the vertical rule runs with no extra and gives 629. A
    // width of 1000 is below 1124, so 1292 remains from the large layout.
    EXPECT_EQ(w->FindControl(QStringLiteral("rzgMain"))->height(), 629);
    EXPECT_EQ(w->FindControl(QStringLiteral("rzgMain"))->width(), 1292);
    EXPECT_TRUE(Scroll()->horizontalScrollBar()->isVisible());

    // Back at the design size every rule gives the design again.
    ResizeTo(1124, 727);
    ExpectSample(false);
    EXPECT_EQ(ScaleTops(*w), designTops);
    EXPECT_FALSE(Scroll()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(Scroll()->verticalScrollBar()->isVisible());
}

TEST_F(MainWindowLayout, DelayHandlesFollowTheirTrackBars)
{
    struct Row {
        const char* channel;
        int position;
        int width;
        int height;
        int left;  // (position * (line width - 90)) / maximum + 40
    };
    const Row rows[] = {
        {"InA", 0, 1124, 727, 40},
        {"InA", 32640, 1124, 727, 232},    // 385 / 2 = 192.5
        {"Out8", 65280, 1124, 727, 425},   // the whole line
        {"InA", 32640, 1304, 817, 277},    // line 565: 475 / 2 = 237.5
        {"Out3", 65280, 1304, 817, 515},
    };
    w->show();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.channel);
        const QString s = QString::fromLatin1(r.channel);
        auto* bar = w->Find<LTrackBar>(QStringLiteral("isDelay") + s);
        ASSERT_NE(bar, nullptr);
        // The expected lefts were worked out with this maximum; another one would make them
        // meaningless.
        ASSERT_EQ(bar->maximum(), 65280);
        bar->SetPosition(r.position);
        ResizeTo(r.width, r.height);
        // Neighbouring rows share a size, and resizing a widget to the size it already has sends
        // no resize event. Calling the layout directly makes it use the new position in every row.
        w->FormResize();
        const QWidget& handle = Need(*w, QStringLiteral("imDelay") + s);
        const QWidget& time = Need(*w, QStringLiteral("lbFftDelayTime") + s);
        EXPECT_EQ(handle.x(), r.left);
        EXPECT_EQ(time.x(), r.left + 30);
        EXPECT_EQ(time.y(), handle.y() + handle.height() / 4);
    }
}
