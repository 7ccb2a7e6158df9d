#pragma once

#include "LRs232CodeDoc.h"

// The processor's RS-232 command reference, in English.
class TfmRs232CodeEnglish : public LRs232CodeDoc
{
    Q_OBJECT
public:
    explicit TfmRs232CodeEnglish(QWidget* parent = nullptr);
};

extern TfmRs232CodeEnglish* fmRs232CodeEnglish;
