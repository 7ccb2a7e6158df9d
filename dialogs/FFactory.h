#pragma once

#include "LDialog.h"

// Confirms the return of the processor to its factory default.
class TfmFactory : public LDialog
{
    Q_OBJECT
public:
    explicit TfmFactory(QWidget* parent = nullptr);
};

extern TfmFactory* fmFactory;
