/*
 * Checks the setters of LUnitControl against a recording host: what they change in the device
 * image, which frame they send and which channels' curves they mark for redraw. The first test
 * walks the table from SetterCases with a fresh host and model per case, runs the preparation,
 * clears the host's record, then runs the call under test. Expected images are the test's own
 * default image with byte patches laid over it, so a stray write anywhere in the image shows up as
 * well. The second test reads values back through the getters, including channels and bands that
 * do not exist.
 */
#include "LUnitControl.h"
#include "RecordingHost.h"
#include "TestImage.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using testimg::DiffOffsets;
using testimg::Patch;

struct SentFrame {
    // The complete frame: 10 02, a 00 byte, the device ID, a count of the bytes from the command
    // code to the end of the payload, those bytes, 10 03, and the XOR of everything before it. For
    // gain 0x0190 on channel 0 the count 04 covers 34 00 90 01, and the XOR is A7. A 0x10 inside
    // the payload is not doubled, as the gate case shows.
    Bytes bytes;
    // True where the frame must not be merged with a later one while it waits to be sent; in this
    // table that holds for the link word and the channel name.
    bool noCoalesce;
};

// One setter call with everything it may cause. An empty list is an expectation too: nothing sent,
// nothing changed or nothing to redraw.
struct SetterCase {
    std::string name;
    std::function<void(LUnitControl&)> prepare;  // runs first; what it sends is not checked
    std::function<void(LUnitControl&)> act;
    std::vector<SentFrame> frames;                 // for device ID 7
    std::vector<Patch> writes;                   // the image after both, as patches of the defaults
    // Compared as a whole vector, so order and repeats count: a setter that marked its channel
    // twice would fail.
    std::vector<int> curveDirty;
};

// Padded with zeros to the full 8 bytes of a channel name, whereas the 14 characters of MyPreset
// fill the preset name at offsets 2 to 15 exactly.
const std::array<std::uint8_t, 8> SubL{'S', 'u', 'b', ' ', 'L', 0, 0, 0};
const std::array<std::uint8_t, 14> MyPreset{'M', 'y', ' ', 'P', 'r', 'e', 's', 'e', 't', ' ', '1', '2', '3', '4'};

// Stands in where no preparation is needed; the test calls prepare unconditionally, and calling an
// empty std::function throws.
void Nothing(LUnitControl&) {}

std::vector<SetterCase> SetterCases()
{
    // Patch offsets are literals, but can be derived as block start plus field offset. Gain of
    // channel 11 is output 7: 328 + 7 * 86 = 930, plus 78 gives 1008. Words are stored low byte
    // first, so 0x0190 appears as 90 01 both in the image and in the frame.
    return {
        {"gain, input", Nothing, [](LUnitControl& m) { m.SetGain(0, 0x0190); },
         {{{0x10, 0x02, 0x00, 0x07, 0x04, 0x34, 0x00, 0x90, 0x01, 0x10, 0x03, 0xA7}, false}},
         {{86, {0x90, 0x01}}},
         {}},
        {"gain, last output", Nothing, [](LUnitControl& m) { m.SetGain(11, 0); },
         {{{0x10, 0x02, 0x00, 0x07, 0x04, 0x34, 0x0B, 0x00, 0x00, 0x10, 0x03, 0x3D}, false}},
         {{1008, {0x00, 0x00}}},
         {}},
        {"delay, output", Nothing, [](LUnitControl& m) { m.SetDelay(5, 0xFF00); },
         {{{0x10, 0x02, 0x00, 0x07, 0x04, 0x38, 0x05, 0x00, 0xFF, 0x10, 0x03, 0xC0}, false}},
         {{496, {0x00, 0xFF}}},
         {}},
        {"delay, input", Nothing, [](LUnitControl& m) { m.SetDelay(3, 96); },
         {{{0x10, 0x02, 0x00, 0x07, 0x04, 0x38, 0x03, 0x60, 0x00, 0x10, 0x03, 0x59}, false}},
         {{324, {0x60, 0x00}}},
         {}},
        {"polarity stores the byte, sends 1", Nothing, [](LUnitControl& m) { m.SetPolarity(2, 5); },
         {{{0x10, 0x02, 0x00, 0x07, 0x03, 0x36, 0x02, 0x01, 0x10, 0x03, 0x30}, false}},
         {{244, {0x05, 0x00}}},
         {}},
        {"polarity, output", Nothing, [](LUnitControl& m) { m.SetPolarity(6, 1); },
         {{{0x10, 0x02, 0x00, 0x07, 0x03, 0x36, 0x06, 0x01, 0x10, 0x03, 0x34}, false}},
         {{580, {0x01, 0x00}}},
         {}},
        {"polarity back to normal", [](LUnitControl& m) { m.SetPolarity(6, 1); },
         [](LUnitControl& m) { m.SetPolarity(6, 0); },
         {{{0x10, 0x02, 0x00, 0x07, 0x03, 0x36, 0x06, 0x00, 0x10, 0x03, 0x35}, false}},
         {},
         {}},
        {"mute, input", Nothing, [](LUnitControl& m) { m.SetMute(1, true); },
         {{{0x10, 0x02, 0x00, 0x07, 0x03, 0x35, 0x01, 0x01, 0x10, 0x03, 0x30}, false}},
         {{1016, {0x02, 0x00}}},
         {}},
        {"mute, output", Nothing, [](LUnitControl& m) { m.SetMute(10, true); },
         {{{0x10, 0x02, 0x00, 0x07, 0x03, 0x35, 0x0A, 0x01, 0x10, 0x03, 0x3B}, false}},
         {{1018, {0x40, 0x00}}},
         {}},
        {"unmute clears only its bit",
         [](LUnitControl& m) {
             // Channels 10 and 9 are outputs 6 and 5, so the output mute word becomes 0x60;
             // unmuting channel 10 must leave 0x20.
             m.SetMute(10, true);
             m.SetMute(9, true);
         },
         [](LUnitControl& m) { m.SetMute(10, false); },
         {{{0x10, 0x02, 0x00, 0x07, 0x03, 0x35, 0x0A, 0x00, 0x10, 0x03, 0x3A}, false}},
         {{1018, {0x20, 0x00}}},
         {}},
        {"peq band, input, bypassed", Nothing,
         [](LUnitControl& m) { m.SetPeqBand(0, 7, {130, 250, 50, 2}, true); },
         {{{0x10, 0x02, 0x00, 0x07, 0x0A, 0x33, 0x00, 0x07, 0x82, 0x00, 0xFA, 0x00, 0x32, 0x02, 0x01, 0x10, 0x03, 0x71},
           false}},
         {{74, {0x82, 0x00, 0xFA, 0x00, 0x32, 0x02}}, {1020, {0x80, 0x00}}},
         {0}},
        {"peq band 8 of the last output, bypass cleared",
         [](LUnitControl& m) {
             // Both bands get the values they already have by default, so the preparation changes
             // only the bypass word, to 0x0108. Clearing band 8 then leaves bit 3, stored as 08
             // 00.
             m.SetPeqBand(11, 3, {120, 127, 35, 0}, true);
             m.SetPeqBand(11, 8, {120, 285, 35, 0}, true);
         },
         [](LUnitControl& m) { m.SetPeqBand(11, 8, {0x0100, 300, 100, 6}, false); },
         {{{0x10, 0x02, 0x00, 0x07, 0x0A, 0x33, 0x0B, 0x08, 0x00, 0x01, 0x2C, 0x01, 0x64, 0x06, 0x00, 0x10, 0x03, 0x72},
           false}},
         {{994, {0x00, 0x01, 0x2C, 0x01, 0x64, 0x06}}, {1042, {0x08, 0x00}}},
         {11}},
        {"high pass leaves the low pass", Nothing,
         [](LUnitControl& m) { m.SetHighPass(1, {0x0050, 123, 7, 9}); },
         {{{0x10, 0x02, 0x00, 0x07, 0x05, 0x32, 0x01, 0x50, 0x00, 0x07, 0x10, 0x03, 0x67}, false}},
         {{158, {0x50, 0x00}}, {162, {0x07}}},
         {1}},
        {"low pass leaves the high pass", Nothing,
         [](LUnitControl& m) { m.SetLowPass(8, {99, 0x0100, 3, 20}); },
         {{{0x10, 0x02, 0x00, 0x07, 0x05, 0x31, 0x08, 0x00, 0x01, 0x14, 0x10, 0x03, 0x2F}, false}},
         {{684, {0x00, 0x01}}, {687, {0x14}}},
         {8}},
        {"compressor", Nothing, [](LUnitControl& m) { m.SetComp(4, {15, 12, 0x0102, 0x0304, 220}); },
         {{{0x10, 0x02, 0x00, 0x07, 0x0A, 0x30, 0x04, 0x0F, 0x0C, 0x02, 0x01, 0x04, 0x03, 0xDC, 0x00, 0x10, 0x03, 0xE3},
           false}},
         {{398, {0x0F, 0x0C, 0x02, 0x01, 0x04, 0x03, 0xDC, 0x00}}},
         {}},
        {"gate", Nothing, [](LUnitControl& m) { m.SetGate(3, {0x0010, 0x0203, 0x0405, 180}); },
         {{{0x10, 0x02, 0x00, 0x07, 0x0A, 0x3E, 0x03, 0x10, 0x00, 0x03, 0x02, 0x05, 0x04, 0xB4, 0x00, 0x10, 0x03, 0x95},
           false}},
         {{258, {0x10, 0x00, 0x03, 0x02, 0x05, 0x04, 0xB4, 0x00}}},
         {}},
        {"matrix stores the word, sends its low byte", Nothing, [](LUnitControl& m) { m.SetMatrix(7, 0x010F); },
         {{{0x10, 0x02, 0x00, 0x07, 0x03, 0x3A, 0x07, 0x0F, 0x10, 0x03, 0x37}, false}},
         {{594, {0x0F, 0x01}}},
         {}},
        {"link always queued", Nothing, [](LUnitControl& m) { m.SetLink(5, 0x0103); },
         {{{0x10, 0x02, 0x00, 0x07, 0x03, 0x3B, 0x05, 0x03, 0x10, 0x03, 0x38}, true}},
         {{498, {0x03, 0x01}}},
         {}},
        {"channel name always queued", Nothing, [](LUnitControl& m) { m.SetChannelName(9, SubL); },
         {{{0x10, 0x02, 0x00, 0x07, 0x0A, 0x3D, 0x09, 0x53, 0x75, 0x62, 0x20, 0x4C, 0x00, 0x00, 0x00, 0x10, 0x03, 0x10},
           true}},
         {{758, {0x53, 0x75, 0x62, 0x20, 0x4C, 0x00, 0x00, 0x00}}},
         {}},
        {"delay unit", Nothing, [](LUnitControl& m) { m.SetDelayUnit(0x0102); },
         {{{0x10, 0x02, 0x00, 0x07, 0x02, 0x15, 0x02, 0x10, 0x03, 0x13}, false}},
         {{1048, {0x02, 0x01}}},
         {}},

        // Image-only setters.
        {"EQ bypass word, inputs", Nothing, [](LUnitControl& m) { m.SetEqBypassBits(2, 0x000F); }, {},
         {{1050, {0x0F, 0x00}}}, {}},
        {"EQ bypass word, outputs", Nothing, [](LUnitControl& m) { m.SetEqBypassBits(7, 0x0081); }, {},
         {{1052, {0x81, 0x00}}}, {}},
        {"preset name", Nothing, [](LUnitControl& m) { m.SetPresetName(MyPreset); }, {},
         {{2, {'M', 'y', ' ', 'P', 'r', 'e', 's', 'e', 't', ' ', '1', '2', '3', '4'}}}, {}},

        // Channels and bands the setter does not take: nothing at all.
        {"compressor on an input", Nothing, [](LUnitControl& m) { m.SetComp(3, {1, 2, 3, 4, 5}); }, {}, {}, {}},
        {"gate on an output", Nothing, [](LUnitControl& m) { m.SetGate(4, {1, 2, 3, 4}); }, {}, {}, {}},
        {"matrix on an input", Nothing, [](LUnitControl& m) { m.SetMatrix(0, 5); }, {}, {}, {}},
        {"band past the last",
         Nothing,
         [](LUnitControl& m) {
             // Inputs have bands 0 to 7 and outputs 0 to 8, so 8 is past the end on channel 0 but
             // would be valid on channel 4.
             m.SetPeqBand(0, 8, {1, 2, 3, 4}, true);
             m.SetPeqBand(4, 9, {1, 2, 3, 4}, true);
             m.SetPeqBand(4, -1, {1, 2, 3, 4}, true);
         },
         {},
         {},
         {}},
        {"channel 12 and -1",
         Nothing,
         [](LUnitControl& m) {
             // 12 is the first number past the last output, and 255 is what -1 becomes when cut
             // down to a byte.
             for (int ch : {12, -1, 255}) {
                 m.SetGain(ch, 1);
                 m.SetDelay(ch, 1);
                 m.SetPolarity(ch, 1);
                 m.SetMute(ch, true);
                 m.SetPeqBand(ch, 0, {1, 2, 3, 4}, true);
                 m.SetHighPass(ch, {1, 2, 3, 4});
                 m.SetLowPass(ch, {1, 2, 3, 4});
                 m.SetComp(ch, {1, 2, 3, 4, 5});
                 m.SetGate(ch, {1, 2, 3, 4});
                 m.SetMatrix(ch, 1);
                 m.SetLink(ch, 1);
                 m.SetChannelName(ch, SubL);
                 m.SetEqBypassBits(ch, 1);
             }
         },
         {},
         {},
         {}},
    };
}

// Every setter, once with the refresh flag clear and once with it set: the
// image and the curve redraws are the same, the frame goes out only without it.
TEST(Setters, FrameNoCoalesceAndWhatEachWrites)
{
    for (bool updating : {false, true}) {
        for (const SetterCase& c : SetterCases()) {
            SCOPED_TRACE(c.name + (updating ? ", refreshing" : ""));
            RecordingHost host;
            // Shows up as the fourth byte, 07, of the expected frames.
            host.deviceId = 7;
            LUnitControl model(host);
            c.prepare(model);
            // Drops the frames and redraw marks left by the preparation; its changes to the image
            // stay and are part of the expected patches.
            host.Clear();
            // Set only after the preparation, so that both passes start the call under test from
            // the same image.
            host.updating = updating;
            c.act(model);

            // Comparing the list of differing offsets with an empty one makes a failure name the
            // bytes instead of dumping two whole images.
            EXPECT_EQ(DiffOffsets(model.Image(), testimg::Patched(testimg::Default(), c.writes)),
                      std::vector<std::size_t>{});
            EXPECT_EQ(host.curveDirty, c.curveDirty);
            EXPECT_TRUE(host.rows.empty());
            if (updating) {
                EXPECT_TRUE(host.sent.empty());
                // The case's frames describe the pass without the flag, so there is nothing
                // further to compare here.
                continue;
            }
            // Has to stop the test on a mismatch, because the loop below uses one index for both
            // lists.
            ASSERT_EQ(host.sent.size(), c.frames.size());
            for (std::size_t i = 0; i < c.frames.size(); ++i) {
                EXPECT_EQ(host.sent[i].frame, c.frames[i].bytes);
                EXPECT_EQ(host.sent[i].noCoalesce, c.frames[i].noCoalesce);
                EXPECT_EQ(host.sent[i].mode, FrameModeFramed);
            }
        }
    }
}

TEST(Setters, GettersReadWhatSettersWrote)
{
    RecordingHost host;
    LUnitControl model(host);
    model.SetGain(5, 400);
    // 65280 is 0xFF00, above the signed 16-bit range; a getter that went through a signed word
    // would return -256.
    model.SetDelay(0, 65280);
    model.SetPolarity(9, 3);
    model.SetMute(7, true);
    model.SetPeqBand(2, 5, {200, 10, 99, 4}, true);
    // The two crossover setters each get zeros in the fields that belong to the other. If
    // SetLowPass stored its whole record, the 55 and the 4 written here would be lost.
    model.SetHighPass(10, {55, 0, 4, 0});
    model.SetLowPass(10, {0, 66, 0, 8});
    model.SetComp(11, {15, 12, 100, 200, 150});
    model.SetGate(1, {9, 8, 7, 6});
    model.SetMatrix(4, 0x000F);
    model.SetLink(3, 0x0009);
    model.SetChannelName(6, SubL);
    model.SetDelayUnit(1);
    model.SetEqBypassBits(0, 0x0005);
    model.SetPresetName(MyPreset);

    EXPECT_EQ(model.GetGain(5), 400);
    // The neighbouring channel still has its default gain.
    EXPECT_EQ(model.GetGain(4), 280);
    EXPECT_EQ(model.GetDelay(0), 65280);
    EXPECT_TRUE(model.GetPolarity(9));
    EXPECT_FALSE(model.GetPolarity(8));
    // Channel 7 is output 3 and uses bit 3 of the output word, the same bit number that input 3
    // has in the input word.
    EXPECT_TRUE(model.GetMute(7));
    EXPECT_FALSE(model.GetMute(6));
    EXPECT_FALSE(model.GetMute(3));  // inputs have their own word
    EXPECT_EQ(model.GetPeqBand(2, 5), (PeqBand{200, 10, 99, 4}));
    EXPECT_TRUE(model.GetPeqBandBypass(2, 5));
    EXPECT_FALSE(model.GetPeqBandBypass(2, 4));
    // Only band 5 is bypassed, hence 1 << 5.
    EXPECT_EQ(model.GetPeqBypassWord(2), 0x0020);
    EXPECT_EQ(model.GetCrossover(10), (CrossoverRecord{55, 66, 4, 8}));
    EXPECT_EQ(model.GetComp(11), (CompRecord{15, 12, 100, 200, 150}));
    EXPECT_EQ(model.GetGate(1), (GateRecord{9, 8, 7, 6}));
    EXPECT_EQ(model.GetMatrix(4), 0x000F);
    EXPECT_EQ(model.GetLinkWord(3), 0x0009);
    // Begin and end come from two separate calls, so the getter must return a view of the same
    // storage both times; a copy per call would give iterators of different objects. The same goes
    // for GetPresetName below.
    EXPECT_EQ(Bytes(model.GetChannelName(6).begin(), model.GetChannelName(6).end()), Bytes(SubL.begin(), SubL.end()));
    EXPECT_EQ(model.GetDelayUnit(), 1);
    EXPECT_EQ(model.GetEqBypassBits(0), 0x0005);
    // Channel 4 selects the word of the outputs, which the write through channel 0 must not touch.
    EXPECT_EQ(model.GetEqBypassBits(4), 0x0000);
    EXPECT_EQ(Bytes(model.GetPresetName().begin(), model.GetPresetName().end()),
              Bytes(MyPreset.begin(), MyPreset.end()));
    EXPECT_EQ(model.GetTestSignal(), 0);
    EXPECT_EQ(model.GetSineFrequency(), 0);

    // Out-of-range getters answer neutrally.
    EXPECT_EQ(model.GetGain(12), 0);
    // Channel 0 is an input and has no compressor, just as channel 4 has no gate and channel 3 no
    // matrix word; the answer is a zeroed record or 0.
    EXPECT_EQ(model.GetComp(0), CompRecord{});
    EXPECT_EQ(model.GetGate(4), GateRecord{});
    EXPECT_EQ(model.GetMatrix(3), 0);
    EXPECT_EQ(model.GetPeqBand(0, 8), PeqBand{});
    EXPECT_FALSE(model.GetPeqBandBypass(-1, 0));
    EXPECT_EQ(model.GetLinkGroup(12), 0);
}

}  // namespace
