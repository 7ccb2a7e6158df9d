#pragma once

#include <QRect>

// The window's design: the geometry every page and the layout rules refer
// to, for the outer size of 1124 x 727. Coordinates are those of the form
// (the window's area below its menu) unless a comment names a parent.
namespace Design {
inline constexpr int Width = 1124;
inline constexpr int Height = 727;

// Menu bar of page buttons and the connect button.
inline constexpr QRect Function{0, 0, Width - 9, 40};
inline constexpr int PageButtonLeft = 4;
inline constexpr int PageButtonTop = 6;
inline constexpr int PageButtonWidth = 56;
inline constexpr int PageButtonHeight = 28;
inline constexpr QRect Link{Width - 84, 6, 76, 28};  // in rzgFunction

// The main area and the two halves of every page (in rzgMain).
inline constexpr QRect Main{3, 42, Width - 12, Height - 98};
inline constexpr QRect FftArea{0, 0, Width - 12, Height - 443};
inline constexpr QRect ParamArea{20, Height - 435, Width - 52, 290};

// Preset bar at the foot of the window.
inline constexpr QRect Preset{10, Height - 101, Width - 24, 40};

// Channel pages (in rzgFft + suffix): the response graph and its buttons.
inline constexpr QRect ChannelGraph{21, 24, Width - 54, Height - 472};
}  // namespace Design
