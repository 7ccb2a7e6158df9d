#pragma once

#include "LDialog.h"

// Chooses which channels move together.
class TfmLinkSel : public LDialog
{
    Q_OBJECT
public:
    explicit TfmLinkSel(QWidget* parent = nullptr);
};

extern TfmLinkSel* fmLinkSel;
