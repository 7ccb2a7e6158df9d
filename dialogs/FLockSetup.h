#pragma once

#include "LDialog.h"

// Sets or clears the processor's lock password.
class TfmLockSetup : public LDialog
{
    Q_OBJECT
public:
    explicit TfmLockSetup(QWidget* parent = nullptr);
};

extern TfmLockSetup* fmLockSetup;
