#pragma once

#include "LRs232CodeDoc.h"

// The processor's RS-232 command reference, in Chinese.
class TfmRs232Code : public LRs232CodeDoc
{
    Q_OBJECT
public:
    explicit TfmRs232Code(QWidget* parent = nullptr);
};

extern TfmRs232Code* fmRs232Code;
