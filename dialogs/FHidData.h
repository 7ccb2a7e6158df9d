#pragma once

#include "LDialog.h"

class QListWidget;

// The log of the link's traffic, one line per frame.
class TfmHidData : public LDialog
{
    Q_OBJECT
public:
    explicit TfmHidData(QWidget* parent = nullptr);

    QListWidget* hbHidData;
};

extern TfmHidData* fmHidData;
