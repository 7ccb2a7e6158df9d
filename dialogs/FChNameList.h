#pragma once

#include "LDialog.h"

// The names of all twelve channels.
class TfmChNameList : public LDialog
{
    Q_OBJECT
public:
    explicit TfmChNameList(QWidget* parent = nullptr);
};

extern TfmChNameList* fmChNameList;
