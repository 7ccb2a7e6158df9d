// The level reply: three bytes per channel as the top of an IEEE single,
// the meter steps they give, and the limiter bits.
#include "LLevelReading.h"

#include "Bytes.h"

#include <cmath>
#include <initializer_list>

#include <gtest/gtest.h>

namespace {

constexpr int InputA = 0;
// Channels 0 to 3 are inputs and 4 to 11 are outputs. The two groups step at different marks, so
// each row is run on one channel of both.
constexpr int Out1 = 4;

Bytes Payload(int ch, std::initializer_list<int> triple, int limiters = 0)
{
    // Twelve channels of three bytes fill indexes 0 to 35, which leaves index 36 for the limiter
    // bits.
    Bytes out(37, 0);
    auto at = static_cast<std::size_t>(3 * ch);
    // The top byte comes second: {0x80, 0x3F, 0x00} stands for 0x3F8000, the upper 24 bits of
    // 1.0f. An empty list leaves the channel at zero.
    for (int b : triple)
        out[at++] = static_cast<std::uint8_t>(b);
    out[36] = static_cast<std::uint8_t>(limiters);
    return out;
}

TEST(LevelReading, TriplesGiveLevelsAndSteps)
{
    struct Row {
        const char* what;
        std::initializer_list<int> triple;
        // A value under -200 is a marker, not an expected level: the result then only has to lie
        // below -200 too.
        double db;  // NaN: no level
        int inputStep;
        int outputStep;
    };
    const Row rows[] = {
        {"zero reads as 1e-7", {0x00, 0x00, 0x00}, -140.0, 0, 0},
        {"1.0", {0x80, 0x3F, 0x00}, 0.0, 9, 8},
        {"0.0099999", {0x23, 0x3C, 0xD7}, -40.0, 2, 2},
        {"between the outputs' -30 and -10 marks", {0x01, 0x3D, 0x86}, -30.0, 3, 2},
        {"below the first mark", {0xA5, 0x39, 0xCB}, -70.0, 0, 0},
        {"between two marks", {0x80, 0x3D, 0x00}, -24.08, 4, 3},
        {"an input mark the outputs lack", {0xB6, 0x3D, 0x87}, -21.0, 5, 4},
        {"3.4e38", {0x7F, 0x7F, 0xFF}, 770.6, 9, 8},
        {"-1.0", {0x80, 0xBF, 0x00}, std::nan(""), 0, 0},
        {"a denormal", {0x00, 0x00, 0x01}, -900.0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (int ch : {InputA, Out1}) {
            const Bytes payload = Payload(ch, row.triple);
            const double db = LevelDb(payload, ch);
            // NaN must be picked out first. It compares false with -200, so it would reach
            // EXPECT_NEAR, which cannot pass on NaN.
            if (std::isnan(row.db))
                EXPECT_TRUE(std::isnan(db));
            else if (row.db < -200)
                EXPECT_LT(db, -200);
            else
                EXPECT_NEAR(db, row.db, 0.1);
            const LLevelReading reading = ReadLevels(payload);
            EXPECT_EQ(reading.step[static_cast<std::size_t>(ch)], ch == InputA ? row.inputStep : row.outputStep);
        }
    }
}

TEST(LevelReading, ChannelsReadTheirOwnBytes)
{
    // 1.0 on input D and output 8 only.
    Bytes payload(37, 0);
    for (int ch : {3, 11}) {
        // Input D fills bytes 9 and 10, output 8 bytes 33 and 34. A wrong offset would show up as
        // a step on another channel.
        payload[3 * static_cast<std::size_t>(ch)] = 0x80;
        payload[3 * static_cast<std::size_t>(ch) + 1] = 0x3F;
    }
    const LLevelReading reading = ReadLevels(payload);
    for (int ch = 0; ch < 12; ++ch) {
        const int expected = ch == 3 ? 9 : ch == 11 ? 8 : 0;
        EXPECT_EQ(reading.step[static_cast<std::size_t>(ch)], expected) << "channel " << ch;
    }
}

TEST(LevelReading, LimiterBitsBelongToTheOutputs)
{
    // Bit n belongs to channel 4 + n, so 0x81 (bits 0 and 7) marks channels 4 and 11.
    const LLevelReading reading = ReadLevels(Payload(0, {}, 0x81));
    for (int ch = 0; ch < 12; ++ch)
        EXPECT_EQ(reading.limiting[static_cast<std::size_t>(ch)], ch == 4 || ch == 11) << "channel " << ch;
    const LLevelReading all = ReadLevels(Payload(0, {}, 0xFF));
    for (int ch = 0; ch < 12; ++ch)
        EXPECT_EQ(all.limiting[static_cast<std::size_t>(ch)], ch >= 4) << "channel " << ch;
}

}  // namespace
