// The low cut and high cut editors: what their controls store and what the
// processor receives, and how the curve follows.
#include "EditorFixture.h"

#include "LCmd.h"
#include "Plot.h"

#include <stdexcept>

#include <QWheelEvent>

namespace {

constexpr std::uint8_t HighPass = fakeproc::code::HighPass;  // the low cut
constexpr std::uint8_t LowPass = fakeproc::code::LowPass;    // the high cut

struct Filter {
    const char* name;  // "LowCut" or "HighCut"
    int ch;
    std::uint8_t code;
};

// The user's pick of a list item: a program-set item raises nothing.
void Pick(QComboBox& list, int item)
{
    list.setCurrentIndex(item);
    emit list.activated(item);
}

std::vector<std::uint8_t> Payload(int ch, int freq, int slope)
{
    return {static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(freq & 0xFF), static_cast<std::uint8_t>(freq >> 8),
            static_cast<std::uint8_t>(slope)};
}

class CutEditor : public EditorFixture {
protected:
    template <typename T>
    T& Control(const char* prefix, const Filter& f, const char* role)
    {
        T* c = Get<T>(QLatin1String(prefix) + QLatin1String(f.name) + QLatin1String(role) + TfmMain::ChannelSuffix(f.ch));
        if (!c)
            throw std::runtime_error("missing control");
        return *c;
    }
    LTrackBar& Bar(const Filter& f) { return Control<LTrackBar>("is", f, "Freq"); }
    LValueEdit& Field(const Filter& f) { return Control<LValueEdit>("cvd", f, "Freq"); }
    QComboBox& List(const Filter& f) { return Control<QComboBox>("rzc", f, "Slop"); }
    LBitmapButton& Bypass(const Filter& f) { return Control<LBitmapButton>("rzb", f, "Bypass"); }

    // Waits for the n-th frame of the code (counted from 1) and gives its
    // payload; the count is the caller's, as a frame may still be on its way.
    std::vector<std::uint8_t> Nth(std::uint8_t code, std::size_t n)
    {
        EXPECT_TRUE(WaitForFrames(code, n)) << int{code} << " #" << n;
        const auto frames = Frames(code);
        return frames.size() >= n ? frames[n - 1].payload : std::vector<std::uint8_t>{};
    }
};

TEST_F(CutEditor, EachSlopeItemSendsItsCodeAndBypassSendsZero)
{
    GoOnline();
    for (const Filter f : {Filter{"LowCut", 0, HighPass}, Filter{"HighCut", 6, LowPass}}) {
        SCOPED_TRACE(f.name);
        const int freq = Bar(f).Position();
        std::size_t n = 0;
        // The default image bypasses every cut; releasing sends the shown item.
        ASSERT_TRUE(Bypass(f).Down());
        ASSERT_EQ(List(f).currentIndex(), 19);
        Bypass(f).click();
        EXPECT_EQ(Nth(f.code, ++n), Payload(f.ch, freq, 20));

        for (int item = 0; item < 20; ++item) {
            Pick(List(f), item);
            EXPECT_EQ(Nth(f.code, ++n), Payload(f.ch, freq, item + 1)) << item;
        }
        const CrossoverRecord rec = main().Unit()->GetCrossover(f.ch);
        EXPECT_EQ(f.code == HighPass ? rec.highPassSlope : rec.lowPassSlope, 20);

        Bypass(f).click();
        EXPECT_TRUE(Bypass(f).Down());
        EXPECT_EQ(Nth(f.code, ++n), Payload(f.ch, freq, 0));
        EXPECT_EQ(List(f).currentIndex(), 19);
        // Another item while bypassed still sends the bypass.
        Pick(List(f), 4);
        EXPECT_EQ(Nth(f.code, ++n), Payload(f.ch, freq, 0));
        Settle();
        EXPECT_EQ(Frames(f.code).size(), n);
    }
}

TEST_F(CutEditor, FrequencyStepsSendEachAndRedrawOnceThroughTheTimer)
{
    GoOnline();
    const Filter low{"LowCut", 1, HighPass};
    Bypass(low).click();
    Pick(List(low), 9);  // LK -24
    Nth(HighPass, 2);

    int sent = 0;
    main().OnSendForTest = [&sent](const LCmd& cmd, bool) { sent += cmd.Code() == HighPass ? 1 : 0; };
    for (int p = 161; p <= 170; ++p)
        Bar(low).SetPosition(p);
    EXPECT_EQ(sent, 10);
    EXPECT_EQ(Field(low).text(), QStringLiteral("1.00KHz"));
    EXPECT_TRUE(main().tmHpLpCurve->isActive());
    EXPECT_EQ(main().PendingCurveChange.kind, 1);
    EXPECT_EQ(main().PendingCurveChange.channel, 1);
    EXPECT_EQ(main().PendingCurveChange.slope, 10);
    EXPECT_NEAR(main().PendingCurveChange.freq, 1000.0, 0.5);
    RunTimers();
    EXPECT_FALSE(main().tmHpLpCurve->isActive());
    // A 24 dB low cut at 1 kHz is far down at 20 Hz (grid point 1138).
    EXPECT_LT(main().CurvePage(1)->Section(10)->response[1138], -40.0);
    // The queue may merge the burst; its last value arrives.
    EXPECT_TRUE(WaitUntil([&] { const auto f = Frames(HighPass); return !f.empty() && f.back().payload == Payload(1, 170, 10); }, 5000));
    Settle();
    const std::size_t lows = Frames(HighPass).size();

    // The high cut's field takes a blank before a figure below 1 kHz.
    const Filter high{"HighCut", 5, LowPass};
    Bar(high).SetPosition(0);
    EXPECT_EQ(Field(high).text(), QStringLiteral(" 19.7Hz"));
    EXPECT_EQ(Nth(LowPass, 1), Payload(5, 0, 0));  // still bypassed
    EXPECT_EQ(main().PendingCurveChange.kind, 0);
    EXPECT_EQ(Frames(HighPass).size(), lows);
}

TEST_F(CutEditor, WhileUpdatingSlopeAndBypassRedrawButStoreAndSendNothing)
{
    int sent = 0;
    main().OnSendForTest = [&sent](const LCmd&, bool) { ++sent; };
    const Filter low{"LowCut", 2, HighPass};
    Bar(low).SetPosition(170);  // bypassed: the image takes the index, the curve is flat
    const CrossoverRecord before = main().Unit()->GetCrossover(2);
    sent = 0;

    main().Updating = 1;
    Bypass(low).click();
    Pick(List(low), 19);
    main().Updating = 0;

    EXPECT_EQ(sent, 0);
    EXPECT_EQ(main().Unit()->GetCrossover(2), before);
    EXPECT_LT(main().CurvePage(2)->Section(10)->response[1138], -40.0);
    EXPECT_LT(main().CurvePage(2)->Section(12)->response[1138], -40.0);
}

TEST_F(CutEditor, ASlopeCodeBeyondTheListLeavesTheFilterUnsentUntilASlopeIsPicked)
{
    ImageBytes image = DefaultImage();
    image[ChannelBlock(0) + FieldsOf(0).highPassSlope] = 21;
    WriteWord(image, ChannelBlock(0) + FieldsOf(0).highPassFreq, 100);
    image[ChannelBlock(7) + FieldsOf(7).lowPassSlope] = 255;
    fake.SetImage(image);
    GoOnline();

    const Filter low{"LowCut", 0, HighPass};
    const Filter high{"HighCut", 7, LowPass};
    for (const Filter& f : {low, high}) {
        EXPECT_EQ(List(f).currentIndex(), -1) << f.name;
        EXPECT_FALSE(Bypass(f).Down()) << f.name;
    }

    // The frequency shows, but the filter is neither stored nor sent.
    Bar(low).SetPosition(170);
    Bar(high).SetPosition(200);
    EXPECT_EQ(Field(low).text(), QStringLiteral("1.00KHz"));
    Settle();
    EXPECT_TRUE(Frames(HighPass).empty());
    EXPECT_TRUE(Frames(LowPass).empty());
    EXPECT_EQ(main().Unit()->GetCrossover(0).highPassSlope, 21);
    EXPECT_EQ(main().Unit()->GetCrossover(0).highPassFreq, 100);

    // The bypass is a slope of its own; released, there is again nothing to send.
    Bypass(low).click();
    EXPECT_EQ(Nth(HighPass, 1), Payload(0, 170, 0));
    Bypass(low).click();
    Settle();
    EXPECT_EQ(Frames(HighPass).size(), 1u);
    EXPECT_EQ(main().Unit()->GetCrossover(0).highPassSlope, 0);

    // A picked slope takes the bar's frequency with it.
    Pick(List(low), 2);
    EXPECT_EQ(Nth(HighPass, 2), Payload(0, 170, 3));
    Pick(List(high), 0);
    EXPECT_EQ(Nth(LowPass, 1), Payload(7, 200, 1));
}

TEST_F(CutEditor, TheWheelNeverChangesASlope)
{
    const auto wheel = [](QWidget& w) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&w, &event);
    };
    // A plain list would move.
    QComboBox plain;
    plain.addItems({QStringLiteral("a"), QStringLiteral("b")});
    wheel(plain);
    ASSERT_EQ(plain.currentIndex(), 1);

    int sent = 0;
    main().OnSendForTest = [&sent](const LCmd&, bool) { ++sent; };
    for (const Filter f : {Filter{"LowCut", 3, HighPass}, Filter{"HighCut", 11, LowPass}}) {
        List(f).setCurrentIndex(5);
        wheel(List(f));
        EXPECT_EQ(List(f).currentIndex(), 5) << f.name;
    }
    EXPECT_EQ(sent, 0);
}

}  // namespace
