/*
 * Reads a HID report descriptor item by item and works out how long a write of its largest output
 * report is. Size, count and ID items change the running state, and an output item adds its bits
 * to the total of the report ID in force. The largest total, rounded up to bytes and with one byte
 * added for the ID, is the result.
 */
#include "HidReportDescriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Item prefixes with their size bits cleared (HID 1.11, 6.2.2).
constexpr std::uint8_t ItemOutput = 0x90;
constexpr std::uint8_t ItemReportSize = 0x74;
constexpr std::uint8_t ItemReportId = 0x84;
constexpr std::uint8_t ItemReportCount = 0x94;
constexpr std::uint8_t ItemPush = 0xA4;
constexpr std::uint8_t ItemPop = 0xB4;
constexpr std::uint8_t LongItem = 0xFE;

struct Globals {
    std::uint32_t reportSize = 0;   // bits per field
    std::uint32_t reportCount = 0;  // fields
    std::uint32_t reportId = 0;
};

}  // namespace

std::size_t HidOutputReportLength(std::span<const std::uint8_t> descriptor)
{
    Globals globals;
    std::vector<Globals> stack;
    std::map<std::uint32_t, std::uint64_t> outputBits;  // by report ID
    std::size_t at = 0;
    while (at < descriptor.size()) {
        const std::uint8_t prefix = descriptor[at];
        if (prefix == LongItem) {
            if (at + 1 >= descriptor.size())
                return 0;
            // A long item is its prefix, a data length byte, a tag byte and then the data, hence 3
            // plus the length.
            at += 3 + std::size_t{descriptor[at + 1]};
            continue;
        }
        // The low two bits code the data size as 0, 1, 2 or 4 bytes: code 3 means 4.
        const std::size_t size = (prefix & 3) == 3 ? 4 : prefix & 3;
        if (at + 1 + size > descriptor.size())
            return 0;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= std::uint32_t{descriptor[at + 1 + i]} << (8 * i);
        switch (prefix & 0xFC) {
        case ItemReportSize:
            globals.reportSize = value;
            break;
        case ItemReportCount:
            globals.reportCount = value;
            break;
        case ItemReportId:
            globals.reportId = value;
            break;
        case ItemPush:
            stack.push_back(globals);
            break;
        case ItemPop:
            if (!stack.empty()) {
                globals = stack.back();
                stack.pop_back();
            }
            break;
        case ItemOutput:
            // Several output items may share a report ID, so their bits add up. 64 fields of 8
            // bits make 512 bits, 64 bytes, and a result of 65.
            outputBits[globals.reportId] += std::uint64_t{globals.reportSize} * globals.reportCount;
            break;
        default:
            break;
        }
        at += 1 + size;
    }
    std::uint64_t most = 0;
    for (const auto& [id, bits] : outputBits)
        most = std::max(most, bits);
    if (most == 0)
        return 0;
    // A HID report is at most 4096 bytes on any host this runs on; a
    // descriptor that says more is not believed.
    const std::uint64_t bytes = (most + 7) / 8;
    return bytes > 4096 ? 0 : static_cast<std::size_t>(bytes) + 1;
}
