#pragma once

#include "LDialog.h"

// Asks for the password of a locked processor.
class TfmLockPassWord : public LDialog
{
    Q_OBJECT
public:
    explicit TfmLockPassWord(QWidget* parent = nullptr);
};

extern TfmLockPassWord* fmLockPassWord;
