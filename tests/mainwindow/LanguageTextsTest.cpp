/*
 * Checks the English and Simplified Chinese text tables against each other and against the exact
 * English texts written out below. Two routes lead to the data: Text() goes through the lookup,
 * which yields the line after the first matching one, while Walk() reads the raw lines and so also
 * sees repeated keys that the lookup cannot reach. Tests that compare the languages walk both
 * tables and pair entries by index, which works only while the two tables keep the same keys in
 * the same order. The English list is the reference for key order and for the first text of a
 * repeated key.
 */
#include "LanguageTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The comment line that must open both tables. It is also what a lookup yields for a key it does
// not find, so tests of missing keys expect this text.
constexpr std::string_view FirstLine = "//---------------------- Menu ------------------------";

// Holds views only, so the strings must outlive it; the lists here point at string literals, which
// do.
struct KeyText {
    std::string_view key;
    std::string_view text;
};

// Every key in table order with the English text the lookup yields.
const std::vector<KeyText>& EnglishTexts()
{
    // Built on the first call and shared by the tests after that. The order counts: entry i is
    // compared with the i-th distinct key of both tables. A key that occurs twice in a table is
    // listed once, at its first place and with its first text, as with SID_EXIT and "Exit". A new
    // key belongs at the same place here, and the expected counts 139 and 141 rise with it.
    static const std::vector<KeyText> texts = {
        {"SID_FILE", "File"},
        {"SID_OPEN", "Open"},
        {"SID_SAVE", "Save"},
        {"SID_UPLOAD", "Upload"},
        {"SID_DOWNLOAD", "Download"},
        {"SID_RETRUN_FACTORY", "Factory Default"},
        {"SID_EXIT", "Exit"},
        {"SID_SET", "Set"},
        {"SID_BLOCK", "Diagram"},
        {"SID_DISCONNECT", "Disconnect"},
        {"SID_CONNECT", "Connect"},
        {"SID_CONNECT_HELP", "Connect Help"},
        {"SID_LOCK", "Lock"},
        {"SID_LOCK_SETUP", "Lock"},
        {"SID_SET_ID_TITLE", "ID Number Select"},
        {"SID_INPUT_ID", " Input ID Number"},
        {"SID_SET_ID", "Setting ID"},
        {"SID_ID_NUMBER_ERROR", "ID Setting Error"},
        {"SID_IP_NUMBER_ERROR", "IP Address Error"},
        {"SID_SET_NETWORK", "Setting ID"},
        {"SID_MANU_NETWORK", "Manual Setting"},
        {"SID_AUTO_NETWORK", "Auto Setting"},
        {"SID_IP_ADDRESS", " Input IP Address"},
        {"SID_NUMBER", "Number :"},
        {"SID_CH_NAME_LIST", "Channel Name"},
        {"SID_TEST_TONE", "Test Tone"},
        {"SID_TEST_TITLE", "Input Signal Select"},
        {"SID_ANALOG_IN", "Analog Input"},
        {"SID_PINK_IN", "Pink Noise"},
        {"SID_WHITE_IN", "White Noise"},
        {"SID_SINE_IN", "Sine Wave"},
        {"SID_LINK", "Link"},
        {"SID_LINK_TITLE", "Link Selection"},
        {"SID_COPY", "Copy"},
        {"SID_COPY_TITLE", "Channel Copy"},
        {"SID_LANGUAGE", "语言"},
        {"SID_CHINESE_SIMPLIFIED", "中文"},
        {"SID_CHINESE_TRODITIONAL", "Troditional Chinese"},
        {"SID_ENGLISH", "English"},
        {"SID_HELP", "Help"},
        {"SID_INFRARED_CODE", "Infrared Code Table"},
        {"SID_RS232_CODE", "RS232 Code Table"},
        {"SID_ABOUT", "About"},
        {"SID_ONLINE", "OnLine"},
        {"SID_OFFLINE", "OffLine"},
        {"SID_ADDRESS", "Address"},
        {"SID_PRESET", "Preset"},
        {"SID_PST_NAME", "Name"},
        {"SID_PST_NUM", "Number"},
        {"SID_BT_STORE", "Store"},
        {"SID_BT_RECALL", "Recall"},
        {"SID_CH_NAME", "Channel Name"},
        {"SID_PANEL_INA", "InA"},
        {"SID_PANEL_INB", "InB"},
        {"SID_PANEL_INC", "InC"},
        {"SID_PANEL_IND", "InD"},
        {"SID_PARAM_KEY", "Frequency  ( ← / → )      Q(＋/－)     Gain (  ↑ / ↓  )"},
        {"SID_GAIN", "Gain"},
        {"SID_PHASE_ON", "Inverse"},
        {"SID_PHASE_OFF", "Normal"},
        {"SID_EQ_PARAM", "PEQ Parameter"},
        {"SID_EQ_FREQ", "Freq"},
        {"SID_EQ_BW", "Q"},
        {"SID_EQ_GAIN", "Gain"},
        {"SID_EQ_PARAM_TITLE", " PEQ       Frequency              Q                    Gain                 Type                Bypass"},
        {"SID_HPF", "HighPass"},
        {"SID_HLP_SLOP", "Slope"},
        {"SID_HLP_BYPASS", "Bypass"},
        {"SID_LPF", "LowPass"},
        {"SID_SHOW_ALL_EQ", "SHOW ALL EQ"},
        {"SID_MUTE", "Mute"},
        {"SID_RESET_EQ", "EQ Reset"},
        {"SID_BYPASS_EQ", "EQ Bypass"},
        {"SID_IN", "Input"},
        {"SID_OUT", "Output"},
        {"SID_DELAY_UNIT", "Unit"},
        {"SID_UNIT_MS", "ms"},
        {"SID_UNIT_M", "m"},
        {"SID_UNIT_FT", "ft"},
        {"SID_IN_DELAY", "Input Delay"},
        {"SID_OUT_DELAY", "Output Delay"},
        {"SID_GATE", "Gate"},
        {"SID_GATE_HOLD", "Hold"},
        {"SID_COMP", "Compressor"},
        {"SID_COMP_THRESHOLD", "Threshold"},
        {"SID_COMP_ATTACK", "Attack"},
        {"SID_COMP_RELEASE", "Release"},
        {"SID_COMP_RATIO", "Ratio"},
        {"SID_COMP_KNEE", "Knee"},
        {"SID_EQ_TYPE0", "Peak"},
        {"SID_EQ_TYPE1", "Low Shelf"},
        {"SID_EQ_TYPE2", "High Shelf"},
        {"SID_EQ_TYPE3", "Low Pass"},
        {"SID_EQ_TYPE4", "High Pass"},
        {"SID_EQ_TYPE5", "Allpass1"},
        {"SID_EQ_TYPE6", "Allpass2"},
        {"SID_EQ_BYPASS", "Bypass"},
        {"SID_PROCESS", "Process"},
        {"SID_UPLOAD_PRESET", "Upload preset now , please wait..."},
        {"SID_DOWNLOAD_PRESET", "Download preset now , please wait..."},
        {"SID_STORE_PRESET", "Store preset now , please wait..."},
        {"SID_LOAD_PRESET", "Load preset now , please wait..."},
        {"SID_UPLOAD_PARAMETER", "Upload parameters now , please wait..."},
        {"SID_DOWNLOAD_PARAMETER", "Download parameters now , please wait..."},
        {"SID_START_SCAN", "Scaning"},
        {"SID_DEMO", "Demo"},
        {"SID_SCAN_NET", "Scan Ethernet"},
        {"SID_SCAN_USB", "Scan USB"},
        {"SID_SCAN", "Scaning"},
        {"SID_NO_DEVICE", "No Device found."},
        {"SID_LINK_BROKEN", "Link Broken"},
        {"SID_EXIT_QUIT", "Are you sure to quit ?"},
        {"SID_EXIT_OK", "OK"},
        {"SID_EXIT_CANCEL", "Cancel"},
        {"SID_PEQRST", "Information"},
        {"SID_PEQRST_RESET", "Are you sure to RESET EQ ?"},
        {"SID_PEQRST_OK", "OK"},
        {"SID_PEQRST_CANCEL", "Cancel"},
        {"SID_NAME", "    Name"},
        {"SID_RECALL_PRESET", "Recall Preset"},
        {"SID_SAVE_PRESET", "Store Preset"},
        {"SID_CANCEL", "Cancel"},
        {"SID_LOCK_TITLE", "Lock Setting"},
        {"SID_LOCK_PASSWORD", "Lock Password"},
        {"SID_UNLOCK_TITLE", "UnLock Setting"},
        {"SID_UNLOCK_PASSWORD", "UnLock Password"},
        {"SID_INFO_TITLE", "Information"},
        {"SID_INFO_CON_FIRST", "You Must Connect First !!"},
        {"SID_INFO_NO_SAVE_EXIST", "No Saving Preset Exist !!"},
        {"SID_INFO_ERROR_CMD", "Error Command !!"},
        {"SID_INFO_ERROR_FILE", "Open File Error !!"},
        {"SID_INFO_ERROR_UNIT", "Unit's Type Error !!"},
        {"SID_INFO_ERROR_VERSION", "Unit's Version Error !!"},
        {"SID_INFO_ERROR_DOWNLAOD", "Download File Error !!"},
        {"SID_INFO_ERROR_SAVE", "Save File Error !!"},
        {"SID_INFO_DOWNLOAD_BROKEN", "The link broke during the download."},
        {"SID_INFO_PRESETS_WRITTEN", "Presets written:"},
        {"SID_INFO_PRESETS_NOT_WRITTEN", "Presets not written:"},
        {"SID_FACTORY_DEFAULT", "Are you Sure to Return Factory Default?"},
    };
    return texts;
}

// A table split into its entries; fails the test on a line that is neither a
// comment nor a key followed by its text.
struct Walked {
    // Kept in line order, so that comparing two of these lists also compares the order of the
    // sections.
    std::vector<std::string> comments;
    // Repeated keys stay in, in line order; a map would drop the second text that the lookup never
    // reaches.
    std::vector<std::pair<std::string, std::string>> entries;  // every key line
};

// Stricter than the lookup, which ignores the case of ASCII letters and accepts any line as a key.
bool IsKeyLine(std::string_view line)
{
    // A length of 4 is the bare prefix with no name after it.
    if (!line.starts_with("SID_") || line.size() == 4)
        return false;
    return std::all_of(line.begin(), line.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Takes the lines in steps: one for a comment, two for a key and its text. If a text line were
// missing, the next key would be taken as the text: "SID_A", "SID_B", "b" gives the entry SID_A
// with "SID_B", and "b" is then reported as not being a key line.
Walked Walk(const LLanguageTable& table)
{
    Walked w;
    const std::vector<std::string>& lines = table.Lines();
    // The ASSERT macros return without a value and so cannot be used in a function that returns
    // one. The size is therefore tested again below, before front() and back() are touched on what
    // may be an empty list.
    EXPECT_GE(lines.size(), 2u);
    if (lines.size() < 2)
        return w;
    EXPECT_EQ(lines.front(), FirstLine);
    EXPECT_EQ(lines.back(), "");
    std::size_t i = 0;
    // Stops before the last line, the empty one that closes the table and is neither a comment nor
    // a key.
    while (i + 1 < lines.size()) {
        if (lines[i].starts_with("//")) {
            w.comments.push_back(lines[i]);
            ++i;
            continue;
        }
        // A failure here is recorded but the walk goes on, and the line still becomes an entry
        // with the line after it.
        EXPECT_TRUE(IsKeyLine(lines[i])) << "line " << i << ": \"" << lines[i] << "\"";
        // The text would be the closing empty line. With 5 lines and a key at index 3, 3 + 2
        // reaches 5: index 4 is the last line, not a text.
        if (i + 2 >= lines.size()) {
            ADD_FAILURE() << "key line " << i << " has no text before the final empty line";
            break;
        }
        w.entries.emplace_back(lines[i], lines[i + 1]);
        i += 2;
    }
    return w;
}

// Text made of blanks alone counts in full, and an empty one gives 0.
std::size_t LeadingBlanks(std::string_view s)
{
    const auto n = s.find_first_not_of(' ');
    return n == std::string_view::npos ? s.size() : n;
}

// For "ab  " the last other character is at index 1, so the result is 4 - 1 - 1 = 2.
std::size_t TrailingBlanks(std::string_view s)
{
    const auto n = s.find_last_not_of(' ');
    return n == std::string_view::npos ? s.size() : s.size() - 1 - n;
}

// Collects the printf-style specifiers of a text. A multiset ignores their order but keeps their
// number, so "%d %d" does not equal "%d".
std::multiset<std::string> FormatSpecifiers(const std::string& s)
{
    // Static because building a regex is costly and this runs twice per entry. The final class
    // includes the percent sign, so "%%" is taken as one match and its second half cannot start
    // another. A blank is a valid flag, so "5% of" yields "% o".
    static const std::regex formatSpecifier(R"(%[-+ 0#]*[0-9*]*(\.[0-9*]+)?[a-zA-Z%])");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), formatSpecifier); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// The test framework makes a new fixture object for each test, so the tables are built anew and no
// test depends on another.
class LanguageTexts : public ::testing::Test {
protected:
    LLanguageTexts texts;
};

TEST_F(LanguageTexts, EnglishTextsAreExact)
{
    // Fixes the size of the list itself, so that an entry lost from it fails here instead of going
    // unchecked.
    ASSERT_EQ(EnglishTexts().size(), 139u);
    for (const KeyText& e : EnglishTexts())
        EXPECT_EQ(texts.Text(LanguageName::English, e.key), e.text) << e.key;
}

TEST_F(LanguageTexts, BothTablesHoldTheSameKeysInTheSameOrder)
{
    const Walked en = Walk(texts.English());
    const Walked zh = Walk(texts.Simplified());

    for (const Walked* w : {&en, &zh}) {
        // 139 distinct keys plus one more occurrence each of SID_EXIT and SID_NUMBER.
        EXPECT_EQ(w->entries.size(), 141u);
        std::vector<std::string> firstKeys;
        std::map<std::string, int> count;
        for (const auto& [key, text] : w->entries) {
            // A key not seen before starts at 0 in the map, so only its first occurrence is added
            // to the list.
            if (count[key]++ == 0)
                firstKeys.push_back(key);
        }
        // Must stop the test on a mismatch, because the loop below uses the same index in the
        // English list.
        ASSERT_EQ(firstKeys.size(), 139u);
        for (std::size_t i = 0; i < firstKeys.size(); ++i)
            EXPECT_EQ(firstKeys[i], EnglishTexts()[i].key) << "key " << i;
        std::map<std::string, int> repeated;
        for (const auto& [key, n] : count) {
            if (n > 1)
                repeated[key] = n;
        }
        // These two repeats are wanted; a third repeated key, or one of these used once more,
        // fails.
        const std::map<std::string, int> expected = {{"SID_EXIT", 2}, {"SID_NUMBER", 2}};
        EXPECT_EQ(repeated, expected);
    }

    // Line for line the same apart from the texts: same sections, same keys.
    EXPECT_EQ(en.comments, zh.comments);
    ASSERT_EQ(en.entries.size(), zh.entries.size());
    for (std::size_t i = 0; i < en.entries.size(); ++i)
        EXPECT_EQ(en.entries[i].first, zh.entries[i].first) << "entry " << i;
    EXPECT_EQ(texts.English().Lines().size(), texts.Simplified().Lines().size());
}

TEST_F(LanguageTexts, RepeatedKeysYieldTheirFirstText)
{
    // The lookup must give the first text, and the walk must find exactly both texts in this
    // order.
    struct Case {
        std::string_view language;
        std::string_view key;
        std::string_view first;
        std::string_view second;  // held in the table, never found
    };
    const std::vector<Case> cases = {
        {LanguageName::English, "SID_EXIT", "Exit", "Information"},
        {LanguageName::English, "SID_NUMBER", "Number :", "  Number"},
        {LanguageName::ChineseGB, "SID_EXIT", "取消", "信息"},
        {LanguageName::ChineseGB, "SID_NUMBER", "ID 位址:", "  编号"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texts.Text(c.language, c.key), c.first) << c.language << " " << c.key;
        const Walked w = Walk(texts.Table(c.language));
        std::vector<std::string> held;
        for (const auto& [key, text] : w.entries) {
            if (key == c.key)
                held.push_back(text);
        }
        const std::vector<std::string> expected = {std::string(c.first), std::string(c.second)};
        EXPECT_EQ(held, expected) << c.language << " " << c.key;
    }
}

TEST_F(LanguageTexts, GivenChineseTexts)
{
    // Unlike the English list this is only a selection, so its order has no meaning.
    const std::vector<KeyText> given = {
        {"SID_LANGUAGE", "Language"},
        {"SID_CHINESE_SIMPLIFIED", "中文"},
        {"SID_ENGLISH", "English"},
        {"SID_EXIT", "取消"},
        {"SID_NUMBER", "ID 位址:"},
        {"SID_ONLINE", "已连机"},
        {"SID_OFFLINE", "未连机"},
        {"SID_NO_DEVICE", "未发现USB硬件，确认进入演示模式。"},
        {"SID_INFO_CON_FIRST", "请先连接机台 !!"},
    };
    for (const KeyText& g : given)
        EXPECT_EQ(texts.Text(LanguageName::ChineseGB, g.key), g.text) << g.key;

    // The bytes are UTF-8 whatever the compiler's source settings.
    EXPECT_EQ(texts.Text(LanguageName::ChineseGB, "SID_CHINESE_SIMPLIFIED"), "\xE4\xB8\xAD\xE6\x96\x87");
    // The menu title is crosswise: the English table holds the Chinese word and the Chinese table
    // the English one. Two characters of three bytes each make the six escapes.
    EXPECT_EQ(texts.Text(LanguageName::English, "SID_LANGUAGE"), "\xE8\xAF\xAD\xE8\xA8\x80");
    EXPECT_EQ(texts.Text(LanguageName::ChineseGB, "SID_ONLINE"), "\xE5\xB7\xB2\xE8\xBF\x9E\xE6\x9C\xBA");
}

TEST_F(LanguageTexts, ChineseTextsAreTranslations)
{
    // Keys whose text is the same in both languages; every other one must
    // differ, which catches an English text left in the Chinese table.
    const std::set<std::string_view> same = {
        "SID_CHINESE_SIMPLIFIED", "SID_ENGLISH", "SID_EQ_BW", "SID_UNIT_MS", "SID_UNIT_M", "SID_UNIT_FT",
    };
    for (const KeyText& e : EnglishTexts()) {
        const std::string_view zh = texts.Text(LanguageName::ChineseGB, e.key);
        if (same.contains(e.key))
            EXPECT_EQ(zh, e.text) << e.key;
        else
            EXPECT_NE(zh, e.text) << e.key;
    }
}

// An English text as a reader takes it: "LowPass" and "Low Pass" say the same.
std::string Spoken(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // Only the plain blank is dropped and only A to Z are lowered; punctuation and the bytes
        // of UTF-8 characters pass unchanged. "Low Pass" becomes "lowpass".
        if (c != ' ')
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

TEST_F(LanguageTexts, KeysShareAChineseTextOnlyWhenTheirEnglishTextsAreEqual)
{
    // Catches a Chinese text copied from another key's line. The exit key's
    // given text is the word for "Cancel", which the cancel keys have too.
    const std::map<std::string_view, std::string_view> givenShared = {{"SID_EXIT", "取消"}};
    const Walked en = Walk(texts.English());
    const Walked zh = Walk(texts.Simplified());
    ASSERT_EQ(en.entries.size(), zh.entries.size());
    // Excuses an entry only if key and text both match. The first SID_EXIT entry is excused, while
    // the second, with "信息", is checked like the others.
    const auto given = [&](std::size_t i) {
        const auto it = givenShared.find(zh.entries[i].first);
        return it != givenShared.end() && it->second == zh.entries[i].second;
    };
    for (std::size_t i = 0; i < zh.entries.size(); ++i) {
        // Running j below i takes each pair once and never compares an entry with itself.
        for (std::size_t j = 0; j < i; ++j) {
            const auto& [key, text] = zh.entries[i];
            // Two entries of the same key may share a text, so such pairs are skipped too.
            if (text != zh.entries[j].second || key == zh.entries[j].first || given(i) || given(j))
                continue;
            // Index i names the same key in both tables, which is why the sizes had to be equal.
            // "Exit" against "Cancel" would fail here without the exception above.
            EXPECT_EQ(Spoken(en.entries[i].second), Spoken(en.entries[j].second))
                << key << " and " << zh.entries[j].first << " share \"" << text << "\"";
        }
    }
}

TEST_F(LanguageTexts, NoTextIsEmptyAndNoTextLooksLikeAKey)
{
    for (const LLanguageTable* table : {&texts.English(), &texts.Simplified()}) {
        // The range refers to a member of the temporary result, which keeps the whole result alive
        // for the loop.
        for (const auto& [key, text] : Walk(*table).entries) {
            // An empty text would also be a second line matching the empty key, and a text
            // starting like a key or comment would blur where the entries begin.
            EXPECT_FALSE(text.empty()) << key;
            EXPECT_FALSE(text.starts_with("SID_") || text.starts_with("//")) << key << ": " << text;
        }
    }
}

TEST_F(LanguageTexts, ChineseKeepsFormatSpecifiersAndEdgeBlanks)
{
    const Walked en = Walk(texts.English());
    const Walked zh = Walk(texts.Simplified());
    ASSERT_EQ(en.entries.size(), zh.entries.size());
    for (std::size_t i = 0; i < en.entries.size(); ++i) {
        const std::string& key = en.entries[i].first;
        const std::string& e = en.entries[i].second;
        const std::string& z = zh.entries[i].second;
        // The Chinese side is compared with the English one, so a specifier added, lost or changed
        // in either shows up. A different order passes.
        EXPECT_EQ(FormatSpecifiers(z), FormatSpecifiers(e)) << key;
        // " Input ID Number" has one leading blank, so its Chinese text needs exactly one as well.
        EXPECT_EQ(LeadingBlanks(z), LeadingBlanks(e)) << key;
        EXPECT_EQ(TrailingBlanks(z), TrailingBlanks(e)) << key;
    }
}

TEST_F(LanguageTexts, LanguageNameSelectsTheTable)
{
    // The names are written as literals here, so the spelling that selects a table is tested and
    // not only the constants. An unknown name gets the English texts.
    struct Case {
        std::string_view language;
        std::string_view key;
        std::string_view expected;
    };
    const std::vector<Case> cases = {
        {"English", "SID_ONLINE", "OnLine"},
        {"ChineseGB", "SID_ONLINE", "已连机"},
        {"English", "SID_LANGUAGE", "语言"},  // the menu is titled in the other language
        {"ChineseGB", "SID_LANGUAGE", "Language"},
        {"ChineseBIG5", "SID_ONLINE", "OnLine"},  // no table of its own
        {"chinesegb", "SID_ONLINE", "OnLine"},    // names compare exactly
        {"", "SID_OFFLINE", "OffLine"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts.Text(c.language, c.key), c.expected) << "\"" << c.language << "\" " << c.key;
}

TEST_F(LanguageTexts, MissingAndOddKeys)
{
    struct Case {
        std::string_view language;
        std::string_view key;
        std::string_view expected;
    };
    // "file" matches the text line "File" regardless of case and so yields the line after it, the
    // next key. The factory question is the last text, so the closing empty line follows it. That
    // empty line has nothing after it, so the empty key yields the first line, as a missing key
    // does.
    const std::vector<Case> cases = {
        {"English", "SID_NOT_THERE", FirstLine},
        {"ChineseGB", "SID_NOT_THERE", FirstLine},
        {"English", "sid_file", "File"},
        {"ChineseGB", "Sid_Exit", "取消"},
        {"English", "file", "SID_OPEN"},  // text lines are searched like keys
        {"English", "SID_FILE ", FirstLine},
        {"English", "", FirstLine},  // only the final empty line matches
        {"English", "Are you Sure to Return Factory Default?", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts.Text(c.language, c.key), c.expected) << c.language << " \"" << c.key << "\"";
}

}
