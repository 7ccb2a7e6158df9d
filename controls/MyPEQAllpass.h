#pragma once

#include "PeqPanelBase.h"

// The band table of every channel page: up to 50 rows, seven filter types
// (0 Peak, 1 Low Shelf, 2 High Shelf, 3 and 4 the cuts, 5 and 6 the all-pass
// filters), gain in 0.1 dB steps from -12 to +12 dB. Until the owner supplies
// names, the types and the bypass caption show the panel's own defaults.
class TMyPEQAllpass : public PeqPanelBase
{
    Q_OBJECT
public:
    explicit TMyPEQAllpass(QWidget* parent = nullptr);

    static PeqPanelRules Rules();
};
