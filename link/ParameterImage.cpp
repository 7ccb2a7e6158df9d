/*
 * Builds the default settings block on first use and hands out a reference to that one copy. The
 * block starts as zeros, so the fields left unwritten, such as mutes, polarity, delays and filter
 * slopes, are 0. Inputs and outputs share the put helpers, with FieldsOf covering their different
 * field order.
 */
#include "ParameterImage.h"

#include <cstring>

namespace {

constexpr std::uint16_t InputBandFreqs[Layout::InputBands] = {41, 71, 101, 140, 170, 200, 240, 270};
constexpr std::uint16_t OutputBandFreqs[Layout::OutputBands] = {31, 63, 95, 127, 158, 190, 222, 253, 285};
constexpr std::uint16_t DefaultRouting[Layout::Outputs] = {1, 2, 4, 8, 1, 2, 4, 8};

void PutName(ImageBytes& image, std::size_t at, const char* name)
{
    // Copies the characters without a terminator or a length check, so the name must fit its
    // field: the 14 of the preset name fill theirs exactly, and a shorter name is ended by the
    // zeros already there.
    std::memcpy(image.data() + at, name, std::strlen(name));
}

void PutBand(ImageBytes& image, std::size_t at, std::uint16_t freq)
{
    WriteWord(image, at, 120);
    WriteWord(image, at + 2, freq);
    image[at + 4] = 35;
    image[at + 5] = 0;
}

void PutCommon(ImageBytes& image, int ch)
{
    const std::size_t base = ChannelBlock(ch);
    const auto& f = FieldsOf(ch);
    WriteWord(image, base + f.highPassFreq, 0);
    WriteWord(image, base + f.lowPassFreq, 300);
    WriteWord(image, base + f.gain, 280);
    // A link word holding just the channel's own bit is a group of one: channel 5 (Out2) has side
    // bit 1 and gets 2.
    WriteWord(image, base + f.link, static_cast<std::uint16_t>(1u << SideBit(ch)));
}

ImageBytes BuildDefaultImage()
{
    ImageBytes image{};
    PutName(image, Layout::PresetName, "Default Preset");
    for (int j = 0; j < Layout::Inputs; ++j) {
        const std::size_t base = ChannelBlock(j);
        const char name[] = {'I', 'n', static_cast<char>('A' + j), 0};
        PutName(image, base, name);
        WriteWord(image, base + 8, 0);
        WriteWord(image, base + 10, 99);
        WriteWord(image, base + 12, 99);
        WriteWord(image, base + 14, 0);
        for (int b = 0; b < Layout::InputBands; ++b)
            PutBand(image, base + 16 + Layout::PeqBandSize * static_cast<std::size_t>(b), InputBandFreqs[b]);
        PutCommon(image, j);
    }
    for (int k = 0; k < Layout::Outputs; ++k) {
        const int ch = k + Layout::Inputs;
        const std::size_t base = ChannelBlock(ch);
        const char name[] = {'O', 'u', 't', static_cast<char>('1' + k), 0};
        PutName(image, base, name);
        WriteWord(image, base + 8, DefaultRouting[k]);
        for (int b = 0; b < Layout::OutputBands; ++b)
            PutBand(image, base + 16 + Layout::PeqBandSize * static_cast<std::size_t>(b), OutputBandFreqs[b]);
        image[base + 70] = 0;
        image[base + 71] = 0;
        // Times are stored as ms - 1, so 49 and 499 are a 50 ms attack and a 500 ms release;
        // threshold 220 is slider position 40.
        WriteWord(image, base + 72, 49);
        WriteWord(image, base + 74, 499);
        WriteWord(image, base + 76, 220);
        PutCommon(image, ch);
    }
    return image;
}

}  // namespace

const ImageBytes& DefaultImage()
{
    static const ImageBytes image = BuildDefaultImage();
    return image;
}
