#pragma once

#include "LDialog.h"

// Renames one channel.
class TfmChannelName : public LDialog
{
    Q_OBJECT
public:
    explicit TfmChannelName(QWidget* parent = nullptr);
};

extern TfmChannelName* fmChannelName;
