#pragma once

#include "ParameterImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// What one level reply shows: a meter step for every channel and, for the
// outputs, whether the limiter is working.
struct LLevelReading {
    // Twelve levels of three bytes each, then the limiter bits.
    static constexpr std::size_t ReplySize = 3 * Layout::Channels + 1;
    // The highest step of an input meter and of an output meter.
    static constexpr int InputSteps = 9;
    static constexpr int OutputSteps = 8;

    std::array<int, Layout::Channels> step{};
    std::array<bool, Layout::Channels> limiting{};  // false on the inputs

    friend bool operator==(const LLevelReading&, const LLevelReading&) = default;
};

// The level of channel ch in dB, from a payload of at least ReplySize bytes.
double LevelDb(std::span<const std::uint8_t> payload, int ch);

// The meters of a payload of at least ReplySize bytes.
LLevelReading ReadLevels(std::span<const std::uint8_t> payload);
