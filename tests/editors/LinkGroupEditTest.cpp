// Link groups in the main window: an edit on one channel of a group moves
// the controls of the whole group and sends one frame; the compressor and
// gate mirroring; the copy of a channel; captions and overlay buttons that
// show who follows whom.
#include "LinkGroupFixture.h"

#include "Commands.h"
#include "LUpDown.h"

#include <map>

namespace {

namespace code = fakeproc::code;
using namespace ch;
using Payloads = std::vector<std::vector<std::uint8_t>>;

class LinkGroupEdit : public LinkGroupFixture, public ::testing::WithParamInterface<bool> {};

// position counts only for a track bar; a button case leaves it 0 and expects the buttons to be
// down after the click. payload carries the channel that was edited, which need not be the leader.
struct GroupEditCase {
    const char* control;  // prefix; the control of channel `channel` is moved or clicked
    int channel;
    bool bar;             // a track bar set to position, else a button clicked
    int position;
    std::uint8_t code;
    std::vector<std::uint8_t> payload;
    std::vector<const char*> mirrored;  // prefixes that In A and In C show afterwards
};

// In A leads In C; In B and In D are alone.
TEST_P(LinkGroupEdit, AnEditOnOneChannelMovesTheGroupAndSendsOneFrame)
{
    const bool online = GetParam();
    Start(online, {{code::Link, LinkEdit(A, 0b0101)}, {code::Link, LinkEdit(C, 0)}});
    // The cases run in one window, one after the other, and the checks after the loop expect the
    // values set last. A gain word is the slider position plus 280, so 50 gives 330 and -40 gives
    // 240. A delay goes out as it is: 960 is 0x03C0, low byte first, so the payload is {2, 0xC0,
    // 0x03}. Edits on the member In C carry channel 2 and still have to reach In A.
    const GroupEditCase cases[] = {
        {"isGain", A, true, 50, code::Gain, WordEdit(A, 330), {"isGain", "isGainBackup"}},
        {"isGainBackup", C, true, -40, code::Gain, WordEdit(C, 240), {"isGain", "isGainBackup"}},
        {"rzbMuteBackup", C, false, 0, code::Mute, {2, 1}, {"rzbMute", "rzbMuteBackup"}},
        {"rzbPhase", A, false, 0, code::Polarity, {0, 1}, {"rzbPhase", "rzbPhaseBackup"}},
        {"isDelay", C, true, 960, code::Delay, WordEdit(C, 960), {"isDelay"}},
    };
    for (const GroupEditCase& c : cases) {
        SCOPED_TRACE(std::string(c.control) + TfmMain::ChannelSuffix(c.channel).toStdString());
        // Both records are emptied so that the comparisons below see the frames of this case
        // alone.
        if (online)
            fake.ClearReceived();
        sent.clear();
        // Filled before the edit and keyed by prefix and channel number, such as isGain1 for In B.
        // Buttons are stored as 0 or 1, so one map serves both kinds of control.
        std::map<std::string, int> before;  // In B and In D stay as they were
        for (const char* prefix : c.mirrored)
            for (int k : {B, D})
                before[prefix + std::to_string(k)] =
                    c.bar ? Ctl<LTrackBar>(prefix, k).Position() : int{Ctl<LBitmapButton>(prefix, k).Down()};
        if (c.bar)
            Ctl<LTrackBar>(c.control, c.channel).SetPosition(c.position);
        else
            Ctl<LBitmapButton>(c.control, c.channel).click();
        // The edited control is checked along with the others: whichever of the paired controls
        // was used, both prefixes have to show the new value on both channels of the group.
        for (const char* prefix : c.mirrored) {
            for (int k : {A, C}) {
                if (c.bar)
                    EXPECT_EQ(Ctl<LTrackBar>(prefix, k).Position(), c.position) << prefix << k;
                else
                    EXPECT_TRUE(Ctl<LBitmapButton>(prefix, k).Down()) << prefix << k;
            }
            for (int k : {B, D})
                EXPECT_EQ(c.bar ? Ctl<LTrackBar>(prefix, k).Position() : int{Ctl<LBitmapButton>(prefix, k).Down()},
                          before[prefix + std::to_string(k)])
                    << prefix << k;
        }
        // The full list is compared, so a second frame for the mirrored channel would fail.
        EXPECT_EQ(Sent(c.code), Payloads{c.payload});
        if (online) {
            // Waiting for one frame does not prove that no other follows. Settle gives a surplus
            // frame time to arrive before the lists are compared.
            ASSERT_TRUE(WaitForFrames(c.code, 1));
            Settle();
            EXPECT_EQ(Wire(c.code), Payloads{c.payload});
        }
        // Mirroring has to put Updating back to 0; left raised, it would make later edits count as
        // a refresh.
        EXPECT_EQ(main().Updating, 0);
    }
    // The last gain edit left the position at -40, which reads as tenths of a dB: -4.0dB.
    EXPECT_EQ(Ctl<LValueEdit>("cvdGain", A).text(), QStringLiteral("-4.0dB"));
    EXPECT_EQ(Ctl<LValueEdit>("cvdGainBackup", C).text(), QStringLiteral("-4.0dB"));
    EXPECT_EQ(Ctl<LBitmapButton>("rzbPhaseBackup", C).text(), QStringLiteral("Inverse"));
    for (int k : {A, C}) {
        EXPECT_EQ(main().Unit()->GetGain(k), 240);
        EXPECT_TRUE(main().Unit()->GetMute(k));
        EXPECT_EQ(main().Unit()->GetDelay(k), 960);
    }
    if (online) {
        const ImageBytes processor = fake.Image();
        EXPECT_EQ(GainOf(processor, A), 240);
        EXPECT_EQ(GainOf(processor, C), 240);
        // In B is outside the group, so the processor must not have given it the group's gain
        // either.
        EXPECT_NE(GainOf(processor, B), 240);
    }
}

// In A leads In B and In D, In C alone: In D's gain writes In A, In B and
// In D; In D's page button reads D=A and shows In A's page.
TEST_P(LinkGroupEdit, AMemberFollowsItsLeaderOnItsPageAndCaption)
{
    // 0b1011 is 1 + 2 + 8, the bits of In A, In B and In D. Both members get word 0.
    Start(GetParam(), {{code::Link, LinkEdit(A, 0b1011)}, {code::Link, LinkEdit(B, 0)}, {code::Link, LinkEdit(D, 0)}});
    EXPECT_EQ(Caption(A), QStringLiteral("InA"));
    EXPECT_EQ(Caption(B), QStringLiteral("B=A"));
    EXPECT_EQ(Caption(C), QStringLiteral("InC"));
    EXPECT_EQ(Caption(D), QStringLiteral("D=A"));
    // Read before the edit, because In C is outside the group and has to keep whatever it shows.
    const int c = Ctl<LTrackBar>("isGain", C).Position();
    Ctl<LTrackBar>("isGainBackup", D).SetPosition(-100);
    for (int k : {A, B, D})
        EXPECT_EQ(Ctl<LTrackBar>("isGain", k).Position(), -100) << k;
    EXPECT_EQ(Ctl<LTrackBar>("isGain", C).Position(), c);
    // -100 + 280 is 180, and it is sent for In D, the channel edited, although In A leads.
    EXPECT_EQ(Sent(code::Gain), Payloads{WordEdit(D, 180)});

    // CurrentPage keeps the member's number while the visible panel is the leader's, so the label
    // is what tells the user that this is In D.
    Ctl<LBitmapButton>("rzbMenu", D).click();
    EXPECT_EQ(main().CurrentPage, D);
    EXPECT_FALSE(Ctl("rzgFftInA").isHidden());
    EXPECT_TRUE(Ctl("rzgFftInD").isHidden());
    EXPECT_EQ(Ctl<QLabel>("lbFftChannelInA").text(), QStringLiteral("InD"));

    // Members offer no overlay; leaders and lone channels do.
    for (int k : {B, D}) {
        EXPECT_TRUE(Ctl(QStringLiteral("vrbShow") + TfmMain::ChannelLetter(k) + QStringLiteral("Gain")).isHidden());
        EXPECT_TRUE(Ctl(QStringLiteral("vrbShow") + TfmMain::ChannelLetter(k) + QStringLiteral("InC")).isHidden());
    }
    EXPECT_FALSE(Ctl(QStringLiteral("vrbShowAGain")).isHidden());
    EXPECT_FALSE(Ctl(QStringLiteral("vrbShowCInA")).isHidden());
    EXPECT_FALSE(Ctl(QStringLiteral("vrbShowAInC")).isHidden());
}

// Every channel alone: the mirroring writes only the channel changed.
TEST_P(LinkGroupEdit, AloneEveryGroupIsOneChannel)
{
    Start(GetParam());
    for (int k = 0; k < Layout::Channels; ++k)
        EXPECT_EQ(Caption(k), TfmMain::ChannelSuffix(k));
    Ctl<LTrackBar>("isGain", O3).SetPosition(70);
    // Comparing two truth values checks both directions: Out 3 must stand at 70 and no other
    // output may.
    for (int k = O1; k <= O8; ++k)
        EXPECT_EQ(Ctl<LTrackBar>("isGain", k).Position() == 70, k == O3) << k;
}

TEST_P(LinkGroupEdit, CopyingAChannelOntoItselfDoesNothing)
{
    const bool online = GetParam();
    Start(online);
    const ImageBytes image = main().Unit()->Image();
    // The two calls differ in the refresh flag and in how far the copy reaches. A source equal to
    // the destination has to stop both before anything is written or sent.
    main().CopyChannel(O2, O2, true);
    main().CopyChannel(O2, O2, false, TfmMain::CopyInto::Channel);
    Settle();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(main().Unit()->Image(), image);
    if (online) {
        // Frames of every code count here, so a read-back started by the refresh flag would show
        // as well.
        EXPECT_TRUE(fake.Received().empty());
    }
}

// Out 2 leads Out 4; Out 1 has its own gain and mute.
TEST_P(LinkGroupEdit, TheCopyDialogsCopyGoesToTheDestinationsGroup)
{
    const bool online = GetParam();
    Start(online, {{code::Gain, WordEdit(O1, 100)},
                   {code::Mute, {O1, 1}},
                   {code::Link, LinkEdit(O2, 0b1010)},
                   {code::Link, LinkEdit(O4, 0)}});
    // The destination is the member, not the leader. Offline the editor writes the settings into
    // every channel of the destination's group itself; online it sends a single copy command and
    // takes the result from the read-back.
    main().CopyChannel(O1, O4, true);
    ASSERT_TRUE(WaitForReadBack());
    if (online) {
        // The processor copies onto the channel named; the read-back shows it.
        EXPECT_EQ(Wire(code::CopyChannel), (Payloads{{4, 7}}));
        EXPECT_EQ(Wire(code::PresetFlags).size(), 1u);
        EXPECT_EQ(main().Unit()->GetGain(O4), 100);
        EXPECT_EQ(Ctl<LTrackBar>("isGain", O4).Position(), 100 - 280);
        EXPECT_TRUE(Ctl<LBitmapButton>("rzbMute", O4).Down());
        return;
    }
    EXPECT_TRUE(sent.empty());
    for (int k : {O2, O4}) {
        EXPECT_EQ(main().Unit()->GetGain(k), 100) << k;
        EXPECT_EQ(Ctl<LTrackBar>("isGain", k).Position(), 100 - 280) << k;
        EXPECT_TRUE(Ctl<LBitmapButton>("rzbMute", k).Down()) << k;
    }
    // Out 3 lies between the two group channels by number but does not belong to the group, so it
    // keeps its gain.
    EXPECT_NE(main().Unit()->GetGain(O3), 100);
    // The link words stay out of the copy. If Out 1's own word replaced 0b1010 or 0, copying
    // settings would break up the group.
    EXPECT_EQ(main().GetLinkMask(O2), 0b1010);
    EXPECT_EQ(main().GetLinkMask(O4), 0);
}

TEST_P(LinkGroupEdit, ACopyIntoOneChannelLeavesItsGroup)
{
    const bool online = GetParam();
    Start(online, {{code::Gain, WordEdit(O1, 100)}, {code::Link, LinkEdit(O2, 0b1010)}, {code::Link, LinkEdit(O4, 0)}});
    // Out 2's gain also stands for Out 4's gain before the copy, since both start from the same
    // value; the online branch relies on that.
    const int before = main().Unit()->GetGain(O2);
    // CopyInto::Channel limits the copy to the channel named. Without it the leader Out 2 would
    // change too, as in the test above.
    main().CopyChannel(O1, O4, false, TfmMain::CopyInto::Channel);
    Settle();
    if (online) {
        // No refresh asked: no read-back, the image waits for one.
        EXPECT_EQ(Wire(code::CopyChannel), (Payloads{{4, 7}}));
        EXPECT_TRUE(Wire(code::PresetFlags).empty());
        EXPECT_EQ(GainOf(fake.Image(), O4), 100);
        EXPECT_EQ(main().Unit()->GetGain(O4), before);
        return;
    }
    EXPECT_EQ(main().Unit()->GetGain(O4), 100);
    EXPECT_EQ(main().Unit()->GetGain(O2), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, LinkGroupEdit, ::testing::Bool(),
                         [](const auto& testInfo) { return std::string(testInfo.param ? "Online" : "Offline"); });

// These tests call the window's caption and mirroring functions directly, so they need no
// processor.
class LinkGroupOffline : public LinkGroupFixture {};

TEST_F(LinkGroupOffline, MenuCaptions)
{
    Start(false);
    struct Case {
        int master, member;
        int button;
        const char* caption;
    };
    // The order matters because the captions persist between cases: {B, B} turns B=A back into
    // InB, and the last case, whose master is no channel, has to leave that InB alone. In the same
    // way {O3, O3} turns 3=1 back into Out3.
    const Case cases[] = {
        {A, B, B, "B=A"}, {A, A, A, "InA"}, {O1, O3, O3, "3=1"}, {O2, O8, O8, "8=2"},
        {O8, O8, O8, "Out8"}, {B, B, B, "InB"}, {O3, O3, O3, "Out3"},
        {A, O1, O1, "Out1"},  // sides differ: nothing changes
        {-1, B, B, "InB"},
    };
    for (const Case& c : cases) {
        main().UpdateMenuCaption(c.master, c.member);
        EXPECT_EQ(Caption(c.button), QLatin1String(c.caption)) << c.master << " " << c.member;
    }
}

// control and field are name prefixes that the channel's letter completes. value is the position
// the control should take and text what the field shows for it; upDown tells an LUpDown from a
// track bar.
struct DynamicsCase {
    int changed;
    int parameter;
    int value;
    const char* control;
    const char* field;
    bool upDown;
    const char* text;
};

// Out 1 leads Out 3 (Out 2 alone); In A leads In B.
TEST_F(LinkGroupOffline, CompressorAndGateParametersReachTheWholeGroup)
{
    Start(false, {{code::Link, LinkEdit(O1, 0b101)}, {code::Link, LinkEdit(O3, 0)},
                  {code::Link, LinkEdit(A, 0b11)}, {code::Link, LinkEdit(B, 0)}});
    // Thresholds count in half dB, so 20 reads +10.0dB and -20 reads -10.0dB. Times read as the
    // position plus one: 99 is 100ms, 4 is 5ms. The changed channel is sometimes the leader and
    // sometimes the member, since a parameter has to reach the group from either.
    const DynamicsCase cases[] = {
        {O1, 0, 20, "isCompThresholdOut", "cvdCompThresholdOut", false, "+10.0dB"},
        {O3, 1, 99, "isCompAttackOut", "cvdCompAttackOut", false, "100ms"},
        {O1, 2, 9, "isCompReleaseOut", "cvdCompReleaseOut", false, " 10ms"},
        {O3, 3, 15, "udCompRatioOut", "cvdCompRatioOut", true, "Limit"},
        {O1, 3, 6, "udCompRatioOut", "cvdCompRatioOut", true, "1:2.5"},
        {O1, 4, 6, "udCompKneeOut", "cvdCompKneeOut", true, "6dB"},
        {A, 0, -20, "isGateThresholdIn", "cvdGateThresholdIn", false, "-10.0dB"},
        {B, 1, 4, "isGateAttackIn", "cvdGateAttackIn", false, "5ms"},
        {A, 2, 99, "isGateReleaseIn", "cvdGateReleaseIn", false, "100ms"},
        {B, 3, 9, "isGateHoldIn", "cvdGateHoldIn", false, "10ms"},
    };
    for (const DynamicsCase& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.changed));
        const bool input = IsInputChannel(c.changed);
        const int group[] = {input ? A : O1, input ? B : O3};
        const int other = input ? C : O2;
        auto position = [&](int k) {
            const QString name = QLatin1String(c.control) + TfmMain::ChannelLetter(k);
            return c.upDown ? Ctl<LUpDown>(name).Position() : Ctl<LTrackBar>(name).Position();
        };
        auto text = [&](int k) { return Ctl<LValueEdit>(QLatin1String(c.field) + TfmMain::ChannelLetter(k)).text(); };
        const int changedBefore = position(c.changed);
        const QString changedText = text(c.changed);
        const int otherBefore = position(other);
        const QString otherText = text(other);
        if (input)
            main().SyncLinkedGate(c.changed, c.parameter, c.value);
        else
            main().SyncLinkedComp(c.changed, c.parameter, c.value);
        for (int k : group) {
            // In the first ratio case Out 3 counts as changed, so only Out 1 moves to 15. In the
            // second, Out 1 keeps that 15 while Out 3 takes 6.
            if (c.upDown && k == c.changed) {
                // The up-down's own handler writes the changed output.
                EXPECT_EQ(position(k), changedBefore);
                EXPECT_EQ(text(k), changedText);
                continue;
            }
            EXPECT_EQ(position(k), c.value) << k;
            EXPECT_EQ(text(k), QLatin1String(c.text)) << k;
        }
        EXPECT_EQ(position(other), otherBefore);
        EXPECT_EQ(text(other), otherText);
        EXPECT_EQ(main().Updating, 0);
    }
    // Out of range or on the wrong side: nothing is written.
    const QString kept = Ctl<LValueEdit>(QStringLiteral("cvdGateHoldInA")).text();
    // The gate takes parameters 0 to 3 on inputs, the compressor 0 to 4 on outputs. Each of these
    // calls breaks one of the two rules, the side or the parameter number.
    main().SyncLinkedGate(O1, 3, 500);
    main().SyncLinkedGate(A, 4, 500);
    main().SyncLinkedComp(A, 0, 500);
    main().SyncLinkedComp(O1, 5, 500);
    EXPECT_EQ(Ctl<LValueEdit>(QStringLiteral("cvdGateHoldInA")).text(), kept);
    EXPECT_TRUE(sent.empty());
}

TEST_F(LinkGroupOffline, PhaseAndMuteMirroringLeaveUpdatingAsItWas)
{
    Start(false, {{code::Link, LinkEdit(A, 0b11)}, {code::Link, LinkEdit(B, 0)}});
    // The second pass mirrors false, so buttons that went down in the first have to come up again
    // while Updating is 1. Mirroring must work inside a refresh and give back the value it found,
    // not simply 0.
    for (int updating : {0, 1}) {
        main().Updating = updating;
        main().SyncLinkedPhase(A, updating == 0);
        main().SyncLinkedMute(B, updating == 0);
        EXPECT_EQ(main().Updating, updating);
        main().SyncLinkedGain(A, 10);
        main().SyncLinkedComp(O1, 0, 10);
        EXPECT_EQ(main().Updating, updating);
        // Phase was set on the leader and is read on the member; mute goes the other way round.
        EXPECT_EQ(Ctl<LBitmapButton>("rzbPhaseBackup", B).Down(), updating == 0);
        EXPECT_EQ(Ctl<LBitmapButton>("rzbMute", A).Down(), updating == 0);
    }
    // Raised by hand in the loop, so it is lowered by hand before the fixture tears down.
    main().Updating = 0;
    EXPECT_TRUE(sent.empty());
}

}  // namespace
