// The band panels' grid rules and number texts, without widgets.
#include "PeqGridRounding.h"
#include "PeqNumberText.h"
#include "PeqTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(FreqValueToIndex, NearestGridStepLimitedToTheImageRange)
{
    struct Case {
        double value;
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

TEST(FreqPositionFromHz, TwoDecimalTextDecidesTheStep)
{
    struct Case {
        double hz;
        std::optional<int> position;
        const char* why;
    };
    const Case cases[] = {
        {1000, 0, "1 kHz"},
        {977.16, -1, "one step down"},
        {19.69, -170, "the bottom"},
        {20160, 130, "the top"},
        {1336.3828127152667, 12, "x = 12.55"},
        {1336.6916183814499, 12, "x = 12.56: first decimal 5"},
        {1337.9275547861132, 13, "x = 12.60"},
        {1337.8039097381632, 13, "x = 12.596 is written 12.60"},
        {747.2519525090574, -13, "x = -12.61"},
        {748.2885820479814, -12, "x = -12.55"},
        {993.092495437036, 0, "x = -0.30"},
        {986.232704493359, -1, "x = -0.60"},
        {1013.7252324675103, 0, "x = 0.59"},
        {1000.0001, 0, "just above 1 kHz"},
        {101593.66732596607, 130, "x = 200, limited"},
        {0.9765624999999811, -170, "x = -300, limited"},
        {0, std::nullopt, "zero"},
        {-1, std::nullopt, "negative"},
        {NaN, std::nullopt, "not a number"},
        {Inf, std::nullopt, "infinite"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreqPositionFromHz(c.hz), c.position) << c.why;
}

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
        const int max = c.stepsPerDb * 12;
        EXPECT_EQ(GainStepsTruncated(c.db, c.stepsPerDb, -max, max), c.position) << c.db << " x" << c.stepsPerDb;
    }
}

TEST(QPositionFromIndex, TruncatesAndLimits)
{
    EXPECT_EQ(QPositionFromIndex(20.9), 20);
    EXPECT_EQ(QPositionFromIndex(35), 35);
    EXPECT_EQ(QPositionFromIndex(-3), 0);
    EXPECT_EQ(QPositionFromIndex(150), 100);
    EXPECT_EQ(QPositionFromIndex(NaN), std::nullopt);
}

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
    EXPECT_EQ(FrequencyText(999.99), QStringLiteral("1000.0Hz"));
    EXPECT_EQ(FrequencyText(19.686), QStringLiteral("19.7Hz"));
    EXPECT_EQ(FrequencyText(20158.7), QStringLiteral("20.16KHz"));
    EXPECT_EQ(QPositionText(0), QStringLiteral("0.40"));
    EXPECT_EQ(QPositionText(20), QStringLiteral("1.26"));
    EXPECT_EQ(QPositionText(60), QStringLiteral("12.70"));
    EXPECT_EQ(QPositionText(100), QStringLiteral("128.00"));
    EXPECT_EQ(QPositionText(101), QStringLiteral("128.00"));
    EXPECT_EQ(GainTenthText(-4.3), QStringLiteral("-4.3dB"));
    EXPECT_EQ(GainTenthText(0.0), QStringLiteral("0.0dB"));
}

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
