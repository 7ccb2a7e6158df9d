#pragma once

#include "LMessageDialog.h"

class QLabel;
class QPushButton;

// Confirms the end of the program. The main window's close shows it and
// goes ahead only after its OK.
class TfmExit : public LMessageDialog
{
    Q_OBJECT
public:
    explicit TfmExit(QWidget* parent = nullptr);

    // Closes the dialog and has the main window end the program (its
    // goodbye to the processor first).
    void btnOKClick();
    // Closes the dialog; a later close of the main window asks again.
    void btnCancelClick();

    QLabel* const lbExit;
    QPushButton* const btnOK;
    QPushButton* const btnCancel;

public slots:
    // Esc and Cancel alike.
    void reject() override;
};

extern TfmExit* fmExit;
