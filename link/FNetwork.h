#pragma once

#include "LDialog.h"

class LBitmapButton;
class QLabel;
class QProgressBar;

// Finds the processor: tries the candidate links one after another.
class TfmNetwork : public LDialog
{
    Q_OBJECT
public:
    explicit TfmNetwork(QWidget* parent = nullptr);

    QProgressBar* pbScan;
    QLabel* lblScan;
    LBitmapButton* btnOK;  // scan again
};

extern TfmNetwork* fmNetwork;
