#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The length of the longest output report a HID report descriptor declares,
// in bytes as a write takes it: the report ID byte (0 for a device without
// numbered reports) and the report's data. 0 when the descriptor declares no
// output report or cannot be read to its end.
std::size_t HidOutputReportLength(std::span<const std::uint8_t> descriptor);
