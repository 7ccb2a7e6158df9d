// The band panels' grid rules, number texts and typed rules, without widgets.
#include "PeqGridRounding.h"
#include "PeqNumberText.h"
#include "PeqTables.h"
#include "PeqTypedEntry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Runs tables of cases through the functions that turn numbers and typed texts into grid positions
// and back into texts. Frequency runs in 30 steps per octave, either as an index from 0 to 300
// with 1 kHz at 170 or as a position from -170 to 130 with 1 kHz at 0, so a position is the index
// less 170. Q has positions 0 to 100, and gain counts tenths or halves of a dB up to 12 dB either
// way. The tests share only the constants Inf and NaN, so their order does not matter.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The index is x = 170 + 30 * log2(Hz / 1000), brought to the nearest step: 1.5 kHz gives 170 + 30
// * 0.585 = 187.55, so 188. The result is a plain int that cannot say "refused", so input without
// a usable logarithm has to land on an end of the range.
TEST(FreqValueToIndex, NearestGridStepLimitedToTheImageRange)
{
    struct Case {
        double value;
        // Multiplies the value by 1000 when set: 1 with kilo and 1000 without it both give 170.
        bool kilo;
        int index;
    };
    const Case cases[] = {
        {1000, false, 170},
        {1, true, 170},
        {2, true, 200},
        {1.5, true, 188},      // x = 187.55: above the half, up
        {1011, false, 170},    // x = 170.47: below the half, down
        {1012, false, 171},    // x = 170.52
        {100, false, 70},      // x = 70.34
        {20000, false, 300},   // x = 299.66
        {25, true, 300},       // beyond the top
        {5, false, 0},         // beyond the bottom
        {0.02, false, 0},
        // Not a positive number: no undefined conversion, the ends.
        {0, false, 0},
        {-5, false, 0},
        {NaN, true, 0},
        {Inf, false, 300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreqValueToIndex(c.value, c.kilo), c.index) << c.value << (c.kilo ? " kHz" : " Hz");
}

// The first decimal of the written distance decides: 6 or more moves one step further from zero, 5
// or less stays. For x = 12.55 the two-decimal text keeps the 5 and gives 12, while three digits
// make it 12.6 and give 13.
TEST(FreqPositionFromHz, TheWrittenDistanceDecidesTheStep)
{
    // Written with two decimals, or rounded to three significant digits
    // first, so that from 10 up a fraction of .55 moves and from 100 up .5.
    struct Case {
        double hz;
        // Empty where the frequency is not a positive finite number. That must stay distinct from
        // 0, which is the valid position of 1 kHz.
        std::optional<int> twoDecimals;
        std::optional<int> threeDigits;
        const char* why;
    };
    // Where the last column names an x, hz is 1000 * 2^(x / 30). For x = 45.56 that is 1000 *
    // 2^1.5187 = 2865.26; new cases near a rounding edge can be worked out the same way.
    const Case cases[] = {
        {1000, 0, 0, "1 kHz"},
        {1000.0001, 0, 0, "x = 0.0000043, no exponent"},
        {999.9999, 0, 0, "x = -0.0000043"},
        {977.16, -1, -1, "one step down"},
        {19.69, -170, -170, "the bottom"},
        {20160, 130, 130, "the top"},
        {1012.7887842161454, 0, 0, "x = 0.55"},
        {1013.7252324675103, 0, 0, "x = 0.59"},
        {993.092495437036, 0, 0, "x = -0.30"},
        {986.232704493359, -1, -1, "x = -0.60"},
        {1258.7571735048584, 10, 10, "x = 9.96 moves"},
        {1276.3287688289538, 10, 11, "x = 10.56"},
        {783.4971869493402, -10, -11, "x = -10.56"},
        {1336.0740783901003, 12, 12, "x = 12.54"},
        {1336.3828127152667, 12, 13, "x = 12.55"},
        {1336.6916183814499, 12, 13, "x = 12.56: first decimal 5, or written 12.60"},
        {1337.8039097381632, 13, 13, "x = 12.596 is written 12.60"},
        {1337.9275547861132, 13, 13, "x = 12.60"},
        {748.2885820479814, -12, -13, "x = -12.55"},
        {748.1157106460073, -12, -13, "x = -12.56"},
        {747.2519525090574, -13, -13, "x = -12.61"},
        {2865.261208351862, 45, 46, "x = 45.56"},
        {349.0083197598637, -45, -46, "x = -45.56"},
        {9977.419035685023, 99, 100, "x = 99.56"},
        {10201.197883934905, 100, 101, "x = 100.52"},
        {17347.62992482283, 123, 124, "x = 123.5"},
        {101593.66732596607, 130, 130, "x = 200, limited"},
        {0.9765624999999811, -170, -170, "x = -300, limited"},
        {1e300, 130, 130, "x about 30000, written without exponent"},
        {1e-300, -170, -170, "x about -30000"},
        {0, std::nullopt, std::nullopt, "zero"},
        {-1, std::nullopt, std::nullopt, "negative"},
        {NaN, std::nullopt, std::nullopt, "not a number"},
        {Inf, std::nullopt, std::nullopt, "infinite"},
    };
    for (const Case& c : cases) {
        // A failure prints the two positions but not hz, so the text names the row.
        EXPECT_EQ(FreqPositionFromHz(c.hz), c.twoDecimals) << c.why;
        EXPECT_EQ(FreqPositionFromHzThreeDigits(c.hz), c.threeDigits) << c.why;
    }
}

// An exact five in the hundredths does not round up, unlike ordinary rounding: 3.45 stays at 34
// while 3.47 gives 35. A finite gain is limited to 120 steps however large it is, but an infinite
// one is refused.
TEST(GainTenthsRounded, HundredthsAboveFiveRoundAwayFromZero)
{
    struct Case {
        double db;
        std::optional<int> position;
    };
    const Case cases[] = {
        {0, 0},     {3.47, 35},  {-3.47, -35}, {3.44, 34},  {3.45, 34},  {-4.3, -43},
        {0.06, 1},  {0.05, 0},   {-0.06, -1},  {12, 120},   {20, 120},   {-20, -120},
        {1e300, 120}, {NaN, std::nullopt}, {-Inf, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GainTenthsRounded(c.db), c.position) << c.db;
}

// The gain is multiplied by the steps per dB and cut toward zero: 2.39 * 10 = 23.9 gives 23, and
// -1.3 * 2 = -2.6 gives -2, where rounding down would give -3.
TEST(GainStepsTruncated, TruncatesTowardZeroWithinTheRange)
{
    struct Case {
        double db;
        int stepsPerDb;
        std::optional<int> position;
    };
    const Case cases[] = {
        {-2.3, 10, -23}, {2.39, 10, 23}, {-0.05, 10, 0}, {15, 10, 120}, {-15, 10, -120},
        {1.3, 2, 2},     {-1.3, 2, -2},  {NaN, 10, std::nullopt},  {Inf, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        // 12 dB in the units of the case: 120 for tenths, 24 for half dB. The range is passed in
        // as steps, so it has to be scaled together with stepsPerDb.
        const int max = c.stepsPerDb * 12;
        EXPECT_EQ(GainStepsTruncated(c.db, c.stepsPerDb, -max, max), c.position) << c.db << " x" << c.stepsPerDb;
    }
}

// The fraction is dropped, so 20.9 is 20 and not the nearest 21, and numbers outside 0 to 100 are
// held to the nearer end.
TEST(QPositionFromIndex, TruncatesAndLimits)
{
    EXPECT_EQ(QPositionFromIndex(20.9), 20);
    EXPECT_EQ(QPositionFromIndex(35), 35);
    EXPECT_EQ(QPositionFromIndex(-3), 0);
    EXPECT_EQ(QPositionFromIndex(150), 100);
    // NaN lies on neither side of the range, so it gives an empty result instead of an end.
    EXPECT_EQ(QPositionFromIndex(NaN), std::nullopt);
}

// Reading stops at the first character that cannot continue the number, so a comma or a later
// minus ends it. Digits may be missing on one side of the point but not on both: "5." and "-.5"
// are read, "." is not.
TEST(LeadingNumber, ReadsTheNumberAtTheStartOnly)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1,5", 1.0},   {"1-2", 1.0},         {"-.5", -0.5},        {"5.", 5.0},
        {"0.25", 0.25}, {"12abc", 12.0},      {"007", 7.0},         {".", std::nullopt},
        {",5", std::nullopt}, {"-", std::nullopt}, {"", std::nullopt}, {"-,5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(PeqNumberText, FixedPointWithAPointAlways)
{
    struct Case {
        double value;
        int decimals;
        // The smallest length, filled with blanks on the left: 5.0 at width 4 becomes " 5.0".
        // Longer texts are not cut, as 128.00 at width 1 shows.
        int width;
        const char* text;
    };
    const Case cases[] = {
        {1.0, 2, 1, "1.00"},   {977.1599684342459, 1, 4, "977.2"}, {5.0, 1, 4, " 5.0"},
        {-12.0, 1, 1, "-12.0"}, {-0.04, 1, 1, "0.0"},  // no "-0.0"
        {0.25, 1, 1, "0.2"},   // an exact tie rounds as the C library does, to even
        {128.0, 2, 1, "128.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals, c.width), QString::fromLatin1(c.text)) << c.value;
}

TEST(PeqNumberText, FieldFormats)
{
    EXPECT_EQ(FrequencyText(1000.0), QStringLiteral("1.00KHz"));
    // The unit is chosen before rounding: 999.99 is below 1000, so it stays in Hz with one decimal
    // and then rounds up to 1000.0.
    EXPECT_EQ(FrequencyText(999.99), QStringLiteral("1000.0Hz"));
    EXPECT_EQ(FrequencyText(19.686), QStringLiteral("19.7Hz"));
    EXPECT_EQ(FrequencyText(20158.7), QStringLiteral("20.16KHz"));
    EXPECT_EQ(QPositionText(0), QStringLiteral("0.40"));
    EXPECT_EQ(QPositionText(20), QStringLiteral("1.26"));
    EXPECT_EQ(QPositionText(60), QStringLiteral("12.70"));
    EXPECT_EQ(QPositionText(100), QStringLiteral("128.00"));
    // One past the last position shows the last entry instead of reading beyond the table.
    EXPECT_EQ(QPositionText(101), QStringLiteral("128.00"));
    EXPECT_EQ(GainTenthText(-4.3), QStringLiteral("-4.3dB"));
    EXPECT_EQ(GainTenthText(0.0), QStringLiteral("0.0dB"));

    // Rounded to three significant digits first: the same texts for every
    // entry of the table.
    for (int p = QPositionMin; p <= QPositionMax; ++p)
        EXPECT_EQ(QPositionThreeDigitText(p), QPositionText(p)) << p;
    EXPECT_EQ(QPositionThreeDigitText(-5), QStringLiteral("0.40"));
    EXPECT_EQ(QPositionThreeDigitText(500), QStringLiteral("128.00"));

    // The shortest form, never an exponent.
    EXPECT_EQ(GainGeneralText(0.0), QStringLiteral("0dB"));
    EXPECT_EQ(GainGeneralText(-1.5), QStringLiteral("-1.5dB"));
    EXPECT_EQ(GainGeneralText(12.0), QStringLiteral("12dB"));
    EXPECT_EQ(GainGeneralText(15 * 0.1), QStringLiteral("1.5dB"));
    // A float widened to double brings its own rounding error along, and 15 significant digits are
    // enough to show it.
    EXPECT_EQ(GainGeneralText(static_cast<float>(1.3)), QStringLiteral("1.29999995231628dB"));
    EXPECT_EQ(GainGeneralText(static_cast<float>(0.00001)), QStringLiteral("0.00000999999974737875dB"));
    EXPECT_EQ(GainGeneralText(0.0000001), QStringLiteral("0.0000001dB"));
    // Large magnitudes keep 15 digits and fill with zeros; a carry out of
    // the 15th digit adds a digit in front.
    EXPECT_EQ(GeneralText(static_cast<double>(1e20f)), QStringLiteral("100000002004088000000"));
    EXPECT_EQ(GeneralText(-123456.5), QStringLiteral("-123456.5"));
    EXPECT_EQ(GeneralText(999.99999999999999), QStringLiteral("1000"));
    // The sum is held as 0.30000000000000004; at 15 digits the tail disappears and the trailing
    // zeros are dropped.
    EXPECT_EQ(GeneralText(0.1 + 0.2), QStringLiteral("0.3"));
}

// The value is rounded at the coarser of two places, its last significant digit or the last
// decimal. With 3 digits and 2 decimals, 12.56 is rounded at the tenths to 12.6 and filled up to
// 12.60, while 0.5949 is rounded at the hundredths. Ties go away from zero here, whereas
// FormatFixed turns 0.25 into 0.2.
TEST(FixedSignificantText, RoundsOnceToTheFewerDigits)
{
    struct Case {
        double value;
        int significant;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {12.56, 3, 2, "12.60"},
        {12.54, 3, 2, "12.50"},
        {123.5, 3, 2, "124.00"},
        {-123.5, 3, 2, "-124.00"},
        {5.555, 3, 2, "5.55"},  // held as 5.55499999...
        {0.125, 3, 2, "0.13"},  // an exact tie goes away from zero
        {-0.125, 3, 2, "-0.13"},
        {0.5949, 3, 2, "0.59"},  // one rounding, not 0.595 then 0.60
        {9.996, 3, 2, "10.00"},
        {99.96, 3, 2, "100.00"},
        {999.6, 3, 2, "1000.00"},
        {1234.5, 3, 2, "1230.00"},  // never an exponent
        {31234.0, 3, 2, "31200.00"},
        {0.0000043, 3, 2, "0.00"},
        {-0.0000043, 3, 2, "0.00"},  // no "-0.00"
        {0.005, 3, 2, "0.01"},
        {0.0049, 3, 2, "0.00"},
        {0.0, 3, 2, "0.00"},
        {128.0, 3, 2, "128.00"},
        {2.5, 3, 0, "3"},
        {-2.5, 1, 3, "-3.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedSignificantText(c.value, c.significant, c.decimals).toStdString(), c.text) << c.value;
    // The return type is a plain string, so an empty text is the only sign that there was no
    // finite number.
    EXPECT_TRUE(FixedSignificantText(NaN, 3, 2).isEmpty());
    EXPECT_TRUE(FixedSignificantText(Inf, 3, 2).isEmpty());
}

// A first decimal of 5 or more lets the number be cut to half dB: 3.7 * 2 = 7.4 gives 7. Below 5 a
// whole number must stand in front, and it alone counts: 3.4 gives 3 * 2 = 6. Hence ".7" gives 1
// but ".3" is refused. The result is limited to 24 steps either way.
TEST(TypedGainHalfSteps, FirstDecimalDecidesThenTruncatesToAHalfDb)
{
    struct Case {
        const char* text;
        // Empty means refused, which differs from 0, the position of a real 0 dB.
        std::optional<int> position;  // half-dB steps
    };
    const Case cases[] = {
        {"3.7", 7},     {"3.4", 6},      {"3.5", 7},    {"-3.7", -7},   {"-0.4", 0},   {"12.5", 24},
        {"-20", -24},   {"1.5dB", 3},    {"1.5DB", 3},  {"3.55", 7},    {"3.59", 7},   {"3.45", 6},
        {"3.99", 7},    {".7", 1},       {"-.7", -1},   {".5", 1},      {"-.5", -1},   {"0.6", 1},
        {"13", 24},     {"-12.9", -24},  {"1,5", 2},    {"1-2", 2},     {"3.5-", 7},   {"0", 0},
        {"-0", 0},      {"0.4", 0},      {"11.9", 23},
        // refused: the common checks
        {"", {}},       {"-", {}},       {".", {}},     {"dB", {}},     {"abc", {}},   {"1 dB", {}},
        {"--1", {}},    {"1.2.3", {}},   {",", {}},     {"-,5", {}},
        // refused: nothing or no digit after the point, no whole number before it
        {"4.", {}},     {"4.dB", {}},    {"3.-", {}},   {"3.,", {}},    {".3", {}},    {"-.3", {}},
        {"1,2.3", {}},  {"3-.3", {}},    {"99999999999.3", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedGainHalfSteps(QString::fromLatin1(c.text)), c.position) << c.text;
}

// A position p stands for 1000 * 2^(p / 30) Hz: 30 is one octave up, and -170 gives 1000 *
// 2^-5.667 = 19.686. The frequencies are computed and need a tolerance; the Q values are compared
// exactly.
TEST(PeqTables, GridConstants)
{
    EXPECT_DOUBLE_EQ(FreqPositionToHz(0), 1000.0);
    EXPECT_NEAR(FreqPositionToHz(-170), 19.686, 0.001);
    EXPECT_NEAR(FreqPositionToHz(130), 20158.737, 0.001);
    EXPECT_NEAR(FreqPositionToHz(30), 2000.0, 1e-9);
    EXPECT_EQ(QValueTable[10], 0.71);
    EXPECT_EQ(QValueTable[35], 3.0);
    EXPECT_EQ(QValueTable[99], 121.0);
    EXPECT_EQ(BandNumberColors[6], 0xFFA6CAF0u);   // sky blue
    EXPECT_EQ(BandNumberColors[10], 0xFFFFFBF0u);  // cream
}

}
