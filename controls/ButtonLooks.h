#pragma once

#include "Rgb.h"

#include <array>
#include <cmath>
#include <cstddef>

// What a two-state button shows while it is down, by what being down means.
// The up faces stay the style's; the down faces are fixed values, the same
// on every desktop and plain in a photograph of the screen.
enum class ButtonRole {
    Plain,     // the style's own pressed look (push buttons)
    Mute,      // the channel is silent
    Bypass,    // a band, cut or the EQ is out of the signal
    Inverted,  // the polarity is inverted
    On,        // a route feeds an output; the link is up
    Page,      // the page shown now
    Selected,  // the band or delay unit chosen now
    Member,    // a channel that follows another in a link group
    Shown,     // an overlay curve or all bands drawn on the graph
};

struct DownLook {
    Rgb face;
    Rgb text;
    // The caption keeps the colour its owner gave it (the current page's lime).
    bool ownCaption = false;
};

namespace ButtonLooks {

// In the order of ButtonRole.
inline constexpr std::array<DownLook, 9> DownLooks = {{
    {{212, 208, 200}, Colors::Black},        // Plain: unused, the style draws it
    {{214, 32, 32}, Colors::White},          // Mute: lit red
    {{255, 128, 128}, Colors::Black},        // Bypass: the band table's light red
    {{255, 170, 0}, Colors::Black},          // Inverted: amber
    {{0, 150, 0}, Colors::White},            // On: green
    {{10, 36, 106}, Colors::White, true},    // Page: the selection's navy, the caption's own lime
    {{10, 36, 106}, Colors::White},          // Selected
    {{10, 36, 106}, Colors::White},          // Member
    {{48, 112, 192}, Colors::White},         // Shown: blue, a face no curve colour matches
}};
static_assert(DownLooks.size() == static_cast<std::size_t>(ButtonRole::Shown) + 1);

inline constexpr DownLook Down(ButtonRole role)
{
    return DownLooks[static_cast<std::size_t>(role)];
}

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
inline double Luminance(Rgb c)
{
    const auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// Luminance contrast of two colours, 1 (none) to 21 (black on white).
inline double Contrast(Rgb a, Rgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

// Black or white, whichever reads better on the face.
inline Rgb NeutralTextOn(Rgb face)
{
    return Contrast(face, Colors::Black) >= Contrast(face, Colors::White) ? Colors::Black : Colors::White;
}

}  // namespace ButtonLooks
