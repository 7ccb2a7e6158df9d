/*
 * A single pass prints each byte or its mask, after the visible length and the start of the hidden
 * run have been fixed; a start equal to n means nothing is hidden.
 */
#include "TrafficLine.h"

#include "Commands.h"

#include <algorithm>
#include <cstdio>

std::string TrafficLine(std::string_view prefix, std::span<const std::uint8_t> bytes)
{
    std::size_t n = bytes.size();
    if (n >= 5)
        n = std::min<std::size_t>(n, static_cast<std::size_t>(bytes[4]) + 8);
    std::size_t secretFirst = n;
    std::size_t secretEnd = n;
    if (n > 5 && (bytes[5] == CM_QDR_PASS_SUBMIT::kCode || bytes[5] == CM_QDR_SET_LOCK::kCode)) {
        secretFirst = bytes[5] == CM_QDR_PASS_SUBMIT::kCode ? 7 : 6;
        secretEnd = secretFirst + 4;
    }
    std::string line(prefix);
    for (std::size_t i = 0; i < n; ++i) {
        if (i == secretFirst) {
            line += "**** ";
            // Leaves i on the last hidden byte, so the loop's increment goes on after it; the
            // minimum covers a frame cut off within the run.
            i = std::min(secretEnd, n) - 1;
            continue;
        }
        if (secretFirst < n && i + 1 == static_cast<std::size_t>(bytes[4]) + 8) {
            line += "** ";
            continue;
        }
        char group[4];
        std::snprintf(group, sizeof group, "%02X ", static_cast<unsigned>(bytes[i]));
        line += group;
    }
    return line;
}
