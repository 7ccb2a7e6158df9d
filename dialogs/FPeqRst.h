#pragma once

#include "LDialog.h"

// Confirms the reset of one channel's PEQ bands.
class TfmPeqRst : public LDialog
{
    Q_OBJECT
public:
    explicit TfmPeqRst(QWidget* parent = nullptr);
};

extern TfmPeqRst* fmPeqRst;
