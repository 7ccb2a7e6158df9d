/*
 * Checks how the link words of the twelve channels form groups and what a setter does with a
 * group. Channels 0 to 3 are the inputs and 4 to 11 the outputs, and bits count from the first
 * channel of a side, so bit 0 means channel 0 in an input word and channel 4 in an output word.
 * The first test reads groups through GetLinkGroup. The table test calls one setter per case and
 * compares the whole image, the command sent and the curve notices kept by the host. The last test
 * repeats a setter while the host is marked as updating.
 */
#include "LUnitControl.h"
#include "RecordingHost.h"
#include "TestImage.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using testimg::DiffOffsets;
using testimg::Patch;
using Links = std::vector<std::pair<int, std::uint16_t>>;  // channel, link word

// Goes through the public setter, which also sends a command for each word, so a test that counts
// commands has to clear the host afterwards. A channel missing from the list keeps its default
// word.
void Apply(LUnitControl& model, const Links& links)
{
    for (const auto& [ch, word] : links)
        model.SetLink(ch, word);
}

struct GroupCase {
    std::string name;
    Links links;
    // Expected groups of channels 0 to 11. The values restart at 1 at index 4 because outputs
    // count their own bits; 16 at index 8 is the fifth output.
    std::array<std::uint16_t, 12> groups;
};

TEST(LinkGroups, GroupOfEveryChannel)
{
    // A channel whose word holds its own bit gets that word. Otherwise the first channel of its
    // side whose word holds the bit lends its word, and failing that the channel stands alone.
    // With words 5, 6 and 0 on channels 0 to 2, channel 2 looks for bit value 4: both 5 and 6 hold
    // it, channel 0 comes first, so the group is 5. Channel 1 finds its own bit value 2 in 6 and
    // keeps 6.
    const std::vector<GroupCase> cases = {
        {"defaults: each alone", {}, {1, 2, 4, 8, 1, 2, 4, 8, 16, 32, 64, 128}},
        {"InA leads InB", {{0, 0x0003}, {1, 0x0000}}, {3, 3, 4, 8, 1, 2, 4, 8, 16, 32, 64, 128}},
        {"InB claimed by nobody stands alone", {{0, 0x0001}, {1, 0x0000}}, {1, 2, 4, 8, 1, 2, 4, 8, 16, 32, 64, 128}},
        {"InA with word 0 stands alone", {{0, 0x0000}}, {1, 2, 4, 8, 1, 2, 4, 8, 16, 32, 64, 128}},
        {"word without own bit, no leader", {{2, 0x0001}}, {1, 2, 4, 8, 1, 2, 4, 8, 16, 32, 64, 128}},
        {"the first leader holding the bit wins",
         {{0, 0x0005}, {1, 0x0006}, {2, 0x0000}},
         {5, 6, 5, 8, 1, 2, 4, 8, 16, 32, 64, 128}},
        {"own bit set: the channel's own word", {{0, 0x0003}}, {3, 2, 4, 8, 1, 2, 4, 8, 16, 32, 64, 128}},
        {"all inputs", {{0, 0x000F}, {1, 0}, {2, 0}, {3, 0}}, {15, 15, 15, 15, 1, 2, 4, 8, 16, 32, 64, 128}},
        {"outputs 1 to 4", {{4, 0x000F}, {5, 0}, {6, 0}, {7, 0}}, {1, 2, 4, 8, 15, 15, 15, 15, 16, 32, 64, 128}},
        {"a leader in the middle", {{6, 0x00C4}, {10, 0}, {11, 0}}, {1, 2, 4, 8, 1, 2, 0xC4, 8, 16, 32, 0xC4, 0xC4}},
        {"Out8 with word 0", {{11, 0}}, {1, 2, 4, 8, 1, 2, 4, 8, 16, 32, 64, 128}},
        {"sides are apart", {{0, 0x0003}, {1, 0}, {5, 0}}, {3, 3, 4, 8, 1, 2, 4, 8, 16, 32, 64, 128}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new model, or link words set by one case would carry over into the
        // next.
        RecordingHost host;
        LUnitControl model(host);
        Apply(model, c.links);
        for (int ch = 0; ch < 12; ++ch)
            EXPECT_EQ(model.GetLinkGroup(ch), c.groups[static_cast<std::size_t>(ch)]) << "channel " << ch;
    }
}

struct GroupSetterCase {
    std::string name;
    Links links;
    std::function<void(LUnitControl&)> act;
    // The frame is 10 02 00 01, length, command, channel, values, 10 03 and a check byte. The
    // length counts command, channel and values, and the check byte equals the XOR of the length
    // and those bytes. SetGain(1, 0x0123) has length 04 for 34 01 23 01, and 04^34^01^23^01 = 13.
    // A value byte of 10 is not doubled, as the compressor case shows.
    Bytes frame;
    // True in the table for link words and channel names, false for the other setters.
    bool noCoalesce;
    std::vector<Patch> image;  // link words and the values written, over the defaults
    // Holds just the channel given to the setter, even where a whole group is stored:
    // SetPeqBand(5, ...) writes outputs 1 to 4 and yields {5}.
    std::vector<int> curveDirty;
};

// A name fills eight bytes, padded with zeros. The image case patches four of them at 94, so the
// other four are expected at their default.
const std::array<std::uint8_t, 8> Vox{'V', 'o', 'x', 0, 0, 0, 0, 0};

// Mute keeps one bit per output in the word at 1018, so muting the first four outputs gives 0F 00.
// PEQ bypass keeps one word per output from 1028 with one bit per band, so band 2 gives 04 00 in
// four words.
std::vector<GroupSetterCase> GroupSetterCases()
{
    // Input fields repeat every 78 bytes (link words at 92, 170, 248, 326) and output fields every
    // 86 (412, 498, up to 1014 for channel 11). Words are stored low byte first, so 0x0123 appears
    // as 23 01. The 0xFFFF case keeps all sixteen bits in the image, yet the gain goes to channels
    // 0 to 3 alone. Matrix, link and name setters change one channel even inside a group.
    return {
        {"InA=0003, InB=0000: SetGain(1) writes both, sends for 1",
         {{0, 0x0003}, {1, 0x0000}},
         [](LUnitControl& m) { m.SetGain(1, 0x0123); },
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x01, 0x23, 0x01, 0x10, 0x03, 0x13},
         false,
         {{92, {0x03, 0x00}}, {170, {0x00, 0x00}}, {86, {0x23, 0x01}}, {164, {0x23, 0x01}}},
         {}},
        {"the leader writes its members",
         {{0, 0x0003}, {1, 0x0000}},
         [](LUnitControl& m) { m.SetGain(0, 0x0123); },
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x00, 0x23, 0x01, 0x10, 0x03, 0x12},
         false,
         {{92, {0x03, 0x00}}, {170, {0x00, 0x00}}, {86, {0x23, 0x01}}, {164, {0x23, 0x01}}},
         {}},
        {"leaderless InB writes only InB",
         {{0, 0x0001}, {1, 0x0000}},
         [](LUnitControl& m) { m.SetGain(1, 0x0123); },
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x01, 0x23, 0x01, 0x10, 0x03, 0x13},
         false,
         {{170, {0x00, 0x00}}, {164, {0x23, 0x01}}},
         {}},
        {"InA with word 0 writes itself",
         {{0, 0x0000}},
         [](LUnitControl& m) { m.SetDelay(0, 0x0102); },
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x38, 0x00, 0x02, 0x01, 0x10, 0x03, 0x3F},
         false,
         {{92, {0x00, 0x00}}, {90, {0x02, 0x01}}},
         {}},
        {"InC without its own bit and no leader writes itself, not InB",
         {{2, 0x0001}},
         [](LUnitControl& m) { m.SetPolarity(2, 1); },
         {0x10, 0x02, 0x00, 0x01, 0x03, 0x36, 0x02, 0x01, 0x10, 0x03, 0x36},
         false,
         {{248, {0x01, 0x00}}, {244, {0x01, 0x00}}},
         {}},
        {"a member still holding its own bit writes only itself",
         {{0, 0x0003}},
         [](LUnitControl& m) { m.SetGain(1, 0x0123); },
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x01, 0x23, 0x01, 0x10, 0x03, 0x13},
         false,
         {{92, {0x03, 0x00}}, {164, {0x23, 0x01}}},
         {}},
        {"output group mute",
         {{4, 0x000F}, {5, 0}, {6, 0}, {7, 0}},
         [](LUnitControl& m) { m.SetMute(6, true); },
         {0x10, 0x02, 0x00, 0x01, 0x03, 0x35, 0x06, 0x01, 0x10, 0x03, 0x31},
         false,
         {{412, {0x0F, 0x00}}, {498, {0x00, 0x00}}, {584, {0x00, 0x00}}, {670, {0x00, 0x00}}, {1018, {0x0F, 0x00}}},
         {}},
        {"output group PEQ band and bypass bits",
         {{4, 0x000F}, {5, 0}, {6, 0}, {7, 0}},
         [](LUnitControl& m) { m.SetPeqBand(5, 2, {150, 100, 40, 1}, true); },
         {0x10, 0x02, 0x00, 0x01, 0x0A, 0x33, 0x05, 0x02, 0x96, 0x00, 0x64, 0x00, 0x28, 0x01, 0x01, 0x10, 0x03, 0xE4},
         false,
         {{412, {0x0F, 0x00}},
          {498, {0x00, 0x00}},
          {584, {0x00, 0x00}},
          {670, {0x00, 0x00}},
          {356, {0x96, 0x00, 0x64, 0x00, 0x28, 0x01}},
          {442, {0x96, 0x00, 0x64, 0x00, 0x28, 0x01}},
          {528, {0x96, 0x00, 0x64, 0x00, 0x28, 0x01}},
          {614, {0x96, 0x00, 0x64, 0x00, 0x28, 0x01}},
          {1028, {0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00}}},
         {5}},
        {"a leader in the middle: compressor",
         {{6, 0x00C4}, {10, 0}, {11, 0}},
         [](LUnitControl& m) { m.SetComp(11, {2, 3, 0x10, 0x20, 0x30}); },
         {0x10, 0x02, 0x00, 0x01, 0x0A, 0x30, 0x0B, 0x02, 0x03, 0x10, 0x00, 0x20, 0x00, 0x30, 0x00, 0x10, 0x03, 0x30},
         false,
         {{584, {0xC4, 0x00}},
          {928, {0x00, 0x00}},
          {1014, {0x00, 0x00}},
          {570, {0x02, 0x03, 0x10, 0x00, 0x20, 0x00, 0x30, 0x00}},
          {914, {0x02, 0x03, 0x10, 0x00, 0x20, 0x00, 0x30, 0x00}},
          {1000, {0x02, 0x03, 0x10, 0x00, 0x20, 0x00, 0x30, 0x00}}},
         {}},
        {"output pair high pass",
         {{4, 0x0003}, {5, 0}},
         [](LUnitControl& m) { m.SetHighPass(5, {0x20, 0, 2, 0}); },
         {0x10, 0x02, 0x00, 0x01, 0x05, 0x32, 0x05, 0x20, 0x00, 0x02, 0x10, 0x03, 0x10},
         false,
         {{412, {0x03, 0x00}}, {498, {0x00, 0x00}}, {338, {0x20, 0x00}}, {342, {0x02}}, {424, {0x20, 0x00}}, {428, {0x02}}},
         {5}},
        {"input group gate",
         {{0, 0x000F}, {1, 0}, {2, 0}, {3, 0}},
         [](LUnitControl& m) { m.SetGate(3, {1, 2, 3, 4}); },
         {0x10, 0x02, 0x00, 0x01, 0x0A, 0x3E, 0x03, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x10, 0x03, 0x33},
         false,
         {{92, {0x0F, 0x00}},
          {170, {0x00, 0x00}},
          {248, {0x00, 0x00}},
          {326, {0x00, 0x00}},
          {24, {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00}},
          {102, {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00}},
          {180, {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00}},
          {258, {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00}}},
         {}},
        {"bits beyond the side are ignored",
         {{0, 0xFFFF}, {1, 0}, {2, 0}, {3, 0}},
         [](LUnitControl& m) { m.SetGain(2, 0x0011); },
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x02, 0x11, 0x00, 0x10, 0x03, 0x23},
         false,
         {{92, {0xFF, 0xFF}},
          {170, {0x00, 0x00}},
          {248, {0x00, 0x00}},
          {326, {0x00, 0x00}},
          {86, {0x11, 0x00}},
          {164, {0x11, 0x00}},
          {242, {0x11, 0x00}},
          {320, {0x11, 0x00}}},
         {}},
        {"an output group never writes inputs",
         {{4, 0x0003}, {5, 0}},
         [](LUnitControl& m) { m.SetGain(5, 0x0123); },
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x05, 0x23, 0x01, 0x10, 0x03, 0x17},
         false,
         {{412, {0x03, 0x00}}, {498, {0x00, 0x00}}, {406, {0x23, 0x01}}, {492, {0x23, 0x01}}},
         {}},
        {"matrix only the given channel",
         {{4, 0x0003}, {5, 0}},
         [](LUnitControl& m) { m.SetMatrix(5, 0x000C); },
         {0x10, 0x02, 0x00, 0x01, 0x03, 0x3A, 0x05, 0x0C, 0x10, 0x03, 0x30},
         false,
         {{412, {0x03, 0x00}}, {498, {0x00, 0x00}}, {422, {0x0C, 0x00}}},
         {}},
        {"link only the given channel",
         {{4, 0x0003}, {5, 0}},
         [](LUnitControl& m) { m.SetLink(4, 0x0001); },
         {0x10, 0x02, 0x00, 0x01, 0x03, 0x3B, 0x04, 0x01, 0x10, 0x03, 0x3D},
         true,
         {{412, {0x01, 0x00}}, {498, {0x00, 0x00}}},
         {}},
        {"channel name only the given channel",
         {{0, 0x0003}, {1, 0}},
         [](LUnitControl& m) { m.SetChannelName(1, Vox); },
         {0x10, 0x02, 0x00, 0x01, 0x0A, 0x3D, 0x01, 0x56, 0x6F, 0x78, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x03, 0x77},
         true,
         {{92, {0x03, 0x00}}, {170, {0x00, 0x00}}, {94, {'V', 'o', 'x', 0x00}}},
         {}},
    };
}

TEST(LinkGroups, SettersWriteTheGroupAndSendForTheChannel)
{
    for (const GroupSetterCase& c : GroupSetterCases()) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        LUnitControl model(host);
        Apply(model, c.links);
        // Drops the link commands sent by Apply, which would otherwise be counted below.
        host.Clear();
        c.act(model);
        // Comparing the whole image also catches a write outside the group. An empty list of
        // offsets means a match; on failure the list shows which bytes differ.
        EXPECT_EQ(DiffOffsets(model.Image(), testimg::Patched(testimg::Default(), c.image)),
                  std::vector<std::size_t>{});
        // One command stands for the whole group and names the given channel; the members change
        // in the image without commands of their own. The check is fatal because sent[0] does not
        // exist in an empty list.
        ASSERT_EQ(host.sent.size(), 1u);
        EXPECT_EQ(host.sent[0].frame, c.frame);
        EXPECT_EQ(host.sent[0].noCoalesce, c.noCoalesce);
        EXPECT_EQ(host.curveDirty, c.curveDirty);
    }
}

TEST(LinkGroups, RefreshingStoresTheGroupAndRedrawsButSendsNothing)
{
    RecordingHost host;
    LUnitControl model(host);
    Apply(model, {{0, 0x0003}, {1, 0x0000}});
    host.Clear();
    host.updating = true;
    // InA's word 3 takes in InB, whose word is 0, so both store the band: 100, 90, 80, 3 become 64
    // 00 5A 00 50 03 at 32 and at 32 + 78 = 110. The final true sets bit 0 in the bypass words at
    // 1020 and 1022. Only channel 1, the one given, is reported for redrawing.
    model.SetPeqBand(1, 0, {100, 90, 80, 3}, true);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(host.curveDirty, std::vector<int>{1});
    EXPECT_EQ(DiffOffsets(model.Image(), testimg::Patched(testimg::Default(),
                                                          {{92, {0x03, 0x00}},
                                                           {170, {0x00, 0x00}},
                                                           {32, {0x64, 0x00, 0x5A, 0x00, 0x50, 0x03}},
                                                           {110, {0x64, 0x00, 0x5A, 0x00, 0x50, 0x03}},
                                                           {1020, {0x01, 0x00, 0x01, 0x00}}})),
              std::vector<std::size_t>{});
}

}  // namespace
