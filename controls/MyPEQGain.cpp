/*
 * Starts from the all-pass panel's rules and replaces only what differs, so other changes to those
 * rules reach this table too.
 */
#include "MyPEQGain.h"

#include "MyPEQAllpass.h"
#include "PeqGridRounding.h"
#include "PeqNumberText.h"

PeqPanelRules TMyPEQGain::Rules()
{
    PeqPanelRules rules = TMyPEQAllpass::Rules();
    rules.typeNames = {QStringLiteral(" Peak       "), QStringLiteral(" Low Shelf  "), QStringLiteral(" High Shelf "),
                       QStringLiteral(" Low Cut    "), QStringLiteral(" High Cut   ")};
    rules.qText = QPositionThreeDigitText;
    rules.gainText = GainGeneralText;
    // Replaces the rule for given Hz only; typed frequencies keep the inherited one.
    rules.freqPositionFromHz = FreqPositionFromHzThreeDigits;
    return rules;
}

TMyPEQGain::TMyPEQGain(QWidget* parent)
    : PeqPanelBase(Rules(), parent)
{
}
