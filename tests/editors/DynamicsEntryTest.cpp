// What a value typed into a compressor or gate field means: every field's
// grammar as a table of entries, with the position it gives or its refusal.
#include "FMainFormats.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using DynamicsEntry::Admit;

// An empty optional keeps a refusal apart from position 0, which is a valid result for entries
// such as "0" and "-0.4".
constexpr std::optional<int> Refused = std::nullopt;

struct Entry {
    const char* typed;
    // The unit depends on the function under test: half decibels, tenths of a decibel or an index
    // into the ratio table.
    std::optional<int> position;
};

// The quotes make an empty entry or a leading blank, as in " 4", visible in a failure message.
std::string Quoted(const char* text)
{
    return std::string("\"") + text + "\"";
}

// Compressor threshold bar: -180..40 half decibels.
TEST(DynamicsEntry, CompressorThresholdTakesHalfDecibelsTruncatedTowardZero)
{
    // The value is first rounded to one decimal, then doubled and truncated, then held to the bar.
    // So "12.96" becomes 13.0 and gives 26, while "12.94" becomes 12.9, doubles to 25.8 and gives
    // 25. "25" doubles to 50 and is held at 40. A blank or a minus after a complete number ends
    // it, so "3 5" reads as 3, yet "3 4." is still refused.
    const Entry entries[] = {
        {"-12.7dB", -25}, {"-12.5dB", -25}, {"25", 40},    {"-100", -180}, {"3.7", 7},    {"-3.2", -6},
        {"+10", 20},      {"0", 0},         {"-0.4", 0},   {" 4", 8},      {"20", 40},    {"-90", -180},
        {"3DB", 6},       {"3db", 6},       {"3Db", 6},    {"3 dB", 6},    {"3 5", 6},    {"3-", 6},
        {"12.96", 26},    {"12.94", 25},    {"-12.75", -25}, {"99999999999999999999", 40},
        // A comma is a decimal point, never the end of the number.
        {"3,5", 7},       {"-3,5dB", -7},   {"0,5", 1},    {"-0,7", -1},
        // Refused.
        {"", Refused},    {"-", Refused},   {".", Refused}, {"abc", Refused}, {"3.", Refused}, {"3,", Refused},
        {"1.2.3", Refused}, {"1,2.3", Refused}, {"--3", Refused}, {"3x", Refused}, {".5", Refused},
        {"-.5", Refused}, {"3.-", Refused}, {"dB", Refused}, {"+", Refused}, {"- 3", Refused}, {"++3", Refused},
        {"3dB5", Refused}, {"1e3", Refused}, {"3 4.", Refused}, {"\u00bd", Refused},
    };
    // UTF-8 is needed here because the table holds a character outside ASCII. EXPECT rather than
    // ASSERT lets the remaining entries run after one fails.
    for (const Entry& e : entries)
        EXPECT_EQ(DynamicsEntry::ThresholdPosition(QString::fromUtf8(e.typed), -180, 40), e.position)
            << Quoted(e.typed);
}

// The gate's bar ends at 0 dB.
TEST(DynamicsEntry, GateThresholdEndsAtZeroDecibels)
{
    // Same reading as the compressor's, with only the upper limit changed: "+10" would be 20 and
    // is held at 0, and "-95" would be -190 and is held at -180.
    const Entry entries[] = {
        {"+10", 0}, {"0", 0}, {"-0.2", 0}, {"-20", -40}, {"-90", -180}, {"-95", -180}, {"-44,5", -89}, {"x", Refused},
    };
    for (const Entry& e : entries)
        EXPECT_EQ(DynamicsEntry::ThresholdPosition(QString::fromLatin1(e.typed), -180, 0), e.position)
            << Quoted(e.typed);
}

// The result is held to 0..12, so "15" gives 12 and "-3" gives 0. Rounding to one decimal comes
// before truncation: "6.96" becomes 7.0 and gives 7, but "7.9" stays 7.9 and also gives 7.
TEST(DynamicsEntry, KneeTakesWholeDecibelsAndOnEnterNoCommaOrBlank)
{
    struct KneeEntry {
        const char* typed;
        std::optional<int> onExit;
        // Differs from onExit only for entries containing a comma or a blank. "12dB" passes both
        // ways, while "5 dB" is refused here.
        std::optional<int> onEnter;
    };
    const KneeEntry entries[] = {
        {"3", 3, 3},           {"15", 12, 12},        {"7.9", 7, 7},         {"6.96", 7, 7},
        {"-3", 0, 0},          {"12dB", 12, 12},      {"0", 0, 0},           {"+4", 4, 4},
        {"3,5", 3, Refused},   {" 5", 5, Refused},    {"5 dB", 5, Refused},  {"", Refused, Refused},
        {"5.", Refused, Refused}, {"k", Refused, Refused}, {"1.2.3", Refused, Refused},
    };
    for (const KneeEntry& e : entries) {
        const QString text = QString::fromLatin1(e.typed);
        EXPECT_EQ(DynamicsEntry::KneePosition(text, Admit::CommaAndBlank), e.onExit) << Quoted(e.typed);
        EXPECT_EQ(DynamicsEntry::KneePosition(text, Admit::NoCommaOrBlank), e.onEnter) << Quoted(e.typed);
    }
}

// Decibel readings keep one decimal: the sign, the rounding and the comma.
TEST(DynamicsEntry, DecibelsAreReadToOneDecimal)
{
    // Here position holds tenths of a decibel. Halves round away from zero: "-3,25" is -32.5
    // tenths and gives -33, while "-3,24" is -32.4 and gives -32.
    const Entry entries[] = {
        {"3,5", 35}, {"3.5", 35}, {"-3,25", -33}, {"-3,24", -32}, {"0.05", 1}, {"+0.04", 0}, {" -1", -10},
        {"7.99", 80}, {"1,0dB", 10},
    };
    for (const Entry& e : entries)
        EXPECT_EQ(DynamicsEntry::DecibelTenths(QString::fromLatin1(e.typed)), e.position) << Quoted(e.typed);
}

// A ratio between two steps takes the higher one: "14" lies above the step at 10 (index 13) and
// gives 14, the same as "20". Anything above 20 gives the last index, 15, and anything below 1
// gives 0. Unlike the decibel fields, this one refuses commas and blanks.
TEST(DynamicsEntry, RatioGoesUpToTheNextStepOfTheTable)
{
    // The adjacent literals of digits join into a single entry, which checks that a huge number
    // still lands on index 15.
    const Entry entries[] = {
        {"1:4", 9},     {"4", 9},       {"1:4.0", 9},   {"1:4.2", 10},  {"1:30", 15},   {"1.2", 2},
        {"0.5", 0},     {"20.05", 15},  {"20", 14},     {"1:20", 14},   {"20.1", 15},   {"1:1.1", 1},
        {"1", 0},       {"1:1", 0},     {"14", 14},     {"4dB", 9},     {"1:.5", 0},    {"0", 0},
        {"1:10", 13},   {"2.5", 6},     {"2.6", 7},
        {"1:99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "999999999999999999",
         15},
        // Refused, "1:" and "14:2" among them: the colon belongs after the leading 1.
        {"1:", Refused},   {"14:2", Refused}, {"2:4", Refused}, {":", Refused},   {".", Refused},
        {"", Refused},     {":4", Refused},   {"1:4.", Refused}, {"4.", Refused}, {"1::4", Refused},
        {"1:1:4", Refused}, {"1.1.1", Refused}, {"Limit", Refused}, {"1 :4", Refused}, {"1:4 ", Refused},
        {"-4", Refused},   {"1,5", Refused},  {"11:4", Refused}, {"1:.", Refused},
    };
    for (const Entry& e : entries)
        EXPECT_EQ(DynamicsEntry::RatioIndex(QString::fromLatin1(e.typed)), e.position) << Quoted(e.typed);
}

// Fractions are dropped, 1 is subtracted, and the result is held to the bar: "12.7" becomes 12 and
// gives 11, and "0ms" becomes -1 and gives 0. A sign is refused, even a plus, and the only unit
// taken is ms, in either case.
TEST(DynamicsEntry, TimesAreWholeMillisecondsWithinTheBar)
{
    struct TimeEntry {
        const char* typed;
        int min;  // the bar's range
        int max;
        std::optional<int> position;  // milliseconds - 1
    };
    // These limits are positions, so each is one less than its time: 9 stands for 10 ms and 2999
    // for 3000 ms. That is why "5" on the release bar gives 9.
    constexpr int AttackMin = 0, AttackMax = 998, ReleaseMin = 9, ReleaseMax = 2999, HoldMin = 9, HoldMax = 998;
    const TimeEntry entries[] = {
        {"0ms", AttackMin, AttackMax, 0},          {"12.7", AttackMin, AttackMax, 11},
        {"50", AttackMin, AttackMax, 49},          {"3,5", AttackMin, AttackMax, 2},
        {"1000", AttackMin, AttackMax, 998},       {" 7 MS", AttackMin, AttackMax, 6},
        {"5Ms", AttackMin, AttackMax, 4},          {"5mS", AttackMin, AttackMax, 4},
        {"1 2", AttackMin, AttackMax, 0},          {"99999999999999999999", AttackMin, AttackMax, 998},
        {"5000", ReleaseMin, ReleaseMax, 2999},    {"5", ReleaseMin, ReleaseMax, 9},
        {"500ms", ReleaseMin, ReleaseMax, 499},    {"12.5", HoldMin, HoldMax, 11},
        {"3,5", HoldMin, HoldMax, 9},              {"1000", HoldMin, HoldMax, 998},
        {"", AttackMin, AttackMax, Refused},       {"ms", AttackMin, AttackMax, Refused},
        {"-5", AttackMin, AttackMax, Refused},     {"5s", AttackMin, AttackMax, Refused},
        {".", AttackMin, AttackMax, Refused},      {",5", AttackMin, AttackMax, Refused},
        {"abc", AttackMin, AttackMax, Refused},    {"+5", ReleaseMin, ReleaseMax, Refused},
        {"5dB", HoldMin, HoldMax, Refused},
    };
    // The message includes the range because the same text appears under different bars: "3,5"
    // gives 2 for attack but 9 for hold.
    for (const TimeEntry& e : entries)
        EXPECT_EQ(DynamicsEntry::TimePosition(QString::fromLatin1(e.typed), e.min, e.max), e.position)
            << Quoted(e.typed) << " in " << e.min << ".." << e.max;
}

}  // namespace
