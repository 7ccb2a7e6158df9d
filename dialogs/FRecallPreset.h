#pragma once

#include "LDialog.h"

class QLabel;

// Recalls a preset of the processor.
class TfmRecallPreset : public LDialog
{
    Q_OBJECT
public:
    explicit TfmRecallPreset(QWidget* parent = nullptr);

    QLabel* lPresetSelect;
};

extern TfmRecallPreset* fmRecallPreset;
