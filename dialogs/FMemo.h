#pragma once

#include "LDialog.h"

// The list of the editor's messages.
class TfmMemo : public LDialog
{
    Q_OBJECT
public:
    explicit TfmMemo(QWidget* parent = nullptr);
};

extern TfmMemo* fmMemo;
