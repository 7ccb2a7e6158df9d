/*
 * Checks which settings travel when one channel is copied onto another of the same side, and that
 * a refused copy leaves the image as it was. Each test sets values on a model, keeps its image,
 * clears the recording host and then copies. The result is compared with an image built by
 * CopiedBlock, so a stray write to another channel shows up as well. The getters then read the
 * destination back field by field.
 */
#include "LUnitControl.h"
#include "RecordingHost.h"
#include "TestImage.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

using testimg::DiffOffsets;

// Names fill an eight-byte field, so the unused end is padded with zeros.
const std::array<std::uint8_t, 8> Main{'M', 'a', 'i', 'n', 0, 0, 0, 0};
const std::array<std::uint8_t, 8> Side{'S', 'i', 'd', 'e', 0, 0, 0, 0};

// Expected image: before, with bytes [from, from + count) of the source block
// copied over the destination block and the given words set.
testimg::Image CopiedBlock(const ImageBytes& before, std::size_t source, std::size_t destination, std::size_t from,
                           std::size_t count, std::vector<std::pair<std::size_t, std::uint16_t>> words)
{
    testimg::Image img = before;
    // Offsets count from the start of a block: with source 328, destination 414 and from 10, the
    // first byte goes from 338 to 424.
    for (std::size_t i = from; i < from + count; ++i)
        img[destination + i] = before[source + i];
    for (const auto& [at, w] : words)
        testimg::Put16(img, at, w);
    return img;
}

TEST(CopyChannel, OutputToOutput)
{
    RecordingHost host;
    LUnitControl model(host);
    model.SetHighPass(4, {0x11, 0, 3, 0});
    // Both filters share one crossover record. The zeros passed here for the high-pass fields must
    // not disturb the 0x11 and 3 set above.
    model.SetLowPass(4, {0, 0x122, 0, 5});
    // The first three values differ from band to band, so a shifted band would be noticed.
    // Bypassing the odd bands sets bits 1, 3, 5 and 7, which is the word 0x00AA.
    for (int b = 0; b < 9; ++b)
        model.SetPeqBand(4, b, {static_cast<std::uint16_t>(100 + b), static_cast<std::uint16_t>(20 + b),
                                static_cast<std::uint8_t>(60 + b), static_cast<std::uint8_t>(b % 7)},
                         b % 2 == 1);
    model.SetComp(4, {7, 8, 9, 10, 11});
    model.SetGain(4, 333);
    model.SetPolarity(4, 1);
    model.SetDelay(4, 4444);
    // Out1 and Out3 muted make the output mute word 0x0005; the copy adds Out2's bit and gives
    // 0x0007.
    model.SetMute(4, true);
    model.SetMute(6, true);
    model.SetEqBypassBits(4, 0x0006);  // Out2 and Out3 bypassed, Out1 not
    model.SetChannelName(4, Main);
    // Out2's name, matrix and link word differ from Out1's, so copying them by mistake would show.
    model.SetChannelName(5, Side);
    model.SetMatrix(5, 0x0006);
    model.SetLink(5, 0x0022);
    model.SetLink(4, 0x0011);
    const ImageBytes before = model.Image();
    host.Clear();

    model.CopyChannel(4, 5);

    EXPECT_TRUE(host.sent.empty());
    // Out1 block 328, Out2 block 414: bytes 10..83 travel; Out1's mute bit and
    // its clear EQ-bypass bit reach Out2; Out1's PEQ bypass word (1028) goes to 1030.
    EXPECT_EQ(DiffOffsets(model.Image(),
                          CopiedBlock(before, 328, 414, 10, 74, {{1018, 0x0007}, {1052, 0x0004}, {1030, 0x00AA}})),
              std::vector<std::size_t>{});

    EXPECT_EQ(model.GetCrossover(5), (CrossoverRecord{0x11, 0x122, 3, 5}));
    for (int b = 0; b < 9; ++b) {
        EXPECT_EQ(model.GetPeqBand(5, b), (PeqBand{static_cast<std::uint16_t>(100 + b),
                                                   static_cast<std::uint16_t>(20 + b),
                                                   static_cast<std::uint8_t>(60 + b), static_cast<std::uint8_t>(b % 7)}));
        EXPECT_EQ(model.GetPeqBandBypass(5, b), b % 2 == 1);
    }
    EXPECT_EQ(model.GetComp(5), (CompRecord{7, 8, 9, 10, 11}));
    EXPECT_EQ(model.GetGain(5), 333);
    EXPECT_TRUE(model.GetPolarity(5));
    EXPECT_EQ(model.GetDelay(5), 4444);
    EXPECT_TRUE(model.GetMute(5));
    // Bits count within the side, so Out2 is bit 1: 0x0006 becomes 0x0004 and Out3's bit stays.
    EXPECT_EQ(model.GetEqBypassBits(5), 0x0004);
    EXPECT_EQ(Bytes(model.GetChannelName(5).begin(), model.GetChannelName(5).end()), Bytes(Side.begin(), Side.end()));
    EXPECT_EQ(model.GetMatrix(5), 0x0006);
    EXPECT_EQ(model.GetLinkWord(5), 0x0022);
}

TEST(CopyChannel, InputToInput)
{
    RecordingHost host;
    LUnitControl model(host);
    model.SetGate(0, {5, 6, 7, 8});
    for (int b = 0; b < 8; ++b)
        model.SetPeqBand(0, b, {static_cast<std::uint16_t>(130 + b), static_cast<std::uint16_t>(200 + b), 9, 1},
                         b == 0);
    model.SetHighPass(0, {40, 0, 2, 0});
    model.SetLowPass(0, {0, 250, 0, 4});
    model.SetGain(0, 12);
    model.SetPolarity(0, 1);
    model.SetDelay(0, 96);
    // InB and InD muted make 0x000A. InA is not muted, so the copy has to clear bit 3, leaving
    // 0x0002.
    model.SetMute(3, true);
    model.SetMute(1, true);
    model.SetEqBypassBits(0, 0x0003);  // InA and InB bypassed, InD not
    model.SetLink(3, 0x0000);
    const ImageBytes before = model.Image();
    host.Clear();

    model.CopyChannel(0, 3);

    EXPECT_TRUE(host.sent.empty());
    // InA block 16, InD block 250: bytes 8..75; InD's mute bit cleared, its
    // EQ-bypass bit set; InA's PEQ bypass word (1020) goes to 1026.
    EXPECT_EQ(DiffOffsets(model.Image(),
                          CopiedBlock(before, 16, 250, 8, 68, {{1016, 0x0002}, {1050, 0x000B}, {1026, 0x0001}})),
              std::vector<std::size_t>{});
    EXPECT_EQ(model.GetGate(3), (GateRecord{5, 6, 7, 8}));
    EXPECT_EQ(model.GetCrossover(3), (CrossoverRecord{40, 250, 2, 4}));
    EXPECT_EQ(model.GetGain(3), 12);
    EXPECT_EQ(model.GetDelay(3), 96);
    EXPECT_FALSE(model.GetMute(3));
    EXPECT_EQ(model.GetLinkWord(3), 0x0000);
    EXPECT_EQ(model.GetChannelName(3)[2], 'D');
}

TEST(CopyChannel, AcrossSidesOrOutOfRangeChangesNothing)
{
    // Inputs are 0 to 3 and outputs 4 to 11. The pairs cross the sides both ways, step just
    // outside the range at either end, and copy a channel onto itself.
    const std::vector<std::pair<int, int>> pairs = {{0, 4}, {4, 0}, {3, 11}, {11, 3}, {12, 4},
                                                    {4, 12}, {-1, 0}, {0, -1}, {4, 4}};
    for (const auto& [s, d] : pairs) {
        SCOPED_TRACE(std::to_string(s) + " -> " + std::to_string(d));
        RecordingHost host;
        LUnitControl model(host);
        // Gains that differ between the two sides make a wrongly allowed copy visible in the
        // image.
        model.SetGain(0, 1);
        model.SetGain(4, 2);
        model.SetMute(0, true);
        model.SetMute(4, true);
        const ImageBytes before = model.Image();
        host.Clear();
        model.CopyChannel(s, d);
        EXPECT_EQ(DiffOffsets(model.Image(), before), std::vector<std::size_t>{});
        EXPECT_TRUE(host.sent.empty());
    }
}

}  // namespace
