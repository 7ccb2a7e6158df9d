#pragma once

#include "LDialog.h"

// The editor's name and version.
class TfmAbout : public LDialog
{
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* parent = nullptr);
};

extern TfmAbout* fmAbout;
