#pragma once

#include "LDialog.h"

// The processor's RS-232 command reference, in Chinese.
class TfmRs232Code : public LDialog
{
    Q_OBJECT
public:
    explicit TfmRs232Code(QWidget* parent = nullptr);
};

extern TfmRs232Code* fmRs232Code;
