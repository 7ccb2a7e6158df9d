#pragma once

#include "Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The processor keeps all of its settings in one 1,054-byte block; the editor
// holds an identical copy and uses the same layout wherever settings travel.
namespace Layout {
inline constexpr std::size_t ImageSize = 1054;
inline constexpr std::size_t PresetName = 2;
inline constexpr std::size_t PresetNameSize = 14;
inline constexpr std::size_t ChannelNameSize = 8;
inline constexpr std::size_t InputBlocks = 16;
inline constexpr std::size_t InputBlockSize = 78;
inline constexpr std::size_t OutputBlocks = 328;
inline constexpr std::size_t OutputBlockSize = 86;
inline constexpr std::size_t InputMute = 1016;
inline constexpr std::size_t OutputMute = 1018;
inline constexpr std::size_t InputPeqBypass = 1020;
inline constexpr std::size_t OutputPeqBypass = 1028;
inline constexpr std::size_t PresetBodyEnd = 1044;  // bytes 2..1043 travel in a preset file
inline constexpr std::size_t TestSignal = 1044;
inline constexpr std::size_t SineIndex = 1046;
inline constexpr std::size_t DelayUnit = 1048;
inline constexpr std::size_t InputEqBypass = 1050;
inline constexpr std::size_t OutputEqBypass = 1052;

// Block transfers: 22 blocks of 50 bytes for the current settings, 21 for a
// preset stored in the processor (its first 1,050 bytes).
inline constexpr std::size_t BlockSize = 50;
inline constexpr int CurrentBlocks = 22;
inline constexpr int PresetBlocks = 21;
inline constexpr std::size_t PresetSize = 1050;

inline constexpr int Inputs = 4;
inline constexpr int Outputs = 8;
inline constexpr int Channels = Inputs + Outputs;
inline constexpr int InputBands = 8;
inline constexpr int OutputBands = 9;
inline constexpr int PresetSlots = 30;
inline constexpr std::size_t SystemBlockSize = 18;

// Field offsets inside a channel block. Inputs and outputs order their
// fields differently; both are described by one table so that the model
// never branches on the side for a shared field.
struct ChannelFields {
    std::size_t name;
    std::size_t gate;       // inputs only
    std::size_t routing;    // outputs only
    std::size_t highPassFreq;
    std::size_t lowPassFreq;
    std::size_t highPassSlope;
    std::size_t lowPassSlope;
    std::size_t peq;
    std::size_t comp;       // outputs only
    std::size_t gain;
    std::size_t polarity;
    std::size_t delay;
    std::size_t link;
    int bands;
};

inline constexpr ChannelFields InputFields{0, 8, 0, 64, 66, 68, 69, 16, 0, 70, 72, 74, 76, InputBands};
inline constexpr ChannelFields OutputFields{0, 0, 8, 10, 12, 14, 15, 16, 70, 78, 80, 82, 84, OutputBands};
inline constexpr std::size_t PeqBandSize = 6;
}  // namespace Layout

inline constexpr bool IsInputChannel(int ch) { return ch >= 0 && ch < Layout::Inputs; }
inline constexpr bool IsOutputChannel(int ch) { return ch >= Layout::Inputs && ch < Layout::Channels; }
inline constexpr bool IsValidChannel(int ch) { return ch >= 0 && ch < Layout::Channels; }

// A channel's bit on its own side: inputs count 0..3, outputs 0..7.
inline constexpr int SideBit(int ch) { return IsInputChannel(ch) ? ch : ch - Layout::Inputs; }
inline constexpr int SideFirst(int ch) { return IsInputChannel(ch) ? 0 : Layout::Inputs; }
inline constexpr int SideCount(int ch) { return IsInputChannel(ch) ? Layout::Inputs : Layout::Outputs; }

inline constexpr std::size_t ChannelBlock(int ch)
{
    return IsInputChannel(ch)
               ? Layout::InputBlocks + Layout::InputBlockSize * static_cast<std::size_t>(ch)
               : Layout::OutputBlocks + Layout::OutputBlockSize * static_cast<std::size_t>(ch - Layout::Inputs);
}

inline constexpr const Layout::ChannelFields& FieldsOf(int ch)
{
    return IsInputChannel(ch) ? Layout::InputFields : Layout::OutputFields;
}

inline constexpr int BandCount(int ch) { return FieldsOf(ch).bands; }

// PEQ band record: 6 bytes in the image and in CM_QDR_PEQ.
struct PeqBand {
    std::uint16_t gain = 120;   // gain index, 0.1 dB steps, 120 = 0 dB
    std::uint16_t freq = 170;   // frequency index on the 1/30-octave grid
    std::uint8_t q = 35;        // Q index 0..100
    std::uint8_t type = 0;      // 0 Peak .. 6 Allpass 2
    friend bool operator==(const PeqBand&, const PeqBand&) = default;
};

// Gate record: input block bytes 8..15.
struct GateRecord {
    std::uint16_t attack = 0;     // ms - 1
    std::uint16_t release = 0;    // ms - 1
    std::uint16_t hold = 0;       // ms - 1
    std::uint16_t threshold = 0;  // half-dB slider position + 180
    friend bool operator==(const GateRecord&, const GateRecord&) = default;
};

// Compressor record: output block bytes 70..77.
struct CompRecord {
    std::uint8_t ratio = 0;       // 0..15, 15 = limit
    std::uint8_t knee = 0;        // dB, 0..12
    std::uint16_t attack = 0;     // ms - 1
    std::uint16_t release = 0;    // ms - 1
    std::uint16_t threshold = 0;  // half-dB slider position + 180
    friend bool operator==(const CompRecord&, const CompRecord&) = default;
};

// Crossover record: high-pass and low-pass corner and slope code.
struct CrossoverRecord {
    std::uint16_t highPassFreq = 0;
    std::uint16_t lowPassFreq = 300;
    std::uint8_t highPassSlope = 0;  // 0 = bypassed, 1..20 slope list position + 1
    std::uint8_t lowPassSlope = 0;
    friend bool operator==(const CrossoverRecord&, const CrossoverRecord&) = default;
};

using ImageBytes = std::array<std::uint8_t, Layout::ImageSize>;

// The factory table the editor starts with and restores on a reset.
const ImageBytes& DefaultImage();
