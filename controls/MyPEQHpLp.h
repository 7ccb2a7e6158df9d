#pragma once

#include "PeqPanelBase.h"

// A band table of at most 15 rows with five filter types (0 Peak, 1 Low Shelf,
// 2 High Shelf, 3 and 4 the cuts) and gain in half-dB steps from -12 to
// +12 dB, written in the shortest decimal form. The owner's Hz, Q index and
// dB are taken as 32-bit floats (one beyond a float's range is refused).
// Changing ChannelNumber raises no OnChange.
// Each row's band number has a colour of its own.
class TMyPEQHpLp : public PeqPanelBase
{
    Q_OBJECT
public:
    explicit TMyPEQHpLp(QWidget* parent = nullptr);

    static PeqPanelRules Rules();
};
