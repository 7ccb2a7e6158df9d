/*
 * Turns the bytes of a level reply into meter steps: a channel's three bytes become a float, then
 * decibels, then a count of the marks below that level. One more byte carries the outputs' limiter
 * bits. The payload length is a precondition and is not tested here.
 */
#include "LLevelReading.h"

#include <bit>
#include <cmath>

namespace {
// A meter lights one step for every mark its level lies above.
constexpr double InputMarks[LLevelReading::InputSteps] = {-50, -30, -20, -10, -5, 0, 5, 12, 15};
constexpr double OutputMarks[LLevelReading::OutputSteps] = {-50, -30, -10, -5, 0, 5, 12, 15};
constexpr double MarkOffset = 18;
constexpr std::size_t LimiterByte = 3 * Layout::Channels;

template <std::size_t N>
int MeterStep(double levelDb, const double (&marks)[N])
{
    // An input at -10 dB gets step 7: less the offset, the seventh mark is -13 and the eighth -6.
    int step = 0;
    for (double mark : marks)
        if (mark - MarkOffset < levelDb)
            ++step;
    return step;
}
}  // namespace

// The three bytes are the upper 24 bits of an IEEE single: d[3ch+1] the top
// byte, then d[3ch], then d[3ch+2].
double LevelDb(std::span<const std::uint8_t> payload, int ch)
{
    const auto at = static_cast<std::size_t>(3 * ch);
    // Bytes 80 3F 00 give 3F800000, which is 1.0 or 0 dB.
    const std::uint32_t bits = static_cast<std::uint32_t>(payload[at + 1]) << 24 |
                               static_cast<std::uint32_t>(payload[at]) << 16 |
                               static_cast<std::uint32_t>(payload[at + 2]) << 8;
    float value = std::bit_cast<float>(bits);
    // The logarithm of zero is minus infinity; 1e-7 gives a finite -140 dB, still below the lowest
    // mark.
    if (value == 0.0f)
        value = 1e-7f;
    return 20.0 * std::log10(static_cast<double>(value));
}

LLevelReading ReadLevels(std::span<const std::uint8_t> payload)
{
    LLevelReading reading;
    const std::uint8_t limiters = payload[LimiterByte];
    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const double level = LevelDb(payload, ch);
        const auto i = static_cast<std::size_t>(ch);
        if (IsInputChannel(ch)) {
            reading.step[i] = MeterStep(level, InputMarks);
            continue;
        }
        reading.step[i] = MeterStep(level, OutputMarks);
        // Bit 0 belongs to the first output, so the inputs are subtracted from the channel number.
        reading.limiting[i] = (limiters >> (ch - Layout::Inputs) & 1) != 0;
    }
    return reading;
}
