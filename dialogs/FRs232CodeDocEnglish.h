#pragma once

#include "LDialog.h"

// The processor's RS-232 command reference, in English.
class TfmRs232CodeEnglish : public LDialog
{
    Q_OBJECT
public:
    explicit TfmRs232CodeEnglish(QWidget* parent = nullptr);
};

extern TfmRs232CodeEnglish* fmRs232CodeEnglish;
