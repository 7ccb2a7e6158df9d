#pragma once

#include "LDialog.h"

class QProgressBar;
class QStatusBar;

// Progress of the connection and the transfers, which drive it from outside.
class TfmProcess : public LDialog
{
    Q_OBJECT
public:
    explicit TfmProcess(QWidget* parent = nullptr);

    QProgressBar* ProgressBar;
    QStatusBar* StatusBar;
};

extern TfmProcess* fmProcess;
