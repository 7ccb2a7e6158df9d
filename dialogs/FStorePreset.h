#pragma once

#include "LPresetList.h"

// The user presets U01..U30 (row n - 1 is user preset n): choosing one
// names it and stores the current settings into it.
class TfmStorePreset : public LPresetList
{
    Q_OBJECT
public:
    explicit TfmStorePreset(QWidget* parent = nullptr);
};

extern TfmStorePreset* fmStorePreset;
