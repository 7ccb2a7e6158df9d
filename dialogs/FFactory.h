#pragma once

#include "LMessageDialog.h"

class QLabel;
class QPushButton;

// Confirms the return of the processor to its factory default; shown only
// while the editor is connected.
class TfmFactory : public LMessageDialog
{
    Q_OBJECT
public:
    explicit TfmFactory(QWidget* parent = nullptr);

    // Has the main window start the reset, then closes.
    void btnOKClick();
    void bnCancelClick();

    QLabel* const lbMessage;
    QPushButton* const btnOK;
    QPushButton* const bnCancel;
};

extern TfmFactory* fmFactory;
