#pragma once

#include "CurveGraph.h"
#include "FilterSection.h"
#include "Rgb.h"

#include <memory>
#include <span>
#include <vector>

// Section roles on a channel graph; the section index is also the curve id.
namespace PlotSection {
inline constexpr int Count = 27;
inline constexpr int FirstBand = 0;       // PEQ bands 0..7 (inputs) or 0..8 (outputs)
inline constexpr int HighPassTotal = 10;
inline constexpr int LowPassTotal = 11;
inline constexpr int Sum = 12;            // sum of 0..11, the channel curve
inline constexpr int FirstStage = 13;     // crossover stages 13..17
inline constexpr int FirstOverlay = 18;   // copies of other channels' sums 18..25
inline constexpr int SummedCount = 12;    // sections 0..11 go into the sum
inline constexpr bool IsValid(int i) { return i >= 0 && i < Count; }
}  // namespace PlotSection

// Brings a phase sum into (-18, +18] units, however many turns it holds.
// Values that are not finite are returned unchanged.
double WrapPhaseSum(double units);

// Data x of a band block or parameter display: the grid index of freqHz.
double BlockDataX(double freqHz);

// The curves of one response graph: 27 filter sections, their sum and what
// the graph shows of them. The graph may be absent (the maths then runs
// alone); it is not owned and must outlive the Plot.
class Plot {
public:
    explicit Plot(LCurveGraph* graph = nullptr);
    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;

    LCurveGraph* Graph() const { return graph_; }

    // Stores the mode in every section; the caller recomputes the curves.
    void SetPhaseMode(bool on);
    bool GetPhaseMode() const { return phaseMode_; }

    // Section i (0..26), or nullptr for an index outside.
    FilterSection* Section(int i);
    const FilterSection* Section(int i) const;

    // Fills section 12 with the sum of sections 0..11 (wrapped in phase mode)
    // and draws it in the channel's colour. False for a channel outside 0..11.
    bool DrawSum(int channel);
    // Draws section i as curve id i in the given colour. False for a bad index.
    bool DrawSection(int i, Rgb colour);
    bool RemoveCurve(int id);
    // Places band block i (0..13, one per block colour) at the section's
    // frequency and hands the graph the section's parameters.
    bool DrawSectionBlock(int i, float y, int shape);
    // Shows (or hides) the parameter display and fill of section i; a
    // negative i counts as 0, one above 26 is ignored.
    void ShowSectionParam(int displayType, int i, float gain, float q, bool show);

private:
    LCurveGraph* graph_;
    bool phaseMode_ = false;
    std::vector<FilterSection> sections_;
};
