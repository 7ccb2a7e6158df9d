/*
 * Pins down the default parameter image and the ways to get back to it. The whole image is
 * compared with the test's own table, and chosen bytes are also written out by hand. A new model,
 * a reset model and the default band lookup are all held to those defaults.
 */
#include "LUnitControl.h"
#include "ParameterImage.h"
#include "RecordingHost.h"
#include "TestImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testimg::DiffOffsets;

TEST(Image, DefaultImageIsTheFactoryTable)
{
    const testimg::Image expected = testimg::Default();
    EXPECT_EQ(DiffOffsets(DefaultImage(), expected), std::vector<std::size_t>{});

    // A new model starts from the same bytes, and building it sends nothing to the host.
    RecordingHost host;
    const LUnitControl model(host);
    EXPECT_EQ(DiffOffsets(model.Image(), expected), std::vector<std::size_t>{});
    EXPECT_TRUE(host.sent.empty());
}

TEST(Image, DefaultImageSpotBytes)
{
    const ImageBytes& img = DefaultImage();
    struct Spot {
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    // Words are stored low byte first, so 0x0E, 0x01 is 270. Input blocks are 78 bytes long from
    // 16 and output blocks 86 from 328, which puts Out8 at 328 + 7 * 86 = 930.
    const std::vector<Spot> spots = {
        {0, {0x00, 0x00, 'D', 'e', 'f', 'a', 'u', 'l', 't', ' ', 'P', 'r', 'e', 's', 'e', 't'}},
        {16, {'I', 'n', 'A', 0, 0, 0, 0, 0, 0x00, 0x00, 0x63, 0x00, 0x63, 0x00, 0x00, 0x00}},
        {32, {0x78, 0x00, 0x29, 0x00, 0x23, 0x00}},        // InA band 0: 120, 41, 35, Peak
        {74, {0x78, 0x00, 0x0E, 0x01, 0x23, 0x00}},        // InA band 7: frequency 270
        {80, {0x00, 0x00, 0x2C, 0x01, 0x00, 0x00, 0x18, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}},
        {250, {'I', 'n', 'D', 0}},
        {326, {0x08, 0x00}},                               // InD link word
        {328, {'O', 'u', 't', '1', 0, 0, 0, 0, 0x01, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00}},
        {344, {0x78, 0x00, 0x1F, 0x00, 0x23, 0x00}},       // Out1 band 0: frequency 31
        {398, {0x00, 0x00, 0x31, 0x00, 0xF3, 0x01, 0xDC, 0x00, 0x18, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}},
        {930, {'O', 'u', 't', '8', 0, 0, 0, 0, 0x08, 0x00}},
        {994, {0x78, 0x00, 0x1D, 0x01, 0x23, 0x00}},       // Out8 band 8: frequency 285
        {1008, {0x18, 0x01, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00}},
    };
    for (const Spot& s : spots)
        for (std::size_t i = 0; i < s.bytes.size(); ++i)
            EXPECT_EQ(img[s.at + i], s.bytes[i]) << "byte " << s.at + i;
    // Mute and bypass words lie in this range, so by default no channel is muted and nothing is
    // bypassed.
    for (std::size_t i = 1016; i < 1054; ++i)
        EXPECT_EQ(img[i], 0x00) << "byte " << i;
}

TEST(Image, ResetRestoresTheDefaults)
{
    RecordingHost host;
    LUnitControl model(host);
    model.SetGain(3, 12);
    model.SetMute(9, true);
    model.SetDelayUnit(2);
    model.SetEqBypassBits(4, 0xFF);
    // Without a changed image, the comparison after the reset would prove nothing.
    ASSERT_NE(model.Image(), DefaultImage());
    model.Reset();
    EXPECT_EQ(DiffOffsets(model.Image(), testimg::Default()), std::vector<std::size_t>{});
}

TEST(Image, DefaultPeqBandsComeFromTheTable)
{
    struct Case {
        int ch;
        int band;
        PeqBand expected;
    };
    // Inputs have bands 0 to 7 and outputs 0 to 8, so band 8 is valid on channel 11 but out of
    // range on channel 0.
    const std::vector<Case> cases = {
        {0, 0, {120, 41, 35, 0}},   {2, 4, {120, 170, 35, 0}},  {3, 7, {120, 270, 35, 0}},
        {4, 0, {120, 31, 35, 0}},   {8, 4, {120, 158, 35, 0}},  {11, 8, {120, 285, 35, 0}},
        // Out of range: the plain record.
        {0, 8, PeqBand{}},          {12, 0, PeqBand{}},         {-1, 0, PeqBand{}},
    };
    RecordingHost host;
    LUnitControl model(host);
    model.SetPeqBand(2, 4, {1, 2, 3, 4}, true);  // the current image does not matter
    for (const Case& c : cases)
        EXPECT_EQ(LUnitControl::GetDefaultPeqBand(c.ch, c.band), c.expected) << c.ch << "/" << c.band;
}

}  // namespace
