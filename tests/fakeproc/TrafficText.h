#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

// A traffic line as the log shows it: the prefix, then "%02X " per byte.
// Spelled out here rather than taken from the link library, so that the
// tests check the library's lines.
inline std::string TrafficText(std::string_view prefix, std::span<const std::uint8_t> bytes)
{
    std::string out(prefix);
    for (std::uint8_t b : bytes) {
        char group[4];
        std::snprintf(group, sizeof group, "%02X ", static_cast<unsigned>(b));
        out += group;
    }
    return out;
}
