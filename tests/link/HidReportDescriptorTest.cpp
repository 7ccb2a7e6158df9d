/*
 * Checks how the output report length is worked out from a HID report descriptor, and how the
 * hidapi wrapper behaves when no device is open. The first test feeds short descriptors through
 * one table; the second needs no hardware.
 */
#include "HidReportDescriptor.h"
#include "LHidApi.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// One descriptor and the length expected for it, which is 0 when no usable output report is found.
struct DescriptorCase {
    std::string name;
    std::vector<std::uint8_t> descriptor;
    std::size_t outputLength;
};

// The output report length a write takes: the report ID byte and the
// longest output report's data.
TEST(HidReportDescriptor, OutputReportLengthComesFromSizeAndCount)
{
    // Bits of one report are summed before rounding: 16 bytes plus eight single bits are 17 bytes,
    // and the ID byte makes 18. Numbered reports are not summed, so 8 and 63 bytes give 64. A
    // descriptor cut short gives 0 even though a complete 64-byte output item comes before the
    // cut.
    const std::vector<DescriptorCase> cases{
        {"vendor page, 64 bytes each way",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40,
          0x09, 0x01, 0x81, 0x02, 0x95, 0x40, 0x09, 0x01, 0x91, 0x02, 0xC0},
         65},
        {"32 bytes out, 64 in",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x95, 0x20, 0x91,
          0x02, 0xC0},
         33},
        {"two output items add up",
         {0x75, 0x08, 0x95, 0x10, 0x91, 0x02, 0x75, 0x01, 0x95, 0x08, 0x91, 0x02}, 18},
        {"bits round up to a byte", {0x75, 0x01, 0x95, 0x03, 0x91, 0x02}, 2},
        {"numbered reports: the longest",
         {0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0x91, 0x02, 0x85, 0x02, 0x95, 0x3F, 0x91, 0x02}, 64},
        {"push and pop keep the globals",
         {0x75, 0x08, 0x95, 0x04, 0xA4, 0x95, 0x30, 0x81, 0x02, 0xB4, 0x91, 0x02}, 5},
        {"two-byte count", {0x75, 0x08, 0x96, 0x00, 0x01, 0x91, 0x02}, 257},
        {"a long item is skipped", {0xFE, 0x02, 0x10, 0xAA, 0xBB, 0x75, 0x08, 0x95, 0x08, 0x91, 0x02}, 9},
        {"input only", {0x75, 0x08, 0x95, 0x40, 0x81, 0x02}, 0},
        {"empty", {}, 0},
        {"cut inside an item", {0x75, 0x08, 0x95, 0x40, 0x91, 0x02, 0x96, 0x01}, 0},
        {"cut inside a long item", {0x75, 0x08, 0x95, 0x40, 0x91, 0x02, 0xFE}, 0},
        {"more than a report can hold", {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x91, 0x02}, 0},
    };
    for (const DescriptorCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HidOutputReportLength(c.descriptor), c.outputLength);
    }
}

// hidapi behind the interface, without a device: opening a path that is no
// device fails with a reason, and nothing else is tried on it.
TEST(HidApi, PathThatIsNoDeviceDoesNotOpen)
{
    // After a failed open the object must still answer each call: the length stays at its default,
    // a write returns false, a read returns -1 with a reason, and closing is allowed.
    LHidApi hid;
    std::string error;
    EXPECT_FALSE(hid.Open("/nonexistent/hidraw-zan-test", error));
    EXPECT_TRUE(error.starts_with("The USB device /nonexistent/hidraw-zan-test cannot be opened: ")) << error;
    EXPECT_FALSE(hid.IsOpen());
    EXPECT_EQ(hid.OutputReportLength(), LHidApi::DefaultOutputReportLength);
    const std::array<std::uint8_t, 3> report{0x00, 0x10, 0x02};
    EXPECT_FALSE(hid.Write(report));
    std::array<std::uint8_t, 64> buffer{};
    EXPECT_EQ(hid.Read(buffer, 0), -1);
    EXPECT_EQ(hid.LastError(), "not open");
    hid.Close();
}

}  // namespace
