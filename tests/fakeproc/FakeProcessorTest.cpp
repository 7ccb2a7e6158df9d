// The fake processor driven directly, through a link that records its writes:
// exact reply bytes, what every command does to its state, and bad input.
#include "Commands.h"
#include "FakeProcessor.h"
#include "ParameterImage.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using fakeproc::FakeProcessor;

namespace {

// Receive answers before it returns, so the writes can be taken at once. Take empties the record,
// which keeps the replies of one exchange out of the next.
Bytes Exchange(FakeProcessor& fake, RecordingLink& link, const Bytes& frame)
{
    fake.Receive(frame, link);
    return link.Take();
}

Bytes Exchange(FakeProcessor& fake, RecordingLink& link, const LCmd& cmd)
{
    return Exchange(fake, link, EncodeFrame(cmd, FrameModeFramed));
}

// The length byte, fifth in the frame, counts the code and its data, here 1. The last byte is the
// XOR of all bytes before it: in this frame they cancel out to 00, and for the hello reply they
// give 11.
const Bytes kAck{0x10, 0x02, 0x01, 0x00, 0x01, 0x01, 0x10, 0x03, 0x00};

// N is given by the caller and the array must hold N characters plus the terminator, so a literal
// of the wrong length does not compile. Padding has to be written out: "Sub L" needs three \0 to
// make 8.
template <std::size_t N>
std::span<const std::uint8_t, N> Chars(const char (&text)[N + 1])
{
    return std::span<const std::uint8_t, N>(reinterpret_cast<const std::uint8_t*>(text), N);
}

// Returns a copy. The range is not checked, so at + n must stay within the image.
Bytes Slice(const ImageBytes& image, std::size_t at, std::size_t n)
{
    return Bytes(image.begin() + static_cast<std::ptrdiff_t>(at), image.begin() + static_cast<std::ptrdiff_t>(at + n));
}

}  // namespace

TEST(FakeProcessor, AnswersQueriesWithExactFrames)
{
    struct Case {
        const char* what;
        Bytes command;
        Bytes reply;
    };
    // An empty reply means that nothing may be written. The lengths can be worked out: 0x1F for
    // the flags is the code and 30 slots, 0x34 for a parameter block is the code, the block number
    // and 50 bytes. A 0x10 inside a frame is not doubled, as the hello reply shows, so the bytes
    // 10 03 alone do not tell where a frame ends. Block 21 starts at image offset 1050, after the
    // 21 blocks that a preset holds.
    const std::vector<Case> cases = {
        {"hello", EncodeFrame(CM_QDR_CMD(1, CMD_HELLO)), {0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x11}},
        {"hello to another ID is not answered", EncodeFrame(CM_QDR_CMD(9, CMD_HELLO)), {}},
        {"keep-alive", EncodeFrame(CM_QDR_CMD(1, CMD_KEEPALIVE)), kAck},
        {"identity", EncodeFrame(CM_QDR_CMD(1, CMD_IDENTITY)),
         {0x10, 0x02, 0x01, 0x00, 0x0E, 0x13, 0x5A, 0x41, 0x4E, 0x20, 0x56, 0x30, 0x31, 0x30, 0x20, 0x46, 0x41, 0x4B,
          0x45, 0x10, 0x03, 0x26}},
        {"current preset", EncodeFrame(CM_QDR_CMD(1, CMD_CURRENT_PRESET)),
         {0x10, 0x02, 0x01, 0x00, 0x02, 0x14, 0x00, 0x10, 0x03, 0x16}},
        {"lock status", EncodeFrame(CM_QDR_CMD(1, CMD_LOCK_STATUS)),
         {0x10, 0x02, 0x01, 0x00, 0x07, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x03, 0x2B}},
        {"preset flags", EncodeFrame(CM_QDR_CMD(1, CMD_PRESET_FLAGS)),
         Cat({{0x10, 0x02, 0x01, 0x00, 0x1F, 0x22}, Zeros(30), {0x10, 0x03, 0x3D}})},
        {"system block", EncodeFrame(CM_QDR_READ_EEPROM(1, 0, 18)),
         {0x10, 0x02, 0x01, 0x00, 0x13, 0x19, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB,
          0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1, 0x10, 0x03, 0x0B}},
        {"system block read past its end gives 0", EncodeFrame(CM_QDR_READ_EEPROM(1, 16, 4)),
         {0x10, 0x02, 0x01, 0x00, 0x05, 0x19, 0xB0, 0xB1, 0x00, 0x00, 0x10, 0x03, 0x1D}},
        {"system block read of 0 bytes", EncodeFrame(CM_QDR_READ_EEPROM(1, 0, 0)),
         {0x10, 0x02, 0x01, 0x00, 0x01, 0x19, 0x10, 0x03, 0x18}},
        {"name of an empty slot", EncodeFrame(CM_QDR_CMD(1, CMD_READ_PRESET_NAME, 0)),
         {0x10, 0x02, 0x01, 0x00, 0x10, 0x29, 0x00, 0x44, 0x65, 0x66, 0x61, 0x75, 0x6C, 0x74, 0x20, 0x50, 0x72, 0x65,
          0x73, 0x65, 0x74, 0x10, 0x03, 0x77}},
        {"last parameter block", EncodeFrame(CM_QDR_CMD(1, CMD_READ_PARAM_BLOCK, 21)),
         Cat({{0x10, 0x02, 0x01, 0x00, 0x34, 0x24, 0x15}, Zeros(50), {0x10, 0x03, 0x05}})},
        {"wrong password", EncodeFrame(CM_QDR_PASS_SUBMIT(1, 0, Chars<4>("9999"))),
         {0x10, 0x02, 0x01, 0x00, 0x03, 0x2D, 0x00, 0x00, 0x10, 0x03, 0x2E}},
        {"select preset", EncodeFrame(CM_QDR_CMD(1, CMD_SELECT_PRESET, 3)), kAck},
        {"download block", EncodeFrame(CM_QDR_DOWNLOAD(1, 0, 3, 50, Zeros(50))),
         {0x10, 0x02, 0x01, 0x00, 0x02, 0x25, 0x03, 0x10, 0x03, 0x24}},
        {"goodbye is not answered", EncodeFrame(CM_QDR_CMD(1, CMD_GOODBYE)), {}},
        {"MCU reset is not answered", EncodeFrame(CM_QDR_MCU_RESET(1)), {}},
    };
    for (const Case& c : cases) {
        // A new processor per case, so that a reply depends on the initial state and not on the
        // order of the table.
        FakeProcessor fake;
        RecordingLink link;
        EXPECT_EQ(Exchange(fake, link, c.command), c.reply) << c.what;
        // A frame is recorded whether or not it gets an answer.
        EXPECT_EQ(fake.Received(), std::vector<Bytes>{c.command}) << c.what;
    }
}

TEST(FakeProcessor, LevelsMoveFromPollToPoll)
{
    FakeProcessor fake;
    RecordingLink link;
    const Bytes poll = EncodeFrame(CM_QDR_CMD(1, CMD_LEVELS));
    // Channel i reads 2^-((poll + i) mod 8): 80 3F 00 is 1.0, 00 3F 00 is 0.5 ...
    EXPECT_EQ(Exchange(fake, link, poll),
              (Bytes{0x10, 0x02, 0x01, 0x00, 0x26, 0x40, 0x80, 0x3F, 0x00, 0x00, 0x3F, 0x00, 0x80, 0x3E, 0x00, 0x00,
                     0x3E, 0x00, 0x80, 0x3D, 0x00, 0x00, 0x3D, 0x00, 0x80, 0x3C, 0x00, 0x00, 0x3C, 0x00, 0x80, 0x3F,
                     0x00, 0x00, 0x3F, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x3E, 0x00, 0x01, 0x10, 0x03, 0x67}));
    // All channels have moved one step: the first now reads 0.5, and the eighth is back at 1.0
    // since (1 + 7) mod 8 is 0. The byte after the levels goes from 01 to 02.
    EXPECT_EQ(Exchange(fake, link, poll),
              (Bytes{0x10, 0x02, 0x01, 0x00, 0x26, 0x40, 0x00, 0x3F, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x3E, 0x00, 0x80,
                     0x3D, 0x00, 0x00, 0x3D, 0x00, 0x80, 0x3C, 0x00, 0x00, 0x3C, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x3F,
                     0x00, 0x80, 0x3E, 0x00, 0x00, 0x3E, 0x00, 0x80, 0x3D, 0x00, 0x02, 0x10, 0x03, 0x66}));
    EXPECT_EQ(fake.LevelPolls(), 2);
}

TEST(FakeProcessor, ParameterCommandsLandInTheImage)
{
    using Patch = std::pair<std::size_t, Bytes>;
    struct Case {
        const char* what;
        Bytes command;
        std::vector<Patch> patches;  // image offset and the bytes found there afterwards
    };
    // Words are stored low byte first. Input records lie 78 bytes apart and output records 86, so
    // the routing of Out6 is at 336 + 5 * 86 = 766. Mute and EQ bypass have one word for the
    // inputs and one for the outputs, with bits counted within the side: Out2 is channel 5 and
    // sets bit 1. Band bypass has a word per channel from 1020 on, with a bit per band: Out7 is
    // channel 10, so band 8 sets 0x0100 at 1040. An empty patch list means that the image must
    // stay at its defaults.
    const std::vector<Case> cases = {
        {"gain Out1", EncodeFrame(CM_QDR_GAIN(1, 4, 0x0190)), {{406, {0x90, 0x01}}}},
        {"delay InA", EncodeFrame(CM_QDR_DELAY(1, 0, 0x1234)), {{90, {0x34, 0x12}}}},
        {"polarity Out8", EncodeFrame(CM_QDR_POLARITY(1, 11, 1)), {{1010, {0x01, 0x00}}}},
        {"mute InC", EncodeFrame(CM_QDR_MUTE(1, 2, 1)), {{1016, {0x04, 0x00}}}},
        {"mute Out2", EncodeFrame(CM_QDR_MUTE(1, 5, 1)), {{1018, {0x02, 0x00}}}},
        {"PEQ InB band 3 bypassed", EncodeFrame(CM_QDR_PEQ(1, 1, 3, PeqBand{0x82, 0x64, 0x10, 2}, 1)),
         {{128, {0x82, 0x00, 0x64, 0x00, 0x10, 0x02}}, {1022, {0x08, 0x00}}}},
        {"PEQ Out7 band 8 bypassed", EncodeFrame(CM_QDR_PEQ(1, 10, 8, PeqBand{0x64, 0x12C, 0x64, 4}, 1)),
         {{908, {0x64, 0x00, 0x2C, 0x01, 0x64, 0x04}}, {1040, {0x00, 0x01}}}},
        {"high pass Out3", EncodeFrame(CM_QDR_HIGH_PASS(1, 6, 0x0050, 5)), {{510, {0x50, 0x00}}, {514, {0x05}}}},
        {"low pass InA", EncodeFrame(CM_QDR_LOW_PASS(1, 0, 0x0100, 7)), {{82, {0x00, 0x01}}, {85, {0x07}}}},
        {"compressor Out4", EncodeFrame(CM_QDR_COMP(1, 7, CompRecord{3, 6, 0x0102, 0x0304, 0x0506})),
         {{656, {0x03, 0x06, 0x02, 0x01, 0x04, 0x03, 0x06, 0x05}}}},
        {"gate InD", EncodeFrame(CM_QDR_GATE(1, 3, GateRecord{0x11, 0x22, 0x33, 0x44})),
         {{258, {0x11, 0x00, 0x22, 0x00, 0x33, 0x00, 0x44, 0x00}}}},
        {"matrix Out6", EncodeFrame(CM_QDR_MATRIX(1, 9, 0x000F)), {{766, {0x0F, 0x00}}}},
        {"link InB", EncodeFrame(CM_QDR_CMD(1, CMD_LINK, 1, 0x03)), {{170, {0x03, 0x00}}}},
        {"EQ bypass Out7", EncodeFrame(CM_QDR_CMD(1, CMD_EQ_BYPASS, 10, 1)), {{1052, {0x40, 0x00}}}},
        {"EQ bypass InD", EncodeFrame(CM_QDR_CMD(1, CMD_EQ_BYPASS, 3, 1)), {{1050, {0x08, 0x00}}}},
        {"channel name Out5", EncodeFrame(CM_QDR_CHANNEL_NAME(1, 8, Chars<8>("Sub L\0\0\0"))),
         {{672, {0x53, 0x75, 0x62, 0x20, 0x4C, 0x00, 0x00, 0x00}}}},
        {"delay unit", EncodeFrame(CM_QDR_DELAYUNIT(1, 2)), {{1048, {0x02, 0x00}}}},
        {"work mode", EncodeFrame(CM_QDR_WORK_MODE(1, 3, 17)), {{1044, {0x03, 0x00, 0x11, 0x00}}}},
        {"preset name", EncodeFrame(CM_QDR_PRESETNAME(1, Chars<14>("My Preset 0001"))),
         {{2, {0x4D, 0x79, 0x20, 0x50, 0x72, 0x65, 0x73, 0x65, 0x74, 0x20, 0x30, 0x30, 0x30, 0x31}}}},
        {"gain of channel 12 changes nothing", EncodeFrame(CM_QDR_GAIN(1, 12, 0x0190)), {}},
        {"compressor on an input changes nothing", EncodeFrame(CM_QDR_COMP(1, 2, CompRecord{3, 6, 1, 2, 3})), {}},
        {"gate on an output changes nothing", EncodeFrame(CM_QDR_GATE(1, 4, GateRecord{1, 2, 3, 4})), {}},
        {"input band 8 does not exist", EncodeFrame(CM_QDR_PEQ(1, 0, 8, PeqBand{1, 2, 3, 4}, 1)), {}},
        {"matrix on an input changes nothing", EncodeFrame(CM_QDR_MATRIX(1, 0, 0x000F)), {}},
        {"keep-alive changes nothing", EncodeFrame(CM_QDR_CMD(1, CMD_KEEPALIVE)), {}},
    };
    for (const Case& c : cases) {
        FakeProcessor fake;
        RecordingLink link;
        // The acknowledgement does not tell whether the command was applied: those that change
        // nothing get it too.
        EXPECT_EQ(Exchange(fake, link, c.command), kAck) << c.what;
        // The whole image is compared and not just the patched bytes, so a write that also lands
        // elsewhere fails the case.
        ImageBytes expected = DefaultImage();
        for (const auto& [at, bytes] : c.patches)
            std::copy(bytes.begin(), bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(at));
        EXPECT_EQ(fake.Image(), expected) << c.what;
    }
}

// A link word on one channel names the members of its group, one bit per channel of the same side.
// That is why 0x03 means InA and InB on channel 0 but Out1 and Out2 on channel 4.
TEST(FakeProcessor, ChannelSettingsFollowTheLinkGroup)
{
    FakeProcessor fake;
    RecordingLink link;
    Exchange(fake, link, CM_QDR_CMD(1, CMD_LINK, 0, 0x03));  // InA leads InA + InB
    // The word of the second member is cleared, so the group is held by the leader's word alone.
    Exchange(fake, link, CM_QDR_CMD(1, CMD_LINK, 1, 0x00));
    Exchange(fake, link, CM_QDR_CMD(1, CMD_LINK, 2, 0x00));  // InC: no leader holds it, so alone
    Exchange(fake, link, CM_QDR_CMD(1, CMD_LINK, 4, 0x03));  // Out1 leads Out1 + Out2
    Exchange(fake, link, CM_QDR_CMD(1, CMD_LINK, 5, 0x00));
    // Sent to InB, which does not lead: the gain has to reach InA as well, so any member can set
    // the group.
    Exchange(fake, link, CM_QDR_GAIN(1, 1, 0x0190));
    Exchange(fake, link, CM_QDR_GAIN(1, 2, 0x0064));
    Exchange(fake, link, CM_QDR_GAIN(1, 5, 0x00C8));
    // Out2 is in a group with Out1, yet this must change Out2 alone.
    Exchange(fake, link, CM_QDR_MATRIX(1, 5, 0x000F));

    const ImageBytes image = fake.Image();
    EXPECT_EQ(Slice(image, 86, 2), (Bytes{0x90, 0x01}));   // InA
    EXPECT_EQ(Slice(image, 164, 2), (Bytes{0x90, 0x01}));  // InB
    EXPECT_EQ(Slice(image, 242, 2), (Bytes{0x64, 0x00}));  // InC
    // 0x0118 is the initial gain, so neither the group's value nor InC's has reached InD.
    EXPECT_EQ(Slice(image, 320, 2), (Bytes{0x18, 0x01}));  // InD untouched
    EXPECT_EQ(Slice(image, 406, 2), (Bytes{0xC8, 0x00}));  // Out1
    EXPECT_EQ(Slice(image, 492, 2), (Bytes{0xC8, 0x00}));  // Out2
    // Routing belongs to the one channel even inside a group.
    EXPECT_EQ(Slice(image, 336, 2), (Bytes{0x01, 0x00}));
    // Out2 has the new routing, while Out1 above still has its initial 0x0001.
    EXPECT_EQ(Slice(image, 422, 2), (Bytes{0x0F, 0x00}));
}

TEST(FakeProcessor, CopiesAChannelButNotItsNameRoutingOrLink)
{
    FakeProcessor fake;
    RecordingLink link;
    // Out1, channel 4, gets values that differ from the initial ones, so that a setting the copy
    // leaves out shows up in Out2. Name and routing are changed too, to prove that they stay
    // behind.
    Exchange(fake, link, CM_QDR_PEQ(1, 4, 2, PeqBand{0x70, 0x0100, 0x20, 1}, 1));
    Exchange(fake, link, CM_QDR_COMP(1, 4, CompRecord{15, 12, 0x10, 0x20, 0x30}));
    Exchange(fake, link, CM_QDR_GAIN(1, 4, 0x00C8));
    Exchange(fake, link, CM_QDR_POLARITY(1, 4, 1));
    Exchange(fake, link, CM_QDR_DELAY(1, 4, 0x0300));
    Exchange(fake, link, CM_QDR_HIGH_PASS(1, 4, 0x0040, 3));
    Exchange(fake, link, CM_QDR_MUTE(1, 4, 1));
    Exchange(fake, link, CM_QDR_CMD(1, CMD_EQ_BYPASS, 4, 1));
    Exchange(fake, link, CM_QDR_CHANNEL_NAME(1, 4, Chars<8>("Copied\0\0")));
    Exchange(fake, link, CM_QDR_MATRIX(1, 4, 0x000F));
    EXPECT_EQ(Exchange(fake, link, CM_QDR_CMD(1, CMD_COPY_CHANNEL, 4, 5)), kAck);

    const ImageBytes image = fake.Image();
    EXPECT_EQ(Slice(image, 414, 8), (Bytes{0x4F, 0x75, 0x74, 0x32, 0x00, 0x00, 0x00, 0x00}));  // name kept
    EXPECT_EQ(Slice(image, 422, 2), (Bytes{0x02, 0x00}));                                      // routing kept
    // High pass 0x0040, low pass 0x012C, then their two types 3 and 0. The low pass was not set
    // here, so its initial value is what gets copied.
    EXPECT_EQ(Slice(image, 424, 6), (Bytes{0x40, 0x00, 0x2C, 0x01, 0x03, 0x00}));              // cut filters
    EXPECT_EQ(Slice(image, 442, 6), (Bytes{0x70, 0x00, 0x00, 0x01, 0x20, 0x01}));              // band 2
    // Eight bytes of compressor, then gain 0x00C8, polarity 1 and delay 0x0300.
    EXPECT_EQ(Slice(image, 484, 14),
              (Bytes{0x0F, 0x0C, 0x10, 0x00, 0x20, 0x00, 0x30, 0x00, 0xC8, 0x00, 0x01, 0x00, 0x00, 0x03}));
    EXPECT_EQ(Slice(image, 498, 2), (Bytes{0x02, 0x00}));   // link kept
    // These bits lie outside the channel records, so the copy has to carry them over separately,
    // from bit 0 to bit 1.
    EXPECT_EQ(Slice(image, 1018, 2), (Bytes{0x03, 0x00}));  // mute bits of Out1 and Out2
    // Band 2 is bypassed, hence bit 2.
    EXPECT_EQ(Slice(image, 1030, 2), (Bytes{0x04, 0x00}));  // Out2 band-bypass word
    EXPECT_EQ(Slice(image, 1052, 2), (Bytes{0x03, 0x00}));  // EQ-bypass bits
    // The 74 bytes are an output record of 86 without the 8 of the name and 2 each for routing and
    // link. 424 - 338 is the 86 bytes from one output to the next.
    EXPECT_EQ(Slice(image, 424, 74), Slice(image, 338, 74));

    // Across sides or off the channel range nothing moves.
    for (const auto& [s, d] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{4, 12}, std::pair{12, 4}}) {
        EXPECT_EQ(Exchange(fake, link, CM_QDR_CMD(1, CMD_COPY_CHANNEL, static_cast<std::uint8_t>(s),
                                                  static_cast<std::uint8_t>(d))),
                  kAck);
        // Compared with the image after the good copy, so a refused one may not undo or repeat a
        // part of it.
        EXPECT_EQ(fake.Image(), image) << s << " -> " << d;
    }
}

// The three writes end at the last byte, run across the end and start beyond it.
TEST(FakeProcessor, WritesTheSystemBlockOnlyWithinItsEighteenBytes)
{
    FakeProcessor fake;
    RecordingLink link;
    const Bytes data{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21};
    // 17 bytes from address 1 fill the block exactly to its end; byte 0 keeps its 0xA0.
    EXPECT_EQ(Exchange(fake, link, CM_QDR_WRITE_EEPROM(1, 1, 17, data)), kAck);
    // Two of the four bytes fit, at 16 and 17, and replace what the first write put there.
    EXPECT_EQ(Exchange(fake, link, CM_QDR_WRITE_EEPROM(1, 16, 4, Bytes{0xC0, 0xC1, 0xC2, 0xC3})), kAck);
    // If the high address byte were dropped, this would land at 0 and 1, and the 0xA0 would be
    // gone.
    EXPECT_EQ(Exchange(fake, link, CM_QDR_WRITE_EEPROM(1, 0x0100, 2, Bytes{0xEE, 0xEE})), kAck);
    const fakeproc::SystemBytes expected{0xA0, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                         0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0xC0, 0xC1};
    EXPECT_EQ(fake.SystemBlock(), expected);
}

TEST(FakeProcessor, DownloadedPresetReadsBackBlockByBlock)
{
    FakeProcessor fake;
    RecordingLink link;
    // A slot is 21 blocks of 50 bytes, 1050 in all. The highest value is 20 * 7 + 49 = 189, so the
    // pattern does not wrap around.
    for (std::uint8_t b = 0; b < 21; ++b) {
        Bytes data(50);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(b * 7 + i);
        // Byte 0 of block 0 is the mark of a used slot. With the pattern's 0 there the preset
        // would be stored but not flagged.
        if (b == 0)
            data[0] = 0xFF;
        const Bytes reply = Exchange(fake, link, CM_QDR_DOWNLOAD(1, 6, b, 50, data));
        ASSERT_EQ(reply.size(), 10u);
        EXPECT_EQ(reply[5], 0x25);
        EXPECT_EQ(reply[6], b);
    }
    // Out of range: answered, nothing stored.
    Exchange(fake, link, CM_QDR_DOWNLOAD(1, 6, 21, 50, Bytes(50, 0xEE)));
    // There are 30 slots, 0 to 29, so index 30 is the first one outside.
    Exchange(fake, link, CM_QDR_DOWNLOAD(1, 30, 0, 50, Bytes(50, 0xEE)));

    // Slot() and the select command take the preset number, from 1, while the download and the
    // flags count from 0: index 6 and preset 7 are the same slot.
    const fakeproc::SlotBytes slot = fake.Slot(7);
    EXPECT_EQ(slot[0], 0xFF);
    EXPECT_EQ(slot[1], 0x01);
    EXPECT_EQ(slot[50], 0x07);     // block 1 byte 0
    EXPECT_EQ(slot[1049], 0xBD);   // block 20 byte 49: 140 + 49
    EXPECT_EQ(fake.PresetFlags()[6], 0xFF);
    EXPECT_EQ(fake.PresetFlags()[5], 0x00);

    // The read command carries just a block number, so the preset has to be selected first;
    // otherwise the blocks come back as zeros.
    Exchange(fake, link, CM_QDR_CMD(1, CMD_SELECT_PRESET, 7));
    EXPECT_EQ(fake.SelectedPreset(), 7);
    Bytes readBack;
    for (std::uint8_t b = 0; b < 21; ++b) {
        const Bytes reply = Exchange(fake, link, CM_QDR_CMD(1, CMD_READ_PRESET_BLOCK, b));
        // Five bytes up to the length, code, block number, 50 data bytes, the end 10 03 and the
        // check byte. The data is therefore at 7 to 56.
        ASSERT_EQ(reply.size(), 60u);
        EXPECT_EQ(reply[5], 0x28);
        EXPECT_EQ(reply[6], b);
        readBack.insert(readBack.end(), reply.begin() + 7, reply.begin() + 57);
    }
    EXPECT_EQ(readBack, Bytes(slot.begin(), slot.end()));
}

TEST(FakeProcessor, LockAndPassword)
{
    FakeProcessor fake;
    RecordingLink link;
    // Setting the lock also sets the password, so no earlier one has to be known here.
    EXPECT_EQ(Exchange(fake, link, CM_QDR_SET_LOCK(1, Chars<4>("1234"))), kAck);
    EXPECT_EQ(Exchange(fake, link, CM_QDR_CMD(1, CMD_LOCK_STATUS)),
              (Bytes{0x10, 0x02, 0x01, 0x00, 0x07, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x10, 0x03, 0x2A}));
    // The right digits in the wrong order: the comparison must go by position.
    EXPECT_EQ(Exchange(fake, link, CM_QDR_PASS_SUBMIT(1, 0, Chars<4>("1243"))),
              (Bytes{0x10, 0x02, 0x01, 0x00, 0x03, 0x2D, 0x00, 0x00, 0x10, 0x03, 0x2E}));
    EXPECT_TRUE(fake.Locked());
    // The last data byte turns to 1, and the lock opens with this same command.
    EXPECT_EQ(Exchange(fake, link, CM_QDR_PASS_SUBMIT(1, 0, Chars<4>("1234"))),
              (Bytes{0x10, 0x02, 0x01, 0x00, 0x03, 0x2D, 0x00, 0x01, 0x10, 0x03, 0x2F}));
    EXPECT_FALSE(fake.Locked());
}

TEST(FakeProcessor, ShortPayloadIsAcknowledgedAndChangesNothing)
{
    // Each payload is one byte short of its layout; applied, it would change
    // something (preset 5, channel 5, a lock, ...).
    const std::vector<std::pair<std::uint8_t, Bytes>> cases = {
        {0x15, {}},           {0x19, Bytes(2, 5)},   {0x1A, {0x00, 0x00, 0x02, 0x05}},
        {0x20, {}},           {0x21, {}},            {0x24, {}},
        {0x25, Bytes(51, 5)}, {0x26, Bytes(13, 5)},  {0x27, {}},
        {0x28, {}},           {0x29, {}},            {0x2A, {5}},
        {0x2D, Bytes(4, 5)},  {0x2F, Bytes(3, 5)},   {0x30, Bytes(8, 5)},
        {0x31, Bytes(3, 5)},  {0x32, Bytes(3, 5)},   {0x33, Bytes(8, 5)},
        {0x34, Bytes(2, 5)},  {0x35, {5}},           {0x36, {5}},
        {0x38, Bytes(2, 5)},  {0x39, {5}},           {0x3A, {5}},
        {0x3B, {5}},          {0x3C, {5}},           {0x3D, Bytes(8, 5)},
        {0x3E, Bytes(8, 5)},
    };
    // Run for each code on a new processor, so that damage done by one short payload cannot hide
    // in the next case.
    for (const auto& [code, payload] : cases) {
        FakeProcessor fake;
        RecordingLink link;
        // Afterwards slot 2 is marked and preset 2 is current, so a recall, store or factory reset
        // that went through would be seen.
        fake.Receive(EncodeFrame(CM_QDR_CMD(1, CMD_STORE_PRESET, 2)), link);  // something to overwrite
        // Drops the acknowledgement of the store; otherwise it would stand in front of the reply
        // under test.
        link.Take();
        // Built from the bare code and payload, so that the payload can be shorter than its
        // command needs.
        const Bytes frame = RawCommand(1, code, payload);
        // The cast prints the code as a number; a uint8_t would come out as a character.
        EXPECT_EQ(Exchange(fake, link, frame), kAck) << int(code);
        EXPECT_EQ(fake.Image(), DefaultImage()) << int(code);
        EXPECT_EQ(fake.Slot(2)[0], 0xFF) << int(code);
        // Most payloads are filled with 5, so a store that went through would mark slot 5.
        EXPECT_EQ(fake.Slot(5)[0], 0x00) << int(code);
        EXPECT_EQ(fake.CurrentPreset(), 2) << int(code);
        EXPECT_EQ(fake.SelectedPreset(), 0) << int(code);
        EXPECT_FALSE(fake.Locked()) << int(code);
        // The short write has address 0, a count of 2 and one data byte; storing that byte would
        // turn 0xA0 into 0x05.
        EXPECT_EQ(fake.SystemBlock()[0], 0xA0) << int(code);
        EXPECT_EQ(fake.Received().back(), frame) << int(code);
    }
}

TEST(FakeProcessor, IgnoresUnknownCodesAndBrokenFrames)
{
    FakeProcessor fake;
    RecordingLink link;
    // A well-formed frame with a code that has no meaning: it gets no reply, but does not count as
    // rejected.
    const Bytes unknown = RawCommand(1, 0x7E, {1, 2, 3});
    Bytes badCheck = EncodeFrame(CM_QDR_GAIN(1, 4, 0x0190));
    // Flipping all bits makes the check byte wrong whatever it was.
    badCheck.back() ^= 0xFF;
    Bytes badEnd = EncodeFrame(CM_QDR_GAIN(1, 4, 0x0190));
    // The second byte from the end is the 0x03 that closes the frame.
    badEnd[badEnd.size() - 2] = 0x04;
    const Bytes ack = RawCommand(1, 0x01, {});  // the processor's own reply code, not a command

    for (const Bytes& frame : {unknown, badCheck, badEnd, ack})
        EXPECT_EQ(Exchange(fake, link, frame), Bytes{});
    // Broken frames are recorded as well, in the order they came.
    EXPECT_EQ(fake.Received(), (std::vector<Bytes>{unknown, badCheck, badEnd, ack}));
    // The two damaged frames. The unknown code and the stray acknowledgement are sound frames and
    // are not counted.
    EXPECT_EQ(fake.Rejected(), 2u);
    EXPECT_EQ(fake.Image(), DefaultImage());
}

TEST(FakeProcessor, AnswersOnlyFramesForItsOwnId)
{
    FakeProcessor fake;
    fake.SetDeviceId(5);
    RecordingLink link;
    const Bytes toOne = EncodeFrame(CM_QDR_CMD(1, CMD_HELLO), FrameModeFramed);
    // A command that would change the image, since a missing reply alone does not prove that it
    // was ignored.
    const Bytes gainToOne = EncodeFrame(CM_QDR_GAIN(1, 4, 0x0190));
    EXPECT_EQ(Exchange(fake, link, toOne), Bytes{});
    EXPECT_EQ(Exchange(fake, link, gainToOne), Bytes{});
    EXPECT_EQ(fake.Image(), DefaultImage());
    // The hello answered from ID 5.
    EXPECT_EQ(Exchange(fake, link, CM_QDR_CMD(5, CMD_HELLO)),
              (Bytes{0x10, 0x02, 0x05, 0x00, 0x01, 0x10, 0x10, 0x03, 0x15}));
    EXPECT_EQ(fake.Received().size(), 3u);
    // A frame for another ID is recorded but is not an error.
    EXPECT_EQ(fake.Rejected(), 0u);
}

TEST(FakeProcessor, FaultsShapeTheWrites)
{
    const Bytes hello = EncodeFrame(CM_QDR_CMD(1, CMD_HELLO));
    const Bytes helloReply{0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x11};

    FakeProcessor fake;
    RecordingLink link;
    fakeproc::Faults faults;
    // One byte per write, so that a reader has to put the frame together from pieces.
    faults.writeChunk = 1;
    faults.replyDelay = std::chrono::milliseconds(250);
    // The second byte equals the first byte of a frame, so the garbage ends in a false start right
    // before the real one.
    faults.garbage = {0x55, 0x10};
    faults.duplicateReplies = true;
    fake.SetFaults(faults);
    fake.Receive(hello, link);
    // The reply goes out twice, each time with its 2 bytes of garbage in front: 2 * (2 + 9) = 22
    // writes of one byte.
    ASSERT_EQ(link.writes.size(), 2u * (2 + helloReply.size()));
    for (const Bytes& w : link.writes)
        EXPECT_EQ(w.size(), 1u);
    EXPECT_EQ(link.All(), Cat({{0x55, 0x10}, helloReply, {0x55, 0x10}, helloReply}));
    // One pause for the pair; the duplicate follows without a second delay.
    EXPECT_EQ(link.pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(250)});
    EXPECT_FALSE(link.closed);
}

TEST(FakeProcessor, ClosesAfterTheNthFrameAndDropsTheRest)
{
    FakeProcessor fake;
    RecordingLink link;
    fakeproc::Faults faults;
    // The second frame is still answered; the link closes after its reply.
    faults.closeAfterFrames = 2;
    fake.SetFaults(faults);
    const Bytes hello = EncodeFrame(CM_QDR_CMD(1, CMD_HELLO));
    const Bytes keepAlive = EncodeFrame(CM_QDR_CMD(1, CMD_KEEPALIVE));
    // All three arrive in one call, so the last is already there when the link closes and still
    // has to be dropped.
    fake.Receive(Cat({hello, keepAlive, hello}), link);
    EXPECT_EQ(link.All(), Cat({{0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x11}, kAck}));
    EXPECT_TRUE(link.closed);
    // The third frame is not even recorded.
    EXPECT_EQ(fake.Received(), (std::vector<Bytes>{hello, keepAlive}));
}
