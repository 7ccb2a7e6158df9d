// Label number forms, alone and on a graph's labels.
#include "GraphLabelFormat.h"
#include "GraphTestSupport.h"
#include "LMyFFTDrawPhase.h"
#include "ResponseGraphForm.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
using F = TStringFloatFormat;

// The precision counts significant digits. The meaning of digits depends on the form: decimals for
// fixed, number and currency, the least number of exponent digits for exponent.
struct FormatCase {
    const char* name;
    double v;
    F format;
    int precision;
    int digits;
    const char* text;
};

class LabelFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LabelFormat, Text)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FloatToStrF(c.v, c.format, c.precision, c.digits), QString::fromUtf8(c.text));
}

// Fixed rounds to the precision before it pads: 3.14159 at precision 3 is 3.14, then four decimals
// make 3.1400. If the integer part has more digits than the precision, as 123456 at 4, the general
// form takes over. Exponent digits are held between 1 and 4.
const FormatCase FormatCases[] = {
    {"GeneralWholeNumber", 18.0, F::sffGeneral, 5, 4, "18"},
    {"GeneralRoundsToPrecision", 3.14159, F::sffGeneral, 3, 4, "3.14"},
    {"GeneralSmall", 0.000123, F::sffGeneral, 5, 4, "0.000123"},
    {"GeneralTooManyDigitsIsScientific", 123456.0, F::sffGeneral, 5, 4, "1.2346e+05"},
    {"GeneralPrecisionBelowOneIsOne", 18.0, F::sffGeneral, 0, 4, "2e+01"},
    {"ExponentTwoDigits", 1234.5, F::sffExponent, 4, 2, "1.235E+03"},
    {"ExponentFourDigitsNegative", -0.00015, F::sffExponent, 3, 4, "-1.50E-0004"},
    {"ExponentDigitsHeldToFour", 5.0, F::sffExponent, 2, 9, "5.0E+0000"},
    {"ExponentNoDigitsStillOne", 5.0, F::sffExponent, 2, 0, "5.0E+0"},
    {"FixedDecimals", 18.0, F::sffFixed, 5, 1, "18.0"},
    {"FixedRoundsToPrecisionFirst", 3.14159, F::sffFixed, 3, 4, "3.1400"},
    {"FixedNoDecimals", -12.5, F::sffFixed, 5, 0, "-13"},
    {"FixedTooManyIntegerDigitsIsGeneral", 123456.0, F::sffFixed, 4, 2, "1.235e+05"},
    {"NumberGroupsThousands", -1234567.0, F::sffNumber, 9, 2, "-1,234,567.00"},
    {"CurrencyPositive", 1234.5, F::sffCurrency, 6, 2, "$1,234.50"},
    {"CurrencyNegativeInBrackets", -1234.5, F::sffCurrency, 6, 2, "($1,234.50)"},
    {"NotANumberAnyForm", std::numeric_limits<double>::quiet_NaN(), F::sffCurrency, 5, 2, "nan"},
    {"InfinityAnyForm", std::numeric_limits<double>::infinity(), F::sffFixed, 5, 2, "inf"},
};

// The name Table can be used again below because GoogleTest joins it with the suite name.
INSTANTIATE_TEST_SUITE_P(Table, LabelFormat, ::testing::ValuesIn(FormatCases), RowName<FormatCase>);

// Expected label texts for one format, applied to both axes.
struct GraphLabelCase {
    const char* name;
    F format;
    int digits;
    QStringList x;  // the four labels of a narrow graph
    QStringList yEnds;  // top and bottom
};

class GraphLabels : public ::testing::TestWithParam<GraphLabelCase> {};

TEST_P(GraphLabels, FollowTheFormatAndDigits)
{
    const GraphLabelCase& c = GetParam();
    LMyFFTDrawPhase g;
    ApplyResponseGraphForm(g);
    g.SetXLabelFormat(c.format);
    g.SetYLabelFormat(c.format);
    g.SetXLabelDigits(c.digits);
    g.SetYLabelDigits(c.digits);
    g.resize(530, 255);
    // The image is not used; the call has the graph drawn with the new formats and size before its
    // label texts are read.
    g.Snapshot();
    EXPECT_EQ(g.XLabelTexts(), c.x);
    // Stops here if there are fewer than two labels, since the comparison below needs the top and
    // bottom ones.
    ASSERT_GE(g.YLabelTexts().size(), 2);
    EXPECT_EQ(g.YLabelTexts().mid(0, 2), c.yEnds);
}

// Frequencies from 1000 Hz are divided by 1000 before formatting, hence 1.000E+00KHz. The level
// axis puts a plus before positive values, ahead of the currency sign, while a negative amount is
// in brackets with the unit outside.
const GraphLabelCase GraphLabelCases[] = {
    {"General", F::sffGeneral, 4, {"20Hz", "100Hz", "1KHz", "10KHz"}, {"+18dB", "-18dB"}},
    {"Fixed", F::sffFixed, 1, {"20.0Hz", "100.0Hz", "1.0KHz", "10.0KHz"}, {"+18.0dB", "-18.0dB"}},
    {"Exponent", F::sffExponent, 2, {"2.000E+01Hz", "1.000E+02Hz", "1.000E+00KHz", "1.000E+01KHz"},
     {"+1.8000E+01dB", "-1.8000E+01dB"}},
    {"Number", F::sffNumber, 0, {"20Hz", "100Hz", "1KHz", "10KHz"}, {"+18dB", "-18dB"}},
    {"Currency", F::sffCurrency, 2, {"$20.00Hz", "$100.00Hz", "$1.00KHz", "$10.00KHz"}, {"+$18.00dB", "($18.00)dB"}},
};

INSTANTIATE_TEST_SUITE_P(Table, GraphLabels, ::testing::ValuesIn(GraphLabelCases), RowName<GraphLabelCase>);
}  // namespace
