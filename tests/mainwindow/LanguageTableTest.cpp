#include "LanguageTable.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(LanguageTable, LookupMatchesWholeLinesOfAnyKind)
{
    const std::vector<std::string_view> lines = {
        "//-- Menu --", "SID_FILE", "File", "SID_EXIT", "Exit", "SID_EXIT", "Information", "",
    };
    const LLanguageTable table(lines);

    struct Case {
        std::string_view key;
        std::string_view expected;
    };
    const std::vector<Case> cases = {
        {"SID_FILE", "File"},
        {"sid_file", "File"},
        {"Sid_Exit", "Exit"},           // first occurrence wins
        {"SID_MISSING", "//-- Menu --"},  // missing: the first line
        {"SID_FILE ", "//-- Menu --"},  // blanks are part of the line
        {"SID_", "//-- Menu --"},       // no prefix matching
        {"File", "SID_EXIT"},           // text lines are searched too
        {"information", ""},            // the final empty line follows the last text
        {"//-- menu --", "SID_FILE"},   // and so are comments
        {"", "//-- Menu --"},           // matches the last line: nothing after it
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.Text(c.key), c.expected) << "key \"" << c.key << "\"";
}

TEST(LanguageTable, EmptyTableYieldsEmptyText)
{
    const LLanguageTable table(std::span<const std::string_view>{});
    EXPECT_EQ(table.Text("SID_FILE"), "");
    EXPECT_EQ(table.Text(""), "");
}

TEST(LanguageTable, KeepsItsOwnCopyOfTheLines)
{
    std::vector<std::string> storage = {"//x", "SID_A", "alpha"};
    std::vector<std::string_view> views(storage.begin(), storage.end());
    const LLanguageTable table(views);
    storage.assign(3, std::string(40, '#'));
    views.clear();
    EXPECT_EQ(table.Text("SID_A"), "alpha");
}

TEST(LanguageTable, FoldsOnlyAsciiLetters)
{
    const std::vector<std::string_view> lines = {"//", "SID_\xC3\xA9", "accented", "SID_Z", "zed", ""};
    const LLanguageTable table(lines);
    EXPECT_EQ(table.Text("sid_\xC3\xA9"), "accented");
    EXPECT_EQ(table.Text("SID_\xC3\x89"), "//");  // É is not folded to é
    EXPECT_EQ(table.Text("sid_z"), "zed");
}

}
