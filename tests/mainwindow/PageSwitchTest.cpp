/*
 * Calls the main window's page click handler directly and checks what the window shows afterwards.
 * The first test runs a table of link words and click sequences, with a new window for each row.
 * The later tests cover the colour of a shared page's sum, the copying of overlays marked dirty,
 * the stacking order after start-up and the requests made to the link. Links, overlay switches and
 * dirty bits are set before the click that is checked, because the click is what acts on them.
 */
#include "LayoutTestWindow.h"

#include "LBitmapButton.h"
#include "LLink.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {
const QColor Lime(0, 255, 0);
const QColor White(255, 255, 255);
constexpr int NotAPageButton = -1;

// The bits of a word count from the first channel of its own side. On channel 4, 0x85 has bits 0,
// 2 and 7 set and so names channels 4, 6 and 11: Out1, Out3 and Out8. A zero word makes the
// channel a member that needs a leader on its side.
struct Link {
    int ch;
    std::uint16_t word;
};

// For a member of a link, shownPage and currentPage differ: with InB following InA, a click on 1
// shows InA's pair while the lime button and CurrentPage are InB's.
struct Row {
    const char* what;
    std::vector<Link> links;
    std::vector<int> clicks;   // page tags; NotAPageButton clicks the connect button
    const char* shownPage;     // the page pair that is visible afterwards
    const char* limeButton;    // nullptr: no button is lime
    int currentPage;
    const char* title;         // title and strip label on the shown channel page
};

// The index is the page tag, so the order matters: 0 to 3 are inputs, 4 to 11 outputs, and 14 is
// Gain. Visible and LimeButtons also list their results in this order.
const char* const PageNames[] = {"InA",  "InB",  "InC",  "InD",  "Out1", "Out2", "Out3",   "Out4", "Out5",
                                 "Out6", "Out7", "Out8", "Comp", "Delay", "Gain", "Matrix", "Gate"};

// The button is passed as the sender without a mouse event. A missing button ends only this
// helper, not the test that called it.
void Click(TfmMain& w, int page)
{
    const QString name = page == NotAPageButton ? QStringLiteral("rzbMenuLink")
                                                : QStringLiteral("rzbMenu") + QString::fromLatin1(PageNames[page]);
    auto* button = w.Find<LBitmapButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    w.rzbMenuInAClick(button);
}

// isVisibleTo asks whether a page would show if rzgMain did, so the result holds although the
// tests never show the window.
QStringList Visible(TfmMain& w, const char* area)
{
    QStringList shown;
    QWidget* main = w.FindControl(QStringLiteral("rzgMain"));
    for (const char* page : PageNames)
        if (Need(w, QString::fromLatin1(area) + QString::fromLatin1(page)).isVisibleTo(main))
            shown << QString::fromLatin1(page);
    return shown;
}

// A serial link that only counts the page switch's requests to write the
// waiting frame once more.
class RewriteCountingLink final : public LLink {
public:
    // The counter stays with the test, which can read it after the window has taken ownership of
    // the link. It must outlive this object.
    explicit RewriteCountingLink(int& requests) : requests_(requests) {}
    Kind GetKind() const override { return Kind::Serial; }
    bool Open(std::string&) override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    void Send(const Bytes&, bool) override {}
    void Drain() override {}
    void SetTimeout(int) override {}
    void SetRetries(int) override {}
    void SetKeepAliveSuspended(bool) override {}
    void SetDeviceId(int) override {}
    void OnKeepAliveTimer() override {}
    void RequestRewrite() override { ++requests_; }
    std::string LinkText() const override { return "ttyS0"; }

private:
    int& requests_;
};

// A caption that is neither lime nor white fails here and is left out of the list.
QStringList LimeButtons(TfmMain& w)
{
    QStringList lime;
    for (const char* page : PageNames) {
        const QColor c = Need<LBitmapButton>(w, QStringLiteral("rzbMenu") + QString::fromLatin1(page)).CaptionColor();
        if (c == Lime)
            lime << QString::fromLatin1(page);
        else
            EXPECT_EQ(c, White) << page;
    }
    return lime;
}
}  // namespace

TEST(MainWindowPageSwitch, PagesAndCaptionsForLinkLayouts)
{
    // Every row starts on the gain page, 14. A leaderless member leaves page and CurrentPage alone
    // but still clears the lime caption: with channel 9 leaderless, clicks on 4 and 9 leave Out1
    // shown and no button lime.
    const std::vector<Row> rows = {
        {"compressor", {}, {12}, "Comp", "Comp", 12, nullptr},
        {"delay", {}, {13}, "Delay", "Delay", 13, nullptr},
        {"matrix", {}, {15}, "Matrix", "Matrix", 15, nullptr},
        {"gate", {}, {16}, "Gate", "Gate", 16, nullptr},
        {"first input", {}, {0}, "InA", "InA", 0, "InA"},
        {"last output", {}, {11}, "Out8", "Out8", 11, "Out8"},
        {"from a channel to the gain page", {}, {3, 14}, "Gain", "Gain", 14, nullptr},
        {"channel to channel", {}, {0, 1}, "InB", "InB", 1, "InB"},
        {"the page shown is clicked", {}, {14}, "Gain", "Gain", 14, nullptr},
        {"the channel shown is clicked", {}, {5, 5}, "Out2", "Out2", 5, "Out2"},
        {"not a page button", {}, {NotAPageButton}, "Gain", "Gain", 14, nullptr},
        {"InB follows InA", {{0, 0x3}, {1, 0}}, {1}, "InA", "InB", 1, "InB"},
        {"InB follows InA, from InA's page", {{0, 0x3}, {1, 0}}, {0, 1}, "InA", "InB", 1, "InB"},
        {"InB follows InA, back to the leader", {{0, 0x3}, {1, 0}}, {1, 0}, "InA", "InA", 0, "InA"},
        {"Out3 and Out8 follow Out1", {{4, 0x85}, {6, 0}, {11, 0}}, {11}, "Out1", "Out8", 11, "Out8"},
        {"the leader may come later on its side", {{0, 0}, {2, 0x5}}, {0}, "InC", "InA", 0, "InA"},
        {"a leaderless member keeps the old page", {{2, 0}}, {2}, "Gain", nullptr, 14, nullptr},
        {"a leaderless member after a channel", {{9, 0}}, {4, 9}, "Out1", nullptr, 4, "Out1"},
        {"an input bit on the output side is no leader", {{5, 0}, {0, 0x3}}, {5}, "Gain", nullptr, 14, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        LayoutTestWindow w;
        for (const Link& l : r.links)
            w->UnitControl->SetLink(l.ch, l.word);
        for (int page : r.clicks)
            Click(*w, page);
        // Comparing with a one-name list also proves that the other pages are hidden.
        EXPECT_EQ(Visible(*w, "rzgFft"), QStringList{QString::fromLatin1(r.shownPage)});
        EXPECT_EQ(Visible(*w, "rzgParam"), QStringList{QString::fromLatin1(r.shownPage)});
        EXPECT_EQ(LimeButtons(*w), r.limeButton ? QStringList{QString::fromLatin1(r.limeButton)} : QStringList{});
        EXPECT_EQ(w->CurrentPage, r.currentPage);
        if (r.title) {
            const QString page = QString::fromLatin1(r.shownPage);
            // The label is found by the page shown but must name the channel clicked: for InB
            // following InA, lbFftChannelInA reads "InB".
            EXPECT_EQ(Need<QLabel>(*w, QStringLiteral("lbFftChannel") + page).text(), QString::fromLatin1(r.title));
            EXPECT_EQ(Need<QLabel>(*w, QStringLiteral("lbGainName") + page).text(), QString::fromLatin1(r.title));
        }
    }
}

TEST(MainWindowPageSwitch, LeadersPageDrawsTheSumInTheMembersColour)
{
    LayoutTestWindow w;
    // InA leads InB, so both clicks below show InA's graph and only the colour of plot 12 changes.
    w->UnitControl->SetLink(0, 0x3);
    w->UnitControl->SetLink(1, 0);
    const auto& graph = Need<LMyFFTDrawPhase>(*w, QStringLiteral("fftDrawInA"));

    Click(*w, 1);
    QColor colour;
    ASSERT_TRUE(graph.GetPlotColor(12, colour));
    EXPECT_EQ(colour, QColor(128, 128, 0));  // InB's olive

    Click(*w, 0);
    ASSERT_TRUE(graph.GetPlotColor(12, colour));
    EXPECT_EQ(colour, QColor(128, 0, 128));  // InA's purple
}

TEST(MainWindowPageSwitch, ShowingAPageBringsItsOverlaysUpToDate)
{
    LayoutTestWindow w;
    // InB's and InD's sums hold known values; InA's graph shows InB's
    // overlay, not InD's.
    for (int ch : {1, 3}) {
        auto& sum = w->CurvePage(ch)->Section(12)->response;
        // The two channels get separate ranges, from 0.5 for InB and from 1.5 for InD, so a copy
        // from the wrong source is noticed.
        for (std::size_t i = 0; i < sum.size(); ++i)
            sum[i] = 0.5 * ch + 0.001 * static_cast<double>(i % 7);
    }
    Need<QAbstractButton>(*w, QStringLiteral("vrbShowBInA")).setChecked(true);
    Need<QAbstractButton>(*w, QStringLiteral("vrbShowCInA")).setChecked(false);
    Need<QAbstractButton>(*w, QStringLiteral("vrbShowDInA")).setChecked(false);
    w->OverlayDirty[0] = 0xF;

    Click(*w, 0);
    const auto& graph = Need<LMyFFTDrawPhase>(*w, QStringLiteral("fftDrawInA"));
    Plot* plot = w->CurvePage(0);
    EXPECT_EQ(plot->Section(19)->response, w->CurvePage(1)->Section(12)->response);
    // InD's sum is copied although its overlay is switched off; the switch decides only whether it
    // is drawn.
    EXPECT_EQ(plot->Section(21)->response, w->CurvePage(3)->Section(12)->response);
    EXPECT_TRUE(graph.HasPlot(19));
    EXPECT_FALSE(graph.HasPlot(21));
    EXPECT_EQ(w->OverlayDirty[0], 0x1);  // its own bit is never taken

    // A clean copy stays as it was, even when the source changed since.
    w->CurvePage(1)->Section(12)->response[0] = 9.0;
    // The detour makes the next click on InA a real change of page.
    Click(*w, 14);
    Click(*w, 0);
    EXPECT_EQ(plot->Section(19)->response[0], 0.5);

    // The gain page copies every sum and draws the dirty ones switched on.
    for (const char* name : {"A", "B", "C", "D", "1", "2", "3", "4", "5", "6", "7", "8"})
        Need<QAbstractButton>(*w, QStringLiteral("vrbShow%1Gain").arg(QLatin1String(name))).setChecked(false);
    Need<QAbstractButton>(*w, QStringLiteral("vrbShowBGain")).setChecked(true);
    Need<QAbstractButton>(*w, QStringLiteral("vrbShow8Gain")).setChecked(true);
    w->OverlayDirty[12] = 0xF;
    w->OverlayDirty[13] = 0xFF0;
    Click(*w, 14);
    EXPECT_EQ(w->CurvePage(12)->Section(1)->response, w->CurvePage(1)->Section(12)->response);
    EXPECT_EQ(w->CurvePage(12)->Section(3)->response, w->CurvePage(3)->Section(12)->response);
    EXPECT_TRUE(Need<LMyFFTDrawPhase>(*w, QStringLiteral("fftDrawGainIn")).HasPlot(1));
    EXPECT_FALSE(Need<LMyFFTDrawPhase>(*w, QStringLiteral("fftDrawGainIn")).HasPlot(3));
    EXPECT_TRUE(Need<LMyFFTDrawPhase>(*w, QStringLiteral("fftDrawGainOut")).HasPlot(11));
    // Unlike on a channel page, an overlay switched off stays dirty here. Only bit 1 (InB) leaves
    // 0xF, giving 0xD, and only bit 11 (Out8) leaves 0xFF0, giving 0x7F0.
    EXPECT_EQ(w->OverlayDirty[12], 0xD);
    EXPECT_EQ(w->OverlayDirty[13], 0x7F0);
}

TEST(MainWindowPageSwitch, AfterStartUpTheClickedPageIsOnTop)
{
    LayoutTestWindow w;
    w->FormCreate();
    // Qt keeps child widgets in stacking order with the topmost last, hence the backward walk.
    // isHidden reads the widget's own state, which works while the window is not shown.
    const auto topmost = [&](const char* area) {
        const QObjectList& stack = Need(*w, QStringLiteral("rzgMain")).children();
        for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
            auto* widget = qobject_cast<QWidget*>(*it);
            if (widget && !widget->isHidden() && widget->objectName().startsWith(QLatin1String(area)))
                return widget->objectName();
        }
        return QString();
    };
    EXPECT_EQ(topmost("rzgFft"), QStringLiteral("rzgFftGain"));
    EXPECT_EQ(topmost("rzgParam"), QStringLiteral("rzgParamGain"));
    const std::pair<int, const char*> clicks[] = {{12, "Comp"}, {0, "InA"}, {14, "Gain"}, {5, "Out2"}, {1, "InB"}};
    for (const auto& [page, name] : clicks) {
        Click(*w, page);
        EXPECT_EQ(topmost("rzgFft"), QStringLiteral("rzgFft") + QString::fromLatin1(name));
        EXPECT_EQ(topmost("rzgParam"), QStringLiteral("rzgParam") + QString::fromLatin1(name));
    }
}

// Every change of page asks the open link to write its waiting frame once
// more at the next time-out; a click on the page shown, or on a button that
// is not a page button, asks nothing.
TEST(MainWindowPageSwitch, ChangingThePageAsksTheLinkForOneRewrite)
{
    LayoutTestWindow w;
    int requests = 0;
    w->Link = std::make_unique<RewriteCountingLink>(requests);
    Click(*w, 14);  // the page shown
    Click(*w, NotAPageButton);
    EXPECT_EQ(requests, 0);
    Click(*w, 0);
    Click(*w, 12);
    Click(*w, 12);
    EXPECT_EQ(requests, 2);
    // The counter is declared after the window and is destroyed first, so the link that refers to
    // it is dropped here.
    w->Link.reset();
}
