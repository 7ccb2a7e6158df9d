#pragma once

#include "LPresetList.h"

// The factory preset F00 (row 0) and the user presets U01..U30 (row n is
// user preset n): choosing one recalls it.
class TfmRecallPreset : public LPresetList
{
    Q_OBJECT
public:
    explicit TfmRecallPreset(QWidget* parent = nullptr);
};

extern TfmRecallPreset* fmRecallPreset;
