#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A line of the link traffic log: the prefix ("NET W ", "COM R ", "USB W 00  ")
// and one "%02X " group per byte, at most the bytes that belong to the frame
// (its length byte + 8) and never more than were given. The four password
// characters of the lock commands, and the check byte that would give them
// away, are shown as stars.
std::string TrafficLine(std::string_view prefix, std::span<const std::uint8_t> bytes);
