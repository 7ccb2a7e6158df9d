/*
 * Checks the 30-row preset name lists and the used flags of the model. Names reach the host as
 * pairs of row updates, one marked R and counted from 1, one marked S and counted from 0, and the
 * tests compare their exact order. The flags count from 0 and are read back through IsPresetUsed.
 * Neither resetting the names nor changing the flags sends a command.
 */
#include "LUnitControl.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Row = RecordingHost::RowUpdate;

TEST(PresetLists, ResetNamesEveryRowInTurn)
{
    RecordingHost host;
    LUnitControl model(host);
    model.ResetPresetNames();
    std::vector<Row> expected;
    for (int n = 1; n <= 30; ++n) {
        expected.push_back({'R', n, "Default Preset"});
        expected.push_back({'S', n - 1, "Default Preset"});
    }
    EXPECT_EQ(host.rows, expected);
    EXPECT_TRUE(host.sent.empty());
}

struct NameCase {
    std::string name;
    int row;
    Bytes payload;
    std::vector<Row> rows;
};

TEST(PresetLists, PresetNameReplies)
{
    // A full payload is one leading byte and 14 name bytes. Zeros become blanks, so the name keeps
    // its 14 characters, and the 17-byte payload loses its last two. A payload of 14 bytes or a
    // row outside 1..30 updates nothing.
    const std::vector<NameCase> cases = {
        {"zero bytes become blanks",
         1,
         {0x00, 'U', 's', 'e', 'r', 0x00, 'A', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         {{'R', 1, "User A        "}, {'S', 0, "User A        "}}},
        {"last row",
         30,
         {0x1D, 'L', 'o', 'n', 'g', ' ', 'N', 'a', 'm', 'e', ' ', '1', '2', '3', '4'},
         {{'R', 30, "Long Name 1234"}, {'S', 29, "Long Name 1234"}}},
        {"bytes past the name are not part of it",
         5,
         {0x04, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'},
         {{'R', 5, "ABCDEFGHIJKLMN"}, {'S', 4, "ABCDEFGHIJKLMN"}}},
        {"row 0", 0, Bytes(15, 'x'), {}},
        {"row 31", 31, Bytes(15, 'x'), {}},
        {"row -1", -1, Bytes(15, 'x'), {}},
        {"14 bytes", 3, Bytes(14, 'x'), {}},
        {"empty", 3, {}, {}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        LUnitControl model(host);
        model.SetPresetListName(c.row, c.payload);
        EXPECT_EQ(host.rows, c.rows);
    }
}

TEST(PresetLists, UsedFlags)
{
    RecordingHost host;
    LUnitControl model(host);
    for (int n = 0; n < 30; ++n)
        EXPECT_FALSE(model.IsPresetUsed(n));

    // Only 0xFF counts as used: the 0xFE and 0x01 at 1 and 2 must read as unused.
    Bytes flags(30, 0x00);
    flags[0] = 0xFF;
    flags[1] = 0xFE;
    flags[2] = 0x01;
    flags[17] = 0xFF;
    flags[29] = 0xFF;
    model.SetPresetUsedFlags(flags);
    for (int n = 0; n < 30; ++n)
        EXPECT_EQ(model.IsPresetUsed(n), n == 0 || n == 17 || n == 29) << "flag " << n;

    // Every reply replaces all flags.
    Bytes second(30, 0x00);
    second[1] = 0xFF;
    model.SetPresetUsedFlags(second);
    for (int n = 0; n < 30; ++n)
        EXPECT_EQ(model.IsPresetUsed(n), n == 1) << "flag " << n;

    // Adds a single flag to those of the last reply; 30 and -1 lie outside 0..29 and have no
    // effect.
    model.SetPresetUsed(5);
    model.SetPresetUsed(30);
    model.SetPresetUsed(-1);
    EXPECT_TRUE(model.IsPresetUsed(5));
    EXPECT_FALSE(model.IsPresetUsed(30));
    EXPECT_FALSE(model.IsPresetUsed(-1));

    // A short or long reply reads no byte it does not have.
    model.SetPresetUsedFlags(Bytes{0xFF, 0xFF});
    EXPECT_TRUE(model.IsPresetUsed(0));
    EXPECT_TRUE(model.IsPresetUsed(1));
    model.SetPresetUsedFlags(Bytes(40, 0xFF));
    for (int n = 0; n < 30; ++n)
        EXPECT_TRUE(model.IsPresetUsed(n)) << "flag " << n;
    EXPECT_TRUE(host.sent.empty());
}

}  // namespace
