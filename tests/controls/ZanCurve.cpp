// zan-curve: prints the 4096 values of one response curve, one a line, so
// that scripts can compare the editor's filter maths with other designs.
//   zan-curve section CODE FREQ_HZ GAIN_DB Q [--phase]
//   zan-curve slope high|low SLOPE_CODE FREQ_HZ [--phase]
#include "CrossoverSlopes.h"
#include "FilterSection.h"
#include "Plot.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {
// Returns the exit code for bad arguments, so that main can print the text and leave in one
// statement.
int Usage()
{
    std::fputs("usage: zan-curve section CODE FREQ_HZ GAIN_DB Q [--phase]\n"
               "       zan-curve slope high|low SLOPE_CODE FREQ_HZ [--phase]\n",
               stderr);
    return 2;
}

// The whole text must be a number: "1e3" gives 1000, while "10x" leaves end short of the
// terminator and gives nothing.
std::optional<double> ParseDouble(const std::string& s)
{
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod consumes nothing from an empty text, so end would equal the text's end and pass as 0
    // without the first test.
    if (s.empty() || end != s.c_str() + s.size())
        return std::nullopt;
    return v;
}

// from_chars takes no leading blanks and no plus sign, and reports a value too large for int as an
// error, so those give nothing, as does trailing text.
std::optional<int> ParseInt(std::string_view s)
{
    int v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

void Print(const ResponseCurve& curve)
{
    // Seventeen significant digits are enough to read back the very same double.
    for (double v : curve)
        std::printf("%.17g\n", v);
}
}  // namespace

int main(int argc, char* argv[])
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool phase = false;
    // The flag counts only as the last argument. Anywhere else it stays in the list and upsets the
    // argument count.
    if (!args.empty() && args.back() == "--phase") {
        phase = true;
        args.pop_back();
    }
    if (args.size() == 5 && args[0] == "section") {
        const auto code = ParseInt(args[1]);
        const auto freq = ParseDouble(args[2]);
        const auto gain = ParseDouble(args[3]);
        const auto q = ParseDouble(args[4]);
        if (!code || !freq || !gain || !q || !FilterCode::IsValid(*code))
            return Usage();
        FilterSection s;
        // Must come before SetSectionParams, which computes the response; setting the flag later
        // would leave a magnitude curve.
        s.phaseMode = phase;
        // Gain goes before frequency here, the reverse of the command line. All three are doubles,
        // so the compiler would not notice a swap.
        SetSectionParams(s, *gain, *freq, *q, *code);
        Print(s.response);
        return 0;
    }
    if (args.size() == 4 && args[0] == "slope" && (args[1] == "high" || args[1] == "low")) {
        const auto code = ParseInt(args[2]);
        const auto freq = ParseDouble(args[3]);
        if (!code || !freq || *code < 0 || *code > 20)
            return Usage();
        const bool high = args[1] == "high";
        Plot plot;
        // Set before the calculation for the same reason as in the section branch.
        plot.SetPhaseMode(phase);
        CalcCrossoverCurve(plot, high, *code, *freq);
        Print(plot.Section(high ? PlotSection::HighPassTotal : PlotSection::LowPassTotal)->response);
        return 0;
    }
    return Usage();
}
