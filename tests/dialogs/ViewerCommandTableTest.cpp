// The protocol table the reference windows show, against the command codes
// the editor sends with: every constant and every command class of the
// header is in it, by its own name and code.
#include "ViewerHeaderConstants.h"

#include "CommandTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <string>
#include <set>

namespace {

bool InCommands(const HeaderConstant& c)
{
    const auto table = CommandTable();
    return std::any_of(table.begin(), table.end(),
                       [&](const CommandEntry& e) { return e.name == c.name && e.code == c.code; });
}

bool InReplies(const HeaderConstant& c)
{
    const auto table = ReplyTable();
    return std::any_of(table.begin(), table.end(),
                       [&](const ReplyEntry& e) { return e.name == c.name && e.code == c.code; });
}

TEST(ViewerCommandTable, TheHeaderIsReadWhole)
{
    // Guards the reading itself: a header the pattern no longer matches
    // would make the tests below pass on nothing.
    const auto constants = HeaderConstants();
    const auto classes = HeaderCommandClasses();
    EXPECT_GE(constants.size(), 25u);
    EXPECT_GE(classes.size(), 20u);
    // Every class but the generic one has its code in the header.
    const std::string header = CommandsHeaderText();
    const std::regex anyClass(R"(class\s+CM_QDR_\w+\s*:)");
    const auto declared = std::distance(std::sregex_iterator(header.begin(), header.end(), anyClass),
                                        std::sregex_iterator());
    EXPECT_EQ(static_cast<std::size_t>(declared), classes.size() + 1);
    const auto hello = std::find_if(constants.begin(), constants.end(),
                                    [](const HeaderConstant& c) { return c.name == "CMD_HELLO"; });
    ASSERT_NE(hello, constants.end());
    EXPECT_EQ(hello->code, 0x10);
}

TEST(ViewerCommandTable, EveryCodeConstantIsListed)
{
    for (const HeaderConstant& c : HeaderConstants()) {
        SCOPED_TRACE(c.name);
        if (c.name == "CMD_ACK") {
            EXPECT_TRUE(InReplies(c));  // never sent, only answered
        } else if (c.name.starts_with("RPL_")) {
            EXPECT_TRUE(InReplies(c));
        } else {
            EXPECT_TRUE(InCommands(c));
        }
    }
}

TEST(ViewerCommandTable, EveryCommandClassIsListed)
{
    for (const HeaderConstant& c : HeaderCommandClasses()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(InCommands(c));
    }
}

TEST(ViewerCommandTable, NothingIsListedThatTheHeaderDoesNotHave)
{
    std::set<std::string> names;
    for (const HeaderConstant& c : HeaderConstants())
        names.insert(c.name);
    for (const HeaderConstant& c : HeaderCommandClasses())
        names.insert(c.name);
    std::set<int> commandCodes;
    for (const CommandEntry& e : CommandTable()) {
        EXPECT_TRUE(names.contains(std::string(e.name))) << e.name;
        EXPECT_TRUE(commandCodes.insert(e.code).second) << "code listed twice: " << int(e.code);
        EXPECT_FALSE(e.payload.empty()) << e.name;
        EXPECT_FALSE(e.reply.empty()) << e.name;
    }
    std::set<int> replyCodes;
    for (const ReplyEntry& e : ReplyTable()) {
        EXPECT_TRUE(names.contains(std::string(e.name))) << e.name;
        EXPECT_TRUE(replyCodes.insert(e.code).second) << "code listed twice: " << int(e.code);
        EXPECT_FALSE(e.payload.empty()) << e.name;
    }
}

}  // namespace
