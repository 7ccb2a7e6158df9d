#pragma once

#include <cstdint>

// A colour as the filter code hands it to a graph: red, green, blue 0..255.
// Kept free of Qt so that the maths builds without widgets.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

namespace Colors {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Yellow{255, 255, 0};
inline constexpr Rgb Fuchsia{255, 0, 255};
inline constexpr Rgb Aqua{0, 255, 255};
inline constexpr Rgb Lime{0, 255, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb SkyBlue{166, 202, 240};
inline constexpr Rgb Purple{128, 0, 128};
inline constexpr Rgb Teal{0, 128, 128};
inline constexpr Rgb Maroon{128, 0, 0};
inline constexpr Rgb Cream{255, 251, 240};
inline constexpr Rgb Olive{128, 128, 0};
inline constexpr Rgb Gray{128, 128, 128};
inline constexpr Rgb Navy{0, 0, 128};
}  // namespace Colors
