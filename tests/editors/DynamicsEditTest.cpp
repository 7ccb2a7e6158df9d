// The compressor strips (outputs) and gate strips (inputs): bars, up-downs
// and typed fields store the channel's record for its link group and send
// one frame; a press on a strip shows its channel in the page's plot and
// big meter; the transfer plots follow the controls.
#include "RecordingFixture.h"

#include "Commands.h"
#include "LLevelReading.h"
#include "LMouseLabel.h"
#include "LProgressBar.h"
#include "LUpDown.h"
#include "LXYPlot.h"
#include "UpdatingGuard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>
#include <string>

namespace {

namespace code = fakeproc::code;
using Bytes = std::vector<std::uint8_t>;

// Low half of a 16-bit value, sent first in each pair. 2999 is 0x0BB7, so Lo gives 0xB7 and Hi
// gives 0x0B.
std::uint8_t Lo(int v)
{
    return static_cast<std::uint8_t>(v & 0xFF);
}

// The shift binds tighter than the mask, so this is (v >> 8) & 0xFF: 499 is 0x01F3 and gives 0x01.
std::uint8_t Hi(int v)
{
    return static_cast<std::uint8_t>(v >> 8 & 0xFF);
}

// The frames' layouts, written out here rather than taken from the codec.
Bytes CompPayload(int ch, const CompRecord& r)
{
    // Nine bytes: the channel, ratio and knee as single bytes, then attack, release and threshold
    // as words with the low byte first. A threshold of 155 goes out as 0x9B, 0x00.
    return {static_cast<std::uint8_t>(ch), r.ratio, r.knee, Lo(r.attack), Hi(r.attack), Lo(r.release), Hi(r.release),
            Lo(r.threshold), Hi(r.threshold)};
}

Bytes GatePayload(int ch, const GateRecord& r)
{
    // Also nine bytes, but after the channel come four words and no single bytes. Hold sits
    // between release and threshold, as in the image.
    return {static_cast<std::uint8_t>(ch), Lo(r.attack), Hi(r.attack), Lo(r.release), Hi(r.release), Lo(r.hold),
            Hi(r.hold), Lo(r.threshold), Hi(r.threshold)};
}

void PutComp(ImageBytes& image, int ch, const CompRecord& r)
{
    // The image holds the record as eight bytes in the frame's order, without the channel. The
    // times and the threshold are words, so the offsets go up by two after the two single bytes.
    const std::size_t at = ChannelBlock(ch) + FieldsOf(ch).comp;
    image[at] = r.ratio;
    image[at + 1] = r.knee;
    WriteWord(image, at + 2, r.attack);
    WriteWord(image, at + 4, r.release);
    WriteWord(image, at + 6, r.threshold);
}

void PutGate(ImageBytes& image, int ch, const GateRecord& r)
{
    const std::size_t at = ChannelBlock(ch) + FieldsOf(ch).gate;
    WriteWord(image, at, r.attack);
    WriteWord(image, at + 2, r.release);
    WriteWord(image, at + 4, r.hold);
    WriteWord(image, at + 6, r.threshold);
}

// The word is a bit mask of the channels in the group. The bits count within the bank, so for an
// output bit 0 is channel 4 and 0b101 means channels 4 and 6.
void PutLink(ImageBytes& image, int ch, std::uint16_t word)
{
    WriteWord(image, ChannelBlock(ch) + FieldsOf(ch).link, word);
}

// Acts on the strips as a user would. Controls are found by prefix and channel, and input goes in
// through sendEvent, which runs the handlers before it returns, so a test can check the fields and
// the stored record straight after a step. Frames and the compressor plot come later and need a
// wait.
class DynamicsEdit : public RecordingFixture {
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        RecordSent();
    }

    using RecordingFixture::Ctl;
    // prefix + "1".."8" for an output, "A".."D" for an input.
    template <typename T = QWidget>
    T& Ctl(const char* prefix, int ch)
    {
        // Calls the base's one-argument Ctl. The using-declaration is needed because this overload
        // would otherwise hide it. Channel 6 gives the suffix "3" and channel 2 gives "C".
        return Ctl<T>(QLatin1String(prefix) + TfmMain::ChannelLetter(ch));
    }

    // The two ways of committing a typed text. They are kept apart because a field may judge the
    // same text differently: the knee refuses "3,5" on Enter but takes it as 3 when the focus
    // leaves.
    enum class Take { Enter, Exit };
    void Type(LValueEdit& field, const char* text, Take take)
    {
        // Setting the text only fills the field; the key press or focus event below is what
        // commits it. The events can live on the stack because sendEvent is synchronous and takes
        // no ownership.
        field.setText(QString::fromLatin1(text));
        if (take == Take::Enter) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&field, &press);
        } else {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(&field, &out);
        }
    }

    // Sends the press alone, with no release, so whatever a test sees afterwards was triggered by
    // the button going down.
    void Press(QWidget& w)
    {
        const QPointF at = QRectF(w.rect()).center();
        QMouseEvent event(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    }
    // A press on a bar would also page it; its press signal alone is what
    // chooses the channel.
    void PressBar(LTrackBar& bar) { emit bar.MouseDown(&bar, Qt::LeftButton, QPoint()); }

    // Copies the points of one plot channel. In both plots channel 0 is the transfer curve and
    // channel 1 holds a single marker point near the threshold.
    std::vector<QPointF> Points(const char* plot, int channel)
    {
        auto& p = Ctl<LXYPlot>(QString::fromLatin1(plot));
        std::vector<QPointF> out;
        for (int i = 0; i < p.Count(channel); ++i)
            out.push_back(p.Point(channel, i));
        return out;
    }

    void ExpectPoints(const char* plot, int channel, const std::vector<QPointF>& expected)
    {
        const auto points = Points(plot, channel);
        // A fatal assertion leaves only this helper, not the calling test. It also keeps the loop
        // below from indexing past the end of the expected points when the counts differ.
        ASSERT_EQ(points.size(), expected.size()) << plot << " channel " << channel;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x(), expected[i].x(), 1e-5) << plot << " point " << i;
            EXPECT_NEAR(points[i].y(), expected[i].y(), 1e-5) << plot << " point " << i;
        }
    }

    // The compressor curve is redrawn when tmCompDisp fires, so an idle timer means that no redraw
    // is pending. Call this after a change and before comparing the new curve.
    void WaitCompPlot()
    {
        EXPECT_TRUE(WaitUntil([this] { return !main().tmCompDisp->isActive(); }, 1000));
    }

    int Meter(const char* name) { return Ctl<LProgressBar>(QString::fromLatin1(name)).Position(); }
};

// One step a user makes on a strip, what the channel's record is then, and
// what the step's own field shows.
struct Step {
    const char* what;
    std::function<void()> act;
    // A name prefix without the channel suffix; the loop adds the suffix through Ctl.
    const char* field;
    const char* shown;
    // False for a step that is refused or leaves the value as it was. The frame count must then
    // stay where it is, and the row repeats the record of the row before.
    bool sends;
};

// The rows run in order on one strip and build on each other: each expected record is the previous
// one with this step's change. Adding, removing or moving a row therefore means correcting the
// records after it.
TEST_F(DynamicsEdit, CompressorControlsStoreTheRecordAndSendItOnce)
{
    const int ch = 6;  // Out3
    ImageBytes image = DefaultImage();
    // The order is ratio, knee, attack, release, threshold. Times are stored as milliseconds less
    // one, so 49 is 50 ms and 499 is 500 ms. The threshold is 180 plus two per dB, so 220 is +20
    // dB.
    PutComp(image, ch, {0, 0, 49, 499, 220});
    fake.SetImage(image);
    GoOnline();

    auto& threshold = Ctl<LTrackBar>("isCompThresholdOut", ch);
    auto& attack = Ctl<LTrackBar>("isCompAttackOut", ch);
    auto& release = Ctl<LTrackBar>("isCompReleaseOut", ch);
    auto& ratio = Ctl<LUpDown>("udCompRatioOut", ch);
    auto& knee = Ctl<LUpDown>("udCompKneeOut", ch);
    const auto type = [&](const char* field, const char* text, Take take) {
        // Captures by copy because field, text and take are parameters of the outer lambda and are
        // gone by the time the step runs. Copying the pointers is enough, as they point to string
        // literals.
        return [=, this] { Type(Ctl<LValueEdit>(field, ch), text, take); };
    };
    struct CompStep {
        Step step;
        // The whole record is compared, so a step that disturbs a neighbouring value fails too.
        CompRecord after;
    };
    // The bar counts half dB: -25 is -12.5 dB and is stored as 180 - 25 = 155. Typed values are
    // brought onto a step and into range: 12.7 ms becomes 12 (stored as 11), 5000 ms becomes 3000
    // (2999), and ratio 4.2 goes up to 1:5.0 (code 10) while 4 is exactly 1:4.0 (code 9). Ratios
    // that do not start with "1:" are refused when they contain a colon. A dragged attack is
    // padded with a blank, a typed one is not.
    const CompStep steps[] = {
        {{"threshold bar", [&] { threshold.SetPosition(-25); }, "cvdCompThresholdOut", "-12.5dB", true},
         {0, 0, 49, 499, 155}},
        {{"attack bar", [&] { attack.SetPosition(9); }, "cvdCompAttackOut", " 10ms", true}, {0, 0, 9, 499, 155}},
        {{"release bar", [&] { release.SetPosition(1999); }, "cvdCompReleaseOut", "2000ms", true},
         {0, 0, 9, 1999, 155}},
        {{"ratio up", [&] { ratio.Step(LUpDown::Up); }, "cvdCompRatioOut", "1:1.1", true}, {1, 0, 9, 1999, 155}},
        {{"knee up", [&] { knee.Step(LUpDown::Up); }, "cvdCompKneeOut", "1dB", true}, {1, 1, 9, 1999, 155}},
        {{"threshold 3,5", type("cvdCompThresholdOut", "-3,5", Take::Enter), "cvdCompThresholdOut", "-3.5dB", true},
         {1, 1, 9, 1999, 173}},
        {{"threshold unchanged", type("cvdCompThresholdOut", "-3.5dB", Take::Enter), "cvdCompThresholdOut", "-3.5dB",
          false},
         {1, 1, 9, 1999, 173}},
        {{"threshold refused", type("cvdCompThresholdOut", "abc", Take::Exit), "cvdCompThresholdOut", "-3.5dB", false},
         {1, 1, 9, 1999, 173}},
        {{"threshold -12.7dB", type("cvdCompThresholdOut", "-12.7dB", Take::Exit), "cvdCompThresholdOut", "-12.5dB",
          true},
         {1, 1, 9, 1999, 155}},
        {{"attack 12.7", type("cvdCompAttackOut", "12.7", Take::Enter), "cvdCompAttackOut", "12ms", true},
         {1, 1, 11, 1999, 155}},
        {{"attack 0ms", type("cvdCompAttackOut", "0ms", Take::Enter), "cvdCompAttackOut", "1ms", true},
         {1, 1, 0, 1999, 155}},
        {{"release 5000", type("cvdCompReleaseOut", "5000", Take::Exit), "cvdCompReleaseOut", "3000ms", true},
         {1, 1, 0, 2999, 155}},
        {{"ratio 1:4.2", type("cvdCompRatioOut", "1:4.2", Take::Enter), "cvdCompRatioOut", "1:5.0", true},
         {10, 1, 0, 2999, 155}},
        {{"ratio 4", type("cvdCompRatioOut", "4", Take::Exit), "cvdCompRatioOut", "1:4.0", true},
         {9, 1, 0, 2999, 155}},
        {{"ratio 1:", type("cvdCompRatioOut", "1:", Take::Enter), "cvdCompRatioOut", "1:4.0", false},
         {9, 1, 0, 2999, 155}},
        {{"ratio 14:2", type("cvdCompRatioOut", "14:2", Take::Enter), "cvdCompRatioOut", "1:4.0", false},
         {9, 1, 0, 2999, 155}},
        {{"ratio 2:4", type("cvdCompRatioOut", "2:4", Take::Exit), "cvdCompRatioOut", "1:4.0", false},
         {9, 1, 0, 2999, 155}},
        {{"ratio 1:30", type("cvdCompRatioOut", "1:30", Take::Enter), "cvdCompRatioOut", "Limit", true},
         {15, 1, 0, 2999, 155}},
        {{"ratio up at the limit", [&] { ratio.Step(LUpDown::Up); }, "cvdCompRatioOut", "Limit", false},
         {15, 1, 0, 2999, 155}},
        {{"knee 3", type("cvdCompKneeOut", "3", Take::Enter), "cvdCompKneeOut", "3dB", true}, {15, 3, 0, 2999, 155}},
        {{"knee 15", type("cvdCompKneeOut", "15", Take::Exit), "cvdCompKneeOut", "12dB", true},
         {15, 12, 0, 2999, 155}},
        {{"knee up at the top", [&] { knee.Step(LUpDown::Up); }, "cvdCompKneeOut", "12dB", false},
         {15, 12, 0, 2999, 155}},
        {{"knee 3,5 with Enter", type("cvdCompKneeOut", "3,5", Take::Enter), "cvdCompKneeOut", "12dB", false},
         {15, 12, 0, 2999, 155}},
        {{"knee 3,5 on leaving", type("cvdCompKneeOut", "3,5", Take::Exit), "cvdCompKneeOut", "3dB", true},
         {15, 3, 0, 2999, 155}},
        {{"threshold bar to the top", [&] { threshold.SetPosition(40); }, "cvdCompThresholdOut", "+20.0dB", true},
         {15, 3, 0, 2999, 220}},
    };
    // Counts the frames expected so far. It goes up only on rows that send, so the same number
    // serves both to fetch the next frame and to check the total.
    std::size_t n = 0;
    for (const CompStep& s : steps) {
        SCOPED_TRACE(s.step.what);
        s.step.act();
        auto& field = Ctl<LValueEdit>(s.step.field, ch);
        EXPECT_EQ(field.text(), QLatin1String(s.step.shown));
        EXPECT_EQ(main().Unit()->GetComp(ch), s.after);
        if (s.step.sends) {
            EXPECT_EQ(Nth(code::Comp, ++n), CompPayload(ch, s.after));
            EXPECT_EQ(main().CompChannel, ch);
        }
        // Nth returns as soon as its frame is there, so a duplicate could still be on its way.
        // Settling first lets the exact count catch it, and also catches a frame from a row that
        // should send nothing.
        Settle();
        EXPECT_EQ(Frames(code::Comp).size(), n);
    }
    // The controls hold what was stored.
    EXPECT_EQ(threshold.Position(), 40);
    // Ratio, knee, attack and release positions equal the stored codes. Only the threshold is
    // offset, with position 40 stored as 220.
    EXPECT_EQ(ratio.Position(), 15);
    EXPECT_EQ(knee.Position(), 3);
    EXPECT_EQ(attack.Position(), 0);
    EXPECT_EQ(release.Position(), 2999);
    EXPECT_TRUE(Frames(code::Gate).empty());
    // Edits are ignored while Updating is raised, so a count left above zero would silently
    // disable the strips.
    EXPECT_EQ(main().Updating, 0);
}

TEST_F(DynamicsEdit, GateControlsStoreTheRecordAndSendItOnce)
{
    const int ch = 2;  // In C
    ImageBytes image = DefaultImage();
    // The order here is attack, release, hold, threshold: 1 ms, 100 ms, 100 ms and 0 dB. The
    // threshold uses the compressor's scale, where 180 is 0 dB.
    PutGate(image, ch, {0, 99, 99, 180});
    fake.SetImage(image);
    GoOnline();

    const auto bar = [&](const char* name, int position) {
        return [=, this] { Ctl<LTrackBar>(name, ch).SetPosition(position); };
    };
    const auto type = [&](const char* field, const char* text, Take take) {
        return [=, this] { Type(Ctl<LValueEdit>(field, ch), text, take); };
    };
    struct GateStep {
        Step step;
        GateRecord after;
    };
    // Rows build on each other as in the compressor test. The gate's threshold stops at 0 dB, so
    // "+10" is stored as 180. A comma works as the decimal sign in "-3,5" (173), while ".5" is
    // refused. Hold "3,5" ends at 10 ms, stored as 9, whereas attack goes down to 1 ms. Typing
    // "10" without a unit over a shown "10ms" is no change and sends nothing.
    const GateStep steps[] = {
        {{"threshold bar", bar("isGateThresholdIn", -40), "cvdGateThresholdIn", "-20.0dB", true}, {0, 99, 99, 140}},
        {{"attack bar", bar("isGateAttackIn", 9), "cvdGateAttackIn", "10ms", true}, {9, 99, 99, 140}},
        {{"release bar", bar("isGateReleaseIn", 199), "cvdGateReleaseIn", "200ms", true}, {9, 199, 99, 140}},
        {{"hold bar", bar("isGateHoldIn", 49), "cvdGateHoldIn", "50ms", true}, {9, 199, 49, 140}},
        {{"threshold +10", type("cvdGateThresholdIn", "+10", Take::Enter), "cvdGateThresholdIn", "+0.0dB", true},
         {9, 199, 49, 180}},
        {{"threshold -3,5", type("cvdGateThresholdIn", "-3,5", Take::Exit), "cvdGateThresholdIn", "-3.5dB", true},
         {9, 199, 49, 173}},
        {{"threshold .5", type("cvdGateThresholdIn", ".5", Take::Enter), "cvdGateThresholdIn", "-3.5dB", false},
         {9, 199, 49, 173}},
        {{"attack 0ms", type("cvdGateAttackIn", "0ms", Take::Enter), "cvdGateAttackIn", "1ms", true},
         {0, 199, 49, 173}},
        {{"release 5000", type("cvdGateReleaseIn", "5000", Take::Exit), "cvdGateReleaseIn", "3000ms", true},
         {0, 2999, 49, 173}},
        {{"hold 12.5", type("cvdGateHoldIn", "12.5", Take::Enter), "cvdGateHoldIn", "12ms", true},
         {0, 2999, 11, 173}},
        {{"hold 3,5", type("cvdGateHoldIn", "3,5", Take::Exit), "cvdGateHoldIn", "10ms", true}, {0, 2999, 9, 173}},
        {{"hold x", type("cvdGateHoldIn", "x", Take::Enter), "cvdGateHoldIn", "10ms", false}, {0, 2999, 9, 173}},
        {{"hold unchanged", type("cvdGateHoldIn", "10", Take::Enter), "cvdGateHoldIn", "10ms", false},
         {0, 2999, 9, 173}},
    };
    std::size_t n = 0;
    for (const GateStep& s : steps) {
        SCOPED_TRACE(s.step.what);
        s.step.act();
        auto& field = Ctl<LValueEdit>(s.step.field, ch);
        EXPECT_EQ(field.text(), QLatin1String(s.step.shown));
        // The cursor must end up behind the last character on every row, including refused texts
        // and bar moves that rewrite the field.
        EXPECT_EQ(field.cursorPosition(), field.text().size());
        EXPECT_EQ(main().Unit()->GetGate(ch), s.after);
        if (s.step.sends) {
            EXPECT_EQ(Nth(code::Gate, ++n), GatePayload(ch, s.after));
            EXPECT_EQ(main().GateChannel, ch);
        }
        Settle();
        EXPECT_EQ(Frames(code::Gate).size(), n);
    }
    EXPECT_TRUE(Frames(code::Comp).empty());
    EXPECT_EQ(main().Updating, 0);
}

TEST_F(DynamicsEdit, ALinkedPairStoresBothRecordsAndSendsOneFrame)
{
    // Out 1 leads Out 3; Out 2 stands alone. In A leads In D.
    ImageBytes image = DefaultImage();
    // All outputs start from the same record, so any difference found later comes from the edits
    // and shows which channels they reached.
    const CompRecord comp{0, 0, 49, 499, 220};
    for (int ch = 4; ch < 12; ++ch)
        PutComp(image, ch, comp);
    // Bits 0 and 2 stand for Out 1 and Out 3. Only the leader's word names the group; the
    // follower's word is zero.
    PutLink(image, 4, 0b101);
    PutLink(image, 5, 0b010);
    PutLink(image, 6, 0);
    const GateRecord gate{0, 99, 99, 180};
    for (int ch = 0; ch < 4; ++ch)
        PutGate(image, ch, gate);
    // Bits 0 and 3 stand for In A and In D.
    PutLink(image, 0, 0b1001);
    PutLink(image, 3, 0);
    fake.SetImage(image);
    GoOnline();
    // Asked through the followers, whose own words are zero, the group must still come back as the
    // leader's mask.
    ASSERT_EQ(main().GetLinkGroup(6), 0b101);
    ASSERT_EQ(main().GetLinkGroup(3), 0b1001);

    // Out 3's threshold: both records, one frame for Out 3, Out 1's strip follows.
    Ctl<LTrackBar>("isCompThresholdOut", 6).SetPosition(-60);
    const CompRecord lowered{0, 0, 49, 499, 120};
    EXPECT_EQ(main().Unit()->GetComp(4), lowered);
    EXPECT_EQ(main().Unit()->GetComp(6), lowered);
    EXPECT_EQ(main().Unit()->GetComp(5), comp);
    // The frame names the channel that was moved, not the leader. Had the edit sent one frame per
    // member, the second frame checked below would not match either.
    EXPECT_EQ(Nth(code::Comp, 1), CompPayload(6, lowered));
    EXPECT_EQ(Ctl<LTrackBar>("isCompThresholdOut", 4).Position(), -60);
    EXPECT_EQ(Ctl<LValueEdit>("cvdCompThresholdOut", 4).text(), QStringLiteral("-30.0dB"));
    EXPECT_EQ(Ctl<LValueEdit>("cvdCompThresholdOut", 6).text(), QStringLiteral("-30.0dB"));
    EXPECT_EQ(Ctl<LTrackBar>("isCompThresholdOut", 5).Position(), 40);

    // Out 1's ratio: Out 3's up-down and field follow.
    Ctl<LUpDown>("udCompRatioOut", 4).Step(LUpDown::Up);
    const CompRecord ratio{1, 0, 49, 499, 120};
    EXPECT_EQ(main().Unit()->GetComp(4), ratio);
    EXPECT_EQ(main().Unit()->GetComp(6), ratio);
    // This time the leader was moved, so the frame carries channel 4, with the threshold from the
    // first edit still in the record.
    EXPECT_EQ(Nth(code::Comp, 2), CompPayload(4, ratio));
    EXPECT_EQ(Ctl<LUpDown>("udCompRatioOut", 6).Position(), 1);
    EXPECT_EQ(Ctl<LValueEdit>("cvdCompRatioOut", 6).text(), QStringLiteral("1:1.1"));
    EXPECT_EQ(Ctl<LValueEdit>("cvdCompRatioOut", 4).text(), QStringLiteral("1:1.1"));

    // A typed attack on Out 3: its own field shows the typed form, Out 1's the drag form.
    Type(Ctl<LValueEdit>("cvdCompAttackOut", 6), "20", Take::Enter);
    const CompRecord attack{1, 0, 19, 499, 120};
    EXPECT_EQ(main().Unit()->GetComp(4), attack);
    EXPECT_EQ(main().Unit()->GetComp(6), attack);
    EXPECT_EQ(Nth(code::Comp, 3), CompPayload(6, attack));
    EXPECT_EQ(Ctl<LValueEdit>("cvdCompAttackOut", 6).text(), QStringLiteral("20ms"));
    EXPECT_EQ(Ctl<LValueEdit>("cvdCompAttackOut", 4).text(), QStringLiteral(" 20ms"));
    EXPECT_EQ(Ctl<LTrackBar>("isCompAttackOut", 4).Position(), 19);

    // In D's hold: In A follows, In B does not.
    Ctl<LTrackBar>("isGateHoldIn", 3).SetPosition(49);
    const GateRecord hold{0, 99, 49, 180};
    EXPECT_EQ(main().Unit()->GetGate(0), hold);
    EXPECT_EQ(main().Unit()->GetGate(3), hold);
    EXPECT_EQ(main().Unit()->GetGate(1), gate);
    EXPECT_EQ(Nth(code::Gate, 1), GatePayload(3, hold));
    EXPECT_EQ(Ctl<LTrackBar>("isGateHoldIn", 0).Position(), 49);
    EXPECT_EQ(Ctl<LValueEdit>("cvdGateHoldIn", 0).text(), QStringLiteral("50ms"));
    EXPECT_EQ(Ctl<LTrackBar>("isGateHoldIn", 1).Position(), 99);

    // Four edits, each storing two records, must leave four frames in all: three for the
    // compressors and one for the gates.
    Settle();
    EXPECT_EQ(Frames(code::Comp).size(), 3u);
    EXPECT_EQ(Frames(code::Gate).size(), 1u);
    EXPECT_EQ(main().Updating, 0);
}

TEST_F(DynamicsEdit, APressOnAStripShowsItsChannelInThePlotAndTheBigMeter)
{
    ImageBytes image = DefaultImage();
    PutComp(image, 8, {9, 6, 49, 499, 140});  // Out 5: 1:4.0, knee 6 dB, -20 dB
    PutComp(image, 4, {0, 0, 49, 499, 220});
    PutGate(image, 2, {0, 99, 99, 80});       // In C: -50 dB
    fake.SetImage(image);
    GoOnline();
    // The first output and the first input are shown at the start, so the first press on each page
    // below has to change the channel.
    ASSERT_EQ(main().CompChannel, 4);
    ASSERT_EQ(main().GateChannel, 0);

    LLevelReading levels;
    // Gives neighbouring channels different levels: channels 0 to 3 get 1 to 4, channels 4 to 7
    // get 5 to 8, and from channel 8 the count starts again at 1.
    for (int ch = 0; ch < Layout::Channels; ++ch)
        levels.step[static_cast<std::size_t>(ch)] = ch % 8 + 1;
    // Every channel reports limiting, so a dark lamp further down can only be due to the shown
    // channel's settings.
    levels.limiting.fill(true);

    Press(Ctl<LMouseLabel>("lbCompOut", 8));
    EXPECT_EQ(main().CompChannel, 8);
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbCompName")).text(), QStringLiteral("Out 5  Compressor"));
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbHeadCompOut")).text(), QStringLiteral("Out 5"));
    // The knee reaches 6 dB to each side of the -20 dB threshold, giving corners at -14 and -26.
    // Above it the ratio applies: -20 + 6/4 = -18.5 at the corner and -20 + 40/4 = -10 at full
    // input. Below it the output equals the input.
    ExpectPoints("ipComp", 0, {{20, -10}, {-14, -18.5}, {-26, -26}, {-100, -100}});
    // The marker sits 0.2 to the right of the threshold and 0.4 below it. The gate's marker uses
    // the same offsets.
    ExpectPoints("ipComp", 1, {{-19.8, -20.4}});
    main().ProcedureOwner.ShowLevels(levels);
    EXPECT_EQ(Meter("pbLevelCompOut"), 1);  // channel 8: 8 % 8 + 1
    EXPECT_EQ(Meter("pbLimitCompOut"), 1);

    // Out 2's attack bar, then Out 1's (ratio 1:1.0: its lamp stays dark).
    PressBar(Ctl<LTrackBar>("isCompAttackOut", 5));
    EXPECT_EQ(main().CompChannel, 5);
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbHeadCompOut")).text(), QStringLiteral("Out 2"));
    PressBar(Ctl<LTrackBar>("isCompReleaseOut", 4));
    EXPECT_EQ(main().CompChannel, 4);
    // The levels are passed in again after the choice, so that the big meter takes its reading
    // from the newly chosen channel.
    main().ProcedureOwner.ShowLevels(levels);
    EXPECT_EQ(Meter("pbLevelCompOut"), 5);
    EXPECT_EQ(Meter("pbLimitCompOut"), 0);
    // With the threshold at +20 dB and no knee, the upper three points fall together at the top of
    // the diagonal.
    ExpectPoints("ipComp", 0, {{20, 20}, {20, 20}, {20, 20}, {-100, -100}});

    // Every value field of a compressor strip chooses too.
    Press(Ctl<LValueEdit>("cvdCompKneeOut", 10));
    EXPECT_EQ(main().CompChannel, 10);
    Press(Ctl<LValueEdit>("cvdCompRatioOut", 7));
    EXPECT_EQ(main().CompChannel, 7);

    Press(Ctl<LMouseLabel>("lbGateIn", 2));
    EXPECT_EQ(main().GateChannel, 2);
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbGateName")).text(), QStringLiteral("In C  Gate"));
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbHeadGateIn")).text(), QStringLiteral("In C"));
    // Output follows input down to the threshold at -50 dB, then drops straight to the floor: two
    // points share that x.
    ExpectPoints("ipGate", 0, {{20, 20}, {-50, -50}, {-50, -100}});
    ExpectPoints("ipGate", 1, {{-49.8, -50.4}});
    main().ProcedureOwner.ShowLevels(levels);
    EXPECT_EQ(Meter("pbLevelGateIn"), 3);

    // Gate fields: every threshold field, and In A's attack and release only.
    struct GatePress {
        const char* field;
        int ch;
        // The channel shown after the press. For a field that does not choose, this is the channel
        // left by the row before, so the order of the rows matters.
        int shown;
    };
    // Starting from In C, the first row moves to In B. The attack field of In D and the hold field
    // of In A then leave it there, and the attack field of In A moves it to In A.
    const GatePress presses[] = {
        {"cvdGateThresholdIn", 1, 1}, {"cvdGateAttackIn", 3, 1}, {"cvdGateHoldIn", 0, 1},
        {"cvdGateAttackIn", 0, 0},    {"cvdGateReleaseIn", 2, 0}, {"cvdGateReleaseIn", 0, 0},
        {"cvdGateThresholdIn", 3, 3},
    };
    for (const GatePress& p : presses) {
        Press(Ctl<LValueEdit>(p.field, p.ch));
        EXPECT_EQ(main().GateChannel, p.shown) << p.field << " " << p.ch;
    }
    // A hold bar does choose its channel, unlike the hold field pressed above.
    PressBar(Ctl<LTrackBar>("isGateHoldIn", 1));
    EXPECT_EQ(main().GateChannel, 1);
    main().ProcedureOwner.ShowLevels(levels);
    EXPECT_EQ(Meter("pbLevelGateIn"), 2);

    // Choosing sends nothing.
    Settle();
    EXPECT_TRUE(Frames(code::Comp).empty());
    EXPECT_TRUE(Frames(code::Gate).empty());
}

TEST_F(DynamicsEdit, TheCompressorPlotFollowsAChangeOnceItsTimerRuns)
{
    {
        // The guard lives only for this block. It has to be released before the threshold moves
        // below, because edits made while it is held are ignored.
        UpdatingGuard updating(main());
        main().Unit()->SetComp(4, {9, 6, 49, 499, 220});  // 1:4.0, knee 6 dB, +20 dB
    }
    // The record was written straight into the unit, so the controls and the plot have to be
    // brought in line with it before the curve is compared.
    main().RefreshControlsFromImage();
    ASSERT_EQ(main().CompChannel, 4);
    // The knee surrounds the +20 dB threshold, so its upper corner lies at 26, beyond the first
    // point at 20. Its output there is 20 + 6/4 = 21.5.
    const std::vector<QPointF> before{{20, 20}, {26, 21.5}, {14, 14}, {-100, -100}};
    ExpectPoints("ipComp", 0, before);

    // The plot waits for the timer; a burst of steps is drawn once, with the last.
    auto& threshold = Ctl<LTrackBar>("isCompThresholdOut", 4);
    threshold.SetPosition(-10);
    threshold.SetPosition(-30);
    threshold.SetPosition(-40);
    EXPECT_TRUE(main().tmCompDisp->isActive());
    EXPECT_EQ(main().CompDisplayChannel, 4);
    // No event loop has run since the steps, so the timer cannot have fired and the old curve must
    // still be there.
    ExpectPoints("ipComp", 0, before);
    WaitCompPlot();
    // The last position, -40, is -20 dB. Curves for -5 or -15 dB, from the earlier steps, would
    // have other corners.
    ExpectPoints("ipComp", 0, {{20, -10}, {-14, -18.5}, {-26, -26}, {-100, -100}});
    ExpectPoints("ipComp", 1, {{-19.8, -20.4}});

    // The limiter holds the output at the threshold.
    Type(Ctl<LValueEdit>("cvdCompRatioOut", 4), "1:30", Take::Enter);
    WaitCompPlot();
    // Both points above the threshold now lie at -20, while the lower knee corner stays at -26.
    ExpectPoints("ipComp", 0, {{20, -20}, {-14, -20}, {-26, -26}, {-100, -100}});

    // Ratio 1:1.0 with knee 0: the diagonal.
    Type(Ctl<LValueEdit>("cvdCompRatioOut", 4), "1", Take::Enter);
    Type(Ctl<LValueEdit>("cvdCompKneeOut", 4), "0", Take::Enter);
    WaitCompPlot();
    // Without a knee both corners collapse onto the threshold, and at 1:1 they stay on the
    // diagonal.
    ExpectPoints("ipComp", 0, {{20, 20}, {-20, -20}, {-20, -20}, {-100, -100}});

    // Another output's change draws that output.
    Ctl<LUpDown>("udCompKneeOut", 9).Step(LUpDown::Up);
    EXPECT_EQ(main().CompDisplayChannel, 9);
    WaitCompPlot();
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbCompName")).text(), QStringLiteral("Out 6  Compressor"));
    // One step up from knee 0 puts the corners 1 dB to each side of +20. At ratio 1:1.0 they still
    // lie on the diagonal.
    ExpectPoints("ipComp", 0, {{20, 20}, {21, 21}, {19, 19}, {-100, -100}});

    // The gate plot is drawn at once.
    Ctl<LTrackBar>("isGateThresholdIn", 1).SetPosition(-50);
    EXPECT_EQ(main().GateChannel, 1);
    // Checked without a wait, unlike the compressor's curve. Position -50 is -25 dB.
    ExpectPoints("ipGate", 0, {{20, 20}, {-25, -25}, {-25, -100}});
    ExpectPoints("ipGate", 1, {{-24.8, -25.4}});
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbGateName")).text(), QStringLiteral("In B  Gate"));
}

TEST_F(DynamicsEdit, OfflineOnlyTheImageChangesAndWhileUpdatingNothing)
{
    ASSERT_EQ(main().Link, nullptr);
    const CompRecord start = main().Unit()->GetComp(5);
    Ctl<LTrackBar>("isCompAttackOut", 5).SetPosition(99);
    // Built from the record as it was, so the comparison also shows that only the attack moved.
    CompRecord after = start;
    after.attack = 99;
    EXPECT_EQ(main().Unit()->GetComp(5), after);
    EXPECT_EQ(SentCount(code::Comp), 1u);  // reached the send path, which has no link

    const GateRecord gate = main().Unit()->GetGate(1);
    {
        // While the guard is held, a bar, an up-down and a typed field are each tried, as each has
        // its own way into the editor.
        UpdatingGuard updating(main());
        Ctl<LTrackBar>("isCompAttackOut", 5).SetPosition(10);
        Ctl<LTrackBar>("isGateThresholdIn", 1).SetPosition(-100);
        Ctl<LUpDown>("udCompKneeOut", 5).Step(LUpDown::Up);
        Type(Ctl<LValueEdit>("cvdCompRatioOut", 5), "1:4", Take::Enter);
    }
    // Fires any timer the ignored edits might have started, so that a delayed store or send would
    // show in the checks below.
    RunTimers();
    EXPECT_EQ(main().Unit()->GetComp(5), after);
    EXPECT_EQ(main().Unit()->GetGate(1), gate);
    EXPECT_EQ(SentCount(code::Comp), 1u);
    EXPECT_EQ(SentCount(code::Gate), 0u);

    // Down at the bottom: nothing to store.
    Ctl<LUpDown>("udCompKneeOut", 6).Step(LUpDown::Down);
    // The knee is already at 0, so the step changes nothing and the count stays at the single send
    // from the first edit.
    EXPECT_EQ(SentCount(code::Comp), 1u);
    EXPECT_EQ(main().Link, nullptr);
}

}  // namespace
