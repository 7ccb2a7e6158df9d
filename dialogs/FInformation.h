#pragma once

#include "LMessageDialog.h"

class QLabel;
class QPushButton;

// Shows one message: the caller puts the text into lbMessage, then shows the
// dialog. Title and button follow the language on every showing; the text
// stays as the caller set it.
class TfmInformation : public LMessageDialog
{
    Q_OBJECT
public:
    explicit TfmInformation(QWidget* parent = nullptr);

    void btnOKClick();

    QLabel* const lbMessage;
    QPushButton* const btnOK;
};

extern TfmInformation* fmInformation;
