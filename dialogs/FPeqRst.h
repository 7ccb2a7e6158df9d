#pragma once

#include "LMessageDialog.h"

class QLabel;
class QPushButton;

// Confirms the reset of one channel's PEQ bands. The main window names the
// channel before showing it; OK has the main window do the reset.
class TfmPeqRst : public LMessageDialog
{
    Q_OBJECT
public:
    explicit TfmPeqRst(QWidget* parent = nullptr);

    void SetChannel(int ch) { Channel = ch; }
    // Hides the dialog, resets the channel's bands and closes.
    void btnOKClick();
    void btnCancelClick();

    int Channel = 0;  // 0..11
    QLabel* const lbReset;
    QPushButton* const btnOK;
    QPushButton* const btnCancel;
};

extern TfmPeqRst* fmPeqRst;
