#pragma once

#include "LDialog.h"

// Copies one channel's settings to other channels.
class TfmCopy : public LDialog
{
    Q_OBJECT
public:
    explicit TfmCopy(QWidget* parent = nullptr);
};

extern TfmCopy* fmCopy;
