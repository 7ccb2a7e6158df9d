#include "Encodings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(Encodings, HzToFreqIndex)
{
    const std::vector<std::pair<double, int>> cases = {
        {1000.0, 170},
        {20000.0, 300},
        {50.0, 40},
        {20.0, 1},
        {19.69, 0},
        {100.0, 70},
        // Either side of index 170.5 (1011.61944 Hz): only above it rounds up.
        {1011.6195, 171},
        {1011.6193, 170},
        // Not clamped.
        {22000.0, 304},
        {1e300, 29768},
        // Below index 0 the index is truncated toward zero.
        {15.0, -11},
        {10.0, -29},
        {0.001, -427},
    };
    for (const auto& [hz, index] : cases)
        EXPECT_EQ(HzToFreqIndex(hz), index) << hz << " Hz";
}

TEST(Encodings, FreqIndexToHz)
{
    const std::vector<std::pair<int, double>> cases = {
        {170, 1000.0},
        {140, 500.0},
        {0, 19.686266404607178},
        {1, 20.146411069368206},
        {300, 20158.73679831814},
        {-170, 0.3875490849531652},
    };
    for (const auto& [index, hz] : cases)
        EXPECT_NEAR(FreqIndexToHz(index), hz, hz * 1e-12) << "index " << index;
}

TEST(Encodings, GainIndex)
{
    const std::vector<std::pair<double, int>> toIndex = {
        {12.0, 240}, {-12.0, 0}, {0.15, 121}, {-0.15, 119}, {-0.05, 120}, {0.0, 120},
        {0.29, 122}, {-0.29, 118}, {0.99, 129}, {0.3, 123},  {-0.7, 113}, {5.8, 178},
    };
    for (const auto& [db, index] : toIndex)
        EXPECT_EQ(GainDbToIndex(db), index) << db << " dB";

    const std::vector<std::pair<int, double>> toDb = {{120, 0.0}, {240, 12.0}, {0, -12.0}, {121, 0.1}, {119, -0.1}};
    for (const auto& [index, db] : toDb)
        EXPECT_NEAR(GainIndexToDb(index), db, 1e-9) << "index " << index;
}

TEST(Encodings, QIndexToValueCarriesTwoDecimals)
{
    const std::vector<std::pair<int, double>> cases = {
        {0, 0.40}, {35, 3.01}, {50, 7.15}, {100, 128.00}, {1, 0.42}, {99, 120.82}, {101, 135.60}, {255, 980629.84},
    };
    for (const auto& [index, q] : cases)
        EXPECT_DOUBLE_EQ(QIndexToValue(static_cast<std::uint8_t>(index)), q) << "index " << index;
}

TEST(Encodings, QToIndex)
{
    const std::vector<std::pair<double, int>> cases = {
        {0.4, 0},
        {1.0, 16},
        {128.0, 100},
        {3.01, 35},
        {7.15, 50},
        {200.0, 108},
        // c either side of 3.5 and of -2.5.
        {104.5233, 96},
        {104.5234, 97},
        {147.9330, 103},
        {147.9329, 102},
        // Judged on the first decimal only: 3.449.. keeps 3, 3.549.. goes to 4.
        {104.8263, 97},
        {104.2212, 96},
        {1e300, 11948},
        {1e-300, -11916},
    };
    for (const auto& [q, index] : cases)
        EXPECT_EQ(QToIndex(q), index) << "Q " << q;
}

TEST(Encodings, DelayToSamples)
{
    struct Case {
        double value;
        int unit;
        int samples;
    };
    const std::vector<Case> cases = {
        {10.5, DelayUnitMs, 1008},   {680.0, DelayUnitMs, 65280}, {1.0, DelayUnitMeter, 279},
        {1.0, DelayUnitFeet, 85},    {0.01, DelayUnitMs, 0},      {-0.01, DelayUnitMs, 0},
        {-1.5, DelayUnitMs, -144},   {2.0, DelayUnitMeter, 558},  {3.578, DelayUnitMeter, 999},
        {3.0, DelayUnitFeet, 255},   {100.0, DelayUnitFeet, 8518}, {0.0, DelayUnitMeter, 0},
        {234.5, DelayUnitMeter, 65537},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DelayToSamples(c.value, c.unit), c.samples) << c.value << " unit " << c.unit;
}

TEST(Encodings, IsNumericText)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},       {"1,5", true},  {"12.5", true}, {" 3 ", true}, {"0123456789", true},
        {"-1", false},    {"+1", false},  {"1e3", false}, {"\t1", false}, {"12a", false},
        {std::string("1\0", 2), false},
    };
    for (const auto& [text, numeric] : cases)
        EXPECT_EQ(IsNumericText(text), numeric) << '"' << text << '"';
}

// Typed or computed values far outside any range: no crash, no undefined
// behaviour (the sanitizer tree checks the float-to-int conversions), and
// the result lands on the side of the range the input lies on.
TEST(Encodings, AbsurdDoublesStayDefined)
{
    EXPECT_GE(HzToFreqIndex(Inf), 300);
    EXPECT_LE(HzToFreqIndex(0.0), 0);
    EXPECT_LE(HzToFreqIndex(5e-324), 0);
    (void)HzToFreqIndex(NaN);
    (void)HzToFreqIndex(-Inf);
    (void)HzToFreqIndex(-1.0);
    (void)HzToFreqIndex(-1e300);

    EXPECT_GE(GainDbToIndex(1e300), 240);
    EXPECT_GE(GainDbToIndex(Inf), 240);
    EXPECT_LE(GainDbToIndex(-1e300), 0);
    EXPECT_LE(GainDbToIndex(-Inf), 0);
    (void)GainDbToIndex(NaN);

    EXPECT_GE(DelayToSamples(1e300, DelayUnitMs), 65280);
    EXPECT_GE(DelayToSamples(Inf, DelayUnitFeet), 65280);
    EXPECT_LE(DelayToSamples(-1e300, DelayUnitMeter), 0);
    (void)DelayToSamples(NaN, DelayUnitMs);
    (void)DelayToSamples(-Inf, DelayUnitMs);

    (void)QToIndex(NaN);
    (void)QToIndex(-1.0);
    (void)QToIndex(-0.0);
    EXPECT_GE(QToIndex(1e300), 100);
    EXPECT_LE(QToIndex(1e-300), 0);
}

// Q = 0 (typed into a Q field) and Q = +inf make the exponent infinite; the
// result must still be a defined index beyond the ends.
TEST(Encodings, QToIndexOfZeroAndInfinityStaysDefined)
{
    EXPECT_LE(QToIndex(0.0), 0);
    EXPECT_LE(QToIndex(5e-324), 0);  // 128 / Q overflows to inf as well
    EXPECT_GE(QToIndex(Inf), 100);
    (void)QToIndex(-Inf);  // 128 / -inf is -0, whose log is -inf
}

TEST(Encodings, EveryQIndexConverts)
{
    double last = 0.0;
    for (int i = 0; i <= 255; ++i) {
        const double q = QIndexToValue(static_cast<std::uint8_t>(i));
        EXPECT_GE(q, last) << "index " << i;
        last = q;
    }
}

// The index arithmetic must not overflow for any int.
TEST(Encodings, IntegerExtremesStayDefined)
{
    for (int index : {INT_MIN, INT_MIN + 100, -1000000, 1000000, INT_MAX}) {
        SCOPED_TRACE(index);
        const double hz = FreqIndexToHz(index);
        EXPECT_FALSE(std::isnan(hz));
        EXPECT_GE(hz, 0.0);
        EXPECT_FALSE(std::isnan(GainIndexToDb(index)));
    }
}

}  // namespace
