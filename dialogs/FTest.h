#pragma once

#include "LDialog.h"

// Chooses the processor's test signal.
class TfmTest : public LDialog
{
    Q_OBJECT
public:
    explicit TfmTest(QWidget* parent = nullptr);
};

extern TfmTest* fmTest;
