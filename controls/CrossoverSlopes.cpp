/*
 * Turns a slope code into up to five filter stages and sums their responses into one crossover
 * curve. The code selects a design row, CascadeOf expands the row into stages, and each stage is
 * computed in its own plot section. The target section then receives the sum, so the stages must
 * be computed first.
 */
#include "CrossoverSlopes.h"

#include "FilterTables.h"
#include "Plot.h"

#include <array>

namespace {
constexpr double StageQ = 0.05;  // not read by the stage designs; kept for the block text
// One first-order slot and four second-order slots, enough for order 8.
constexpr int Stages = 5;

struct Stage {
    int code = FilterCode::Flat;
    float a = 0.0f;
    float b = 0.0f;
};

// The filter codes of one pass direction: second takes only A, secondB takes both A and B.
struct Codes {
    int first;
    int second;
    int secondB;
};

std::array<Stage, Stages> CascadeOf(int row, const Codes& codes)
{
    // Slots start Flat, and rows 0 and 1 leave them all so.
    std::array<Stage, Stages> st{};
    const Stage first{codes.first, 1.0f, 0.0f};
    if (row >= 2 && row <= 8) {
        const auto& r = FilterTables::Butterworth[static_cast<std::size_t>(row - 1)];
        if (r[0] == 1.0f)
            st[0] = first;
        // Zero marks an unused slot: row 5 gives a first-order stage plus A = 0.618 and 1.618.
        for (std::size_t k = 1; k <= 4; ++k) {
            if (r[k] != 0.0f)
                st[k] = {codes.second, r[k], 0.0f};
        }
    } else if (row >= 9 && row <= 16) {
        const auto& r = FilterTables::Bessel[static_cast<std::size_t>(row - 9)];
        if (r[0] != 0.0f)
            st[0] = {codes.first, r[0], 0.0f};
        for (std::size_t k = 1; k <= 4; ++k) {
            if (r[2 * k] != 0.0f)
                st[k] = {codes.secondB, r[2 * k], r[2 * k + 1]};
        }
    } else if (row == 17) {
        st[0] = st[1] = first;
    } else if (row == 18) {
        // Linkwitz-Riley is a Butterworth filter applied twice, here order 2 with A = 1.4142 in
        // both stages.
        st[0] = st[1] = {codes.second, FilterTables::Butterworth[1][1], 0.0f};
    } else if (row == 19) {
        st[0] = st[1] = first;
        st[2] = st[3] = {codes.second, FilterTables::Butterworth[2][1], 0.0f};
    } else if (row == 20) {
        st[0] = st[1] = {codes.second, FilterTables::Butterworth[3][2], 0.0f};
        st[2] = st[3] = {codes.second, FilterTables::Butterworth[3][1], 0.0f};
    }
    return st;
}
}  // namespace

bool CalcCrossoverCurve(Plot& plot, bool highPass, int slopeCode, double freqHz, int base)
{
    const int target = highPass ? base : base + 1;
    const int firstStage = base + 3;
    if (!plot.Section(base) || !plot.Section(firstStage + Stages - 1))
        return false;

    // Slope code 10 gives row 18; a code outside the table gives row 0.
    const int row = slopeCode >= 0 && slopeCode < FilterTables::SlopeCodes
                        ? FilterTables::SlopeRow[static_cast<std::size_t>(slopeCode)]
                        : 0;
    const Codes codes = highPass ? Codes{FilterCode::XoHighPass1, FilterCode::XoHighPass2, FilterCode::XoHighPass2B}
                                 : Codes{FilterCode::XoLowPass1, FilterCode::XoLowPass2, FilterCode::XoLowPass2B};
    FilterSection& t = *plot.Section(target);

    const auto stages = CascadeOf(row, codes);
    for (int k = 0; k < Stages; ++k) {
        FilterSection& s = *plot.Section(firstStage + k);
        const Stage& st = stages[static_cast<std::size_t>(k)];
        // Unused stages are rewritten too, or a steeper earlier slope would stay in the sum.
        if (st.code == FilterCode::Flat)
            SetSectionParamsFull(s, 0.0, 1000.0, StageQ, FilterCode::Flat, 0.0f, 0.0f);
        else
            SetSectionParamsFull(s, 0.0, freqHz, StageQ, st.code, st.a, st.b);
    }

    if (row == 0) {
        SetSectionParamsFull(t, 0.0, freqHz, StageQ, FilterCode::Flat, 0.0f, 0.0f);
    } else if (row == 1) {
        // Row 1 has no cascade stages, so the target computes the single first-order stage itself.
        SetSectionParamsFull(t, 0.0, freqHz, StageQ, codes.first, 1.0f, 0.0f);
    } else {
        // The target keeps the last designed stage's parameters while its
        // curve is the whole cascade.
        Stage last;
        for (const Stage& st : stages) {
            if (st.code != FilterCode::Flat)
                last = st;
        }
        // Only stores, since the response is replaced by the sum below.
        StoreSectionParams(t, 0.0, freqHz, StageQ, last.code, last.a, last.b);
        // Levels in dB and phases both add when stages are cascaded.
        t.response = plot.Section(firstStage)->response;
        for (int k = 1; k < Stages; ++k)
            t.response.Add(plot.Section(firstStage + k)->response);
    }
    plot.DrawSectionBlock(target, 0.0f, highPass ? 3 : 2);
    return true;
}
