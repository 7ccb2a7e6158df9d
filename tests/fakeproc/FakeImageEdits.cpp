/*
 * Applies parameter commands to the settings image as byte edits at fixed offsets. ApplyParameter
 * decodes the payload by command code, and for settings that linked channels share, ForGroup asks
 * Group for the members and repeats the edit in each one's block. Channels 0 to 3 are inputs and 4
 * to 11 outputs; Of, Base and Bit turn a channel number into its side's offsets, block start and
 * mask bit. These helpers take any other number for an output, so callers test the range first.
 * CopyChannel works on two channels and leaves link groups alone.
 */
#include "FakeImageEdits.h"

#include "FakeCodes.h"

#include <algorithm>
#include <vector>

namespace fakeproc {

namespace {

constexpr int kInputs = 4;
constexpr int kChannels = 12;
// Offset 0 is also where the channel name starts, so writing through an absent field would
// overwrite the name; the Comp, Gate and Matrix cases test the side first.
constexpr std::size_t kNone = 0;  // field the side does not have

struct Fields {
    std::size_t size;
    std::size_t gate, routing, highPass, lowPass, highSlope, lowSlope, peq, comp, gain, polarity, delay, link;
    int bands;
    std::size_t copyFrom;  // first byte a channel copy takes over
};

// The fields lie end to end: eight input bands of 6 bytes run from 16 to 63, so the high-pass word
// follows at 64; nine output bands end at 69, with comp at 70.
constexpr Fields kInput{78, 8, kNone, 64, 66, 68, 69, 16, kNone, 70, 72, 74, 76, 8, 8};
constexpr Fields kOutput{86, kNone, 8, 10, 12, 14, 15, 16, 70, 78, 80, 82, 84, 9, 10};

bool IsInput(int ch) { return ch >= 0 && ch < kInputs; }
bool IsOutput(int ch) { return ch >= kInputs && ch < kChannels; }
bool IsChannel(int ch) { return ch >= 0 && ch < kChannels; }
const Fields& Of(int ch) { return IsInput(ch) ? kInput : kOutput; }
// Masks number each side from 0: channel 6 is output bit 2.
int Bit(int ch) { return IsInput(ch) ? ch : ch - kInputs; }

std::size_t Base(int ch)
{
    return IsInput(ch) ? Layout::InputBlocks + kInput.size * static_cast<std::size_t>(ch)
                       : Layout::OutputBlocks + kOutput.size * static_cast<std::size_t>(ch - kInputs);
}

std::size_t MuteAt(int ch) { return IsInput(ch) ? Layout::InputMute : Layout::OutputMute; }
std::size_t EqBypassAt(int ch) { return IsInput(ch) ? Layout::InputEqBypass : Layout::OutputEqBypass; }
std::size_t PeqBypassAt(int ch)
{
    return IsInput(ch) ? Layout::InputPeqBypass + 2 * static_cast<std::size_t>(ch)
                       : Layout::OutputPeqBypass + 2 * static_cast<std::size_t>(ch - kInputs);
}

std::uint16_t Get(const ImageBytes& image, std::size_t at)
{
    // Low byte first: 0x34, 0x12 reads as 0x1234.
    return static_cast<std::uint16_t>(image[at] | image[at + 1] << 8);
}

void Put(ImageBytes& image, std::size_t at, std::uint16_t value)
{
    image[at] = static_cast<std::uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutBit(ImageBytes& image, std::size_t at, int bit, bool on)
{
    const auto mask = static_cast<std::uint16_t>(1u << bit);
    const std::uint16_t w = Get(image, at);
    Put(image, at, static_cast<std::uint16_t>(on ? (w | mask) : (w & ~mask)));
}

void Copy(ImageBytes& image, std::size_t at, std::span<const std::uint8_t> bytes)
{
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
}

// The processor applies a channel setting to the channel's whole link group,
// found as the editor finds it: the channel's own word when it leads, else
// the first earlier channel of its side whose word holds it, else alone.
std::vector<int> Group(const ImageBytes& image, int ch)
{
    const int first = IsInput(ch) ? 0 : kInputs;
    const int count = IsInput(ch) ? kInputs : kChannels - kInputs;
    auto linkOf = [&](int c) { return Get(image, Base(c) + Of(c).link); };
    // Say input 0 has link word 0b0011 and input 1 has 0: input 1 does not hold its own bit, finds
    // it in input 0's word, and the group is 0 and 1. If no word holds the bit, this starting mask
    // leaves ch alone.
    std::uint16_t word = static_cast<std::uint16_t>(1u << Bit(ch));
    if (linkOf(ch) >> Bit(ch) & 1u) {
        word = linkOf(ch);
    } else {
        for (int c = first; c < ch; ++c)
            if (linkOf(c) >> Bit(ch) & 1u) {
                word = linkOf(c);
                break;
            }
    }
    // Bits past the side's channel count are ignored. ch itself is in the result in each case, and
    // the members share its side, so a band or side test made on ch holds for them too.
    std::vector<int> members;
    for (int b = 0; b < count; ++b)
        if (word >> b & 1u)
            members.push_back(first + b);
    return members;
}

template <typename Write>
void ForGroup(ImageBytes& image, int ch, Write write)
{
    for (int c : Group(image, ch))
        write(c, Base(c), Of(c));
}

}  // namespace

bool ApplyParameter(ImageBytes& image, std::uint8_t c, std::span<const std::uint8_t> p)
{
    // An empty payload gives channel -1, which the range tests of the channel commands turn away
    // before p is indexed. They still return true, as the result tells only whether the code is
    // known.
    const int ch = p.empty() ? -1 : p[0];
    auto word = [&](std::size_t i) { return static_cast<std::uint16_t>(p[i] | p[i + 1] << 8); };
    switch (c) {
    case code::Gain:
        if (IsChannel(ch))
            ForGroup(image, ch, [&](int, std::size_t b, const Fields& f) { Put(image, b + f.gain, word(1)); });
        return true;
    case code::Delay:
        if (IsChannel(ch))
            ForGroup(image, ch, [&](int, std::size_t b, const Fields& f) { Put(image, b + f.delay, word(1)); });
        return true;
    case code::Polarity:
        if (IsChannel(ch))
            ForGroup(image, ch, [&](int, std::size_t b, const Fields& f) { Put(image, b + f.polarity, p[1]); });
        return true;
    case code::Mute:
        // Each member has its own bit in a word its side shares, so the other channels' bits must
        // survive the write.
        if (IsChannel(ch))
            ForGroup(image, ch, [&](int m, std::size_t, const Fields&) { PutBit(image, MuteAt(m), Bit(m), p[1] != 0); });
        return true;
    case code::Peq:
        // Band 8 exists for outputs only. Band 2 lands at offsets 28 to 33 of the block (16 + 6 *
        // 2), and its bypass is bit 2 of the channel's own bypass word.
        if (IsChannel(ch) && p[1] < Of(ch).bands)
            ForGroup(image, ch, [&](int m, std::size_t b, const Fields& f) {
                Copy(image, b + f.peq + 6 * std::size_t{p[1]}, p.subspan(2, 6));
                PutBit(image, PeqBypassAt(m), p[1], p[8] != 0);
            });
        return true;
    case code::HighPass:
        if (IsChannel(ch))
            ForGroup(image, ch, [&](int, std::size_t b, const Fields& f) {
                Put(image, b + f.highPass, word(1));
                // The slope is a single byte next to the other filter's, so writing a word here
                // would overwrite that one.
                image[b + f.highSlope] = p[3];
            });
        return true;
    case code::LowPass:
        if (IsChannel(ch))
            ForGroup(image, ch, [&](int, std::size_t b, const Fields& f) {
                Put(image, b + f.lowPass, word(1));
                image[b + f.lowSlope] = p[3];
            });
        return true;
    case code::Comp:
        if (IsOutput(ch))
            ForGroup(image, ch, [&](int, std::size_t b, const Fields& f) { Copy(image, b + f.comp, p.subspan(1, 8)); });
        return true;
    case code::Gate:
        if (IsInput(ch))
            ForGroup(image, ch, [&](int, std::size_t b, const Fields& f) { Copy(image, b + f.gate, p.subspan(1, 8)); });
        return true;
    case code::Matrix:
        // Routing and link are set for the named channel alone, not its group, and only in the low
        // byte of the word.
        if (IsOutput(ch))
            image[Base(ch) + kOutput.routing] = p[1];
        return true;
    case code::Link:
        if (IsChannel(ch))
            image[Base(ch) + Of(ch).link] = p[1];
        return true;
    case code::EqBypass:
        if (IsChannel(ch))
            PutBit(image, EqBypassAt(ch), Bit(ch), p[1] != 0);
        return true;
    case code::ChannelName:
        if (IsChannel(ch))
            Copy(image, Base(ch), p.subspan(1, 8));
        return true;
    case code::PresetName:
        Copy(image, Layout::PresetName, p.first(Layout::PresetNameSize));
        return true;
    case code::DelayUnit:
        Put(image, Layout::DelayUnit, p[0]);
        return true;
    case code::WorkMode:
        // There is no channel in this payload: p[0] and p[1] are two separate settings, each
        // widened to a word.
        Put(image, Layout::TestSignal, p[0]);
        Put(image, Layout::SineIndex, p[1]);
        return true;
    default:
        return false;
    }
}

void CopyChannel(ImageBytes& image, int source, int destination)
{
    if (!IsChannel(source) || !IsChannel(destination) || IsInput(source) != IsInput(destination))
        return;
    // The PEQ bypass word belongs to one channel and is copied whole. Mute and EQ bypass share a
    // word per side, so their bit is read at the source's place and set at the destination's.
    Put(image, PeqBypassAt(destination), Get(image, PeqBypassAt(source)));
    PutBit(image, MuteAt(destination), Bit(destination), (Get(image, MuteAt(source)) >> Bit(source) & 1u) != 0);
    PutBit(image, EqBypassAt(destination), Bit(destination),
           (Get(image, EqBypassAt(source)) >> Bit(source) & 1u) != 0);
    const Fields& f = Of(source);
    const auto from = image.begin() + static_cast<std::ptrdiff_t>(Base(source) + f.copyFrom);
    // The range stops just before the link word: inputs copy bytes 8 to 75 of the block, outputs
    // 10 to 83.
    std::copy(from, from + static_cast<std::ptrdiff_t>(f.link - f.copyFrom),
              image.begin() + static_cast<std::ptrdiff_t>(Base(destination) + f.copyFrom));
}

}  // namespace fakeproc
