#pragma once

#include "LDialog.h"

class QLabel;

// Stores the current settings into a user preset.
class TfmStorePreset : public LDialog
{
    Q_OBJECT
public:
    explicit TfmStorePreset(QWidget* parent = nullptr);

    QLabel* lPresetSelect;
};

extern TfmStorePreset* fmStorePreset;
