#pragma once

#include "LDialog.h"

class QLabel;
class QPushButton;
class QShowEvent;

// Confirms the reset of one channel's PEQ bands. The main window names the
// channel before showing it; OK has the main window do the reset.
class TfmPeqRst : public LDialog
{
    Q_OBJECT
public:
    explicit TfmPeqRst(QWidget* parent = nullptr);

    void SetChannel(int ch) { Channel = ch; }
    // Hides the dialog, resets the channel's bands and closes.
    void btnOKClick();
    void btnCancelClick();

    int Channel = 0;  // 0..11
    QLabel* lbReset;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    // The texts follow the language chosen since the last showing.
    void showEvent(QShowEvent* event) override;
};

extern TfmPeqRst* fmPeqRst;
