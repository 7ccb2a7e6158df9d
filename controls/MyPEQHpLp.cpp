#include "MyPEQHpLp.h"

#include "MyPEQGain.h"
#include "PeqGridRounding.h"
#include "PeqTables.h"
#include "PeqTypedEntry.h"

namespace {

// One colour per row: the first thirteen of the band cycle, then silver and
// black in place of navy.
constexpr std::array<QRgb, 15> RowNumberColors = [] {
    std::array<QRgb, 15> colors{};
    for (std::size_t i = 0; i < 13; ++i)
        colors[i] = BandNumberColors[i];
    colors[13] = qRgb(192, 192, 192);
    colors[14] = qRgb(0, 0, 0);
    return colors;
}();

}

PeqPanelRules TMyPEQHpLp::Rules()
{
    // The five types, texts and frequency rule of TMyPEQGain, in fewer rows
    // with a coarser gain grid.
    PeqPanelRules rules = TMyPEQGain::Rules();
    rules.rowCount = 15;
    rules.bandColors = RowNumberColors;
    rules.gainMin = GainHalfStepsMin;
    rules.gainMax = GainHalfStepsMax;
    rules.dbPerGainStep = 0.5;
    rules.channelNumberRaisesChange = false;
    rules.singlePrecisionValues = true;
    // Truncated toward zero by SetGainValue and SetEqParamValue alike.
    const auto halfSteps = [](double db) { return GainStepsTruncated(db, 2, GainHalfStepsMin, GainHalfStepsMax); };
    rules.gainPositionFromDb = halfSteps;
    rules.gainPositionFromBandDb = halfSteps;
    rules.typedGainPosition = TypedGainHalfSteps;
    return rules;
}

TMyPEQHpLp::TMyPEQHpLp(QWidget* parent)
    : PeqPanelBase(Rules(), parent)
{
}
