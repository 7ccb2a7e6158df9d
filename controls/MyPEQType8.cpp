/*
 * Takes the all-pass panel's rules and replaces only the type names, nine instead of seven.
 */
#include "MyPEQType8.h"

#include "MyPEQAllpass.h"

PeqPanelRules TMyPEQType8::Rules()
{
    PeqPanelRules rules = TMyPEQAllpass::Rules();
    // The place is the type index, so Allpass 1 is 7 here, not 5.
    rules.typeNames = {QStringLiteral(" Peak       "), QStringLiteral(" Low Shelf  "), QStringLiteral(" High Shelf "),
                       QStringLiteral(" HPF -6dB   "), QStringLiteral(" HPF -12dB  "), QStringLiteral(" LPF -6dB   "),
                       QStringLiteral(" LPF -12dB  "), QStringLiteral(" Allpass 1  "), QStringLiteral(" Allpass 2  ")};
    return rules;
}

TMyPEQType8::TMyPEQType8(QWidget* parent)
    : PeqPanelBase(Rules(), parent)
{
}
