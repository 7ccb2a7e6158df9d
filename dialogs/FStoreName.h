#pragma once

#include "LDialog.h"

// Names a preset before it is stored.
class TfmStoreName : public LDialog
{
    Q_OBJECT
public:
    explicit TfmStoreName(QWidget* parent = nullptr);
};

extern TfmStoreName* fmStoreName;
