#pragma once

#include "PeqPanelBase.h"

// The band table with nine filter types: 0 Peak, 1 Low Shelf, 2 High Shelf,
// 3 and 4 high-pass at -6 and -12 dB, 5 and 6 low-pass at -6 and -12 dB, 7 and
// 8 the all-pass filters. Everything else is as in TMyPEQAllpass.
class TMyPEQType8 : public PeqPanelBase
{
    Q_OBJECT
public:
    explicit TMyPEQType8(QWidget* parent = nullptr);

    static PeqPanelRules Rules();
};
