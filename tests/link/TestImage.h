/*
 * Builds the device image that tests expect, from offsets and values written out by hand. Default
 * fills a complete image, Patched lays byte runs over a copy of it, and DiffOffsets lists where
 * the result and a real image disagree. A layout change in the library therefore has to be
 * repeated here before the tests agree again.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

// Image helpers of the tests' own, so that expected images never come from
// the library's layout constants or its default table.
namespace testimg {

// 16 bytes of header, 4 input blocks of 78, 8 output blocks of 86 and 38 trailing bytes: 16 + 312
// + 688 + 38 = 1054.
inline constexpr std::size_t Size = 1054;
using Image = std::array<std::uint8_t, Size>;

inline constexpr std::size_t InputBase(int j) { return 16 + 78 * static_cast<std::size_t>(j); }
// The last input block ends at 16 + 4 * 78 = 328, where the outputs begin; the last output block
// ends at 1016.
inline constexpr std::size_t OutputBase(int k) { return 328 + 86 * static_cast<std::size_t>(k); }
// Block start of model channel ch (0..3 inputs, 4..11 outputs).
inline constexpr std::size_t Base(int ch) { return ch < 4 ? InputBase(ch) : OutputBase(ch - 4); }

inline void Put16(Image& img, std::size_t at, std::uint16_t w)
{
    img[at] = static_cast<std::uint8_t>(w & 0xFF);
    img[at + 1] = static_cast<std::uint8_t>(w >> 8);
}

// Writes neither terminator nor padding; a shorter name relies on the bytes behind it being zero
// already.
inline void PutText(Image& img, std::size_t at, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        img[at + i] = static_cast<std::uint8_t>(text[i]);
}

// The factory table, field by field.
inline Image Default()
{
    // The zeroed start supplies the name padding and the trailing words, which are not written
    // below.
    Image img{};
    PutText(img, 2, "Default Preset");
    const std::uint16_t inFreq[8] = {41, 71, 101, 140, 170, 200, 240, 270};
    for (int j = 0; j < 4; ++j) {
        const std::size_t b = InputBase(j);
        // Has no terminating zero, so the string_view needs its length given.
        const char name[3] = {'I', 'n', static_cast<char>('A' + j)};
        PutText(img, b, std::string_view(name, 3));
        Put16(img, b + 8, 0);    // gate attack
        Put16(img, b + 10, 99);  // release
        Put16(img, b + 12, 99);  // hold
        Put16(img, b + 14, 0);   // threshold
        for (int band = 0; band < 8; ++band) {
            // A band takes 6 bytes: two words, then two single bytes.
            const std::size_t at = b + 16 + 6 * static_cast<std::size_t>(band);
            Put16(img, at, 120);
            Put16(img, at + 2, inFreq[band]);
            img[at + 4] = 35;
            img[at + 5] = 0;
        }
        Put16(img, b + 64, 0);
        Put16(img, b + 66, 300);
        img[b + 68] = 0;
        img[b + 69] = 0;
        Put16(img, b + 70, 280);
        Put16(img, b + 72, 0);
        Put16(img, b + 74, 0);
        Put16(img, b + 76, static_cast<std::uint16_t>(1u << j));
    }
    const std::uint16_t outFreq[9] = {31, 63, 95, 127, 158, 190, 222, 253, 285};
    const std::uint16_t routing[8] = {1, 2, 4, 8, 1, 2, 4, 8};
    for (int k = 0; k < 8; ++k) {
        const std::size_t b = OutputBase(k);
        const char name[4] = {'O', 'u', 't', static_cast<char>('1' + k)};
        PutText(img, b, std::string_view(name, 4));
        // Sits at the offset where an input block has its gate.
        Put16(img, b + 8, routing[k]);
        Put16(img, b + 10, 0);
        Put16(img, b + 12, 300);
        img[b + 14] = 0;
        img[b + 15] = 0;
        for (int band = 0; band < 9; ++band) {
            const std::size_t at = b + 16 + 6 * static_cast<std::size_t>(band);
            Put16(img, at, 120);
            Put16(img, at + 2, outFreq[band]);
            img[at + 4] = 35;
            img[at + 5] = 0;
        }
        img[b + 70] = 0;
        img[b + 71] = 0;
        Put16(img, b + 72, 49);
        Put16(img, b + 74, 499);
        Put16(img, b + 76, 220);
        Put16(img, b + 78, 280);
        Put16(img, b + 80, 0);
        Put16(img, b + 82, 0);
        // Bits are counted from the first output, so output 0 starts again at 1 like input 0.
        Put16(img, b + 84, static_cast<std::uint16_t>(1u << k));
    }
    // 1016..1053 stay 0.
    return img;
}

// A byte run written at an image offset.
struct Patch {
    std::size_t at;
    std::vector<std::uint8_t> bytes;
};

// Works on its own copy of the image. Later patches win where they overlap, and a run must end
// within Size, as nothing checks it.
inline Image Patched(Image img, std::initializer_list<Patch> patches)
{
    for (const Patch& p : patches)
        for (std::size_t i = 0; i < p.bytes.size(); ++i)
            img[p.at + i] = p.bytes[i];
    return img;
}

// Needed for lists held in a vector, which does not convert to an initializer_list.
inline Image Patched(Image img, const std::vector<Patch>& patches)
{
    for (const Patch& p : patches)
        for (std::size_t i = 0; i < p.bytes.size(); ++i)
            img[p.at + i] = p.bytes[i];
    return img;
}

// Offsets where two images differ, for readable failure messages.
template <typename A, typename B>
std::vector<std::size_t> DiffOffsets(const A& a, const B& b)
{
    std::vector<std::size_t> out;
    // Both arguments must have at least Size elements; anything beyond that is not compared.
    for (std::size_t i = 0; i < Size; ++i)
        if (a[i] != b[i])
            out.push_back(i);
    return out;
}

}  // namespace testimg
