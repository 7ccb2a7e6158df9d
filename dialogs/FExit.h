#pragma once

#include "LDialog.h"

class QLabel;
class QPushButton;

// Confirms the end of the program. The main window's close shows it and
// goes ahead only after its OK.
class TfmExit : public LDialog
{
    Q_OBJECT
public:
    explicit TfmExit(QWidget* parent = nullptr);

    // Says goodbye to the processor (through the open link, if any),
    // confirms the exit and closes the main window.
    void btnOKClick();
    // Closes the dialog; a later close of the main window asks again.
    void btnCancelClick();

    QLabel* lbExit;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

extern TfmExit* fmExit;
