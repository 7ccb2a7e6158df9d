#pragma once

#include "PeqPanelBase.h"

// A band table with five filter types (0 Peak, 1 Low Shelf, 2 High Shelf,
// 3 and 4 the cuts) and gain in 0.1 dB steps from -12 to +12 dB, written in
// the shortest decimal form ("0dB", "3.47dB"). A frequency given in Hz lands
// on its grid step by the three-significant-digit rule.
class TMyPEQGain : public PeqPanelBase
{
    Q_OBJECT
public:
    explicit TMyPEQGain(QWidget* parent = nullptr);

    static PeqPanelRules Rules();
};
