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

    // What the current attempt came to: 1 once a processor's identity was
    // accepted, 0 from the start of a scan and after a broken link.
    void SetConnectResult(int result) { connectResult_ = result; }
    int GetConnectResult() const { return connectResult_; }
    // The link died: the dialog says so and waits for the user.
    void ReportLinkBroken();

private:
    int connectResult_ = 0;
};

extern TfmNetwork* fmNetwork;
