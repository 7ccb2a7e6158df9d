#include "MyPEQAllpass.h"

#include "PeqGridRounding.h"
#include "PeqNumberText.h"
#include "PeqTables.h"
#include "PeqTypedEntry.h"

PeqPanelRules TMyPEQAllpass::Rules()
{
    PeqPanelRules rules;
    rules.rowCount = 50;
    // Twelve characters each: the lists show them as they are. The owner's
    // language texts name the cuts the other way round (Low Pass, High Pass)
    // and are the ones users see.
    rules.typeNames = {QStringLiteral(" Peak       "), QStringLiteral(" Low Shelf  "), QStringLiteral(" High Shelf "),
                       QStringLiteral(" Low Cut    "), QStringLiteral(" High Cut   "), QStringLiteral(" Allpass 1  "),
                       QStringLiteral(" Allpass 2  ")};
    rules.bypassCaption = QStringLiteral("   BYPASS   ");
    rules.bandColors = BandNumberColors;
    rules.gainMin = GainTenthsMin;
    rules.gainMax = GainTenthsMax;
    rules.dbPerGainStep = 0.1;
    rules.channelNumberRaisesChange = true;
    rules.freqText = FrequencyText;
    rules.qText = QPositionText;
    rules.gainText = GainTenthText;
    rules.freqPositionFromHz = FreqPositionFromHz;
    rules.gainPositionFromDb = [](double db) { return GainStepsTruncated(db, 10, GainTenthsMin, GainTenthsMax); };
    rules.gainPositionFromBandDb = GainTenthsRounded;
    rules.typedFreqPosition = TypedFrequencyPosition;
    rules.typedQPosition = TypedQPosition;
    rules.typedGainPosition = TypedGainTenths;
    return rules;
}

TMyPEQAllpass::TMyPEQAllpass(QWidget* parent)
    : PeqPanelBase(Rules(), parent)
{
}
